/*
 * Sends lock, screen saver and suspend requests to desktop services over D-Bus without waiting for
 * the answer. Each request is first queued to the application's thread, where the message is built
 * and sent; a watcher then handles the reply from the event loop. Callers get no result: a failure
 * leads to a fallback call if there is one, otherwise to a warning in the log.
 */
#include "os/sessionservices.h"

#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QMetaObject>

#include <functional>

namespace {

const QString kScreenSaverService = QStringLiteral("org.freedesktop.ScreenSaver");
const QString kScreenSaverPath = QStringLiteral("/org/freedesktop/ScreenSaver");
const QString kLogindService = QStringLiteral("org.freedesktop.login1");

// Runs the call on the main thread, whatever thread asked (multi-action runs use workers).
void onMainThread(std::function<void()> work)
{
    QCoreApplication *app = QCoreApplication::instance();
    if (!app) {
        qWarning("Session services: no application object; the request is dropped");
        return;
    }
    // Queued even when the caller is already on the main thread, so the public functions return
    // before the work starts, and it runs only while that thread's event loop does.
    QMetaObject::invokeMethod(app, std::move(work), Qt::QueuedConnection);
}

// Sends the message; on an error reply runs the fallback, or logs what failed.
void callAsync(const QDBusConnection &bus, const QDBusMessage &message, const QString &what,
               std::function<void()> fallback = {})
{
    // An unreachable bus is treated like an error reply, so the fallback gets its chance in both
    // cases.
    if (!bus.isConnected()) {
        if (fallback)
            fallback();
        else
            qWarning("Session services: %s failed: the D-Bus bus is not reachable", qPrintable(what));
        return;
    }
    // The application owns the watcher, so one whose reply has not arrived by shutdown is
    // destroyed with it.
    auto *watcher = new QDBusPendingCallWatcher(bus.asyncCall(message), QCoreApplication::instance());
    QObject::connect(watcher, &QDBusPendingCallWatcher::finished, watcher,
                     [watcher, what, fallback](QDBusPendingCallWatcher *) {
                         // Deletion is deferred to the event loop because the watcher is still
                         // emitting finished, and its error is read further down.
                         watcher->deleteLater();
                         if (!watcher->isError())
                             return;
                         // A failure that has a fallback is not logged itself; the warning comes
                         // from the last call in the chain, which has none.
                         if (fallback) {
                             fallback();
                             return;
                         }
                         qWarning("Session services: %s failed: %s", qPrintable(what),
                                  qPrintable(watcher->error().message()));
                     });
}

QDBusMessage logindSessionLock()
{
    // The path ending in auto lets logind pick the session, so no session id has to be looked up
    // first.
    return QDBusMessage::createMethodCall(kLogindService, QStringLiteral("/org/freedesktop/login1/session/auto"),
                                          QStringLiteral("org.freedesktop.login1.Session"), QStringLiteral("Lock"));
}

} // namespace

void SessionServices::lockScreen()
{
    onMainThread([] {
        const QDBusMessage lock = QDBusMessage::createMethodCall(kScreenSaverService, kScreenSaverPath,
                                                                 kScreenSaverService, QStringLiteral("Lock"));
        // The screen saver service is asked first, and logind over the system bus only if that
        // fails. If both fail, one warning appears, with logind's error.
        callAsync(QDBusConnection::sessionBus(), lock, QStringLiteral("locking the screen"), [] {
            callAsync(QDBusConnection::systemBus(), logindSessionLock(), QStringLiteral("locking the screen"));
        });
    });
}

void SessionServices::startScreenSaver()
{
    onMainThread([] {
        QDBusMessage activate = QDBusMessage::createMethodCall(kScreenSaverService, kScreenSaverPath,
                                                               kScreenSaverService, QStringLiteral("SetActive"));
        activate << true;
        callAsync(QDBusConnection::sessionBus(), activate, QStringLiteral("starting the screen saver"));
    });
}

void SessionServices::suspend()
{
    onMainThread([] {
        QDBusMessage suspend = QDBusMessage::createMethodCall(kLogindService, QStringLiteral("/org/freedesktop/login1"),
                                                              QStringLiteral("org.freedesktop.login1.Manager"),
                                                              QStringLiteral("Suspend"));
        suspend << true;   // interactive: logind may ask the user for authorisation
        callAsync(QDBusConnection::systemBus(), suspend, QStringLiteral("putting the computer to sleep"));
    });
}

// The first use of sessionBus() opens the connection that Qt then shares, so calling this early
// spares a later request the connection setup.
void SessionServices::connectSessionBus() { QDBusConnection::sessionBus(); }
