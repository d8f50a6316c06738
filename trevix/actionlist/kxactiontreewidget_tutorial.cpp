// Which rows carry a tutorial button, and where it sits.
#include "actionlist/kxactiontreewidget.h"

#include <QStyle>
#include <QUrl>

#include "actionlist/actionlistroles.h"
#include "common/utilities.h"
#include "edition/kxcoreconfiguration.h"

using namespace ActionListRoles;

// A missing key counts as no, and so does a value that is not a JSON boolean, such as the string
// "true".
bool KXActionTreeWidget::actionSupportsTutorial(const QJsonObject &action) const
{
    return action.value(QStringLiteral("SupportTutorial")).toBool(false);
}

bool KXActionTreeWidget::pluginSupportsTutorial(const QJsonObject &pluginData) const
{
    return pluginData.value(QStringLiteral("SupportTutorial")).toBool(false);
}

// Reads the role that suits the row: a group keeps its plug-in's manifest under TutorialRole, an
// action its own entry under ActionEntryRole. A null item gives false, which openItemTutorial
// relies on.
bool KXActionTreeWidget::treeItemSupportsTutorial(const QTreeWidgetItem *item) const
{
    if (!item)
        return false;
    if (item->data(0, IsGroupRole).toBool())
        return pluginSupportsTutorial(item->data(0, TutorialRole).toJsonObject());
    return actionSupportsTutorial(item->data(0, ActionEntryRole).toJsonObject());
}

QRect KXActionTreeWidget::actionTutorialButtonRect(QRect itemRect, bool hasNewPluginBlueDot) const
{
    // With the NEW badge the button moves 20 pixels further in. In a row from x 0 to 299 it covers
    // 251 to 270 without the badge and 231 to 250 with it, just clear of the badge's left edge at
    // 253. Code that looks for the button must pass the same flag as the painting.
    const int left = itemRect.right() - (hasNewPluginBlueDot ? 68 : 48);
    const int top = (itemRect.top() + itemRect.bottom()) / 2 - 10;
    // At the row's far end from the text: on the left in a right-to-left list.
    return QStyle::visualRect(layoutDirection(), itemRect, QRect(left, top, 20, 20));
}

void KXActionTreeWidget::applyPluginTutorialToTopItem(QTreeWidgetItem *groupRow, const QJsonObject &manifest)
{
    if (!groupRow || !groupRow->data(0, IsGroupRole).toBool() || !pluginSupportsTutorial(manifest))
        return;
    // The whole manifest is kept, since the button's painting and openItemTutorial both read it
    // back from the row.
    groupRow->setData(0, TutorialRole, manifest);
}

namespace {

QString firstTutorialAddress(const QJsonObject &object)
{
    // The order is the precedence: the first key holding a non-empty string wins, so an empty
    // "Tutorial" beside a filled "TutorialURL" gives the latter.
    for (const char *key : {"Tutorial", "TutorialURL", "TutorialUrl"}) {
        const QString address = object.value(QLatin1String(key)).toString();
        if (!address.isEmpty())
            return address;
    }
    return {};
}

// One opener for the whole process, made at the first call. While it tests false,
// openTutorialAddress hands addresses to Utilities::openWebUrl.
KXActionTreeWidget::UrlOpener &urlOpener()
{
    static KXActionTreeWidget::UrlOpener opener;
    return opener;
}

} // namespace

QString KXActionTreeWidget::tutorialUrlForAction(const QJsonObject &action)
{
    return firstTutorialAddress(action);
}

QString KXActionTreeWidget::tutorialUrlForPlugin(const QJsonObject &pluginData)
{
    return firstTutorialAddress(pluginData);
}

void KXActionTreeWidget::setUrlOpener(UrlOpener opener)
{
    urlOpener() = std::move(opener);
}

bool KXActionTreeWidget::openTutorialAddress(const QString &address)
{
    // A manifest may name any scheme ("file:", "javascript:"); only web pages are opened.
    const QUrl url(address);
    const QString scheme = url.scheme().toLower();
    // An address without a scheme, such as a bare host name, has an empty scheme here and is
    // refused too.
    if (!url.isValid() || (scheme != QLatin1String("http") && scheme != QLatin1String("https"))) {
        qWarning() << "Tutorial address not opened (only http and https are):" << address;
        return false;
    }
    if (urlOpener())
        urlOpener()(address);
    else
        Utilities::openWebUrl(address);
    return true;
}

void KXActionTreeWidget::openItemTutorial(QTreeWidgetItem *item)
{
    if (!treeItemSupportsTutorial(item))
        return;
    const QString address = item->data(0, IsGroupRole).toBool()
                                ? tutorialUrlForPlugin(item->data(0, TutorialRole).toJsonObject())
                                : tutorialUrlForAction(item->data(0, ActionEntryRole).toJsonObject());
    // Only a missing address leads to the edition's guide page; one that openTutorialAddress
    // refuses does not.
    if (address.isEmpty())
        openTutorialFallback(QString());
    else
        openTutorialAddress(address);
}

QString KXActionTreeWidget::tutorialFallbackAddress()
{
    // The two editions with a general guide page; the addresses are edition settings.
    const QString edition = KXCoreConfiguration::getSoftwareUUID();
    if (edition == QLatin1String("Scorvane"))
        return Utilities::settingsValue(QStringLiteral("ActionListTutorials/fallback/Scorvane"),
                              QStringLiteral("https://www.scorvane.example/VideoTutorial/"))
            .toString();
    if (edition == QLatin1String("TOLKEV"))
        return Utilities::settingsValue(QStringLiteral("ActionListTutorials/fallback/TOLKEV"), QStringLiteral("https://www.tolkev.example/"))
            .toString();
    // Other editions get an empty address, on which openTutorialFallback does nothing.
    return {};
}

void KXActionTreeWidget::openTutorialFallback(const QString &)
{
    const QString address = tutorialFallbackAddress();
    // The address can come from the settings, so it passes the same scheme test as one from a
    // manifest.
    if (!address.isEmpty())
        openTutorialAddress(address);
}
