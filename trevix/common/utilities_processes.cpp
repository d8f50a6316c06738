// Opening addresses, files and applications, ending processes, and one-shot HTTP requests.
// Programs are started with their arguments as a list, never through a shell.
#include "utilities.h"

#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QMutex>
#include <QMutexLocker>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QtDebug>

#include <csignal>
#include <sys/types.h>
#include <unistd.h>

#include "commandlinewords.h"
#include "desktopentry.h"
#include "desktoplauncher.h"

namespace {

QMutex &failureMutex()
{
    static QMutex mutex;
    return mutex;
}

Utilities::WebUrlFailureHandler &failureHandler()
{
    static Utilities::WebUrlFailureHandler handler;
    return handler;
}

// The address no browser took: an English line for the log, and the user is told.
void reportUnopened(const QString &address)
{
    qWarning().noquote() << "No browser could be opened for" << address;
    Utilities::WebUrlFailureHandler handler;
    {
        QMutexLocker lock(&failureMutex());
        handler = failureHandler();
    }
    if (handler)
        handler(address);
}

bool hasScheme(const QString &text)
{
    static const QRegularExpression scheme(QStringLiteral("^[A-Za-z][A-Za-z0-9+.-]*:"));
    return scheme.match(text).hasMatch();
}

QString readProcFile(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return QString();
    return QString::fromLocal8Bit(file.readAll()).trimmed();
}

// What identifies the processes of an application: its program file, or for a bare name
// the process name the kernel keeps (at most 15 characters).
struct ProcessTarget {
    QString executable; // canonical path, empty for a bare name
    QString name;
};

ProcessTarget targetFor(const QString &nameOrPath)
{
    ProcessTarget target;
    QString program = nameOrPath;
    const QFileInfo file(nameOrPath);
    if (file.isFile() && file.suffix() == QLatin1String("desktop")) {
        const QStringList command = DesktopEntry(nameOrPath).commandLine();
        program = command.isEmpty() ? QString() : command.first();
        if (!program.isEmpty() && QFileInfo(program).isRelative())
            program = QStandardPaths::findExecutable(program);
    }
    const QFileInfo programFile(program);
    if (!program.isEmpty() && programFile.isAbsolute() && programFile.exists()) {
        target.executable = programFile.canonicalFilePath();
        target.name = programFile.fileName();
    } else if (!nameOrPath.contains(QLatin1Char('/'))) {
        target.name = nameOrPath;
    }
    return target;
}

} // namespace

QStringList Utilities::nameList;
QStringList Utilities::pathList;
QList<QImage> Utilities::imageList;

void Utilities::setWebUrlFailureHandler(WebUrlFailureHandler handler)
{
    QMutexLocker lock(&failureMutex());
    failureHandler() = std::move(handler);
}

void Utilities::openWebUrl(const QString &url, const QString &browserPath)
{
    const QString text = url.trimmed();
    if (browserPath.isEmpty()) {
        DesktopLauncher::runDetached([text] {
            if (hasScheme(text)) {
                if (!DesktopLauncher::openUrl(QUrl(text))) {
                    qCritical() << "Cannot open the address:" << text;
                    reportUnopened(text);
                }
                return;
            }
            if (!DesktopLauncher::openUrl(QUrl(QStringLiteral("https://") + text))
                && !DesktopLauncher::openUrl(QUrl(QStringLiteral("http://") + text))) {
                qCritical() << "Cannot open the web address:" << text;
                reportUnopened(text);
            }
        });
        return;
    }
    QString address = text;
    if (!address.startsWith(QLatin1String("http://")) && !address.startsWith(QLatin1String("https://")))
        address.prepend(QStringLiteral("https://"));
    // A browser is an installed application: a .desktop entry or an executable file.
    const QFileInfo browser(browserPath);
    const bool usable = isApplicationBundle(browserPath) || (browser.isFile() && browser.isExecutable());
    if (!usable) {
        qWarning() << "openWebUrl: the browser is not an application:" << browserPath;
        reportUnopened(address);
        return;
    }
    DesktopLauncher::runDetached([browserPath, address] {
        if (!DesktopLauncher::launchApplication(browserPath, {address})) {
            qCritical() << "openWebUrl: starting the program failed, arguments:" << address;
            reportUnopened(address);
        }
    });
}

void Utilities::openFileUrl(const QString &path)
{
    const QString text = QDir::fromNativeSeparators(path.trimmed());
    const QUrl url = text.startsWith(QLatin1String("file:")) ? QUrl(text) : QUrl::fromLocalFile(text);
    DesktopLauncher::runDetached([url] {
        if (!DesktopLauncher::openUrl(url))
            qCritical() << "openFileUrl" << url.toString();
    });
}

void Utilities::openFile(const QString &path, bool, const QStringList &arguments, bool)
{
    const QFileInfo file(path);
    if (path.isEmpty() || !file.exists()) {
        qWarning().noquote() << "Nothing to open: the path is not there:" << path;
        return;
    }
    // A program file is started itself, detached, with the arguments as a list: no shell
    // ever reads them. An application entry starts its program the same way.
    const bool programFile = file.isFile() && file.isExecutable() && !isApplicationBundle(path);
    if (arguments.isEmpty() && !programFile) {
        DesktopLauncher::openUrl(QUrl::fromLocalFile(file.absoluteFilePath()));
        return;
    }
    if (!DesktopLauncher::launchApplication(path, arguments))
        qCritical() << "openWebUrl: starting the program failed, arguments:" << arguments;
}

void Utilities::OpenApp(const QString &path)
{
    DesktopLauncher::runDetached([path] {
        if (DesktopLauncher::launchApplication(path))
            return;
        // A document or folder opens in its handler.
        if (!QFileInfo::exists(path) || !DesktopLauncher::openUrl(QUrl::fromLocalFile(QFileInfo(path).absoluteFilePath())))
            qCritical() << "OpenApp" << path;
    });
}

QStringList Utilities::splitCommandLineArguments(const QString &commandLine)
{
    return CommandLineWords::split(commandLine, CommandLineWords::Rule::Typed);
}

int Utilities::closeApplication(const QString &nameOrPath, bool force)
{
    const ProcessTarget target = targetFor(nameOrPath.trimmed());
    if (target.executable.isEmpty() && target.name.isEmpty())
        return 0;
    const QString shortName = target.name.left(15);
    const pid_t self = getpid();
    const uint user = uint(getuid());
    int ended = 0;
    const QStringList entries = QDir(QStringLiteral("/proc")).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    for (const QString &entry : entries) {
        bool numeric = false;
        const pid_t pid = pid_t(entry.toInt(&numeric));
        if (!numeric || pid <= 1 || pid == self)
            continue;
        // Only the user's own processes: another user's program of the same name is not ours to end.
        if (QFileInfo(QStringLiteral("/proc/%1").arg(pid)).ownerId() != user)
            continue;
        const QString exe = QFileInfo(QStringLiteral("/proc/%1/exe").arg(pid)).canonicalFilePath();
        bool matches = false;
        if (!target.executable.isEmpty())
            matches = exe == target.executable;
        else
            matches = QFileInfo(exe).fileName() == target.name
                || readProcFile(QStringLiteral("/proc/%1/comm").arg(pid)) == shortName;
        if (matches && ::kill(pid, force ? SIGKILL : SIGTERM) == 0)
            ++ended;
    }
    return ended;
}

int Utilities::killProcessByPID(qint64 pid)
{
    // 0 and negative ids address whole process groups (-1: every process); never those.
    if (pid <= 0)
        return -1;
    return QProcess::execute(QStringLiteral("kill"), {QString::number(pid)});
}

void Utilities::sendHttpReqult(QString &url, int method)
{
    url = url.trimmed();
    const QUrl address(url);
    DesktopLauncher::runDetached([address, method] {
        QNetworkAccessManager manager;
        QNetworkRequest request(address);
        request.setHeader(QNetworkRequest::ContentTypeHeader, QStringLiteral("application/json"));
        QNetworkReply *reply = nullptr;
        switch (method) {
        case 1: reply = manager.post(request, QByteArray()); break;
        case 3: reply = manager.put(request, QByteArray()); break;
        case 4: reply = manager.deleteResource(request); break;
        default: reply = manager.get(request); break;
        }
        QEventLoop loop;
        QObject::connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
        loop.exec();
        if (reply->error() != QNetworkReply::NoError)
            qCritical() << "sendHttpReqult" << address.toString() << reply->errorString();
        delete reply;
    });
}
