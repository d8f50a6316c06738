/*
 * Turns D-Bus reports about screen lock and sleep into Qt signals. Nothing is followed until
 * start() subscribes on whichever of the two buses is connected and asks logind for the sleep
 * inhibitor. From then on the slots feed two flags, one for the lock and one for sleep, and a
 * signal goes out when a flag changes. The sleep slot also gives the inhibitor back and takes it
 * again.
 */
#include "os/sessioneventmonitor.h"

#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QDBusReply>
#include <QtGlobal>

#include <unistd.h>

namespace {
const QString kLogind = QStringLiteral("org.freedesktop.login1");
const QString kLogindPath = QStringLiteral("/org/freedesktop/login1");
const QString kManager = QStringLiteral("org.freedesktop.login1.Manager");
}

SessionEventMonitor::SessionEventMonitor(QObject *parent)
    : SessionEventMonitor(QDBusConnection::sessionBus(), QDBusConnection::systemBus(), parent)
{
}

SessionEventMonitor::SessionEventMonitor(const QDBusConnection &sessionBus, const QDBusConnection &systemBus,
                                         QObject *parent)
    : QObject(parent), m_session(sessionBus), m_system(systemBus)
{
}

SessionEventMonitor::~SessionEventMonitor() = default;

bool SessionEventMonitor::start()
{
    bool any = false;
    if (m_session.isConnected()) {
        for (const QString &service : {QStringLiteral("org.freedesktop.ScreenSaver"), QStringLiteral("org.gnome.ScreenSaver")}) {
            const QString path = service == QLatin1String("org.gnome.ScreenSaver") ? QStringLiteral("/org/gnome/ScreenSaver")
                                                                                  : QStringLiteral("/org/freedesktop/ScreenSaver");
            // The call stands left of || so that it runs even after an earlier subscription
            // succeeded; with any first, short-circuiting would skip the second service.
            any = m_session.connect(service, path, service, QStringLiteral("ActiveChanged"), this,
                                    SLOT(onScreenSaverActiveChanged(bool)))
                || any;
        }
    }
    if (m_system.isConnected()) {
        // Only the lock signals of this program's own login session.
        QDBusMessage query = QDBusMessage::createMethodCall(kLogind, kLogindPath, kManager, QStringLiteral("GetSessionByPID"));
        query << quint32(::getpid());
        const QDBusReply<QDBusObjectPath> session = m_system.call(query, QDBus::Block, 5000);
        // Without a session path only logind's Lock and Unlock are missed. PrepareForSleep belongs
        // to the manager object and is subscribed either way.
        if (session.isValid()) {
            const QString path = session.value().path();
            const QString iface = QStringLiteral("org.freedesktop.login1.Session");
            m_system.connect(kLogind, path, iface, QStringLiteral("Lock"), this, SLOT(onSessionLock()));
            m_system.connect(kLogind, path, iface, QStringLiteral("Unlock"), this, SLOT(onSessionUnlock()));
        }
        any = m_system.connect(kLogind, kLogindPath, kManager, QStringLiteral("PrepareForSleep"), this,
                               SLOT(onPrepareForSleep(bool)))
            || any;
        takeInhibitor();
    }
    if (!any)
        qWarning("Session events: no D-Bus bus is reachable; screen lock and sleep are not followed");
    return any;
}

void SessionEventMonitor::takeInhibitor()
{
    // A descriptor already held is kept, so a wake that finds one does not ask logind for a
    // second.
    if (m_inhibitor.isValid() || !m_system.isConnected())
        return;
    QDBusMessage inhibit = QDBusMessage::createMethodCall(kLogind, kLogindPath, kManager, QStringLiteral("Inhibit"));
    inhibit << QStringLiteral("sleep") << QStringLiteral("Trevix")
            << QStringLiteral("Closing the stream controllers before the computer sleeps") << QStringLiteral("delay");
    // Blocks the calling thread for up to 5000 ms. On an error m_inhibitor stays invalid, so the
    // next wake gets past the guard above and tries again.
    const QDBusReply<QDBusUnixFileDescriptor> reply = m_system.call(inhibit, QDBus::Block, 5000);
    if (reply.isValid())
        m_inhibitor = reply.value();
    else
        qInfo("Session events: no sleep inhibitor (%s); devices close when the sleep has begun",
              qPrintable(reply.error().message()));
}

void SessionEventMonitor::setLocked(bool locked)
{
    // Several sources can report the same lock: if the screen saver turns active and logind then
    // sends Lock, the first call emits and the second returns here.
    if (locked == m_locked)
        return;
    // Stored before the signal, so that a receiver asking isScreenLocked() already gets the new
    // state.
    m_locked = locked;
    if (locked)
        emit sigScreenLocked();
    else
        emit sigScreenUnlocked();
}

void SessionEventMonitor::onScreenSaverActiveChanged(bool active)
{
    setLocked(active);
}

void SessionEventMonitor::onSessionLock()
{
    setLocked(true);
}

void SessionEventMonitor::onSessionUnlock()
{
    setLocked(false);
}

void SessionEventMonitor::onPrepareForSleep(bool sleeping)
{
    if (sleeping == m_sleeping)
        return;
    m_sleeping = sleeping;
    // Work that must be done before the sleep has to run inside the emit. A queued receiver would
    // run only after the descriptor is released.
    if (sleeping) {
        emit sigSystemWillSleep();
        // The receivers ran (direct connections on this thread): let the sleep go on.
        m_inhibitor = QDBusUnixFileDescriptor();
    } else {
        emit sigSystemDidWake();
        takeInhibitor();
    }
}
