#pragma once

// Debian's nginx with its RTMP module (libnginx-mod-rtmp) on a loopback port, for the tests
// that start a real stream from OBS Studio. It runs in the foreground as one process on a
// private folder and takes published streams under rtmp://127.0.0.1:<port>/live. Header-only.
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QThread>

class LocalRtmpServer
{
public:
    static QString modulePath() { return QStringLiteral("/usr/lib/nginx/modules/ngx_rtmp_module.so"); }
    // Why the server cannot run here; empty when it can.
    static QString unavailableReason()
    {
        if (nginx().isEmpty())
            return QStringLiteral("nginx is not installed (scripts/packages.txt: nginx, libnginx-mod-rtmp)");
        if (!QFile::exists(modulePath()))
            return QStringLiteral("the RTMP module of nginx is not installed (libnginx-mod-rtmp)");
        return QString();
    }

    ~LocalRtmpServer() { stop(); }

    // Starts nginx; true once its port answers.
    bool start(int deadlineMs = 15000)
    {
        QTcpServer probe;
        probe.listen(QHostAddress::LocalHost, 0);
        m_port = probe.serverPort();
        probe.close();
        const QString folder = m_folder.path();
        QFile config(folder + QStringLiteral("/nginx.conf"));
        if (!config.open(QIODevice::WriteOnly | QIODevice::Truncate))
            return false;
        // Info level, so each publish is written to the log the tests read.
        config.write(QStringLiteral("load_module %1;\n"
                                    "daemon off;\nmaster_process off;\nworker_processes 1;\n"
                                    "pid %2/nginx.pid;\nerror_log %2/error.log info;\n"
                                    "events { worker_connections 64; }\n"
                                    "rtmp { server { listen 127.0.0.1:%3; application live { live on; record off; } } }\n")
                         .arg(modulePath(), folder)
                         .arg(m_port)
                         .toUtf8());
        config.close();
        m_process.setProcessChannelMode(QProcess::MergedChannels);
        m_process.start(nginx(), {QStringLiteral("-p"), folder, QStringLiteral("-c"), config.fileName(),
                                  QStringLiteral("-e"), folder + QStringLiteral("/error.log")});
        if (!m_process.waitForStarted(5000))
            return false;
        QElapsedTimer timer;
        timer.start();
        while (timer.elapsed() < deadlineMs && m_process.state() == QProcess::Running) {
            QTcpSocket socket;
            socket.connectToHost(QHostAddress::LocalHost, m_port);
            if (socket.waitForConnected(200))
                return true;
            QThread::msleep(100);
        }
        return false;
    }
    void stop()
    {
        if (m_process.state() != QProcess::NotRunning) {
            m_process.kill();
            m_process.waitForFinished(5000);
        }
    }

    quint16 port() const { return m_port; }
    bool isRunning() const { return m_process.state() == QProcess::Running; }
    QString applicationUrl() const { return QStringLiteral("rtmp://127.0.0.1:%1/live").arg(m_port); }
    // Whether a client has published the stream of this key.
    bool published(const QString &streamKey) const
    {
        return log().contains(QStringLiteral("publish: name='%1'").arg(streamKey));
    }
    QString log() const
    {
        QFile file(m_folder.path() + QStringLiteral("/error.log"));
        const QString written = file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
        return written + QString::fromUtf8(m_process.peek(m_process.bytesAvailable()));
    }

private:
    static QString nginx()
    {
        QString found = QStandardPaths::findExecutable(QStringLiteral("nginx"));
        if (found.isEmpty())
            found = QStandardPaths::findExecutable(QStringLiteral("nginx"), {QStringLiteral("/usr/sbin"), QStringLiteral("/sbin")});
        return found;
    }

    QTemporaryDir m_folder{QDir::tempPath() + QStringLiteral("/trevix-rtmp-XXXXXX")};
    mutable QProcess m_process;
    quint16 m_port = 0;
};
