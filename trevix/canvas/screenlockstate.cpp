/*
 * Keeps two separate flags, one for the screen saver and one for the login session, and isLocked
 * ORs them. Each is fed in two ways: a signal subscription that reports changes, and one
 * asynchronous question for the state at the start. The subscription comes first and a signal
 * outranks the answer, so a late reply cannot undo newer news. Failed calls leave the flags as
 * they are.
 */
#include "canvas/screenlockstate.h"

#include "canvas/screensaverinterface.h"

#include <QCoreApplication>
#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QDBusServiceWatcher>
#include <QDBusVariant>

namespace {

// A call unanswered for two seconds ends as an error, which whenAnswered drops without running the
// handler.
constexpr int kCallTimeoutMs = 2000;

// Runs then with the reply of an asynchronous call, on the receiver's thread.
void whenAnswered(QObject *receiver, const QDBusConnection &bus, const QDBusMessage &call,
                  const std::function<void(const QDBusMessage &)> &then)
{
    // The receiver owns the watcher, so a reply that comes after the receiver is gone runs nothing
    // on its captured this.
    auto *watcher = new QDBusPendingCallWatcher(bus.asyncCall(call, kCallTimeoutMs), receiver);
    QObject::connect(watcher, &QDBusPendingCallWatcher::finished, receiver, [then](QDBusPendingCallWatcher *w) {
        if (!w->isError())
            then(w->reply());
        // Runs for errors too, or each failed call would leave a watcher behind until the receiver
        // dies. Deferred, because the watcher is still emitting its signal.
        w->deleteLater();
    });
}

} // namespace

ScreenLockState::ScreenLockState(const QDBusConnection &session, const QDBusConnection &system, QObject *parent)
    : QObject(parent), m_session(session), m_system(system)
{
    // Without this bus m_saverActive stays false and the login session alone decides.
    if (m_session.isConnected()) {
        // Named by its service, the signal is delivered from the name's owner only.
        auto *saver = new ScreenSaverInterface(QLatin1String(kService), QLatin1String(kPath), kInterface, m_session, this);
        connect(saver, &ScreenSaverInterface::ActiveChanged, this, &ScreenLockState::onActiveChanged);
        auto *owner = new QDBusServiceWatcher(QLatin1String(kService), m_session,
                                              QDBusServiceWatcher::WatchForOwnerChange, this);
        connect(owner, &QDBusServiceWatcher::serviceOwnerChanged, this, &ScreenLockState::onSaverOwnerChanged);
        // Asked only once both connections stand, so a change between question and answer is not
        // missed.
        askSaver();
    }
    if (m_system.isConnected()) {
        QDBusMessage find = QDBusMessage::createMethodCall(QLatin1String(kLogindService), QLatin1String(kLogindPath),
                                                           QLatin1String(kLogindManager),
                                                           QStringLiteral("GetSessionByPID"));
        // logind declares this argument as an unsigned 32-bit number; applicationPid returns 64
        // bits, which D-Bus would send as another type.
        find << quint32(QCoreApplication::applicationPid());
        whenAnswered(this, m_system, find, [this](const QDBusMessage &reply) {
            if (!reply.arguments().isEmpty())
                watchLoginSession(reply.arguments().first().value<QDBusObjectPath>().path());
        });
    }
}

void ScreenLockState::askSaver()
{
    // Ties the answer to the present owner: asked at generation 0, an owner change makes it 1, and
    // the old reply fails the comparison.
    const int generation = m_saverOwnerGeneration;
    whenAnswered(this, m_session,
                 QDBusMessage::createMethodCall(QLatin1String(kService), QLatin1String(kPath),
                                                QLatin1String(kInterface), QStringLiteral("GetActive")),
                 [this, generation](const QDBusMessage &reply) {
                     // A change signalled meanwhile is newer than this answer.
                     if (generation == m_saverOwnerGeneration && !m_saverSignalSeen && !reply.arguments().isEmpty())
                         update(&m_saverActive, reply.arguments().first().toBool());
                 });
}

void ScreenLockState::onSaverOwnerChanged(const QString &, const QString &, const QString &newOwner)
{
    // What the old owner said leaves with it; a new owner is asked.
    ++m_saverOwnerGeneration;
    // Left set by the old owner's signal, this would make askSaver throw away the new owner's
    // answer.
    m_saverSignalSeen = false;
    update(&m_saverActive, false);
    if (!newOwner.isEmpty())
        askSaver();
}

void ScreenLockState::watchLoginSession(const QString &sessionPath)
{
    if (sessionPath.isEmpty())
        return;
    m_system.connect(QLatin1String(kLogindService), sessionPath, QStringLiteral("org.freedesktop.DBus.Properties"),
                     QStringLiteral("PropertiesChanged"), this,
                     SLOT(onSessionPropertiesChanged(QString, QVariantMap, QStringList)));
    QDBusMessage get = QDBusMessage::createMethodCall(QLatin1String(kLogindService), sessionPath,
                                                      QStringLiteral("org.freedesktop.DBus.Properties"),
                                                      QStringLiteral("Get"));
    // Properties.Get takes the interface and the property name, and wraps its result in a variant,
    // hence the QDBusVariant step below.
    get << QLatin1String(kLogindSession) << QStringLiteral("LockedHint");
    whenAnswered(this, m_system, get, [this](const QDBusMessage &reply) {
        if (!m_sessionSignalSeen && !reply.arguments().isEmpty())
            update(&m_sessionLocked, reply.arguments().first().value<QDBusVariant>().variant().toBool());
    });
}

ScreenLockState *ScreenLockState::instance()
{
    static ScreenLockState *state =
        new ScreenLockState(QDBusConnection::sessionBus(), QDBusConnection::systemBus(), QCoreApplication::instance());
    return state;
}

void ScreenLockState::onActiveChanged(bool active)
{
    m_saverSignalSeen = true;
    update(&m_saverActive, active);
}

void ScreenLockState::onSessionPropertiesChanged(const QString &interface, const QVariantMap &changed,
                                                 const QStringList &)
{
    // The signal covers every property of the session. Without the LockedHint test, an unrelated
    // change would read as a missing value, thus false, and clear a lock.
    if (interface != QLatin1String(kLogindSession) || !changed.contains(QStringLiteral("LockedHint")))
        return;
    m_sessionSignalSeen = true;
    update(&m_sessionLocked, changed.value(QStringLiteral("LockedHint")).toBool());
}

void ScreenLockState::update(bool *flag, bool value)
{
    *flag = value;
}
