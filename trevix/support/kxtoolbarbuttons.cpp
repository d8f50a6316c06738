/*
 * Implements the tool bar's buttons, which share setUp() for their fixed look and differ in their
 * visibility rule and click. Icons and tooltips are settled at construction, while click handlers
 * that depend on the edition read it again. Web pages are opened through SupportPages; the
 * settings page and the store pages are requested by signals, with the store's page name as the
 * argument. The store and tutorials buttons also take the current device into account for some
 * editions, which is why they are constructed with the Dynamic mode.
 */
#include "support/kxtoolbarbuttons.h"

#include "common/languageutilities.h"
#include "common/utilities.h"
#include "edition/kxcoreconfiguration.h"

#include <QDebug>
#include <QSet>

namespace {

using SupportPages::edition;

bool in(const QSet<QString> &list, const QString &value) { return list.contains(value); }

// A null objectName leaves the button unnamed, as the guide and setting buttons are. tipKey and
// tipDefault go together to the text lookup, so both are needed.
void setUp(QPushButton *button, const char *objectName, const char *tipKey, const QString &tipDefault, const QString &icon)
{
    if (objectName)
        button->setObjectName(QString::fromLatin1(objectName));
    button->setFixedSize(32, 32);
    button->setToolTip(LanguageUtilities::text(tipKey, tipDefault));
    button->setIcon(QIcon(icon));
}

} // namespace

KXToolbarForumButton::KXToolbarForumButton(QWidget *parent) : KXAutoVisibleButton(VisibilityMode::Once, parent)
{
    setUp(this, "forumButton", "Forum", QStringLiteral("论坛"), QStringLiteral(":/images/forum.png"));
    connect(this, &QPushButton::clicked, this, [] {
        // "QUEMO" leaves before the language is looked up, because its page is a profile address
        // that takes no language query.
        if (edition() == QLatin1String("QUEMO")) {
            SupportPages::openEditionPage(QStringLiteral("XProfile"), QString());
            return;
        }
        const QString code = forumLanguage(edition(), Utilities::getLanguage(edition()));
        SupportPages::openEditionPage(QStringLiteral("ForumHost"), QStringLiteral("/?lang=") + code);
    });
}

bool KXToolbarForumButton::shouldShow() const
{
    // An edition missing from this set shows the button, so a new edition gets it unless it is
    // added here.
    static const QSet<QString> hidden{"Hestrand-Sulvane", "Hestrand-Heddro", "Hestrand-Hathermo", "Hestrand-Quorvel",
                                      "VONTREL",          "VONTREL_zh_CN",   "VONTREL_ru",        "VOSKAR",
                                      "VENTIK-ONE",       "Ondavis",         "GRAVOS_DECK",       "TROSKEL",
                                      "KAVESTO",          "Kilvaro",         "ESCARO",            "Bexlin",
                                      "Keldrun",          "TOLKEV",          "Scorvane",          "trevixRavlin",
                                      "Felvaro"};
    return !in(hidden, edition());
}

// Indexes 1, 3 and 4, and any outside 0 to 7, reach the default and give "en". At index 0 only
// "Olvestra" departs from "zh"; the other editions that the strip's forumLanguage() treats apart
// there are all in this button's hidden set.
QString KXToolbarForumButton::forumLanguage(const QString &editionId, int index)
{
    switch (index) {
    case 0:
        return editionId == QLatin1String("Olvestra") ? QStringLiteral("ar") : QStringLiteral("zh");
    case 2:
        return QStringLiteral("pt");
    case 5:
        return QStringLiteral("de");
    case 6:
        return QStringLiteral("fr");
    case 7:
        return QStringLiteral("ja");
    default:
        return QStringLiteral("en");
    }
}

KXToolbarGuideButton::KXToolbarGuideButton(QWidget *parent) : KXAutoVisibleButton(VisibilityMode::Once, parent)
{
    // These two flags serve only the look. The click handler compares the edition again, since it
    // runs long after these locals are gone.
    const bool marrowen = edition() == QLatin1String("MarrowenHub");
    const bool qarn = edition() == QLatin1String("QARNDovrin");
    const QString icon = qarn ? QStringLiteral(":/images/QARNGuidance_wqhnc.png") : QStringLiteral(":/images/Zu842xTouMing.png");
    if (marrowen)
        setUp(this, nullptr, "GetScene", QStringLiteral("获取场景"), icon);
    else
        setUp(this, nullptr, "UseGuiDance", QStringLiteral("操作指引"), icon);
    // The "QARNDovrin" icon keeps the style's default icon size, while the other image is
    // stretched to the whole 32 x 32 button.
    if (!qarn)
        setIconSize(QSize(32, 32));
    connect(this, &QPushButton::clicked, this, [] {
        // The settings window's user guide does nothing in this program; only the scene page opens.
        if (edition() == QLatin1String("MarrowenHub"))
            SupportPages::openEditionPage(QStringLiteral("WebsiteHost"), QStringLiteral("/Rscene"));
    });
}

KXToolbarSettingButton::KXToolbarSettingButton(QWidget *parent) : KXAutoVisibleButton(VisibilityMode::Once, parent)
{
    setUp(this, nullptr, "Setting", QStringLiteral("设置"), QStringLiteral(":/images/setting.png"));
    // The click is forwarded straight to the signal; the checked flag that clicked() carries is
    // dropped because the signal takes no argument.
    connect(this, &QPushButton::clicked, this, &KXToolbarSettingButton::sigOpenSettingInterface);
}

// Dynamic, because for the editions in varnokRule the answer depends on the current device and not
// on the edition alone.
KXToolbarStoreButton::KXToolbarStoreButton(QWidget *parent) : KXAutoVisibleButton(VisibilityMode::Dynamic, parent)
{
    setUp(this, "storeButton", "Store", QStringLiteral("商店"),
          edition() == QLatin1String("QARNDovrin") ? QStringLiteral(":/images/Store/qarn_2.png")
                                                   : QStringLiteral(":/images/Store/store.png"));
    // The page name is worked out at the click, so it belongs to the edition in force then:
    // "TOLKEV" sends "plugins", "CORVASH" sends "tutorials", and an edition without a rule sends
    // "discover".
    connect(this, &QPushButton::clicked, this, [this] { emit sigOpenStorePage(storePage(edition())); });
}

QString KXToolbarStoreButton::storePage(const QString &editionId)
{
    static const QSet<QString> plugins{"IBRECDeck", "MarrowenHub", "TOLKEV", "QARNDovrin"};
    if (plugins.contains(editionId))
        return QStringLiteral("plugins");
    if (editionId == QLatin1String("CORVASH"))
        return QStringLiteral("tutorials");
    return QStringLiteral("discover");
}

// Fixed answers come first, then the device rule, then the hidden set. "Quenby" loses the store
// button while the current device is a Varnok one and has it otherwise; "Keldrun" never has it. No
// edition stands in two of these groups, so each is decided by one rule.
bool KXToolbarStoreButton::shouldShow() const
{
    static const QSet<QString> varnokRule{"VENTIK-ONE", "Scorvane", "Felvaro", "Quenby", "CORVASH"};
    static const QSet<QString> hidden{"TREVIX_Treggo", "Tandrell_Gryndel", "Keldrun", "trevixRavlin", "Norrvik_JEMSK",
                                      "PELTRIN_TM_GRID"};
    const QString id = edition();
    if (id == QLatin1String("QARNDovrin"))
        return true;
    if (id == QLatin1String("Lochvale") || id == QLatin1String("Bexlin"))
        return false;
    if (varnokRule.contains(id))
        return !SupportPages::isVarnok(Utilities::getCurrentDevice());
    return !hidden.contains(id);
}

KXToolbarTutorialsButton::KXToolbarTutorialsButton(QWidget *parent) : KXAutoVisibleButton(VisibilityMode::Dynamic, parent)
{
    setUp(this, "tutorialsButton", "Tutorials", QStringLiteral("教程"), QStringLiteral(":/images/question_icon.png"));
    // Two editions have tutorials on the web and open them directly. The others emit the signal
    // with the same page name that storePage() gives for "CORVASH", so both buttons address the
    // store's pages by shared names that must stay equal.
    connect(this, &QPushButton::clicked, this, [this] {
        const QString id = edition();
        if (id == QLatin1String("TOLKEV"))
            SupportPages::openEditionPage(QStringLiteral("WebsiteHost"), QStringLiteral("/"));
        else if (id == QLatin1String("Scorvane"))
            SupportPages::openEditionPage(QStringLiteral("OndrelPortalHost"), QStringLiteral("/VideoTutorial/"));
        else
            emit sigOpenStorePage(QStringLiteral("tutorials"));
    });
}

bool KXToolbarTutorialsButton::shouldShow() const
{
    static const QSet<QString> shown{"Lochvale", "Scorvane", "Felvaro", "Quenby", "CORVASH"};
    static const QSet<QString> hidden{"Hestrand-Sulvane", "Hestrand-Heddro", "Hestrand-Hathermo", "Hestrand-Quorvel",
                                      "VONTREL",          "VONTREL_zh_CN",   "VONTREL_ru",        "VOSKAR",
                                      "Ondavis",          "TREVIX_Treggo",   "QUEMO",             "trevixRavlin",
                                      "Norrvik_JEMSK", "PELTRIN_TM_GRID"};
    const QString id = edition();
    // This has to come before the shown set, which also contains "Quenby": after it, the device
    // would never be asked. With a Varnok device both this button and the store button are hidden
    // for that edition.
    if (id == QLatin1String("Quenby") && SupportPages::isVarnok(Utilities::getCurrentDevice()))
        return false;
    // These three are in neither set, so without this test the last line would show the button for
    // them.
    if (id == QLatin1String("Bexlin") || id == QLatin1String("VENTIK-ONE") || id == QLatin1String("QARNDovrin"))
        return false;
    if (shown.contains(id))
        return true;
    return !hidden.contains(id);
}
