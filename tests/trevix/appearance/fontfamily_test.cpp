// The built-in title fonts and the family picker.
#include "appearance/fontfamilyselectbutton.h"
#include "edition/kxcoreconfiguration.h"
#include "testenvironment.h"

#include <QAction>
#include <QFile>
#include <QFileInfo>
#include <QFontDatabase>
#include <QGuiApplication>
#include <QMenu>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

namespace {

class FontFamilyTest : public ::testing::Test
{
protected:
    void SetUp() override { m_cjk = FontFamilySelectButton::cjkCollectionFile(); }
    void TearDown() override
    {
        FontFamilySelectButton::setCjkCollectionFile(m_cjk);
        FontFamilySelectButton::setMenuRunner({});
        KXCoreConfiguration::setCoreConfigurationFilePath(QString());
        FontFamilySelectButton::initExternalFont();
    }
    QString m_cjk;
};

QStringList familiesOf(const QList<QPair<int, QString>> &fonts)
{
    QStringList families;
    for (const auto &font : fonts)
        families.append(font.second);
    return families;
}

} // namespace

TEST_F(FontFamilyTest, TheShippedFontsRegisterNewestFirstWithTheCjkDefault)
{
    FontFamilySelectButton::initExternalFont();
    const QStringList families = familiesOf(FontFamilySelectButton::externalFonts());
    // Row 22 (the file beside the program is not there: the collection), Comfortaa, the
    // default (row 4), Quicksand; the files without a free licence are skipped.
    EXPECT_EQ(families, (QStringList{"Noto Sans CJK SC", "Comfortaa", "Noto Sans CJK SC", "Quicksand"}));
    EXPECT_EQ(FontFamilySelectButton::getDefaultFontFamilyName(), "Noto Sans CJK SC");
    EXPECT_GT(FontFamilySelectButton::getDefaultFontID(), 0);
    // The picker lists each family once: the two rows of the collection are one entry.
    FontFamilySelectButton button;
    EXPECT_EQ(button.familyList(), (QStringList{"Noto Sans CJK SC", "Comfortaa", "Quicksand"}));
    EXPECT_EQ(button.text(), "Noto Sans CJK SC");
    QStringList listed;
    FontFamilySelectButton::setMenuRunner([&](QMenu *menu, const QPoint &) {
        for (QAction *entry : menu->actions())
            listed.append(entry->text());
        return static_cast<QAction *>(nullptr);
    });
    button.refreshMenuBar();
    EXPECT_EQ(listed, (QStringList{"Noto Sans CJK SC", "Comfortaa", "Quicksand"}));
}

// The system's fonts already offer the collection's family: the start lists it without
// reading the 19 MB file; the file is registered once its font id is asked for.
TEST_F(FontFamilyTest, AnInstalledCollectionIsRegisteredOnlyWhenItsIdIsAskedFor)
{
    if (!QFileInfo::exists(m_cjk) || !QFontDatabase::hasFamily("Noto Sans CJK SC"))
        GTEST_SKIP() << "the CJK collection is not installed";
    // A path the registry has not registered yet names the same installed file.
    const QString link = TestEnvironment::currentHome() + "/installed-collection.ttc";
    ASSERT_TRUE(QFile::link(m_cjk, link));
    FontFamilySelectButton::setCjkCollectionFile(link);
    FontFamilySelectButton::initExternalFont();
    EXPECT_EQ(FontFamilySelectButton::getDefaultFontFamilyName(), "Noto Sans CJK SC");
    EXPECT_EQ(FontFamilySelectButton::externalFamilies(),
              (QStringList{"Noto Sans CJK SC", "Comfortaa", "Noto Sans CJK SC", "Quicksand"}));
    FontFamilySelectButton button;
    EXPECT_EQ(button.familyList(), (QStringList{"Noto Sans CJK SC", "Comfortaa", "Quicksand"})) << "each family once";

    // Font ids are handed out in order: one registered now comes before the collection's,
    // which is registered only by the question for it.
    const QString probe = TestEnvironment::currentHome() + "/probe.ttf";
    ASSERT_TRUE(QFile::copy(":/fonts/Quicksand/Quicksand-Regular.ttf", probe));
    const int probeId = QFontDatabase::addApplicationFont(probe);
    ASSERT_GE(probeId, 0);
    const int collectionId = FontFamilySelectButton::getDefaultFontID();
    EXPECT_GT(collectionId, probeId);
    EXPECT_TRUE(QFontDatabase::applicationFontFamilies(collectionId).contains("Noto Sans CJK SC"));
    // Registered once, however many rows name it.
    for (const auto &font : FontFamilySelectButton::externalFonts()) {
        if (font.second == "Noto Sans CJK SC")
            EXPECT_EQ(font.first, collectionId);
    }
    // The probe stays registered: removing an application font makes Qt forget the families
    // of the others.
}

TEST_F(FontFamilyTest, AMissingCollectionFallsBackToTheApplicationFont)
{
    FontFamilySelectButton::setCjkCollectionFile(TestEnvironment::currentHome() + "/missing.ttc");
    FontFamilySelectButton::initExternalFont();
    EXPECT_EQ(familiesOf(FontFamilySelectButton::externalFonts()), (QStringList{"Comfortaa", "Quicksand"}));
    EXPECT_EQ(FontFamilySelectButton::getDefaultFontFamilyName(), QGuiApplication::font().family());
}

TEST_F(FontFamilyTest, TheQuemoEditionPutsTheJapaneseFamilyFirstAsTheDefault)
{
    const QString config = TestEnvironment::writeFile(TestEnvironment::currentHome() + "/CoreConfiguration.json",
                                                      R"({"SoftwareUUID": "QUEMO"})");
    KXCoreConfiguration::setCoreConfigurationFilePath(config);
    FontFamilySelectButton::initExternalFont();
    EXPECT_EQ(FontFamilySelectButton::getDefaultFontFamilyName(), "Noto Sans CJK JP");
    EXPECT_EQ(familiesOf(FontFamilySelectButton::externalFonts()).value(0), "Noto Sans CJK JP");
}

TEST_F(FontFamilyTest, APickOfAnotherFamilyIsReportedAndTheButtonShowsTheCurrentOne)
{
    FontFamilySelectButton::initExternalFont();
    FontFamilySelectButton button;
    QSignalSpy picks(&button, &FontFamilySelectButton::selectFontFamily);
    QString marked;
    QAction *answer = nullptr;
    FontFamilySelectButton::setMenuRunner([&](QMenu *menu, const QPoint &) {
        marked = menu->defaultAction() ? menu->defaultAction()->text() : QString();
        return answer;
    });
    button.refreshMenuBar(); // closed without a pick
    EXPECT_EQ(picks.count(), 0);
    EXPECT_EQ(marked, "Noto Sans CJK SC");
    FontFamilySelectButton::setMenuRunner([&](QMenu *menu, const QPoint &) {
        for (QAction *entry : menu->actions())
            if (entry->text() == "Comfortaa")
                return entry;
        return static_cast<QAction *>(nullptr);
    });
    button.refreshMenuBar();
    ASSERT_EQ(picks.count(), 1);
    EXPECT_EQ(picks.at(0).at(0).toString(), "Comfortaa");
    EXPECT_EQ(button.text(), "Comfortaa");
    button.refreshMenuBar(); // the family already shown
    EXPECT_EQ(picks.count(), 1);

    // A family set from outside that is not listed: nothing marked, any pick is reported.
    button.setText("Not Listed");
    QTest::mouseRelease(&button, Qt::LeftButton);
    EXPECT_EQ(picks.count(), 2);
}
