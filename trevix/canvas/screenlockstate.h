#pragma once

#include <QDBusConnection>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QVariantMap>

// Whether the desktop's screen is locked, from D-Bus: the session's screen saver service
// ("org.freedesktop.ScreenSaver": GetActive, then its ActiveChanged signal) and logind's
// "LockedHint" of this process's login session (PropertiesChanged of the session object).
// Either one reporting a lock counts. Only the program that owns the screen saver's name is
// heard: the same signal from any other sender changes nothing, and when the owner leaves
// the bus its lock goes with it (a new owner is asked again). Read on the GUI thread; never
// blocks: until the first answers arrive, and without such services, the screen counts as
// unlocked.
class ScreenLockState : public QObject
{
    Q_OBJECT

public:
    static constexpr const char *kService = "org.freedesktop.ScreenSaver";
    static constexpr const char *kPath = "/org/freedesktop/ScreenSaver";
    static constexpr const char *kInterface = "org.freedesktop.ScreenSaver";
    static constexpr const char *kLogindService = "org.freedesktop.login1";
    static constexpr const char *kLogindPath = "/org/freedesktop/login1";
    static constexpr const char *kLogindManager = "org.freedesktop.login1.Manager";
    static constexpr const char *kLogindSession = "org.freedesktop.login1.Session";

    // session: the screen saver's bus; system: logind's bus.
    ScreenLockState(const QDBusConnection &session, const QDBusConnection &system, QObject *parent = nullptr);

    // The process-wide state on the session and system buses.
    static ScreenLockState *instance();
    static bool isScreenLocked() { return instance()->isLocked(); }

    bool isLocked() const { return m_saverActive || m_sessionLocked; }

private slots:
    void onActiveChanged(bool active);
    void onSaverOwnerChanged(const QString &service, const QString &oldOwner, const QString &newOwner);
    void onSessionPropertiesChanged(const QString &interface, const QVariantMap &changed,
                                    const QStringList &invalidated);

private:
    void askSaver();
    void watchLoginSession(const QString &sessionPath);
    void update(bool *flag, bool value);

    QDBusConnection m_session;
    QDBusConnection m_system;
    bool m_saverActive = false;
    bool m_saverSignalSeen = false;
    int m_saverOwnerGeneration = 0; // answers to an owner that has since left are dropped
    bool m_sessionLocked = false;
    bool m_sessionSignalSeen = false;
};
