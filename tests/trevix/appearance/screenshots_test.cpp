// How the editors and libraries lay out when shown: the title style rows inside their fixed
// panel, video thumbnails four to a row and icon grids as tall as their rows. With
// TREVIX_SCREENSHOT_DIR set, each window's picture is written there to look at.
#include "appearance/fontstyleglobalwidget.h"
#include "appearance/iconloaderthread.h"
#include "appearance/fontstylewidget.h"
#include "appearance/kxbackgroundlibrary.h"
#include "appearance/kxiconlibrary.h"
#include "appearance/kxiconlibrarycategory.h"
#include "appearance/kxiconlistwidget.h"
#include "appearance/kxmotiongraphlibrary.h"
#include "common/utilities.h"
#include "mediafiles.h"
#include "testenvironment.h"

#include <QCheckBox>
#include <QDir>
#include <QJsonArray>
#include <QScopeGuard>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QPushButton>
#include <QStandardPaths>
#include <QTest>

#include <gtest/gtest.h>

namespace {

// Does nothing while the variable is unset or empty. Saving does not create folders, so the one
// named has to exist.
void keepPicture(QWidget *window, const QString &name)
{
    const QString folder = qEnvironmentVariable("TREVIX_SCREENSHOT_DIR");
    if (!folder.isEmpty())
        window->grab().save(folder + QLatin1Char('/') + name + QStringLiteral(".png"));
}

} // namespace

TEST(AppearanceLayout, TitleStyleRowsFitTheirPanelAndPopup)
{
    FontStyleGlobalWidget editor;
    editor.resize(700, 300);
    editor.show();
    // Sizes and positions are read only after the window is on screen, when the layout has been
    // applied.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&editor));
    QWidget *panel = editor.controls().noTitle->parentWidget();
    EXPECT_EQ(panel->size(), QSize(300, 150));
    for (QWidget *control : {static_cast<QWidget *>(editor.controls().colour), static_cast<QWidget *>(editor.controls().top)}) {
        // geometry() is relative to the direct parent, so the position is mapped to the panel; the
        // check then holds for a control nested deeper too.
        const QRect inPanel(control->mapTo(panel, QPoint(0, 0)), control->size());
        EXPECT_TRUE(QRect(QPoint(0, 0), panel->size()).contains(inPanel));
    }
    // The preview has to start inside the editor's width, not beyond its right edge.
    EXPECT_LT(editor.previewLabel()->geometry().left(), editor.width());
    keepPicture(&editor, "titlestyle-editor");

    FontStyleWidget popup;
    popup.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&popup));
    EXPECT_EQ(popup.size(), QSize(300, 150));
    const QRect reset(popup.restoreDefaultButton()->mapTo(&popup, QPoint(0, 0)), popup.restoreDefaultButton()->size());
    EXPECT_TRUE(popup.rect().contains(reset));
    keepPicture(&popup, "titlestyle-popup");
}

TEST(AppearanceLayout, VideoThumbnailsGoFourToARowAndIconGridsFitTheirRows)
{
    // The clips are written before the library is built, so it finds them when it starts. Five of
    // them fill one row of four and begin a second.
    const QString folder = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation) + "/videoBackground";
    const QStringList colours{"red", "green", "blue", "yellow", "white"};
    for (int i = 0; i < colours.size(); ++i)
        MediaFiles::plainVideo(folder + QStringLiteral("/%1.mp4").arg(i), colours.at(i));
    KXBackgroundLibrary library(nullptr, 0);
    library.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&library));
    const QList<QLabel *> labels = library.thumbnails();
    ASSERT_EQ(labels.size(), 5);
    // Thumbnails 1 to 3 share the top edge of thumbnail 0; number 4 has to lie lower.
    for (int i = 1; i < 4; ++i)
        EXPECT_EQ(labels.at(i)->y(), labels.at(0)->y());
    EXPECT_GT(labels.at(4)->y(), labels.at(0)->y());
    EXPECT_LE(labels.at(3)->geometry().right(), 640);
    keepPicture(&library, "video-library");

    MediaFiles::gif(QStandardPaths::writableLocation(QStandardPaths::AppDataLocation) + "/motionGraphLib/motionGraphLib/a.gif");
    KXMotionGraphLibrary motion(nullptr, 1);
    motion.show();
    motion.keyEffectHeader()->click();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&motion));
    keepPicture(&motion, "motion-library");

    const QString pack = Utilities::getTrevixIconsPath() + "/p.diRuduPack";
    QJsonArray icons;
    for (int i = 0; i < 9; ++i) {
        QImage image(30, 30, QImage::Format_RGB32);
        // Hues go from 0 to 320 in steps of 40, which stays below Qt's limit of 360 and gives nine
        // different colours.
        image.fill(QColor::fromHsv(i * 40, 200, 220));
        QDir().mkpath(pack + "/icons");
        image.save(pack + QStringLiteral("/icons/%1.png").arg(i));
        icons.append(QJsonObject{{"path", QStringLiteral("%1.png").arg(i)}, {"name", QStringLiteral("Icon %1").arg(i)}});
    }
    TestEnvironment::writeFile(pack + "/icons.json", QJsonDocument(icons).toJson());
    TestEnvironment::writeFile(pack + "/manifest.json", R"({"Name": "Colours", "Version": "1"})");
    // Only this pack: the packs the build ships stay out of the picture.
    Utilities::setInstalledDataPath(TestEnvironment::currentHome() + "/no-built-in-packs");
    // A failing ASSERT leaves the test by return; the guard resets the path then too, so later
    // tests are not affected.
    const auto restore = qScopeGuard([] { Utilities::setInstalledDataPath(QString()); });
    KXIconLibrary icon;
    icon.resize(480, 500);
    icon.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&icon));
    // With one pack present, header 0 and grid 0 both belong to it.
    icon.headers().at(0)->click();
    KXIconListWidget *grid = icon.grids().at(0);
    // Worked out from the real width. A header 480 wide gives 478 / 66 = 7 columns; nine icons
    // then need (9 + 6) / 7 = 2 rows, and the grid is 2 * 67 + 2 = 136 high.
    const int columns = (icon.headers().at(0)->width() - 2) / 66;
    EXPECT_EQ(grid->height(), (9 + columns - 1) / columns * 67 + 2);
    // Waits for the loader so that the icons are in the picture. The result is not checked, so a
    // slow load does not fail the test.
    TestEnvironment::processEventsUntil([grid] { return !grid->currentLoader(); }, 5000);
    QTest::qWait(50);
    keepPicture(&icon, "icon-library");
}
