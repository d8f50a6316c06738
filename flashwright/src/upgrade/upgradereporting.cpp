#include "upgrade/upgradereporting.h"

#include "controller/bringtoforeground.h"
#include "language/languageutilities.h"

void upgradeStatus(bringToForeground &c, const char *key, const QString &fallback)
{
    emit c.sigSetStateTitle(flashwrightText(key, fallback));
}

void upgradeLog(bringToForeground &c, const QString &text)
{
    emit c.sigAppendLog(c.logWindow, text);
}

QString upgradeHex4(int value)
{
    return QStringLiteral("0x%1").arg(value, 4, 16, QLatin1Char('0'));
}
