/*
 * Chooses a page colour by exact, case-sensitive match of the edition's identifier, which is asked
 * for on each call.
 */
#include "pluginmanager/cefbackgroundcolor.h"

#include "edition/kxcoreconfiguration.h"

QString cefBackgroundColor()
{
    const QString edition = KXCoreConfiguration::getSoftwareUUID();
    if (edition == QLatin1String("GRAVOS_DECK"))
        return QStringLiteral("#2c2d31");
    if (edition == QLatin1String("Ondavis"))
        return QStringLiteral("#000000");
    return QStringLiteral("#2D2D2D");
}
