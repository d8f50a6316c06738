#pragma once

#include <QRecursiveMutex>
#include <QString>

typedef struct _XDisplay Display;

// One process-wide connection to the X server for input simulation and window queries.
// Callers hold lock() while they use display(); the connection opens on first use.
class X11Display
{
public:
    static X11Display &shared();

    // Null when there is no X server ($DISPLAY unset or unreachable); the reason is logged
    // once.
    Display *display();
    QRecursiveMutex &lock() { return m_mutex; }

    // Opens a further connection of its own (for a thread that blocks on events); null and a
    // reason when no server can be reached. The caller closes it with XCloseDisplay.
    static Display *openPrivate(QString *reason);

private:
    X11Display() = default;
    ~X11Display();

    QRecursiveMutex m_mutex;
    Display *m_display = nullptr;
    bool m_tried = false;
    QString m_reason;
};
