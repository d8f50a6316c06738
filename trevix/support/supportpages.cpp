/*
 * Answers the questions the support buttons ask about the edition and opens its pages. Both
 * opening functions end in openEditionPage(), so a missing value is logged and nothing is opened,
 * whichever way a button builds its address. Nothing is stored here: every answer is taken from
 * the configuration at the time of the call.
 */
#include "support/supportpages.h"

#include "common/utilities.h"
#include "devicemodels/devicemodelrecord.h"
#include "edition/kxcoreconfiguration.h"

#include <QDebug>
#include <QSet>

QString SupportPages::edition() { return KXCoreConfiguration::getSoftwareUUID(); }

bool SupportPages::is(const char *id) { return edition() == QLatin1String(id); }

bool SupportPages::decide(const QSet<QString> &hidden, const QSet<QString> &shown, bool fallback)
{
    const QString id = edition();
    // The hidden set is asked first, so an edition named in both sets is hidden.
    if (hidden.contains(id))
        return false;
    if (shown.contains(id))
        return true;
    return fallback;
}

bool SupportPages::isSimplifiedChineseInterface()
{
    return Utilities::getLanguageString(edition()) == QLatin1String("zh_CN");
}

bool SupportPages::isVarnok(const QString &modelKey)
{
    return DeviceModelRecords::of(modelKey).family == OriginVarnok;
}

bool SupportPages::openEditionPage(const QString &hostKey, const QString &pathAndQuery)
{
    QString host = KXCoreConfiguration::getSupportValue(hostKey);
    if (host.isEmpty()) {
        qWarning() << "Support: the edition" << edition() << "gives no" << hostKey << "- nothing opened";
        return false;
    }
    // All trailing slashes go, because the paths passed in bring their own leading one: "host//"
    // with "/r/name/" becomes "host/r/name/".
    while (host.endsWith(QLatin1Char('/')))
        host.chop(1);
    Utilities::openWebUrl(host + pathAndQuery);
    // True means that the address was handed over for opening, not that a page loaded.
    return true;
}

bool SupportPages::openComposedPage(const QString &hostKey, const QString &prefix, const QString &valueKey, const QString &suffix)
{
    // The value is checked before the host, so when both are missing only the value is logged.
    // Without this check an address ending in an empty name would be opened.
    const QString value = KXCoreConfiguration::getSupportValue(valueKey);
    if (value.isEmpty()) {
        qWarning() << "Support: the edition" << edition() << "gives no" << valueKey << "- nothing opened";
        return false;
    }
    return openEditionPage(hostKey, prefix + value + suffix);
}

QString SupportPages::buttonStyle(const QString &normal, const QString &hover)
{
    // The two-argument arg() fills both places in one pass, so a percent sign followed by a digit
    // in the first path is not taken for a place marker.
    return QStringLiteral("QPushButton { border-image: url(%1); background-color: rgb(45, 45, 45);  }"
                          "QPushButton:hover { border-image: url(%2); }")
        .arg(normal, hover.isEmpty() ? normal : hover);
}
