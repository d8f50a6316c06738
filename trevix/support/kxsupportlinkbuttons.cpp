/*
 * Builds the strip's link buttons from three separately kept parts: a look chosen from per-edition
 * rows, a click handler that picks support values by edition, and a shouldShow() that answers for
 * visibility. The look is fixed while the button is constructed, whereas the handlers ask for the
 * edition again at each press. Hosts are not written here: the handlers pass the names of support
 * values, and SupportPages turns them into an address or opens nothing. An edition that gets a
 * special icon therefore needs a matching branch in the click handler and an entry in the
 * visibility sets.
 */
#include "support/kxsupportlinkbuttons.h"

#include "common/languageutilities.h"
#include "common/utilities.h"
#include "support/supportpages.h"

#include <QSet>

#include <initializer_list>

using SupportPages::decide;
using SupportPages::edition;
using SupportPages::is;
using SupportPages::openComposedPage;
using SupportPages::openEditionPage;

namespace {

// One row of a button's look; an empty edition stands for every other edition.
struct Look
{
    const char *edition;
    int size;
    const char *normal;
    const char *hover; // nullptr: the normal image in both rules
};

// Applies the first row that matches and stops, so the row with the empty edition has to stand
// last; placed first, it would win for every edition. When no row matches, the button keeps the
// size and style it had.
void applyLook(KXAutoVisibleButton *button, std::initializer_list<Look> rows)
{
    const QString id = edition();
    for (const Look &row : rows) {
        // The first character of an empty literal is its terminator, zero, which skips the
        // comparison and lets the row match any id. The edition pointer itself must never be null,
        // because it is read here without a test.
        if (*row.edition && id != QLatin1String(row.edition))
            continue;
        button->setFixedSize(row.size, row.size);
        button->setLookWhenShown(SupportPages::buttonStyle(QString::fromUtf8(row.normal),
                                                           row.hover ? QString::fromUtf8(row.hover) : QString()));
        return;
    }
}



} // namespace

KXSupportForumButton::KXSupportForumButton(QWidget *parent) : KXAutoVisibleButton(VisibilityMode::Once, parent)
{
    setToolTip(LanguageUtilities::text("Forum", QStringLiteral("论坛")));
    // For "sovane" the third row matches and gives a 30 x 30 button with one image for both
    // states. "QUEMO" has no row, so it falls to the last one: 24 x 24 with a hover image of its
    // own.
    applyLook(this, {{"Keldrun", 24, ":/images/Official Website 1.png", ":/images/Official Website 2.png"},
                     {"IBRECDeck", 35, ":/images/IBRECDeck/website.png", nullptr},
                     {"sovane", 30, ":/images/Sovane/youtube.png", nullptr},
                     {"", 24, ":/images/forum_.png", ":/images/forum_hover.png"}});
    // The handler captures nothing and asks for the edition at each click. Only the last branch
    // needs the interface language, which it passes on in the query, for example "/?lang=pt".
    connect(this, &QPushButton::clicked, this, [] {
        if (is("QUEMO"))
            openEditionPage(QStringLiteral("XProfile"), QString());
        else if (is("Keldrun") || is("IBRECDeck"))
            openEditionPage(QStringLiteral("WebsiteHost"), QString());
        else if (is("sovane"))
            openEditionPage(QStringLiteral("YouTubeProfile"), QString());
        else
            openEditionPage(QStringLiteral("ForumHost"),
                            QStringLiteral("/?lang=") + forumLanguage(edition(), Utilities::getLanguage(edition())));
    });
}

// With an empty shown set and a fallback of true, only the hidden names can turn this button off.
// The interface language plays no part here, unlike in the Facebook, Discord and Reddit buttons.
bool KXSupportForumButton::shouldShow() const
{
    // The set is built at the first call and kept for later ones, as are the other static sets
    // here.
    static const QSet<QString> hidden{"MarrowenHub",     "KAVESTO", "Kilvaro", "Hestrand-Heddro", "Scorvane",
                                      "Vosterra",        "PELTRIN_TM_GRID",   "BARSKO",          "Lochvale"};
    return decide(hidden, {}, true);
}

// Index 0 depends on the edition, 1 to 7 come from the table, and any other index, negative ones
// included, gives "en". So 2 gives "pt", 9 gives "en", and 0 gives "ko" for "GRAVOS_DECK" but "zh"
// for an edition not named below.
QString KXSupportForumButton::forumLanguage(const QString &editionId, int index)
{
    // The index counts in the edition's own language list, so its first entry differs.
    static const QStringList codes{QString(), "en", "pt", "en", "en", "de", "fr", "ja"};
    // Slot 0 of the table is only a placeholder that keeps the later codes at their own index.
    // Index 0 always returns inside this branch and never reads it.
    if (index == 0) {
        if (editionId == QLatin1String("TROSKEL") || editionId == QLatin1String("VENTIK-ONE"))
            return QStringLiteral("en");
        if (editionId == QLatin1String("Olvestra"))
            return QStringLiteral("ar");
        if (editionId == QLatin1String("GRAVOS_DECK"))
            return QStringLiteral("ko");
        return QStringLiteral("zh");
    }
    // The bounds are tested before at(), which must not be given an index outside the list. The
    // table has eight entries, so 7 is the last index that reads it.
    return index > 0 && index < codes.size() ? codes.at(index) : QStringLiteral("en");
}

KXSupportFacebookButton::KXSupportFacebookButton(QWidget *parent) : KXAutoVisibleButton(VisibilityMode::Once, parent)
{
    setToolTip(QStringLiteral("FaceBook"));
    // The "IBRECDeck" row shows another network's image, and the click handler opens the XProfile
    // value for the same edition. The two must change together, or the icon would promise a
    // different page.
    applyLook(this, {{"IBRECDeck", 35, ":/images/IBRECDeck/X.png", nullptr},
                     {"Hestrand-Heddro", 24, ":/images/Vellaro/FaceBook_24.png", nullptr},
                     {"sovane", 30, ":/images/Sovane/facebook.png", nullptr},
                     {"", 24, ":/images/facebook.png", ":/images/facebook_hover.png"}});
    connect(this, &QPushButton::clicked, this, [] {
        // Some editions supply a complete address under one key, others only a number or name to
        // be joined to a shared host. For "sovane" the result is FacebookHost, then
        // "/profile.php?id=", then FacebookProfileId.
        if (is("Keldrun") || is("Hestrand-Heddro") || is("Vosterra"))
            openEditionPage(QStringLiteral("FacebookProfile"), QString());
        else if (is("IBRECDeck"))
            openEditionPage(QStringLiteral("XProfile"), QString());
        else if (is("sovane") || is("Kilvaro"))
            openComposedPage(QStringLiteral("FacebookHost"), QStringLiteral("/profile.php?id="),
                             QStringLiteral("FacebookProfileId"));
        else
            openComposedPage(QStringLiteral("FacebookHost"), QStringLiteral("/groups/"), QStringLiteral("FacebookGroup"));
    });
}

// The two sets settle the editions they name whatever the language is. An edition in neither set
// hides the button under a zh_CN interface and shows it under any other.
bool KXSupportFacebookButton::shouldShow() const
{
    static const QSet<QString> hidden{"QARNDovrin", "Tandrell_Gryndel", "MarrowenHub", "KAVESTO",
                                      "Scorvane",   "PELTRIN_TM_GRID",  "BARSKO",      "Lochvale"};
    // These are the same editions that have a branch of their own in the click handler, so the
    // group page is left to the editions in neither set.
    static const QSet<QString> shown{"Keldrun", "IBRECDeck", "Kilvaro", "sovane", "Hestrand-Heddro", "Vosterra"};
    return decide(hidden, shown, !SupportPages::isSimplifiedChineseInterface());
}

KXSupportDiscordButton::KXSupportDiscordButton(QWidget *parent) : KXAutoVisibleButton(VisibilityMode::Once, parent)
{
    setToolTip(QStringLiteral("Discord"));
    // "Keldrun" and "QARNDovrin" have no row and so keep the default Discord images, although
    // their click opens an invite instead of the server page.
    applyLook(this, {{"IBRECDeck", 35, ":/images/IBRECDeck/dis.png", nullptr},
                     {"Hestrand-Heddro", 24, ":/images/Vellaro/facebook_Message_24.png", nullptr},
                     {"sovane", 22, ":/images/Sovane/tuite.png", nullptr},
                     {"", 24, ":/images/discord.png", ":/images/discord_hover.png"}});
    connect(this, &QPushButton::clicked, this, [] {
        // An invite is a complete address, so it is passed as the host with an empty path;
        // openEditionPage() then only trims its trailing slashes.
        if (is("QARNDovrin") || is("Keldrun") || is("IBRECDeck"))
            openEditionPage(QStringLiteral("DiscordInvite"), QString());
        else if (is("Hestrand-Heddro"))
            openEditionPage(QStringLiteral("MessengerLink"), QString());
        else if (is("sovane"))
            openEditionPage(QStringLiteral("XProfile"), QString());
        else
            openComposedPage(QStringLiteral("DiscordHost"), QStringLiteral("/servers/"), QStringLiteral("DiscordServer"));
    });
}

bool KXSupportDiscordButton::shouldShow() const
{
    static const QSet<QString> hidden{"Tandrell_Gryndel", "MarrowenHub",     "KAVESTO", "Kilvaro", "Scorvane",
                                      "Vosterra",         "PELTRIN_TM_GRID", "BARSKO",  "Lochvale"};
    // Each name here has its own branch in the click handler. Adding a name without a branch would
    // show the button and send it to the composed server page, which needs both DiscordHost and
    // DiscordServer.
    static const QSet<QString> shown{"QARNDovrin", "Keldrun", "IBRECDeck", "sovane", "Hestrand-Heddro"};
    return decide(hidden, shown, !SupportPages::isSimplifiedChineseInterface());
}

KXSupportRedditButton::KXSupportRedditButton(QWidget *parent) : KXAutoVisibleButton(VisibilityMode::Once, parent)
{
    setToolTip(QStringLiteral("Reddit"));
    applyLook(this, {{"sovane", 30, ":/images/Sovane/sovane_Web.png", nullptr},
                     {"Vosterra", 24, ":/images/Official Website 1.png", nullptr},
                     {"PELTRIN_TM_GRID", 24, ":/images/Official Website 1.png", ":/images/Official Website 2.png"},
                     {"", 24, ":/images/reddit1.png", ":/images/reddit_hover.png"}});
    connect(this, &QPushButton::clicked, this, [] {
        // This branch and the last one build the same form, host, "/r/", name, "/", and differ
        // only in the key that supplies the name. The closing slash survives because only the host
        // is trimmed.
        if (is("QARNDovrin"))
            openComposedPage(QStringLiteral("RedditHost"), QStringLiteral("/r/"), QStringLiteral("Subreddit"),
                             QStringLiteral("/"));
        else if (is("sovane") || is("Vosterra"))
            openEditionPage(QStringLiteral("WebsiteHost"), QString());
        else if (is("PELTRIN_TM_GRID"))
            openEditionPage(QStringLiteral("LinkListPage"), QString());
        else
            openComposedPage(QStringLiteral("RedditHost"), QStringLiteral("/r/"), QStringLiteral("DefaultSubreddit"),
                             QStringLiteral("/"));
    });
}

bool KXSupportRedditButton::shouldShow() const
{
    // This set is shorter than its Facebook and Discord counterparts: "MarrowenHub" and "KAVESTO",
    // hidden there, are decided by the interface language here.
    static const QSet<QString> hidden{"IBRECDeck", "Kilvaro", "BARSKO", "Lochvale"};
    static const QSet<QString> shown{"QARNDovrin", "sovane", "Vosterra", "PELTRIN_TM_GRID"};
    return decide(hidden, shown, !SupportPages::isSimplifiedChineseInterface());
}

KXSupportTiktokButton::KXSupportTiktokButton(QWidget *parent) : KXAutoVisibleButton(VisibilityMode::Once, parent)
{
    // Only sovane shows it; elsewhere it keeps Qt's own look and is never seen.
    if (is("sovane"))
        applyLook(this, {{"sovane", 24, ":/images/Sovane/tiktok.png", nullptr}});
    // Connected for every edition, since the edition is tested at the click; for others than
    // "sovane" a press does nothing.
    connect(this, &QPushButton::clicked, this, [] {
        if (is("sovane"))
            openEditionPage(QStringLiteral("TikTokProfile"), QStringLiteral("?is_from_webapp=1&sender_device=pc"));
    });
}

bool KXSupportTiktokButton::shouldShow() const { return is("sovane"); }

KXSupportInstagramButton::KXSupportInstagramButton(QWidget *parent) : KXAutoVisibleButton(VisibilityMode::Once, parent)
{
    applyLook(this, {{"IBRECDeck", 35, ":/images/IBRECDeck/ins.png", nullptr},
                     {"sovane", 30, ":/images/Sovane/instagram-line.png", nullptr},
                     {"Vosterra", 30, ":/images/Vosterra/instagram.png", ":/images/Vosterra/instagram_hover.png"},
                     {"", 24, ":/images/instagram 1.png", ":/images/instagram2.png"}});
    connect(this, &QPushButton::clicked, this, [] {
        // There is no final else, so other editions open nothing. That agrees with shouldShow(),
        // which names the same four editions and falls back to false; a fifth must be added in
        // both places.
        if (is("Keldrun") || is("IBRECDeck") || is("sovane") || is("Vosterra"))
            openEditionPage(QStringLiteral("InstagramProfile"), QString());
    });
}

bool KXSupportInstagramButton::shouldShow() const
{
    static const QSet<QString> shown{"Keldrun", "IBRECDeck", "sovane", "Vosterra"};
    return decide({}, shown, false);
}
