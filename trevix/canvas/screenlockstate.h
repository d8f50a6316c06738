#pragma once

#include <QDBusConnection>
#include <QObject>

// Whether the desktop's screen is locked, from the session's screen saver service on D-Bus
// ("org.freedesktop.ScreenSaver": GetActive at start, then its ActiveChanged signal). Read
// on the GUI thread; never blocks: until the first answer arrives the screen counts as
// unlocked, and so it does when no such service runs.
class ScreenLockState : public QObject
{
    Q_OBJECT

public:
    static constexpr const char *kService = "org.freedesktop.ScreenSaver";
    static constexpr const char *kPath = "/org/freedesktop/ScreenSaver";
    static constexpr const char *kInterface = "org.freedesktop.ScreenSaver";

    explicit ScreenLockState(const QDBusConnection &connection, QObject *parent = nullptr);

    // The process-wide state on the session bus.
    static ScreenLockState *instance();
    static bool isScreenLocked() { return instance()->isLocked(); }

    bool isLocked() const { return m_locked; }

signals:
    void sigLockChanged(bool locked);

private slots:
    void onActiveChanged(bool active);

private:
    QDBusConnection m_connection;
    bool m_locked = false;
    bool m_signalSeen = false;
};
