// The icon library over icon packs on disk: which folders are packs and in what order, the
// pack grids and their background loading, search and its restore, picking, and the
// uninstalls the user, the store and the account ask for.
#include "actionlist/kxsearchwidget.h"
#include "appearance/iconloaderthread.h"
#include "appearance/kxiconlibrary.h"
#include "appearance/kxiconlibrarycategory.h"
#include "appearance/kxiconlistwidget.h"
#include "common/utilities.h"
#include "kxlibrary/custommessagebox.h"
#include "testenvironment.h"

#include <QAction>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QImageWriter>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLineEdit>
#include <QMenu>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

#include <sys/stat.h>

namespace {

// One entry of a pack's icons.json along with the picture to create for it. The path is relative
// to the pack's icons folder and is used unchecked, so a test can also describe an entry that
// leaves the pack.
struct Icon
{
    QString path;
    QString name;
    QStringList tags;
    QSize size{16, 16};
    // When false the entry is listed but no picture is written, which gives a pack with a missing
    // file.
    bool write = true;
};

// Writes a pack folder: manifest, icons.json and the pictures.
QString writePack(const QString &root, const QString &folder, const QString &name, const QList<Icon> &icons)
{
    // Calling this again for the same folder overwrites the manifest and icons.json and keeps
    // older pictures; the update test uses that to turn a pack into its next version.
    const QString pack = root + "/" + folder;
    QDir().mkpath(pack + "/icons");
    TestEnvironment::writeFile(pack + "/manifest.json",
                               QJsonDocument(QJsonObject{{"Name", name}, {"Version", "1.2"}, {"Icon", "icon.png"}}).toJson());
    QImage(8, 8, QImage::Format_RGB32).save(pack + "/icon.png");
    QJsonArray list;
    for (const Icon &icon : icons) {
        QJsonArray tags;
        for (const QString &tag : icon.tags)
            tags.append(tag);
        list.append(QJsonObject{{"path", icon.path}, {"name", icon.name}, {"tags", tags}});
        if (icon.write) {
            QImage image(icon.size, QImage::Format_RGB32);
            image.fill(Qt::red);
            // The path may hold folders of its own. "../../escape.png" is really written, next to
            // the pack folder, so a grid that refuses it does so because of the path and not
            // because the file is absent.
            QDir().mkpath(QFileInfo(pack + "/icons/" + icon.path).absolutePath());
            image.save(pack + "/icons/" + icon.path);
        }
    }
    TestEnvironment::writeFile(pack + "/icons.json", QJsonDocument(list).toJson());
    return pack;
}

class IconLibraryTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Built-in packs live in the icons folder below this path, installed ones in the folder
        // Utilities names. Both paths are set before a test creates its KXIconLibrary, which reads
        // the packs on construction.
        builtIn = TestEnvironment::currentHome() + "/Resources";
        Utilities::setInstalledDataPath(builtIn);
        installed = Utilities::getTrevixIconsPath();
        QDir().mkpath(installed);
        // The lambda reads `answer` when the question comes, so a test can change its mind between
        // two questions; the texts are kept for checking.
        CustomMessageBox::setAnswerer([this](const CustomMessageBox::Request &request) {
            questions.append(request.text);
            return answer;
        });
    }
    void TearDown() override
    {
        // The hooks and the data path are static. The answerer captures this fixture, which is
        // gone after the test.
        CustomMessageBox::setAnswerer({});
        KXIconListWidget::setMenuRunner({});
        Utilities::setInstalledDataPath(QString());
    }
    // Waits up to ten seconds for a grid to finish loading. A picture that cannot be read gets the
    // broken-image icon, so a pack with bad entries finishes too, and an empty pack is finished as
    // soon as it has no loader.
    static bool loaded(KXIconListWidget *grid)
    {
        return TestEnvironment::processEventsUntil(
            [grid] {
                if (grid->currentLoader())
                    return false;
                // The end of the loader is not enough: its results arrive through the event loop,
                // so each item must have received its icon.
                for (QListWidgetItem *item : grid->getItemsList())
                    if (item->icon().isNull())
                        return false;
                return true;
            },
            10000);
    }
    QString builtIn;
    QString installed;
    QStringList questions;
    QMessageBox::StandardButton answer = QMessageBox::Ok;
};

} // namespace

TEST_F(IconLibraryTest, PacksAreFolderswithAPackSuffixBuiltInFirstEachOldestFirst)
{
    writePack(builtIn + "/icons", "Base.diRuduPack", "Base", {{"a.png", "A", {}}});
    // Creation times follow the order of making; the names say another order.
    writePack(installed, "zeta.polvekicon", "Zeta", {});
    // The next packs are made once the file system's clock has passed Zeta's creation.
    const QDateTime zetaBorn = QFileInfo(installed + "/zeta.polvekicon").birthTime();
    // Some file systems record no creation time; there is then nothing to wait for, and the
    // expected order below differs.
    if (zetaBorn.isValid()) {
        const QString probe = TestEnvironment::currentHome() + "/clock-probe";
        ASSERT_TRUE(TestEnvironment::processEventsUntil([&] {
            // The probe has to be deleted each time, since writing to an existing file keeps its
            // creation time. The loop ends once a new file is strictly younger than Zeta, so a
            // coarse clock cannot give both packs the same time.
            QFile::remove(probe);
            TestEnvironment::writeFile(probe, "x");
            return QFileInfo(probe).birthTime() > zetaBorn;
        }, 5000));
    }
    // This suffix counts in capitals as well, while the other one must match exactly:
    // "wrong.DIRUDUPACK" is left out, as are the folder without a suffix and the plain file with
    // one.
    writePack(installed, "Alpha.POLVEKICON", "Alpha", {{"a.png", "A", {}}, {"b.png", "B", {}}});
    writePack(installed, "wrong.DIRUDUPACK", "Wrong", {});
    writePack(installed, "plain", "Plain", {});
    TestEnvironment::writeFile(installed + "/file.diRuduPack", "not a folder");

    KXIconLibrary library;
    QStringList names;
    for (KXIconLibraryCategory *header : library.headers())
        names.append(header->getCategory());
    // With creation times Zeta comes first because it was made first; without them Alpha does. The
    // number in brackets is the count of icons the pack lists.
    const bool birthKnown = QFileInfo(installed + "/zeta.polvekicon").birthTime().isValid();
    if (birthKnown)
        EXPECT_EQ(names, (QStringList{"Base (1)", "Zeta (0)", "Alpha (2)"}));
    else
        EXPECT_EQ(names, (QStringList{"Base (1)", "Alpha (2)", "Zeta (0)"}));
    ASSERT_EQ(library.grids().size(), 3);
    // Private means built in: the Base pack came from the program's data, the next one from the
    // installed folder.
    EXPECT_TRUE(library.grids().at(0)->isPrivateIconPack());
    EXPECT_FALSE(library.grids().at(1)->isPrivateIconPack());
    for (KXIconListWidget *grid : library.grids()) {
        EXPECT_TRUE(grid->isHidden()) << "every pack starts collapsed";
        EXPECT_FALSE(grid->isLoading()) << "nothing is decoded before a pack is shown";
    }
    EXPECT_EQ(library.contentWidget()->height(), 150);

    // A pack the store installs while the window is open goes at the end.
    writePack(installed, "late.diRuduPack", "Late", {});
    library.loadIconPack("late.diRuduPack", QDir::toNativeSeparators(installed), false);
    EXPECT_EQ(library.headers().last()->getCategory(), "Late (0)");
    // A folder without a pack suffix is refused here as well, so the count stays at the three
    // packs found at the start plus Late.
    library.loadIconPack("plain", installed, false);
    EXPECT_EQ(library.headers().size(), 4);
}

TEST_F(IconLibraryTest, ExpandingLoadsPicturesOnceAtDisplaySizeAndAPressPicks)
{
    writePack(installed, "p.diRuduPack", "P",
              {{"small.png", "Small", {}, {16, 16}},
               {"wide.png", "Wide", {}, {120, 60}},
               {"missing.png", "Missing", {}, {16, 16}, false},
               {"../../escape.png", "Escape", {}},
               {"/etc/hostname", "Absolute", {}}});
    KXIconLibrary library;
    // The window is given a size and shown so that the items have real positions for the mouse
    // presses below.
    library.resize(480, 500);
    library.show();
    KXIconListWidget *grid = library.grids().value(0);
    ASSERT_TRUE(grid);
    QSignalSpy picks(&library, &KXIconLibrary::sigUpdateActionIcon);
    library.headers().at(0)->click();
    EXPECT_FALSE(grid->isHidden());
    EXPECT_TRUE(library.headers().at(0)->isActionsShow());
    EXPECT_EQ(library.headers().at(0)->arrowPicture(), ":/images/arrow_down_icon_dark.png");
    ASSERT_TRUE(loaded(grid));
    const QList<QListWidgetItem *> items = grid->getItemsList();
    // Icons are fitted into 60 by 60 with their proportions kept: 16 by 16 grows to the full box,
    // 120 by 60 is halved to 60 by 30.
    EXPECT_EQ(items.at(0)->icon().availableSizes().value(0), QSize(60, 60));
    EXPECT_EQ(items.at(1)->icon().availableSizes().value(0), QSize(60, 30));
    const QImage broken(":/images/broken_image.png");
    // The missing file and the two paths that do not stay relative to the pack all show the broken
    // image. Both sides are converted to one format, because images of different formats do not
    // compare reliably.
    for (int row : {2, 3, 4})
        EXPECT_EQ(items.at(row)->icon().pixmap(60, 60).toImage().convertToFormat(QImage::Format_RGB32),
                  broken.convertToFormat(QImage::Format_RGB32))
            << row;
    // The generation tells one load from another; if it is the same after collapsing and
    // expanding, no new load was started.
    const quint64 generation = grid->generation();

    // Collapsing and expanding again decodes nothing more.
    library.headers().at(0)->click();
    EXPECT_TRUE(grid->isHidden());
    library.headers().at(0)->click();
    EXPECT_EQ(grid->generation(), generation);
    EXPECT_FALSE(grid->currentLoader());

    // A press picks (the path inside the pack); entries leaving the pack pick nothing.
    QTest::mousePress(grid->viewport(), Qt::LeftButton, {}, grid->visualItemRect(items.at(0)).center());
    ASSERT_EQ(picks.count(), 1);
    EXPECT_EQ(picks.at(0).at(0).toString(),
              QDir::toNativeSeparators(installed + "/p.diRuduPack/icons/") + "small.png");
    EXPECT_TRUE(picks.at(0).at(1).toBool());
    // Rows 3 and 4 are "../../escape.png" and "/etc/hostname"; the count of picks must stay at
    // one.
    for (int row : {3, 4})
        QTest::mousePress(grid->viewport(), Qt::LeftButton, {}, grid->visualItemRect(items.at(row)).center());
    EXPECT_EQ(picks.count(), 1);

    // After the context menu, the next left press picks nothing; the one after picks.
    KXIconListWidget::setMenuRunner([](QMenu *, const QPoint &) { return static_cast<QAction *>(nullptr); });
    QTest::mousePress(grid->viewport(), Qt::RightButton, {}, grid->visualItemRect(items.at(0)).center());
    QTest::mousePress(grid->viewport(), Qt::LeftButton, {}, grid->visualItemRect(items.at(0)).center());
    EXPECT_EQ(picks.count(), 1);
    QTest::mousePress(grid->viewport(), Qt::LeftButton, {}, grid->visualItemRect(items.at(0)).center());
    EXPECT_EQ(picks.count(), 2);
}

TEST_F(IconLibraryTest, TheLoaderDecodesStraightToTheTargetSize)
{
    // The size is scaled by the smaller of the two ratios. For 120 by 60 these are 0.5 and 1,
    // giving 60 by 30. An invalid size, as for a picture whose size is unknown, falls back to the
    // whole target.
    EXPECT_EQ(IconLoaderThread::decodeSize(QSize(16, 16), QSize(60, 60)), QSize(60, 60));
    EXPECT_EQ(IconLoaderThread::decodeSize(QSize(120, 60), QSize(60, 60)), QSize(60, 30));
    EXPECT_EQ(IconLoaderThread::decodeSize(QSize(-1, -1), QSize(60, 60)), QSize(60, 60));
    const QString svg = TestEnvironment::writeFile(
        TestEnvironment::currentHome() + "/a.svg",
        R"(<svg xmlns="http://www.w3.org/2000/svg" width="30" height="10"><rect width="30" height="10" fill="red"/></svg>)");
    // The ratios are 60 / 30 = 2 and 60 / 10 = 6, so the drawing is doubled to 60 by 20.
    EXPECT_EQ(IconLoaderThread::decode(svg, QSize(60, 60)).size(), QSize(60, 20));
    EXPECT_TRUE(IconLoaderThread::decode(TestEnvironment::currentHome() + "/none.png", QSize(60, 60)).isNull());
}

TEST_F(IconLibraryTest, SearchMatchesNamesAndTagsAndCancelRestoresTheExpansion)
{
    writePack(installed, "a.diRuduPack", "A",
              {{"1.png", "Black Cat", {}}, {"2.png", "Dog", {"CATS"}}, {"3.png", "Bird", {"sky"}}});
    writePack(installed, "b.diRuduPack", "B", {{"1.png", "Tree", {}}});
    writePack(installed, "c.diRuduPack", "C", {});
    KXIconLibrary library;
    library.resize(480, 500);
    library.show();
    library.headers().at(1)->click(); // B open before the search
    ASSERT_FALSE(library.grids().at(1)->isHidden());

    // Setting the text starts the search at once. Case is ignored: "cat" is found in the name
    // "Black Cat" and in the tag "CATS", but in nothing that belongs to Bird.
    library.searchWidget()->searchBox()->setText("cat");
    EXPECT_TRUE(library.isSearching());
    KXIconListWidget *a = library.grids().at(0);
    EXPECT_FALSE(a->isHidden());
    EXPECT_FALSE(a->getItemsList().at(0)->isHidden());
    EXPECT_FALSE(a->getItemsList().at(1)->isHidden());
    EXPECT_TRUE(a->getItemsList().at(2)->isHidden());
    EXPECT_TRUE(library.grids().at(1)->isHidden());
    EXPECT_TRUE(library.headers().at(1)->isHidden()) << "no match: the header goes too";
    // A pack without icons can have no match, so its header disappears too.
    EXPECT_TRUE(library.headers().at(2)->isHidden());
    EXPECT_EQ(a->minimumHeight(), 67 + 2);

    // Clicks on headers change nothing while searching; a narrower search keeps the state.
    library.headers().at(0)->click();
    EXPECT_FALSE(a->isHidden());
    // "Black Cat" does not contain "cats"; only the tag of Dog still matches. The expansion
    // remembered for later must stay the one from before the first search text, or A would be
    // restored as open.
    library.searchWidget()->searchBox()->setText("cats");
    EXPECT_TRUE(a->getItemsList().at(0)->isHidden());

    // A pack installed meanwhile comes in collapsed with its header shown.
    writePack(installed, "d.diRuduPack", "D", {{"1.png", "Cat", {}}});
    library.loadIconPack("d.diRuduPack", installed, false);
    EXPECT_TRUE(library.grids().last()->isHidden());
    EXPECT_FALSE(library.headers().last()->isHidden());

    // An empty text ends the search, and each pack returns to the state it had before: headers and
    // icons all visible, A collapsed, B open.
    library.searchWidget()->searchBox()->clear();
    EXPECT_FALSE(library.isSearching());
    EXPECT_TRUE(a->isHidden()) << "A was collapsed before the search";
    EXPECT_FALSE(library.grids().at(1)->isHidden()) << "B was open";
    for (KXIconLibraryCategory *header : library.headers())
        EXPECT_FALSE(header->isHidden());
    for (QListWidgetItem *item : a->getItemsList())
        EXPECT_FALSE(item->isHidden());
    EXPECT_EQ(library.getCurrentHeight(), library.contentWidget()->minimumHeight());
}

TEST_F(IconLibraryTest, TheUserUninstallsAnInstalledPackAfterConfirming)
{
    writePack(builtIn + "/icons", "base.diRuduPack", "Base", {{"1.png", "One", {}}});
    const QString pack = writePack(installed, "mine.diRuduPack", "Mine", {{"1.png", "One", {}}});
    KXIconLibrary library;
    QSignalSpy uninstalls(&library, &KXIconLibrary::sigUninstallIconLibrary);
    // Built-in packs come first, so index 0 is Base and index 1 is Mine.
    KXIconListWidget *base = library.grids().at(0);
    KXIconListWidget *mine = library.grids().at(1);

    // A built-in pack opens no menu.
    bool menuOpened = false;
    // The runner picks the second entry of the menu, which leads to the uninstall question;
    // value() gives null if there is no such entry.
    KXIconListWidget::setMenuRunner([&](QMenu *menu, const QPoint &) {
        menuOpened = true;
        return menu->actions().value(1);
    });
    base->show();
    QTest::mousePress(base->viewport(), Qt::RightButton, {}, QPoint(5, 5));
    EXPECT_FALSE(menuOpened);

    // Cancelling must leave the folder in place and send no signal, although the question was
    // asked.
    answer = QMessageBox::Cancel;
    mine->show();
    QTest::mousePress(mine->viewport(), Qt::RightButton, {}, QPoint(5, 5));
    EXPECT_TRUE(menuOpened);
    ASSERT_EQ(questions.size(), 1);
    EXPECT_TRUE(questions.at(0).contains("Mine"));
    EXPECT_EQ(uninstalls.count(), 0);
    EXPECT_TRUE(QFileInfo::exists(pack));

    answer = QMessageBox::Ok;
    mine->stopIconLoading();
    mine->show(); // loading again while the uninstall comes
    // After a context menu the next left press is ignored; this one uses that up before the second
    // menu.
    QTest::mousePress(mine->viewport(), Qt::LeftButton, {}, QPoint(5, 5));
    QTest::mousePress(mine->viewport(), Qt::RightButton, {}, QPoint(5, 5));
    ASSERT_EQ(uninstalls.count(), 1);
    // The signal carries the kind and the folder's name, not the name "Mine" from the manifest.
    EXPECT_EQ(uninstalls.at(0).at(0).toString(), "icons");
    EXPECT_EQ(uninstalls.at(0).at(1).toString(), "mine.diRuduPack");
    EXPECT_FALSE(QFileInfo::exists(pack));
    // The grid and the header must go together, because the tests pair the two lists by index.
    EXPECT_EQ(library.grids().size(), 1);
    EXPECT_EQ(library.headers().size(), 1);
}

TEST_F(IconLibraryTest, StoreUninstallsTakeOnlyPacksDirectlyInTheInstalledFolder)
{
    writePack(builtIn + "/icons", "base.diRuduPack", "Base", {});
    const QString listed = writePack(installed, "listed.diRuduPack", "Listed", {{"1.png", "One", {}}});
    KXIconLibrary library;
    // Installed after the window opened and not reported to it: deleted all the same.
    const QString unlisted = writePack(installed, "unlisted.diRuduPack", "Unlisted", {});
    // A folder with a pack suffix outside the installed folder. One request below climbs with ".."
    // in the pack's name, the other gives the parent folder as the place.
    const QString outside = TestEnvironment::writeFile(TestEnvironment::currentHome() + "/keep/x.diRuduPack/f", "keep");
    QSignalSpy uninstalls(&library, &KXIconLibrary::sigUninstallIconLibrary);

    library.grids().at(1)->show(); // its loader runs while it is removed
    // The folder is given with native separators here and with a trailing slash in the next
    // request; both spellings must be recognised as the installed folder.
    library.requestUninstallIconPack("listed.diRuduPack", QDir::toNativeSeparators(installed));
    EXPECT_FALSE(QFileInfo::exists(listed));
    EXPECT_EQ(library.grids().size(), 1);
    library.requestUninstallIconPack("unlisted.diRuduPack", installed + "/");
    EXPECT_FALSE(QFileInfo::exists(unlisted));
    // A built-in pack stays on disk even when its own folder is named correctly.
    library.requestUninstallIconPack("base.diRuduPack", builtIn + "/icons");
    EXPECT_TRUE(QFileInfo::exists(builtIn + "/icons/base.diRuduPack"));
    library.requestUninstallIconPack("../keep/x.diRuduPack", installed);
    library.requestUninstallIconPack("x.diRuduPack", TestEnvironment::currentHome() + "/keep");
    EXPECT_TRUE(QFileInfo::exists(outside));
    EXPECT_EQ(library.grids().size(), 1);
    EXPECT_EQ(uninstalls.count(), 0) << "the store asked; nothing is reported back";

    // An update replaces a listed pack's grid and header, collapsed, not private.
    const QString updated = writePack(installed, "up.diRuduPack", "Up", {{"1.png", "One", {}}});
    library.loadIconPack("up.diRuduPack", installed, false);
    // The same folder now holds version two, with another name and a second icon, while the
    // library still shows the first.
    writePack(installed, "up.diRuduPack", "Up 2", {{"1.png", "One", {}}, {"2.png", "Two", {}}});
    // Kept only to compare the address; the update removes this grid, so the pointer must not be
    // used to reach it.
    KXIconListWidget *old = library.grids().last();
    library.requestUpadteIconPack("up.diRuduPack", QDir::toNativeSeparators(installed));
    EXPECT_NE(library.grids().last(), old);
    // Name and count both come from the rewritten files, so the pack was read again and not just
    // moved.
    EXPECT_EQ(library.headers().last()->getCategory(), "Up 2 (2)");
    EXPECT_TRUE(library.grids().last()->isHidden());
    EXPECT_TRUE(QFileInfo::exists(updated));
}

TEST_F(IconLibraryTest, StaleResultsNeverSetAnIcon)
{
    writePack(installed, "p.diRuduPack", "P", {{"1.png", "One", {}}, {"2.png", "Two", {}}});
    KXIconLibrary library;
    KXIconListWidget *grid = library.grids().at(0);
    const QString path = grid->getItemsList().at(0)->data(KXIconListWidget::kPathRole).toString();
    QImage image(60, 60, QImage::Format_RGB32);
    image.fill(Qt::blue);
    // A result is accepted only if generation, row and path all fit. These three calls break one
    // each: a generation that is not current, row 5 of a list with two rows, and the path of row 0
    // given for row 1.
    grid->onImageLoaded(0, path, image, grid->generation() + 1);
    grid->onImageLoaded(5, path, image, grid->generation());
    grid->onImageLoaded(1, path, image, grid->generation());
    for (QListWidgetItem *item : grid->getItemsList())
        EXPECT_TRUE(item->icon().isNull());
    // With all three matching, the same image is set, so the refusals above were not caused by the
    // image.
    grid->onImageLoaded(0, path, image, grid->generation());
    EXPECT_FALSE(grid->getItemsList().at(0)->icon().isNull());

    // Results queued before a stop are dropped.
    grid->show();
    grid->stopIconLoading();
    // The loader has ended: every result it sent waits in the queue and is delivered now.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::MetaCall);
    // Row 0 already has the blue picture from above, so only row 1 can show whether a late result
    // got through.
    EXPECT_TRUE(grid->getItemsList().at(1)->icon().isNull());
}

// The pack the program ships (the Material Design icons) is a sound built-in pack: it leads
// the library, every icon it lists is a picture on disk, and a search finds its icons.
TEST_F(IconLibraryTest, TheShippedMaterialDesignPackLeadsTheLibraryAndEveryIconLoads)
{
    // The variable must point to the source tree; without it the path does not lead to the pack
    // and the next check stops the test.
    const QString source = qEnvironmentVariable("TREVIX_TEST_SOURCE_DIR") + "/trevix/resources";
    ASSERT_TRUE(QDir(source + "/icons/MaterialDesign.diRuduPack").exists());
    Utilities::setInstalledDataPath(source);
    // An installed pack with a matching icon, so that the search at the end has something to find
    // outside the shipped one.
    writePack(installed, "late.diRuduPack", "Late", {{"1.png", "Volume knob", {}}});
    KXIconLibrary library;
    library.resize(480, 500);
    library.show();
    ASSERT_GE(library.headers().size(), 2);
    // The expected count is read from the pack itself, so adding icons does not break the header
    // check.
    const QJsonArray listed = QJsonDocument::fromJson([&] {
        QFile file(source + "/icons/MaterialDesign.diRuduPack/icons.json");
        // EXPECT and not ASSERT, because ASSERT returns without a value and this lambda has to
        // return the file's bytes.
        EXPECT_TRUE(file.open(QIODevice::ReadOnly));
        return file.readAll();
    }()).array();
    // Unreadable JSON gives an empty array; this stops the test before a count of zero could agree
    // with an empty grid.
    ASSERT_GT(listed.size(), 50);
    EXPECT_EQ(library.headers().at(0)->getCategory(), QStringLiteral("Material Design (%1)").arg(listed.size()));
    EXPECT_TRUE(library.grids().at(0)->isPrivateIconPack()) << "shipped packs cannot be uninstalled";
    library.headers().at(0)->click();
    ASSERT_TRUE(loaded(library.grids().at(0)));
    // Each picture is a white glyph on a clear ground: some pixels drawn, some not.
    for (QListWidgetItem *item : library.grids().at(0)->getItemsList()) {
        const QImage picture = item->icon().pixmap(32, 32).toImage().convertToFormat(QImage::Format_ARGB32);
        // Counts the pixels that are more than half opaque. None would mean an empty picture, and
        // all 32 * 32 = 1024 of a full-size one a filled square, so both ends are ruled out.
        int drawn = 0;
        for (int y = 0; y < picture.height(); ++y)
            for (int x = 0; x < picture.width(); ++x)
                drawn += qAlpha(picture.pixel(x, y)) > 128 ? 1 : 0;
        EXPECT_GT(drawn, 0) << item->text().toStdString();
        EXPECT_LT(drawn, picture.width() * picture.height()) << item->text().toStdString();
    }

    library.searchWidget()->searchBox()->setText("volume");
    int shown = 0;
    for (QListWidgetItem *item : library.grids().at(0)->getItemsList())
        shown += item->isHidden() ? 0 : 1;
    // The number depends on the shipped pack: another icon with "volume" in its name or tags
    // changes it.
    EXPECT_EQ(shown, 3);
    EXPECT_FALSE(library.grids().at(1)->isHidden()) << "installed packs are searched as well";
}
