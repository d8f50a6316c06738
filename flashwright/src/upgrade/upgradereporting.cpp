#include "upgrade/upgradereporting.h"

#include "controller/controllerseams.h"
#include "language/languageutilities.h"

void upgradeStatus(UpgradeControl &c, const char *key, const QString &fallback)
{
    c.setStateTitle(flashwrightText(key, fallback));
}

void upgradeLog(UpgradeControl &c, const QString &text)
{
    c.log(text);
}

QString upgradeHex4(int value)
{
    return QStringLiteral("0x%1").arg(value, 4, 16, QLatin1Char('0'));
}
