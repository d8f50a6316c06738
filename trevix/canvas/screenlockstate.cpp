#include "canvas/screenlockstate.h"

#include <QCoreApplication>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>

ScreenLockState::ScreenLockState(const QDBusConnection &connection, QObject *parent)
    : QObject(parent), m_connection(connection)
{
    if (!m_connection.isConnected())
        return;
    m_connection.connect(QString(), QLatin1String(kPath), QLatin1String(kInterface), QStringLiteral("ActiveChanged"),
                         this, SLOT(onActiveChanged(bool)));
    const QDBusMessage ask = QDBusMessage::createMethodCall(QLatin1String(kService), QLatin1String(kPath),
                                                            QLatin1String(kInterface), QStringLiteral("GetActive"));
    auto *watcher = new QDBusPendingCallWatcher(m_connection.asyncCall(ask, 2000), this);
    connect(watcher, &QDBusPendingCallWatcher::finished, this, [this](QDBusPendingCallWatcher *call) {
        const QDBusPendingReply<bool> reply = *call;
        // A change signalled meanwhile is newer than this answer.
        if (reply.isValid() && !m_signalSeen && reply.value() != m_locked) {
            m_locked = reply.value();
            emit sigLockChanged(m_locked);
        }
        call->deleteLater();
    });
}

ScreenLockState *ScreenLockState::instance()
{
    static ScreenLockState *state = new ScreenLockState(QDBusConnection::sessionBus(), QCoreApplication::instance());
    return state;
}

void ScreenLockState::onActiveChanged(bool active)
{
    m_signalSeen = true;
    if (active == m_locked)
        return;
    m_locked = active;
    emit sigLockChanged(active);
}
