#include "support/kxcontactpopup.h"
#include "support/kxsupportcontacts.h"
#include "support/kxsupportlinkbuttons.h"
#include "support/kxsupportwidget.h"
#include "support/supportpages.h"

#include "common/desktoplauncher.h"
#include "common/editionlanguageorder.h"
#include "common/languageutilities.h"
#include "common/utilities.h"
#include "edition/kxcoreconfiguration.h"
#include "openedurls.h"
#include "testenvironment.h"
#include "textfits.h"

#include <QAbstractButton>
#include <QApplication>
#include <QScopeGuard>
#include <QTest>
#include <QEnterEvent>
#include <QFontMetrics>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMouseEvent>
#include <QMutex>
#include <QSignalSpy>

#include <gtest/gtest.h>

#include <functional>

namespace {

const QJsonObject kSupport{
    {"ForumHost", "https://forum.test.example/"},
    {"WebsiteHost", "https://www.test.example"},
    {"XProfile", "https://x.test.example/trevix"},
    {"YouTubeProfile", "https://youtube.test.example/@trevix"},
    {"DiscordInvite", "https://discord.test.example/invite/abc"},
    {"FacebookProfile", "https://facebook.test.example/trevix"},
    {"FacebookHost", "https://facebook.test.example"},
    {"FacebookGroup", "42"},
    {"FacebookProfileId", "7"},
    {"DiscordHost", "https://discord.test.example"},
    {"DiscordServer", "trevix-9"},
    {"MessengerLink", "m.test.example/trevix"},
    {"RedditHost", "https://reddit.test.example"},
    {"Subreddit", "qarn"},
    {"DefaultSubreddit", "trevix"},
    {"LinkListPage", "https://links.test.example/trevix"},
    {"TikTokProfile", "https://tiktok.test.example/@trevix"},
    {"InstagramProfile", "https://instagram.test.example/trevix"},
    {"SupportEmail", "help@test.example"},
    {"QuenbyQarnSupportEmail", "qarn@quenby.test.example"},
    {"QuenbySupportEmail", "help@quenby.test.example"},
    {"DriverPage", "https://www.test.example/driver"},
};

void useEdition(const QString &id, const QJsonObject &support = kSupport)
{
    const QJsonObject configuration{{"SoftwareUUID", id}, {"Support", support}};
    KXCoreConfiguration::setCoreConfigurationFilePath(TestEnvironment::writeFile(
        TestEnvironment::currentHome() + QStringLiteral("/strip-%1.json").arg(id), QJsonDocument(configuration).toJson()));
}

void useLanguage(const QString &edition, const QString &code)
{
    const int index = EditionLanguageOrder::indexOf(edition, code);
    ASSERT_GE(index, 0) << "edition " << edition.toStdString() << " has no language " << code.toStdString();
    Utilities::saveLanguage(index);
}

void selectDevice(const QString &model) { Utilities::setSettingsValue(QStringLiteral("TrevixCurrentDevice/Device"), model); }

// The names of the strip's controls that its first show leaves visible, in row order.
QStringList visibleControls(KXSupportWidget &strip)
{
    const std::pair<const char *, const char *> controls[] = {
        {"KXSupportTextLabel", "label"},         {"KXSupportForumButton", "forum"},
        {"KXSupportFacebookButton", "facebook"}, {"KXSupportDiscordButton", "discord"},
        {"KXSupportRedditButton", "reddit"},     {"KXSupportTiktokButton", "tiktok"},
        {"KXSupportInstagramButton", "instagram"}};
    QStringList visible;
    for (const auto &[className, name] : controls) {
        for (QWidget *child : strip.findChildren<QWidget *>(QString(), Qt::FindDirectChildrenOnly)) {
            if (child->inherits(className) && child->isVisibleTo(&strip))
                visible << QString::fromLatin1(name);
        }
    }
    // The contact buttons have no meta-object of their own: tell them apart by type.
    for (QWidget *child : strip.findChildren<QWidget *>(QString(), Qt::FindDirectChildrenOnly)) {
        if (!child->isVisibleTo(&strip))
            continue;
        if (dynamic_cast<KXSupportVennetButton *>(child))
            visible << QStringLiteral("vennet");
        else if (dynamic_cast<KXSupportQQButton *>(child))
            visible << QStringLiteral("qq");
        else if (dynamic_cast<KXSupportWeChatButton *>(child))
            visible << QStringLiteral("wechat");
    }
    return visible;
}

template <typename T>
T *child(QWidget &parent)
{
    for (QObject *object : parent.children()) {
        if (auto *found = dynamic_cast<T *>(object))
            return found;
    }
    return nullptr;
}

class SupportStrip : public ::testing::Test
{
protected:
    void SetUp() override
    {
        selectDevice(QStringLiteral("Tazmer"));
    }
    void TearDown() override
    {
        KXCoreConfiguration::setCoreConfigurationFilePath(QString());
    }
    QString nextOpened() { return opened.next(); }
    OpenedUrls opened;
};

TEST_F(SupportStrip, EachEditionAndLanguageShowsItsControls)
{
    struct Case
    {
        const char *edition;
        const char *language;
        QStringList visible;
    };
    const Case cases[] = {
        // An edition in no list: e-mail for every language but Simplified Chinese, QQ and WeChat there.
        {"TULKARO", "en", {"label", "forum", "facebook", "discord", "reddit", "vennet"}},
        {"TULKARO", "zh_CN", {"label", "forum", "qq", "wechat"}},
        {"Quenby", "de", {"label", "forum", "facebook", "discord", "reddit", "vennet"}},
        // sovane: every link whatever the language, no caption, no contact.
        {"sovane", "en", {"forum", "facebook", "discord", "reddit", "tiktok", "instagram"}},
        {"sovane", "ja", {"forum", "facebook", "discord", "reddit", "tiktok", "instagram"}},
        // Kilvaro: of the links only Facebook, and the e-mail also in Chinese.
        {"Kilvaro", "zh_CN", {"label", "facebook", "vennet"}},
        {"Kilvaro", "en", {"label", "facebook", "vennet"}},
        {"KAVESTO", "en", {"label", "reddit", "qq", "wechat"}},
        {"Hestrand-Heddro", "en", {"label", "facebook", "discord", "reddit", "qq"}},
        {"IBRECDeck", "tr", {"label", "forum", "facebook", "discord", "instagram"}},
        {"Lochvale", "en", {"label"}},
        {"Keldrun", "zh_CN", {"label", "forum", "facebook", "discord", "instagram", "vennet"}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.edition) + " " + c.language);
        useEdition(QString::fromLatin1(c.edition));
        useLanguage(QString::fromLatin1(c.edition), QString::fromLatin1(c.language));
        KXSupportWidget strip;
        strip.show();
        EXPECT_EQ(visibleControls(strip), c.visible);
    }
}

TEST_F(SupportStrip, VisibilityIsDecidedOnceAtTheFirstShow)
{
    useEdition(QStringLiteral("TULKARO"));
    useLanguage(QStringLiteral("TULKARO"), QStringLiteral("zh_CN"));
    KXSupportWidget strip;
    strip.show();
    ASSERT_EQ(visibleControls(strip), (QStringList{"label", "forum", "qq", "wechat"}));
    useLanguage(QStringLiteral("TULKARO"), QStringLiteral("en"));
    for (auto *button : strip.findChildren<KXAutoVisibleButton *>())
        button->refreshVisibility();
    strip.hide();
    strip.show();
    EXPECT_EQ(visibleControls(strip), (QStringList{"label", "forum", "qq", "wechat"}));
}

TEST_F(SupportStrip, ClicksOpenTheEditionsPages)
{
    struct Case
    {
        const char *edition;
        int languageIndex;
        std::function<QPushButton *(QWidget *)> make;
        const char *page;
    };
    auto forum = [](QWidget *p) -> QPushButton * { return new KXSupportForumButton(p); };
    auto facebook = [](QWidget *p) -> QPushButton * { return new KXSupportFacebookButton(p); };
    auto discord = [](QWidget *p) -> QPushButton * { return new KXSupportDiscordButton(p); };
    auto reddit = [](QWidget *p) -> QPushButton * { return new KXSupportRedditButton(p); };
    auto tiktok = [](QWidget *p) -> QPushButton * { return new KXSupportTiktokButton(p); };
    auto instagram = [](QWidget *p) -> QPushButton * { return new KXSupportInstagramButton(p); };
    const Case cases[] = {
        {"sovane", 0, forum, "https://youtube.test.example/@trevix"},
        {"sovane", 0, discord, "https://x.test.example/trevix"},
        {"sovane", 0, reddit, "https://www.test.example"},
        {"sovane", 0, facebook, "https://facebook.test.example/profile.php?id=7"},
        {"sovane", 0, tiktok, "https://tiktok.test.example/@trevix?is_from_webapp=1&sender_device=pc"},
        {"sovane", 0, instagram, "https://instagram.test.example/trevix"},
        {"QUEMO", 5, forum, "https://x.test.example/trevix"},
        {"Keldrun", 5, forum, "https://www.test.example"},
        {"TULKARO", 0, forum, "https://forum.test.example/?lang=zh"},
        {"TULKARO", 2, forum, "https://forum.test.example/?lang=pt"},
        {"TULKARO", 4, forum, "https://forum.test.example/?lang=en"},
        {"TULKARO", 5, forum, "https://forum.test.example/?lang=de"},
        {"TULKARO", 9, forum, "https://forum.test.example/?lang=en"},
        {"TULKARO", -3, forum, "https://forum.test.example/?lang=en"},
        {"Olvestra", 0, forum, "https://forum.test.example/?lang=ar"},
        {"GRAVOS_DECK", 0, forum, "https://forum.test.example/?lang=ko"},
        {"TROSKEL", 0, forum, "https://forum.test.example/?lang=en"},
        {"TULKARO", 0, facebook, "https://facebook.test.example/groups/42"},
        {"Hestrand-Heddro", 0, facebook, "https://facebook.test.example/trevix"},
        {"IBRECDeck", 0, facebook, "https://x.test.example/trevix"},
        {"TULKARO", 0, discord, "https://discord.test.example/servers/trevix-9"},
        {"QARNDovrin", 0, discord, "https://discord.test.example/invite/abc"},
        {"Hestrand-Heddro", 0, discord, "https://m.test.example/trevix"},
        {"QARNDovrin", 0, reddit, "https://reddit.test.example/r/qarn/"},
        {"PELTRIN_TM_GRID", 0, reddit, "https://links.test.example/trevix"},
        {"TULKARO", 0, reddit, "https://reddit.test.example/r/trevix/"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.edition) + " " + c.page);
        useEdition(QString::fromLatin1(c.edition));
        Utilities::saveLanguage(c.languageIndex);
        QWidget parent;
        QPushButton *button = c.make(&parent);
        button->click();
        EXPECT_EQ(nextOpened(), QString::fromLatin1(c.page));
    }
}

// A click that has nothing to open leaves no page behind: the next page opened is the other click's.
TEST_F(SupportStrip, MissingValuesAndOtherEditionsOpenNothing)
{
    QWidget parent;
    useEdition(QStringLiteral("TULKARO"), QJsonObject{{"FacebookHost", "https://facebook.test.example"}});
    (new KXSupportFacebookButton(&parent))->click(); // no group number
    (new KXSupportTiktokButton(&parent))->click();   // only sovane has a TikTok page
    (new KXSupportInstagramButton(&parent))->click();
    (new KXSupportForumButton(&parent))->click(); // no forum host
    useEdition(QStringLiteral("TULKARO"));
    (new KXSupportDiscordButton(&parent))->click();
    EXPECT_EQ(nextOpened(), QStringLiteral("https://discord.test.example/servers/trevix-9"));
    EXPECT_EQ(opened.size(), 0);
}

TEST_F(SupportStrip, LinkButtonLooksFollowTheEdition)
{
    useEdition(QStringLiteral("TULKARO"));
    // A language that shows the Facebook button: a hidden one takes its look when it shows.
    useLanguage(QStringLiteral("TULKARO"), QStringLiteral("en"));
    KXSupportFacebookButton plain;
    EXPECT_EQ(plain.size(), QSize(24, 24));
    EXPECT_EQ(plain.styleSheet(), QStringLiteral("QPushButton { border-image: url(:/images/facebook.png); background-color: "
                                                 "rgb(45, 45, 45);  }QPushButton:hover { border-image: "
                                                 "url(:/images/facebook_hover.png); }"));
    EXPECT_EQ(plain.toolTip(), QStringLiteral("FaceBook"));
    useEdition(QStringLiteral("IBRECDeck"));
    KXSupportInstagramButton ibrec;
    EXPECT_EQ(ibrec.size(), QSize(35, 35));
    EXPECT_TRUE(ibrec.styleSheet().contains(QStringLiteral("url(:/images/IBRECDeck/ins.png); }")));
    useEdition(QStringLiteral("sovane"));
    KXSupportDiscordButton sovane;
    EXPECT_EQ(sovane.size(), QSize(22, 22));
    // The strip's generic icons ship with the program.
    EXPECT_FALSE(QPixmap(QStringLiteral(":/images/forum_.png")).isNull());
    EXPECT_FALSE(QPixmap(QStringLiteral(":/images/instagram 1.png")).isNull());
}

TEST_F(SupportStrip, QuenbyEmailFollowsTheSelectedDevice)
{
    useEdition(QStringLiteral("Quenby"));
    useLanguage(QStringLiteral("Quenby"), QStringLiteral("en"));
    selectDevice(QStringLiteral("QARNPirrel"));
    KXSupportWidget strip;
    strip.show();
    KXSupportVennetButton *vennet = strip.vennetButton();
    ASSERT_TRUE(vennet->isVisibleTo(&strip));
    EXPECT_EQ(vennet->contactPopup()->addressLabelWidget()->text(), QStringLiteral("qarn@quenby.test.example"));
    strip.updateSupportWidget(QStringLiteral("VelkorV3"));
    EXPECT_EQ(vennet->contactPopup()->addressLabelWidget()->text(), QStringLiteral("help@quenby.test.example"));
    strip.updateSupportWidget(QStringLiteral("QARNTazmer"));
    EXPECT_EQ(vennet->contactPopup()->addressLabelWidget()->text(), QStringLiteral("qarn@quenby.test.example"));
    strip.updateSupportWidget(QString());
    EXPECT_EQ(vennet->contactPopup()->addressLabelWidget()->text(), QStringLiteral("help@quenby.test.example"));

    // Another edition keeps its own contact text whatever the device.
    useEdition(QStringLiteral("Keldrun"));
    KXSupportWidget keldrun;
    const QString contact = keldrun.vennetButton()->contactPopup()->addressLabelWidget()->text();
    keldrun.updateSupportWidget(QStringLiteral("QARNPirrel"));
    EXPECT_EQ(keldrun.vennetButton()->contactPopup()->addressLabelWidget()->text(), contact);
}

// The device chosen after the popup was made gives it a longer address: it shows whole.
TEST_F(SupportStrip, TheQuenbyPopupShowsALongerAddressWhole)
{
    QJsonObject support = kSupport;
    support.insert("SupportEmail", "s@q.example");
    support.insert("QuenbySupportEmail", "s@q.example");
    support.insert("QuenbyQarnSupportEmail", "qarn-support@quenby.example");
    useEdition(QStringLiteral("Quenby"), support);
    useLanguage(QStringLiteral("Quenby"), QStringLiteral("en"));
    selectDevice(QStringLiteral("VelkorV3"));
    KXSupportWidget strip;
    strip.show();
    KXSupportVennetButton *vennet = strip.vennetButton();
    KXContactPopup *popup = vennet->contactPopup();
    strip.updateSupportWidget(QStringLiteral("QARNPirrel"));
    const QPoint inside(2, 2);
    QEnterEvent enter(inside, inside, vennet->mapToGlobal(inside));
    QApplication::sendEvent(vennet, &enter);
    ASSERT_TRUE(popup->isVisible());
    const QLabel *address = popup->addressLabelWidget();
    ASSERT_EQ(address->text(), QStringLiteral("qarn-support@quenby.example"));
    const int needed = QFontMetrics(address->font()).horizontalAdvance(address->text());
    EXPECT_GE(address->width(), needed) << "the address is clipped";
    EXPECT_LE(address->geometry().right(), popup->width() - 1);
    EXPECT_EQ(popup->copyButtonWidget()->geometry().right(), popup->width() - 23 + 17);
}

TEST_F(SupportStrip, HoverShowsThePopupsAboveTheButtons)
{
    useEdition(QStringLiteral("TULKARO"));
    useLanguage(QStringLiteral("TULKARO"), QStringLiteral("zh_CN"));
    QWidget window;
    window.resize(600, 400);
    auto *holder = new QWidget(&window);
    holder->setGeometry(100, 200, 300, 100);
    auto *strip = new KXSupportWidget(holder);
    strip->move(10, 40);
    // The popups are made on first use, not with the strip (they have no meta-object of
    // their own, so findChildren cannot tell them).
    const auto popups = [&window] {
        int made = 0;
        for (QWidget *widget : window.findChildren<QWidget *>())
            made += dynamic_cast<KXQRCodePopup *>(widget) || dynamic_cast<KXContactPopup *>(widget);
        return made;
    };
    EXPECT_EQ(popups(), 0);
    window.show();
    auto *qq = child<KXSupportQQButton>(*strip);
    ASSERT_TRUE(qq && qq->isVisible());
    // Button, strip, holder: the popup belongs to the window.
    EXPECT_EQ(qq->qrCodePopup()->parentWidget(), &window);
    EXPECT_EQ(popups(), 1);

    const QPointF inside(5, 5);
    QEnterEvent enter(inside, qq->mapTo(&window, inside), qq->mapToGlobal(inside));
    QApplication::sendEvent(qq, &enter);
    KXQRCodePopup *popup = qq->qrCodePopup();
    ASSERT_TRUE(popup->isVisible());
    const QRect shown(popup->mapToGlobal(QPoint(0, 0)), popup->size());
    const QPoint buttonTopRight = qq->mapToGlobal(QPoint(qq->width(), 0));
    EXPECT_EQ(shown.x() + shown.width(), buttonTopRight.x());
    EXPECT_EQ(shown.y() + shown.height(), buttonTopRight.y() - 2);
    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(qq, &leave);
    EXPECT_FALSE(popup->isVisible()); // at once, even towards the popup

    // The e-mail popup lasts 100 ms after a leave, so the pointer can reach it.
    useEdition(QStringLiteral("Kilvaro"));
    KXSupportVennetButton vennet(strip);
    vennet.show();
    QEnterEvent enterVennet(inside, inside, vennet.mapToGlobal(inside));
    QApplication::sendEvent(&vennet, &enterVennet);
    EXPECT_TRUE(vennet.contactPopup()->isVisible());
    QApplication::sendEvent(&vennet, &leave);
    EXPECT_TRUE(vennet.contactPopup()->isVisible());
    EXPECT_TRUE(vennet.contactPopup()->hideTimerObject().isActive());
}

// A control its rule keeps hidden takes no sheet of its own (the window's first show would
// polish it all the same); one the rule shows at the first show has its look by then, also
// when the answer changed between making the strip and showing it.
TEST_F(SupportStrip, OnlyControlsThatShowTakeTheirLook)
{
    useEdition(QStringLiteral("TULKARO"));
    useLanguage(QStringLiteral("TULKARO"), QStringLiteral("en"));
    const QString qqLook = SupportPages::buttonStyle(QStringLiteral(":/images/QQ.png"), QStringLiteral(":/images/QQ_hover.png"));
    {
        KXSupportWidget strip;
        auto *qq = child<KXSupportQQButton>(strip);
        auto *instagram = child<KXSupportInstagramButton>(strip);
        auto *facebook = child<KXSupportFacebookButton>(strip);
        ASSERT_TRUE(qq && instagram && facebook);
        EXPECT_TRUE(qq->styleSheet().isEmpty());
        EXPECT_TRUE(instagram->styleSheet().isEmpty());
        EXPECT_TRUE(facebook->styleSheet().contains(QStringLiteral(":/images/facebook.png")));
        strip.show();
        EXPECT_FALSE(qq->isVisibleTo(&strip));
        EXPECT_TRUE(qq->styleSheet().isEmpty());
        EXPECT_EQ(qq->size(), QSize(24, 24));
    }
    KXSupportWidget strip;
    useLanguage(QStringLiteral("TULKARO"), QStringLiteral("zh_CN"));
    strip.show();
    auto *qq = child<KXSupportQQButton>(strip);
    ASSERT_TRUE(qq);
    EXPECT_TRUE(qq->isVisibleTo(&strip));
    EXPECT_EQ(qq->styleSheet(), qqLook);
}

TEST_F(SupportStrip, WeChatOfTheUrmaskDeviceAndTheCaption)
{
    useEdition(QStringLiteral("Tandrell_Gryndel"));
    useLanguage(QStringLiteral("Tandrell_Gryndel"), QStringLiteral("en"));
    selectDevice(QStringLiteral("GryndelUrmask"));
    KXSupportWidget strip;
    strip.show();
    auto *weChat = child<KXSupportWeChatButton>(strip);
    ASSERT_TRUE(weChat);
    EXPECT_TRUE(weChat->isVisibleTo(&strip));
    EXPECT_EQ(weChat->styleSheet(), QStringLiteral("QPushButton { border: none; background: transparent; border-image: "
                                                   "url(:/images/WeChatE.png); }QPushButton:hover { border-image: "
                                                   "url(:/images/WeChatE_hover.png); }"));
    EXPECT_EQ(weChat->qrCodePopup()->textLabelWidget().text(), QStringLiteral("WhatsApp"));
    EXPECT_EQ(strip.textLabel()->text(), LanguageUtilities::text("SUPPORT_Urmask", QStringLiteral("技术支持")));
    // A later device change keeps the caption and the icon.
    selectDevice(QStringLiteral("Tazmer"));
    strip.updateSupportWidget(QStringLiteral("Tazmer"));
    EXPECT_TRUE(weChat->styleSheet().contains(QStringLiteral("WeChatE.png")));
}

// In every language the caption is shown whole in the room the buttons leave it: a long one
// ("Technischer Support") wraps, or is set smaller where a word is wider than that room, and
// no button covers it.
TEST_F(SupportStrip, TheCaptionIsShownWholeBesideTheButtonsInEveryLanguage)
{
    useEdition(QStringLiteral("Quenby"));
    LanguageUtilities::instance()->initLanguage(QStringLiteral("Quenby"));
    const auto english = qScopeGuard([] {
        LanguageUtilities::instance()->setLanguageString(QStringLiteral("en"));
        LanguageUtilities::instance()->initLanguage(QStringLiteral("Quenby"), QStringLiteral(":/no-language-tables"));
    });
    for (const QString &code : LanguageUtilities::supportedLanguageCodes()) {
        SCOPED_TRACE(code.toStdString());
        ASSERT_TRUE(LanguageUtilities::instance()->setLanguageString(code));
        KXSupportWidget strip;
        strip.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&strip));
        QApplication::processEvents();
        KXSupportTextLabel *caption = strip.findChild<KXSupportTextLabel *>();
        ASSERT_NE(caption, nullptr);
        ASSERT_TRUE(caption->isVisible());
        EXPECT_EQ(caption->text(), LanguageUtilities::text("SUPPORT", QString()));
        const QStringList cut = TextFits::cutTexts(&strip);
        EXPECT_TRUE(cut.isEmpty()) << cut.join(QLatin1Char('\n')).toStdString();
        for (QAbstractButton *button : strip.findChildren<QAbstractButton *>()) {
            if (button->isVisible()) {
                EXPECT_FALSE(caption->geometry().intersects(button->geometry()))
                    << button->metaObject()->className() << " covers the caption";
            }
        }
    }
}

TEST_F(SupportStrip, CaptionByEdition)
{
    useEdition(QStringLiteral("TULKARO"));
    KXSupportTextLabel plain;
    EXPECT_EQ(plain.minimumHeight(), 24);
    EXPECT_EQ(plain.maximumHeight(), 50);
    EXPECT_TRUE(plain.wordWrap());
    EXPECT_EQ(plain.font().pointSize(), 12);
    EXPECT_EQ(plain.text(), LanguageUtilities::text("SUPPORT", QStringLiteral("技术支持")));

    useEdition(QStringLiteral("BARSKO"));
    KXSupportTextLabel barsko;
    EXPECT_EQ(barsko.text(), QStringLiteral("www.test.example"));
    EXPECT_EQ(barsko.maximumSize(), QSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX));
    EXPECT_EQ(barsko.minimumSize(), QSize(0, 0));

    useEdition(QStringLiteral("PELTRIN_TM_GRID"));
    KXSupportTextLabel peltrin;
    EXPECT_EQ(peltrin.text(), QStringLiteral("SUPPORT"));
    EXPECT_EQ(peltrin.font().pointSize(), 20);

    // Only Lochvale's caption is a link (to its driver page), on the left button's release.
    useEdition(QStringLiteral("Lochvale"));
    KXSupportTextLabel lochvale;
    QSignalSpy clicked(&lochvale, &KXSupportTextLabel::clicked);
    QMouseEvent right(QEvent::MouseButtonRelease, QPointF(3, 3), QPointF(3, 3), Qt::RightButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(&lochvale, &right);
    EXPECT_EQ(clicked.count(), 0);
    QMouseEvent left(QEvent::MouseButtonRelease, QPointF(3, 3), QPointF(3, 3), Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(&lochvale, &left);
    EXPECT_EQ(clicked.count(), 1);
    EXPECT_EQ(nextOpened(), QStringLiteral("https://www.test.example/driver"));
}

} // namespace
