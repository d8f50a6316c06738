#include "support/kxtoolbarbuttons.h"

#include "common/desktoplauncher.h"
#include "common/utilities.h"
#include "edition/kxcoreconfiguration.h"
#include "openedurls.h"
#include "testenvironment.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QMutex>
#include <QSignalSpy>

#include <gtest/gtest.h>

#include <memory>

namespace {

void useEdition(const QString &id, const QJsonObject &support = {})
{
    const QJsonObject configuration{{"SoftwareUUID", id}, {"Support", support}};
    KXCoreConfiguration::setCoreConfigurationFilePath(TestEnvironment::writeFile(
        TestEnvironment::currentHome() + QStringLiteral("/edition-%1.json").arg(id), QJsonDocument(configuration).toJson()));
}

void selectDevice(const QString &model) { Utilities::setSettingsValue(QStringLiteral("TrevixCurrentDevice/Device"), model); }

class RuleProbe : public KXAutoVisibleButton
{
public:
    RuleProbe(VisibilityMode mode, QWidget *parent) : KXAutoVisibleButton(mode, parent) {}
    bool shouldShow() const override
    {
        ++asked;
        return answer;
    }
    bool answer = false;
    mutable int asked = 0;
};

class ToolbarButtons : public ::testing::Test
{
protected:
    void TearDown() override { KXCoreConfiguration::setCoreConfigurationFilePath(QString()); }
    QStringList waitOpened()
    {
        opened.wait();
        return opened.take();
    }
    OpenedUrls opened;
};

TEST_F(ToolbarButtons, OnceDecidesOnceAndDynamicFollowsTheParent)
{
    QWidget parent;
    auto *once = new RuleProbe(VisibilityMode::Once, &parent);
    auto *dynamic = new RuleProbe(VisibilityMode::Dynamic, &parent);
    parent.show();
    EXPECT_FALSE(once->isVisible());
    EXPECT_FALSE(dynamic->isVisible());
    once->answer = dynamic->answer = true;
    once->refreshVisibility();
    EXPECT_FALSE(once->isVisible());
    parent.hide();
    parent.show();
    EXPECT_TRUE(dynamic->isVisible());
    EXPECT_FALSE(once->isVisible());

    // A Once control refreshed before its first show keeps that decision.
    auto *early = new RuleProbe(VisibilityMode::Once, &parent);
    early->answer = true;
    early->refreshVisibility();
    const int asked = early->asked;
    early->answer = false;
    parent.hide();
    parent.show();
    EXPECT_TRUE(early->isVisible());
    EXPECT_EQ(early->asked, asked);

    // Reparented: the old parent's Show no longer evaluates.
    QWidget other;
    dynamic->answer = false;
    dynamic->setParent(&other);
    other.show();
    dynamic->answer = true;
    const int before = dynamic->asked;
    parent.hide();
    parent.show();
    EXPECT_EQ(dynamic->asked, before);
}

// Edition x current device -> visible store and tutorials buttons and the store page.
TEST_F(ToolbarButtons, StoreAndTutorialsRulesByEditionAndDevice)
{
    struct Case
    {
        const char *edition;
        const char *device;
        bool store, tutorials, forum;
        const char *storePage;
    };
    const QList<Case> cases{
        {"Quenby", "VarnokPro", false, false, true, "discover"},
        {"Quenby", "Tazmer", true, true, true, "discover"},
        {"VENTIK-ONE", "VarnokProEU", false, false, false, "discover"},
        {"VENTIK-ONE", "Tazmer", true, false, false, "discover"},
        {"QARNDovrin", "VarnokPro", true, false, true, "plugins"},
        {"Lochvale", "Tazmer", false, true, true, "discover"},
        {"CORVASH", "Tazmer", true, true, true, "tutorials"},
        {"Keldrun", "Tazmer", false, true, false, "discover"},
        {"VOSKAR", "Tazmer", true, false, false, "discover"},
        {"Kilvaro", "Tazmer", true, true, false, "discover"},
        {"Norrvik_JEMSK", "Tazmer", false, false, true, "discover"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.edition) + " " + c.device);
        useEdition(QString::fromLatin1(c.edition));
        selectDevice(QString::fromLatin1(c.device));
        QWidget bar;
        auto *store = new KXToolbarStoreButton(&bar);
        auto *tutorials = new KXToolbarTutorialsButton(&bar);
        auto *forum = new KXToolbarForumButton(&bar);
        bar.show();
        EXPECT_EQ(store->isVisible(), c.store);
        EXPECT_EQ(tutorials->isVisible(), c.tutorials);
        EXPECT_EQ(forum->isVisible(), c.forum);
        QSignalSpy page(store, &KXToolbarStoreButton::sigOpenStorePage);
        store->click();
        ASSERT_EQ(page.size(), 1);
        EXPECT_EQ(page.at(0).at(0).toString(), QString::fromLatin1(c.storePage));
    }
}

TEST_F(ToolbarButtons, DeviceChangeShowsTheDynamicButtonsAgain)
{
    useEdition(QStringLiteral("Quenby"));
    selectDevice(QStringLiteral("VarnokPro"));
    QWidget bar;
    auto *store = new KXToolbarStoreButton(&bar);
    bar.show();
    EXPECT_FALSE(store->isVisible());
    selectDevice(QStringLiteral("Tazmer"));
    store->refreshVisibility();
    EXPECT_TRUE(store->isVisible());
}

TEST_F(ToolbarButtons, ForumLanguageCodes)
{
    const QList<QPair<int, const char *>> cases{{0, "zh"}, {1, "en"}, {2, "pt"}, {3, "en"}, {4, "en"},
                                                {5, "de"}, {6, "fr"}, {7, "ja"}, {8, "en"}, {-1, "en"}};
    for (const auto &c : cases)
        EXPECT_EQ(KXToolbarForumButton::forumLanguage(QStringLiteral("Quenby"), c.first), QString::fromLatin1(c.second))
            << c.first;
    EXPECT_EQ(KXToolbarForumButton::forumLanguage(QStringLiteral("Olvestra"), 0), QStringLiteral("ar"));
}

TEST_F(ToolbarButtons, ClickTargetsAndAMissingHostOpensNothing)
{
    useEdition(QStringLiteral("Scorvane"), QJsonObject{{"OndrelPortalHost", "https://portal.test.example/"}});
    KXToolbarTutorialsButton tutorials;
    tutorials.click();
    EXPECT_EQ(waitOpened(), QStringList{QStringLiteral("https://portal.test.example/VideoTutorial/")});

    useEdition(QStringLiteral("Quenby"), QJsonObject{{"ForumHost", "https://forum.test.example"}});
    Utilities::saveLanguage(5);
    KXToolbarForumButton forum;
    forum.click();
    EXPECT_EQ(waitOpened(), QStringList{QStringLiteral("https://forum.test.example/?lang=de")});

    // No host: logged, nothing opened (the next click's address arrives first).
    useEdition(QStringLiteral("TOLKEV"), {});
    KXToolbarTutorialsButton home;
    home.click();
    useEdition(QStringLiteral("TOLKEV"), QJsonObject{{"WebsiteHost", "https://tolkev.test.example"}});
    home.click();
    EXPECT_EQ(waitOpened(), QStringList{QStringLiteral("https://tolkev.test.example/")});
}

} // namespace
