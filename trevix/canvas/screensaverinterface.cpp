/*
 * Hands its arguments to QDBusAbstractInterface, which relays the bus signal to the one declared
 * here.
 */
#include "canvas/screensaverinterface.h"

ScreenSaverInterface::ScreenSaverInterface(const QString &service, const QString &path, const char *interface,
                                           const QDBusConnection &connection, QObject *parent)
    : QDBusAbstractInterface(service, path, interface, connection, parent)
{
}
