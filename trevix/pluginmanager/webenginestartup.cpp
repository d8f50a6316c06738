#include "webenginestartup.h"

#include "common/utilities.h"
#include "edition/kxcoreconfiguration.h"
#include "pluginmanager/webenginemodule.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QHash>
#include <QOpenGLContext>
#include <QSet>
#include <QThread>
#include <QtDebug>

#include <csignal>
#include <unistd.h>

QT_BEGIN_NAMESPACE
// QtGui's global share context: what Qt WebEngine's start routine and the browser engine read.
Q_GUI_EXPORT void qt_gl_set_global_share_context(QOpenGLContext *context);
Q_GUI_EXPORT QOpenGLContext *qt_gl_global_share_context();
QT_END_NAMESPACE

namespace WebEngineStartup {

namespace {

QOpenGLContext *g_standIn = nullptr;
QOpenGLContext *g_shared = nullptr;

void deleteSharedContext()
{
    if (qt_gl_global_share_context() == g_shared)
        qt_gl_set_global_share_context(nullptr);
    delete g_shared;
    g_shared = nullptr;
}

} // namespace

void deferSharedContext()
{
    // The attribute stays on, as Qt WebEngine wants it: views that draw with OpenGL keep
    // their resources when they move to another window. It is not what makes the context:
    // the application object and Qt WebEngine's routine make one only when none is set.
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts, true);
    if (g_standIn || qt_gl_global_share_context())
        return;
    g_standIn = new QOpenGLContext;
    qt_gl_set_global_share_context(g_standIn);
}

void dropSharedContextStandIn()
{
    if (!g_standIn)
        return;
    if (qt_gl_global_share_context() == g_standIn)
        qt_gl_set_global_share_context(nullptr);
    delete g_standIn;
    g_standIn = nullptr;
}

bool makeSharedContext()
{
    dropSharedContextStandIn();
    if (QOpenGLContext *existing = qt_gl_global_share_context())
        return existing->isValid();
    if (!qobject_cast<QGuiApplication *>(QCoreApplication::instance()))
        return false;
    g_shared = new QOpenGLContext;
    g_shared->setFormat(QSurfaceFormat::defaultFormat());
    const bool made = g_shared->create();
    // Set even when it failed: the browser engine then draws without the GPU and logs that
    // the context could not be made, as it did when it made the context itself.
    qt_gl_set_global_share_context(g_shared);
    // Runs after the browser engine's own end (added later, run earlier): it uses the context
    // to the last.
    qAddPostRoutine(deleteSharedContext);
    return made;
}

QStringList chromiumSwitches(bool pluginSharedRenderer)
{
    QStringList switches = {
        QStringLiteral("--allow-hidden-media-playback"),
        QStringLiteral("--disable-speech-api"),
        QStringLiteral("--enable-experimental-web-platform-features"),
        QStringLiteral("--autoplay-policy=no-user-gesture-required"),
        QStringLiteral("--enable-media-stream"),
        QStringLiteral("--enable-usermedia-screen-capturing"),
        QStringLiteral("--enable-audio"),
        QStringLiteral("--screen-capture-audio-default-unchecked=false"),
        QStringLiteral("--use-webgl2"),
        QStringLiteral("--enable-gpu"),
    };
    if (pluginSharedRenderer)
        switches << QStringLiteral("--process-per-site");
    switches << QStringLiteral("--enable-webgl") << QStringLiteral("--enable-gpu-compositing");
    return switches;
}

void prepareEnvironment()
{
    // Any local process, of any user, could drive the pages through an open debugging port:
    // it is opened only while the user has turned on plug-in debugging, and nothing else
    // (an inherited variable) opens it.
    if (Utilities::isPluginDebuggingEnabled()) {
        qputenv("QTWEBENGINE_REMOTE_DEBUGGING", QByteArray("127.0.0.1:") + QByteArray::number(kRemoteDebuggingPort));
        qWarning() << "Plug-in debugging is on: the embedded browser listens for debuggers on 127.0.0.1:"
                   << kRemoteDebuggingPort;
    } else {
        qunsetenv("QTWEBENGINE_REMOTE_DEBUGGING");
    }
    const bool shared = Utilities::settingsValue(QStringLiteral("Cef/PluginSharedRenderer"), true).toBool();
    QByteArray flags;
    for (const QByteArray &inherited : qgetenv("QTWEBENGINE_CHROMIUM_FLAGS").split(' ')) {
        if (inherited.isEmpty() || (inherited.startsWith("--remote-debugging") && !Utilities::isPluginDebuggingEnabled()))
            continue;
        flags += (flags.isEmpty() ? "" : " ") + inherited;
    }
    for (const QString &each : chromiumSwitches(shared))
        flags += (flags.isEmpty() ? "" : " ") + each.toUtf8();
    qputenv("QTWEBENGINE_CHROMIUM_FLAGS", flags);
    if (::geteuid() == 0 && qEnvironmentVariableIsEmpty("QTWEBENGINE_DISABLE_SANDBOX")) {
        qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
        qWarning() << "Running as root: the embedded browser runs without its sandbox";
    }
}

QString userAgent()
{
    return QStringLiteral("Mozilla/5.0 (Windows NT 6.2; Win64; x64) AppleWebKit/537.36 (KHTML, like Gecko) "
                          "QCefView/1.1.0 Chrome/109.0.5414.120 Safari/537.36");
}

void configureDefaultProfile()
{
    static bool configured = false;
    if (configured)
        return;
    configured = true;
    makeSharedContext();
    if (WebEngineModule *module = WebEngineModule::instance())
        module->configureDefaultProfile();
}

QString cefBackgroundColor()
{
    const QString edition = KXCoreConfiguration::getSoftwareUUID();
    if (edition == QLatin1String("GRAVOS_DECK"))
        return QStringLiteral("#2c2d31");
    if (edition == QLatin1String("Ondavis"))
        return QStringLiteral("#000000");
    return QStringLiteral("#2D2D2D");
}

namespace {

// Parent of every process (from /proc), so the descendants of ours can be followed down.
QHash<qint64, qint64> parentsOfAll()
{
    QHash<qint64, qint64> parents;
    const QStringList entries = QDir(QStringLiteral("/proc")).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    for (const QString &entry : entries) {
        bool numeric = false;
        const qint64 pid = entry.toLongLong(&numeric);
        if (!numeric)
            continue;
        QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
        if (!stat.open(QIODevice::ReadOnly))
            continue;
        const QByteArray line = stat.readAll();
        // "pid (name) state ppid ...": the name may hold spaces and parentheses.
        const int close = line.lastIndexOf(')');
        if (close < 0)
            continue;
        const QList<QByteArray> fields = line.mid(close + 2).split(' ');
        if (fields.size() < 2 || fields.at(0) == "Z")
            continue; // ended, waiting to be reaped
        parents.insert(pid, fields.at(1).toLongLong());
    }
    return parents;
}

bool isBrowserHelper(qint64 pid)
{
    const QString program = QFileInfo(QFile::symLinkTarget(QStringLiteral("/proc/%1/exe").arg(pid))).fileName();
    if (program.startsWith(QLatin1String("QtWebEngineProcess")))
        return true;
    QFile name(QStringLiteral("/proc/%1/comm").arg(pid));
    return name.open(QIODevice::ReadOnly) && name.readAll().trimmed().startsWith("QtWebEngineProc");
}

} // namespace

QList<qint64> browserProcesses()
{
    const QHash<qint64, qint64> parents = parentsOfAll();
    QHash<qint64, QList<qint64>> children;
    for (auto it = parents.constBegin(); it != parents.constEnd(); ++it)
        children[it.value()].append(it.key());
    QList<qint64> found;
    QList<qint64> queue{qint64(::getpid())};
    QSet<qint64> seen;
    while (!queue.isEmpty()) {
        const qint64 pid = queue.takeFirst();
        for (const qint64 child : children.value(pid)) {
            if (seen.contains(child))
                continue;
            seen.insert(child);
            queue.append(child);
            if (isBrowserHelper(child))
                found.append(child);
        }
    }
    return found;
}

int endBrowserProcesses(std::chrono::milliseconds wait)
{
    QList<qint64> running = browserProcesses();
    if (running.isEmpty())
        return 0;
    // Followed by their ids: a helper whose parent ended first is no longer below us.
    const auto stillRunning = [](qint64 pid) {
        QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
        if (!stat.open(QIODevice::ReadOnly))
            return false;
        const QByteArray line = stat.readAll();
        const int close = line.lastIndexOf(')');
        return close >= 0 && line.mid(close + 2, 1) != "Z" && isBrowserHelper(pid);
    };
    for (const qint64 pid : std::as_const(running))
        ::kill(pid_t(pid), SIGTERM);
    QElapsedTimer clock;
    clock.start();
    for (;;) {
        QList<qint64> remaining;
        for (const qint64 pid : std::as_const(running)) {
            if (stillRunning(pid))
                remaining.append(pid);
        }
        running = remaining;
        if (running.isEmpty() || clock.elapsed() >= wait.count())
            break;
        QThread::msleep(20);
    }
    for (const qint64 pid : std::as_const(running)) {
        qWarning() << "A browser helper process did not end when asked; ending it:" << pid;
        ::kill(pid_t(pid), SIGKILL);
    }
    QElapsedTimer settle;
    settle.start();
    int left = 0;
    do {
        left = 0;
        for (const qint64 pid : std::as_const(running))
            left += stillRunning(pid) ? 1 : 0;
        if (left > 0)
            QThread::msleep(10);
    } while (left > 0 && settle.elapsed() < 500);
    return left;
}

} // namespace WebEngineStartup
