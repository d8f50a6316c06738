#pragma once

// A plug-in as the real server sees it: a manifest with the given actions, a launch record
// whose process runs, and a WebSocket client with an event loop of its own (as a plug-in
// process has) that registers and counts the frames it receives by event. Benchmarks that
// time a path "to the plug-in" wait for the frame here, never for a stub sender.
#include "common/utilities.h"
#include "pluginmanager/kxpluginmanager.h"
#include "pluginserver/kxpluginserver.h"
#include "pluginserver/pluginservereventsender.h"
#include "runningpluginlaunch.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QHash>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMutex>
#include <QThread>
#include <QWebSocket>

#include <atomic>
#include <chrono>
#include <functional>

namespace BenchSupport {

inline bool waitFor(const std::function<bool()> &condition, int milliseconds = 10000)
{
    QElapsedTimer timer;
    timer.start();
    while (!condition()) {
        if (timer.elapsed() > milliseconds)
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 1);
    }
    return true;
}

inline qint64 steadyNanoseconds()
{
    return std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

class PluginClientThread
{
public:
    explicit PluginClientThread(quint16 port)
    {
        m_thread.start();
        m_socket = new QWebSocket;
        m_socket->moveToThread(&m_thread);
        QMetaObject::invokeMethod(m_socket, [this, port] {
            QObject::connect(m_socket, &QWebSocket::connected, [this] { connected = true; });
            QObject::connect(m_socket, &QWebSocket::textMessageReceived, [this](const QString &text) {
                const qint64 at = steadyNanoseconds();
                const QString event = QJsonDocument::fromJson(text.toUtf8()).object().value(QStringLiteral("event")).toString();
                QMutexLocker lock(&m_mutex);
                ++m_counts[event];
                m_lastAt[event] = at;
            });
            m_socket->open(QUrl(QStringLiteral("ws://127.0.0.1:%1").arg(port)));
        });
    }
    ~PluginClientThread()
    {
        QMetaObject::invokeMethod(m_socket, [this] { delete m_socket; }, Qt::BlockingQueuedConnection);
        m_thread.quit();
        m_thread.wait();
    }

    void send(const QJsonObject &frame)
    {
        const QString text = QString::fromUtf8(QJsonDocument(frame).toJson(QJsonDocument::Compact));
        QMetaObject::invokeMethod(m_socket, [this, text] { m_socket->sendTextMessage(text); });
    }
    int count(const QString &event) const
    {
        QMutexLocker lock(&m_mutex);
        return m_counts.value(event);
    }
    // When the last frame of the event arrived (steadyNanoseconds).
    qint64 lastAt(const QString &event) const
    {
        QMutexLocker lock(&m_mutex);
        return m_lastAt.value(event);
    }

    std::atomic<bool> connected{false};

private:
    QThread m_thread;
    QWebSocket *m_socket = nullptr;
    mutable QMutex m_mutex;
    QHash<QString, int> m_counts;
    QHash<QString, qint64> m_lastAt;
};

// The plug-in manager, the server on a free port, the server's event sender installed, and
// one registered plug-in client for the actions. Released in the destructor.
class RegisteredPlugin
{
public:
    RegisteredPlugin(const QString &folderName, const QStringList &actionUuids)
    {
        KXPluginManager::allowNewInstance();
        manager = KXPluginManager::instance();
        KXPluginServer::setInstancePort(0);
        server = KXPluginServer::instance();
        PluginEventSender::setInstance(&m_events);
        const QString folder = Utilities::getTrevixPluginsPath() + QLatin1Char('/') + folderName;
        QDir().mkpath(folder);
        QJsonArray actions;
        for (const QString &uuid : actionUuids)
            actions.append(QJsonObject{{QStringLiteral("UUID"), uuid}});
        manager->registerManifest(QDir(folder).absolutePath(), {{QStringLiteral("Actions"), actions}});
        record = registerRunningLaunch(manager, folder);
        client = std::make_unique<PluginClientThread>(server->getServerPort());
        if (waitFor([this] { return client->connected.load(); })) {
            client->send(QJsonObject{{QStringLiteral("event"), QStringLiteral("registerPlugin")},
                                     {QStringLiteral("uuid"), record.pluginUUID}});
            registered = waitFor([this] { return manager->getPluginCode(record.pluginUUID).webSocket != nullptr; });
        }
    }
    ~RegisteredPlugin()
    {
        client.reset();
        PluginEventSender::setInstance(nullptr);
        KXPluginServer::release();
        KXPluginManager::release();
    }

    KXPluginManager *manager = nullptr;
    KXPluginServer *server = nullptr;
    PluginCode record;
    std::unique_ptr<PluginClientThread> client;
    bool registered = false;

private:
    PluginServerEventSender m_events;
};

} // namespace BenchSupport
