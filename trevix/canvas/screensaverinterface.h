#pragma once

#include <QDBusAbstractInterface>

// The session's screen saver ("org.freedesktop.ScreenSaver") as seen from its bus: a typed
// ActiveChanged that D-Bus delivers only from the current owner of the name.
class ScreenSaverInterface : public QDBusAbstractInterface
{
    Q_OBJECT

public:
    ScreenSaverInterface(const QString &service, const QString &path, const char *interface,
                         const QDBusConnection &connection, QObject *parent);

signals:
    // The name is the bus signal's own: D-Bus relays by the signal's name.
    void ActiveChanged(bool active);
};
