// The page bar on real manifests of the scene store: builds as a table, the "+" button up to
// ten pages, copy, paste and delete from the menu, page drags by the pointer, and the
// new-page button of keyboard scenes.
#include "sceneeditor/kxpages.h"

#include "common/languageutilities.h"
#include "common/utilities.h"
#include "scenes/kxprofilemanager.h"
#include "scenes/scenefolders.h"
#include "testenvironment.h"

#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QMessageBox>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>

namespace {

const QString kModel = QStringLiteral("Tazmer");
const QString kSerial = QStringLiteral("SN-P");

// Gives each test a fresh main scene in the real store and builds page bars on it. Most checks
// read the manifest on disk, so they see what a bar stored and not just what it shows.
class PageBar : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The store is a single shared instance. Releasing it first makes the next call create one
        // that knows nothing of an earlier test.
        KXProfileManager::release();
        store = KXProfileManager::instance();
        store->setManifestBackupInterval(0);
        const ProfileData main = store->createProfile(kModel, kSerial);
        ASSERT_FALSE(main.folderName.isEmpty());
        mainName = main.folderName;
        mainPath = main.folderPath;
        // Stands in for the modal box, which would block the test. The title is kept, as it is
        // what tells a refused addition from a refused deletion.
        KXPages::setMessageRunner([this](QMessageBox &box) {
            refusals.append(box.windowTitle());
            return int(QMessageBox::Ok);
        });
    }
    void TearDown() override
    {
        // The bars go while the store they work on is still there, and the runner, which captured
        // this fixture, is dropped before the fixture ends.
        bars.clear();
        KXPages::setMessageRunner({});
        KXProfileManager::release();
    }

    // Builds a bar the way a window does: the scene first, then the buttons, then the page list.
    // On a scene with fewer pages than buttons the build also stores new pages, so makeBar(3) on a
    // new scene leaves three entries in the manifest.
    KXPages *makeBar(int buttons, bool emitChange = false)
    {
        // The window owns the bar and the fixture owns the window, so the returned pointer stays
        // valid until TearDown.
        bars.push_back(std::make_unique<QWidget>());
        QWidget *window = bars.back().get();
        auto *bar = new KXPages(window);
        // The device and scene have to be set before the build, which loads and repairs the page
        // list of the scene they name.
        bar->setCurrentDeviceUUID(kModel);
        bar->setCurrentDeviceSerialNumber(kSerial);
        bar->setCurrentMainProfileName(mainName);
        bar->setCurrentMainProfilePath(mainPath);
        bar->clearPageLayout();
        bar->createButtonAndMenus(buttons, true);
        bar->initPageWidget(QJsonObject(), emitChange);
        // A fixed size gives the buttons a settled layout, which the drag test measures against.
        window->resize(400, 50);
        bar->resize(400, 50);
        return bar;
    }

    // Reads the file anew on each call. A manifest that is missing or broken gives an empty
    // object, which shows up as an empty list in the tests.
    QJsonObject storedPages() const
    {
        return QJsonDocument::fromJson([&] {
                   QFile file(mainPath + QStringLiteral("/manifest.json"));
                   file.open(QIODevice::ReadOnly);
                   return file.readAll();
               }())
            .object()
            .value(QStringLiteral("Pages"))
            .toObject();
    }

    QStringList storedList() const
    {
        QStringList names;
        // An entry that is no string turns into an empty name here, so a check for empty names
        // also catches a number left in the list.
        for (const QJsonValue &value : storedPages().value(QStringLiteral("Pages")).toArray())
            names.append(value.toString());
        return names;
    }

    void setPages(const QJsonObject &pages) { store->saveProfilePages(pages, mainName, mainPath); }

    // Holds for the added pages. The main scene's own page is listed too, but lives in the main
    // folder itself.
    QString pageFolder(const QString &name) const { return mainPath + QStringLiteral("/profiles/") + name; }

    KXProfileManager *store = nullptr;
    QString mainName;
    QString mainPath;
    QStringList refusals;
    std::vector<std::unique_ptr<QWidget>> bars;
};

// Looks the text up as the bar does, so the expected titles follow whatever language is in use.
QString tr(const char *key, const char *fallback)
{
    return LanguageUtilities::instance()->getTranslation(QString::fromUtf8(key), QString::fromUtf8(fallback));
}

} // namespace

TEST_F(PageBar, BuildsRepairThePageListAndFollowTheCurrentPage)
{
    struct Case
    {
        const char *what;
        QJsonValue pages; // undefined: no "Pages" key
        int buttons;
        int storedCount;   // entries stored after the build
        int currentNumber; // the number of the current page after the build
        bool currentIsMain;
    };
    // "MAIN" stands for the main scene's folder name, which is known only at run time. Entries and
    // buttons are evened out in one direction: one entry and three buttons give three stored
    // pages, but three entries and one button stay three. An empty entry and a number are dropped.
    // A current page that is not in the list gives number 0.
    const QList<Case> cases = {
        {"no page list and three buttons", QJsonValue(QJsonValue::Undefined), 3, 3, 1, true},
        {"an empty entry and a number", QJsonObject{{"Current", "MAIN"}, {"Pages", QJsonArray{"MAIN", "", 5}}}, 1, 1, 1, true},
        {"Current names no page", QJsonObject{{"Current", "nothing"}, {"Pages", QJsonArray{"MAIN"}}}, 1, 1, 0, false},
        {"more entries than buttons", QJsonObject{{"Current", "MAIN"}, {"Pages", QJsonArray{"MAIN", "B", "C"}}}, 1, 3, 1, true},
        {"fewer entries than buttons", QJsonObject{{"Current", "MAIN"}, {"Pages", QJsonArray{"MAIN"}}}, 3, 3, 1, true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        QJsonObject pages = c.pages.toObject();
        QJsonArray list = pages.value("Pages").toArray();
        for (int i = 0; i < list.size(); ++i) {
            if (list.at(i).toString() == QLatin1String("MAIN"))
                list.replace(i, mainName);
        }
        // An empty list is not written back, so the case without a page list stays without the
        // key.
        if (!list.isEmpty())
            pages.insert("Pages", list);
        if (pages.value("Current").toString() == QLatin1String("MAIN"))
            pages.insert("Current", mainName);
        setPages(pages);
        if (c.pages.isUndefined())
            setPages(QJsonObject());
        KXPages *bar = makeBar(c.buttons);
        QSignalSpy changes(bar, &KXPages::sigPageChanged);
        // The build inside makeBar ran silently, before a spy could be attached. This second build
        // announces its page, and must do so exactly once on the list the first one repaired.
        bar->initPageWidget(QJsonObject(), true);
        ASSERT_EQ(changes.size(), 1);
        EXPECT_EQ(storedList().size(), c.storedCount) << storedList().join(",").toStdString();
        EXPECT_EQ(bar->currentPage(), c.currentNumber);
        EXPECT_EQ(changes.first().first().toString() == mainName, c.currentIsMain);
        EXPECT_FALSE(storedList().contains(QString()));
        for (const QString &name : storedList()) {
            // "B" and "C" are names from the table without folders behind them. The other names
            // were added by the build and must come with a manifest of their own.
            if (name != mainName && name != QLatin1String("B") && name != QLatin1String("C")) {
                EXPECT_TRUE(QFileInfo::exists(pageFolder(name) + "/manifest.json")) << name.toStdString();
            }
        }
    }
}

TEST_F(PageBar, ThePlusButtonAddsPagesUpToTenAndKeepsTheCurrentPage)
{
    KXPages *bar = makeBar(1);
    ASSERT_NE(bar->addPageButton(), nullptr);
    QSignalSpy changes(bar, &KXPages::sigPageChanged);
    for (int page = 2; page <= 10; ++page) {
        bar->addPageButton()->click();
        EXPECT_EQ(bar->pageCount(), page);
        EXPECT_EQ(bar->lastAddedPageButton(), bar->pageButtons().last());
        EXPECT_EQ(bar->currentPage(), 1) << "the current page stays";
    }
    EXPECT_EQ(storedList().size(), 10);
    // Nine additions give nine signals, although the current page did not change in any of them.
    EXPECT_EQ(changes.size(), 9);
    EXPECT_TRUE(refusals.isEmpty());
    // The eleventh page is refused with a box, and neither the buttons nor the stored list grow.
    bar->addPageButton()->click();
    EXPECT_EQ(refusals, QStringList{tr("AddFailed", "添加失败")});
    EXPECT_EQ(bar->pageCount(), 10);
    EXPECT_EQ(storedList().size(), 10);
    QDir profiles(mainPath + "/profiles");
    // Nine folders for ten pages, as the first page is the main scene itself.
    EXPECT_EQ(profiles.entryList(QDir::Dirs | QDir::NoDotAndDotDot).size(), 9);

    // The keys' page switching: n-th page, wrap-around.
    bar->clickPage(10);
    // Page numbers start at 1, so this is the last page. One step forward wraps to page 1 and one
    // step back returns to 10.
    EXPECT_EQ(bar->currentPage(), 10);
    bar->nextPage();
    EXPECT_EQ(bar->currentPage(), 1);
    bar->previousPage();
    EXPECT_EQ(bar->currentPage(), 10);
    EXPECT_EQ(bar->getPages_FileName(), storedList().last());
    EXPECT_EQ(QDir::fromNativeSeparators(bar->getPages_FilePath()), QDir::fromNativeSeparators(pageFolder(storedList().last())));
    bar->clickPage(1);
    // For the first page the path is the main scene's folder and not one below "profiles".
    EXPECT_EQ(bar->getPages_FilePath(), mainPath);
}

TEST_F(PageBar, DeletingKeepsTheMainScenesOwnPageAndStaysInsideTheMainScene)
{
    // A page list naming a folder outside the main scene's pages.
    const QString victim = QFileInfo(mainPath).path() + QStringLiteral("/victim");
    QDir().mkpath(victim);
    KXPages *bar = makeBar(3);
    QStringList names = storedList();
    ASSERT_EQ(names.size(), 3);
    // Seen from the main scene's "profiles" folder, two steps up lead to the folder that holds the
    // main scene, and so to the victim made above.
    names.append(QStringLiteral("../../victim"));
    setPages(QJsonObject{{"Current", names.at(1)}, {"Pages", QJsonArray::fromStringList(names)}});
    bar->clearPageLayout();
    // The list was changed behind the bar's back, so the bar is built again, now with a button for
    // each of the four entries.
    bar->createButtonAndMenus(4, true);
    bar->initPageWidget(QJsonObject(), false);
    ASSERT_EQ(bar->currentPage(), 2);

    QSignalSpy changes(bar, &KXPages::sigPageChanged);
    // The main scene's own entry: refused, nothing changes.
    bar->deletePage(bar->pageButtons().at(0));
    EXPECT_EQ(refusals, QStringList{tr("DeleteFailed", "删除失败")});
    EXPECT_EQ(storedList(), names);
    // The hostile entry: it leaves the list, the folder outside stays.
    bar->deletePage(bar->pageButtons().at(3));
    EXPECT_TRUE(QFileInfo::exists(victim));
    EXPECT_EQ(storedList(), names.mid(0, 3));
    EXPECT_EQ(changes.last().first().toString(), names.at(1)) << "another page's deletion keeps the current one";
    // The current page: its folder goes and the first page becomes current, numbers follow.
    bar->deletePage(bar->pageButtons().at(1));
    EXPECT_FALSE(QFileInfo::exists(pageFolder(names.at(1))));
    EXPECT_EQ(storedList(), (QStringList{names.at(0), names.at(2)}));
    EXPECT_EQ(changes.last().first().toString(), mainName);
    EXPECT_EQ(bar->currentPage(), 1);
    // The button that showed 3 moves up and is renumbered.
    EXPECT_EQ(bar->pageButtons().at(1)->text(), QStringLiteral("2"));
    // Removes the last added page, so that the refusal below is about the one page left.
    bar->deletePage(bar->pageButtons().at(1));
    refusals.clear();
    bar->deletePage(bar->pageButtons().at(0));
    EXPECT_EQ(refusals, QStringList{tr("DeleteFailed", "删除失败")});
    EXPECT_EQ(storedList(), QStringList{mainName});
}

TEST_F(PageBar, APastedPageComesWithItsImagesAndBecomesTheShownPage)
{
    KXPages *source = makeBar(2);
    const QString copied = storedList().at(1);
    QJsonObject manifest = store->getProfileData(copied, QDir::toNativeSeparators(pageFolder(copied))).manifest.object();
    QJsonObject actions{{"0,0", QJsonObject{{"UUID", "com.quenby.trevix.system.website"}, {"ActionID", "x-1"}}}};
    manifest.insert("Actions", actions);
    store->saveProfile(pageFolder(copied) + "/manifest.json", QJsonDocument(manifest));
    // The changed manifest went straight to its file, so the main scene is loaded again before the
    // page is copied.
    store->loadProfile(mainName);
    // The picture lies beside the manifest and is not named in it, so it arrives only if the
    // page's folder is copied and not just its manifest.
    QDir().mkpath(pageFolder(copied) + "/Images");
    QFile image(pageFolder(copied) + "/Images/picture.png");
    ASSERT_TRUE(image.open(QIODevice::WriteOnly));
    image.write("png");
    image.close();
    source->copyPage(source->pageButtons().at(1));

    // Another bar of the same model pastes it after page 1.
    KXPages *target = makeBar(2);
    QSignalSpy changes(target, &KXPages::sigPageChanged);
    // Pasting on the first button puts the page behind it: main, pasted, copied. The copy was
    // taken by another bar, so it has to be kept outside the bar that made it.
    target->pastePage(target->pageButtons().at(0));
    const QStringList names = storedList();
    ASSERT_EQ(names.size(), 3);
    const QString pasted = names.at(1);
    // The pasted page gets a folder of its own, so later changes to it leave the copied page
    // alone.
    EXPECT_NE(pasted, copied);
    EXPECT_TRUE(QFileInfo::exists(pageFolder(pasted) + "/Images/picture.png"));
    ASSERT_EQ(changes.size(), 1);
    EXPECT_EQ(changes.first().first().toString(), pasted);
    EXPECT_EQ(target->currentPage(), 2);
    EXPECT_EQ(storedPages().value("Current").toString(), pasted);
    EXPECT_EQ(target->pageButtons().at(1)->text(), QStringLiteral("2"));
    EXPECT_EQ(target->pageButtons().at(2)->text(), QStringLiteral("3"));

    // A bar of another model pastes nothing.
    KXPages *other = makeBar(1);
    // The model is changed after the build, so it is the paste that has to notice the difference.
    // Building this bar with one button kept the three entries, so a count of three means nothing
    // was added.
    other->setCurrentDeviceUUID(QStringLiteral("Trevix-Pexley"));
    other->pastePage(other->pageButtons().at(0));
    EXPECT_EQ(storedList().size(), 3);
}

TEST_F(PageBar, ADragExchangesPagesFromAnOverlapOfHalfAButton)
{
    KXPages *bar = makeBar(3);
    QWidget *window = bars.back().get();
    window->show();
    // The layout gives the buttons their places when the window is shown, and the overlap is
    // measured from those places.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window));
    const QStringList before = storedList();
    // The two distances lie on either side of the limit: 25 pixels leave the order alone, 26
    // exchange the first two pages. The first round changes nothing, so the second starts from the
    // same order.
    for (const int dx : {25, 26}) {
        SCOPED_TRACE(dx);
        DraggableButton *first = bar->pageButtons().at(0);
        const QPoint centre(16, 16);
        QTest::mousePress(first, Qt::LeftButton, {}, centre);
        QTest::mouseMove(first, centre + QPoint(dx, 0)); // the button follows the pointer
        // Mouse positions are relative to the button. It has moved by dx with the first event, so
        // a pointer that stays put is at the button's centre again; the release uses the same
        // point.
        QTest::mouseMove(first, centre);                  // the pointer stays; the overlap is judged
        const int overlap = QRect(first->geometry()).intersected(bar->pageButtons().at(1)->geometry()).width();
        QTest::mouseRelease(first, Qt::LeftButton, {}, centre);
        if (dx == 25) {
            EXPECT_EQ(storedList(), before);
            EXPECT_EQ(bar->pageButtons().at(0), first);
        } else {
            EXPECT_EQ(storedList(), (QStringList{before.at(1), before.at(0), before.at(2)}));
            // The dragged button object itself changes places and takes the number of its new
            // position.
            EXPECT_EQ(bar->pageButtons().at(1), first);
            EXPECT_EQ(first->text(), QStringLiteral("2"));
        }
        Q_UNUSED(overlap)
    }
}

TEST_F(PageBar, AKeyboardSceneTakesNoNewPagesAndNoDrags)
{
    ProfileData main = store->getProfileData(mainName, mainPath);
    // The store may hand out an empty manifest for a scene it has not loaded; adding the flag to
    // that would save a manifest with nothing else in it.
    if (main.manifest.isEmpty())
        main = store->loadProfile(mainName);
    QJsonObject manifest = main.manifest.object();
    manifest.insert("IsKeyBoard", true);
    main.manifest = QJsonDocument(manifest);
    store->saveProfileData(main);
    KXPages *bar = makeBar(2);
    QWidget *window = bars.back().get();
    window->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window));
    EXPECT_FALSE(bar->addPageButton()->isVisible());
    const QStringList before = storedList();
    DraggableButton *first = bar->pageButtons().at(0);
    const int x = first->x();
    QTest::mousePress(first, Qt::LeftButton, {}, QPoint(16, 16));
    // 40 pixels are well beyond the 26 that exchange pages in an ordinary scene, and the second
    // event gives the overlap check its chance.
    QTest::mouseMove(first, QPoint(16 + 40, 16));
    QTest::mouseMove(first, QPoint(16 + 40, 16));
    // Checked before the release, as a button that moved and then sprang back would look the same
    // afterwards.
    EXPECT_EQ(first->x(), x);
    QTest::mouseRelease(first, Qt::LeftButton, {}, QPoint(16 + 40, 16));
    EXPECT_EQ(storedList(), before);
}
