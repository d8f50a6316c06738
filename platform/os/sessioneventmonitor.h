#pragma once

#include <QDBusConnection>
#include <QDBusUnixFileDescriptor>
#include <QObject>

// Screen lock and unlock, system sleep and wake, from the desktop's D-Bus services: the
// ScreenSaver services of the session bus (freedesktop and GNOME "ActiveChanged") and
// systemd-logind on the system bus (the session's Lock/Unlock, the manager's PrepareForSleep).
// While it runs it holds a logind "delay" inhibitor, so that sigSystemWillSleep reaches its
// receivers before the computer sleeps; the inhibitor is handed back right after that signal
// and taken again on wake. Lives on the GUI thread; every signal fires once per transition.
class SessionEventMonitor : public QObject
{
    Q_OBJECT
public:
    explicit SessionEventMonitor(QObject *parent = nullptr);
    // The buses to use (tests give both as a private bus).
    SessionEventMonitor(const QDBusConnection &sessionBus, const QDBusConnection &systemBus, QObject *parent = nullptr);
    ~SessionEventMonitor() override;

    // Subscribes; false when neither bus is reachable.
    bool start();
    bool isScreenLocked() const { return m_locked; }
    bool holdsSleepInhibitor() const { return m_inhibitor.isValid(); }

signals:
    void sigScreenLocked();
    void sigScreenUnlocked();
    void sigSystemWillSleep();
    void sigSystemDidWake();

private slots:
    void onScreenSaverActiveChanged(bool active);
    void onSessionLock();
    void onSessionUnlock();
    void onPrepareForSleep(bool sleeping);

private:
    void setLocked(bool locked);
    void takeInhibitor();

    QDBusConnection m_session;
    QDBusConnection m_system;
    QDBusUnixFileDescriptor m_inhibitor;
    bool m_locked = false;
    bool m_sleeping = false;
};
