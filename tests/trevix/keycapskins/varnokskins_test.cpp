// Varnok key-cap skins on a simulated VarnokPro: the skin slots from built-in and user
// folders, hostile manifests, natural picture order, the "STYL" select, and the transfer of
// twelve turned JPEGs behind their "LOG" headers.
#include "devicecontrol/devicecontroller.h"
#include "devicecontrol/devicetransferhandle.h"
#include "common/languageutilities.h"
#include "common/utilities.h"
#include "devicemodels/utilities_devicemodels.h"
#include "deviceview/kxdevicedisplaywidget.h"
#include "keycapskins/varnokprokeycapskinwidget.h"
#include "keycapskins/varnokskintransfer.h"
#include "kxlibrary/custommessagebox.h"
#include "kxlibrary/kxdevice.h"
#include "kxlibrary/kxsimulateddevice.h"
#include "simulatedviewtest.h"
#include "testenvironment.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QInputDialog>
#include <QLabel>
#include <QSettings>
#include <QDir>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QProgressDialog>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QThread>
#include <QThreadPool>

#include <gtest/gtest.h>

namespace {

// Writes a solid blue JPEG and makes its parent folders first, since QImage::save() does not
// create them. The default 8 x 4 is deliberately not square: a quarter turn then shows in the size
// alone. The ASSERT needs a void function and on failure returns from this helper only, not from
// the calling test.
void writeJpeg(const QString &path, int width = 8, int height = 4)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QImage picture(width, height, QImage::Format_RGB32);
    picture.fill(Qt::blue);
    ASSERT_TRUE(picture.save(path, "JPG")) << path.toStdString();
}

// Root of the user's skins: each subfolder is one skin with its own manifest.json, and the
// subfolder's name is what the slot file stores.
QString userSkinFolder() { return Utilities::getAppDataLocation() + QStringLiteral("/varnokkeycap"); }

// A user skin with twelve keycaps; paths[i] is the manifest path of entry i (files are made
// for every path that stays inside the folder).
void writeUserSkin(const QString &name, const QStringList &paths, const QString &displayName = QStringLiteral("Night"))
{
    const QString folder = userSkinFolder() + QLatin1Char('/') + name;
    QJsonArray keycaps;
    for (const QString &path : paths) {
        // The entry goes into the manifest whether or not its path is acceptable, so the page has
        // to judge the path itself.
        keycaps.append(QJsonObject{{"name", QStringLiteral("k") + path}, {"path", path}});
        // No file is written for an absolute path or one with "..". A test that needs a real
        // picture at such a place makes it separately.
        if (!QDir::isAbsolutePath(path) && !path.contains(QLatin1String("..")))
            writeJpeg(folder + QLatin1Char('/') + path);
    }
    TestEnvironment::writeFile(folder + QStringLiteral("/manifest.json"),
                               QJsonDocument(QJsonObject{{"Name", displayName}, {"keycaps", keycaps}}).toJson());
}

// Twelve names listed backwards, 12.jpg down to 1.jpg, so that a test can tell sorted output from
// manifest order. Callers take mid(0, 11) to get a skin one picture short; the name that drops out
// is 1.jpg.
QStringList numberedPaths()
{
    QStringList paths;
    for (int i = 12; i >= 1; --i)
        paths.append(QStringLiteral("%1.jpg").arg(i));
    return paths;
}

// Shared ground for the skin tests. Message boxes are answered and recorded in boxes, pauses are
// recorded instead of waited for, and the built-in skins are made next to the test program. The
// page is made by each test after its folders and settings are ready, because it reads them when
// it is built.
class VarnokSkins : public SimulatedViewTest<>
{
protected:
    void SetUp() override
    {
        // Answers at once, so no modal box can block a test. Questions and plain messages both
        // land in boxes, which is why the counts below include confirmations.
        CustomMessageBox::setAnswerer([this](const CustomMessageBox::Request &request) {
            boxes.append(request.text);
            return request.kind == CustomMessageBox::Kind::Question ? QMessageBox::Yes : QMessageBox::Ok;
        });
        builtInRoot = QCoreApplication::applicationDirPath() + QStringLiteral("/skin");
        // Folders left by an interrupted run would appear as extra slots and shift every expected
        // index.
        QDir(builtInRoot).removeRecursively();
        // The list is reached through the class, not through a page, so it outlives the page of
        // the test before.
        VarnokProKeycapSkinWidget::ListCurrSkinImgAbsolutePaths().clear();
    }
    void TearDown() override
    {
        // Pool tasks may still use the page or this fixture's members, so they end before either
        // goes away.
        QThreadPool::globalInstance()->waitForDone();
        page.reset();
        QDir(builtInRoot).removeRecursively();
        // The answerer captured this fixture and must not outlive it.
        CustomMessageBox::setAnswerer({});
        SimulatedViewTest<>::TearDown();
    }

    // Makes the twelve pictures of one built-in slot: sets 0 and 1 with keys 1 to 6 each. For slot
    // 4 the files run from z-Style4/0_1.jpg to z-Style4/1_6.jpg.
    void writeBuiltIn(int slot)
    {
        for (int set = 0; set < 2; ++set)
            for (int key = 1; key <= 6; ++key)
                writeJpeg(builtInRoot + QStringLiteral("/z-Style%1/%2_%3.jpg").arg(slot).arg(set).arg(key));
    }

    // Opens the simulated keyboard and also stores its name as the current device. The two are
    // separate states: adding a skin looks at the stored name, sending one at the open controller.
    void openKeyboard()
    {
        openView(QStringLiteral("VarnokPro"));
        Utilities::saveCurrentDevice(QStringLiteral("VarnokPro"));
    }

    void makePage()
    {
        // The page asks for the controller through this function at the time of use, and gets null
        // when no view is open, as in the folder listing test.
        page = std::make_unique<VarnokProKeycapSkinWidget>(
            [this]() -> DeviceController * { return view ? view->currentController() : nullptr; });
        // Without this replacement a full transfer would really wait 12 x 400 ms, almost five
        // seconds.
        page->setSleeper([this](int ms) { pauses.append(ms); });
    }

    // The payloads in the order the device received them, since its last clearRequests(). Tests
    // clear first so that index 0 is the first command they caused.
    QList<QByteArray> payloads() const
    {
        QList<QByteArray> found;
        for (const KXSimulatedRequest &request : simulated->requests())
            found.append(request.record.payload);
        return found;
    }

    QString builtInRoot;
    std::unique_ptr<VarnokProKeycapSkinWidget> page;
    QStringList boxes;
    QList<int> pauses;
};

} // namespace

TEST_F(VarnokSkins, TransferSendsTheBeginCommandAndTwelveTurnedPicturesUnderTheLock)
{
    openKeyboard();
    QStringList pictures;
    for (int i = 0; i < 12; ++i) {
        pictures.append(TestEnvironment::currentHome() + QStringLiteral("/p%1.jpg").arg(i));
        writeJpeg(pictures.last(), 8, 4);
    }
    // Drops what opening the keyboard sent, because the checks below go by position.
    simulated->clearRequests();
    QList<int> progress;
    VarnokSkinTransfer transfer;
    transfer.device = view->currentController()->transferHandle();
    transfer.pictures = pictures;
    // Zero-based here but one-based on the wire: 2 goes out as 03 at the end of the begin command
    // and as 3 in byte 17 of each header.
    transfer.slotIndex = 2;
    transfer.keyIndex = 1;
    transfer.sleep = [this](int ms) { pauses.append(ms); };
    transfer.progress = [&](int percent) { progress.append(percent); };
    EXPECT_EQ(transfer.run(), VarnokSkinTransfer::Outcome::Sent);
    settle();

    const QList<KXSimulatedRequest> requests = simulated->requests();
    // One begin command, then a header and a picture for each of twelve keys: 1 + 2 * 12 = 25.
    ASSERT_EQ(requests.size(), 25);
    // The bytes are "CRT", two zeros, "STYL", a zero and the one-based slot.
    EXPECT_EQ(requests.at(0).record.payload.toHex().toStdString(), "43525400005354594c0003");
    for (int i = 0; i < 12; ++i) {
        // Headers sit at the odd positions 1 to 23 and their pictures right behind them at 2 to
        // 24. For i = 7 that is 15 and 16.
        const QByteArray header = requests.at(1 + 2 * i).record.payload;
        const QByteArray jpeg = requests.at(2 + 2 * i).record.payload;
        ASSERT_EQ(header.size(), 18);
        // The size 8 is given because the text contains zero bytes; without it QByteArray would
        // stop after "CRT" and the check would cover three bytes only.
        EXPECT_TRUE(header.startsWith(QByteArray("CRT\0\0LOG", 8)));
        // The picture's length is big-endian in bytes 8 to 11: 00 00 01 23 means 291. The quint8
        // casts keep a byte of 0x80 or more from being extended as a negative char.
        const quint32 length = (quint8(header[8]) << 24) | (quint8(header[9]) << 16) | (quint8(header[10]) << 8)
                               | quint8(header[11]);
        EXPECT_EQ(length, quint32(jpeg.size()));
        // Bytes 15 and 16 name the key within its set and the set. Picture 7 is key 7 % 6 + 1 = 2
        // of set 1.
        EXPECT_EQ(int(header[15]), i % 6 + 1);
        EXPECT_EQ(int(header[16]), i >= 6 ? 1 : 0);
        EXPECT_EQ(int(header[17]), 3);
        EXPECT_EQ(requests.at(2 + 2 * i).record.keyIndex, 1);
        // Turned by 90 degrees: the 8 x 4 picture arrives 4 x 8.
        const QImage sent = QImage::fromData(jpeg, "JPG");
        EXPECT_EQ(sent.size(), QSize(4, 8));
    }
    // One pause of 400 ms for each picture, recorded through the sleep function.
    EXPECT_EQ(pauses, QList<int>(12, 400));
    // Progress is reported before each picture as i * 100 / 12 in whole numbers, for example 700 /
    // 12 = 58. It ends at 91; run() itself reports no 100.
    EXPECT_EQ(progress, (QList<int>{0, 8, 16, 25, 33, 41, 50, 58, 66, 75, 83, 91}));
}

TEST_F(VarnokSkins, AnUnreadablePictureOrAGoneDeviceEndsTheTransfer)
{
    openKeyboard();
    QStringList pictures;
    for (int i = 0; i < 12; ++i) {
        pictures.append(TestEnvironment::currentHome() + QStringLiteral("/p%1.jpg").arg(i));
        // The file exists but does not decode, so a mere check for existence would not catch it.
        if (i == 7)
            TestEnvironment::writeFile(pictures.last(), "not a picture");
        else
            writeJpeg(pictures.last());
    }
    simulated->clearRequests();
    VarnokSkinTransfer transfer;
    transfer.device = view->currentController()->transferHandle();
    transfer.pictures = pictures;
    transfer.sleep = [](int) {};
    EXPECT_EQ(transfer.run(), VarnokSkinTransfer::Outcome::PictureFailed);
    settle();
    // Refused before the first command: the keyboard keeps its slot and its pictures.
    EXPECT_TRUE(simulated->requests().isEmpty());

    // Now all twelve load, and the same file twice is accepted, so the transfer gets as far as its
    // first pause.
    pictures[7] = pictures[6];
    transfer.pictures = pictures;
    // The pause function gets its own copy of the handle, so it need not reach into the transfer
    // that is running it.
    const DeviceTransferHandle handle = transfer.device;
    transfer.sleep = [this, handle](int) {
        // Blocks the pool thread until the GUI thread has unplugged the device. Called on the GUI
        // thread itself this connection would deadlock, which is why run() goes to the pool below.
        QMetaObject::invokeMethod(qApp, [this] { simulated->unplug(); }, Qt::BlockingQueuedConnection);
        // The device layer reports the loss on the GUI thread; wait until it did.
        for (int i = 0; i < 5000 && handle.isOpen(); ++i)
            QThread::msleep(1);
    };
    VarnokSkinTransfer::Outcome outcome = VarnokSkinTransfer::Outcome::Sent;
    bool done = false;
    QThreadPool::globalInstance()->start([&] {
        outcome = transfer.run();
        done = true;
    });
    // The GUI thread must keep handling events here, or the blocking unplug call would never
    // return.
    ASSERT_TRUE(TestEnvironment::processEventsUntil([&] { return done; }, 10000));
    EXPECT_EQ(outcome, VarnokSkinTransfer::Outcome::DeviceGone);
    // With too few pictures nothing is sent at all.
    transfer.pictures = pictures.mid(0, 11);
    EXPECT_EQ(transfer.run(), VarnokSkinTransfer::Outcome::TooFewPictures);
}

TEST_F(VarnokSkins, UserSkinsKeepToTheirFolderAndListInNaturalOrder)
{
    makePage();
    writeUserSkin(QStringLiteral("night"), numberedPaths());
    QStringList images = page->listRoamingSkinImgAbsolutePaths(QStringLiteral("night"));
    ASSERT_EQ(images.size(), 12);
    // The item is built by hand, so the listing is tested without any slot or chooser entry.
    VarnokProKeycapSkinWidget::ComboxItemData item{QStringLiteral("Night"), userSkinFolder() + "/night", false};
    images = page->listSkinImgAbsolutePaths(item);
    ASSERT_EQ(images.size(), 12);
    // The manifest lists 12 down to 1, and plain text order would give 1, 10, 11, 12, 2. Only
    // numeric order passes.
    for (int i = 0; i < 12; ++i)
        EXPECT_EQ(QFileInfo(images.at(i)).fileName(), QStringLiteral("%1.jpg").arg(i + 1));

    // Paths out of the folder are left out, so the skin no longer has twelve pictures.
    writeJpeg(Utilities::getAppDataLocation() + QStringLiteral("/outside.jpg"));
    // Three ways to the same outside.jpg: climbing up, an absolute path, and a detour that enters
    // the neighbouring skin "night" before climbing out. Each follows eleven good entries.
    const QStringList hostile[] = {
        QStringList(numberedPaths().mid(0, 11)) << QStringLiteral("../../outside.jpg"),
        QStringList(numberedPaths().mid(0, 11)) << (Utilities::getAppDataLocation() + QStringLiteral("/outside.jpg")),
        QStringList(numberedPaths().mid(0, 11)) << QStringLiteral("sub/../../night/../../outside.jpg"),
    };
    int n = 0;
    for (const QStringList &paths : hostile) {
        const QString name = QStringLiteral("hostile%1").arg(n++);
        writeUserSkin(name, paths);
        const QStringList listed = page->listRoamingSkinImgAbsolutePaths(name);
        EXPECT_EQ(listed.size(), 11) << name.toStdString();
        for (const QString &path : listed)
            EXPECT_TRUE(Utilities::isPathInside(userSkinFolder() + "/" + name, path)) << path.toStdString();
    }
}

TEST_F(VarnokSkins, SlotsFromBuiltInAndUserFoldersAndTheSelectCommandCarriesTheVisibleIndex)
{
    // Slot 3 stays empty, so entries and slots differ from there on: entries 0, 1, 2 and 3 show
    // slots 1, 2, 4 and 5.
    for (int slot : {1, 2, 4, 5})
        writeBuiltIn(slot);
    writeUserSkin(QStringLiteral("night"), numberedPaths());
    writeUserSkin(QStringLiteral("broken"), QStringList(numberedPaths().mid(0, 11)) << QStringLiteral("../x.jpg"));
    {
        // The block ends before the page is made, because QSettings writes its values out at the
        // latest when it is destroyed.
        QSettings slotFile(Utilities::getAppDataLocation() + QStringLiteral("/varnokskin.plist"), QSettings::IniFormat);
        slotFile.setValue(QStringLiteral("VarnokPro/5"), QStringLiteral("night"));
        slotFile.setValue(QStringLiteral("VarnokPro/2"), QStringLiteral("broken"));
    }
    Utilities::saveSkinCap(7);
    openKeyboard();
    // Cleared before the page exists, since building the page already sends the select command
    // that is checked below.
    simulated->clearRequests();
    makePage();
    auto *box = page->skinComboBox();
    ASSERT_EQ(box->count(), 4);
    EXPECT_EQ(box->itemText(1), QStringLiteral("style2")); // the broken user skin left slot 2 built-in
    EXPECT_EQ(box->itemText(3), QStringLiteral("Night"));
    EXPECT_EQ(box->currentIndex(), 3); // a stored index past the list chooses the last entry
    settle();
    ASSERT_EQ(payloads().size(), 1);
    // Adjacent literals are joined, so the visible index stands out between them. This index is
    // zero-based, unlike the slot in the transfer's begin command, and four zero bytes follow it.
    EXPECT_EQ(payloads().first().toHex().toStdString(), "43525400005354594c00" "03" "00000000");

    // The third entry shows slot 4: its images, its index stored and sent as visible index 2.
    simulated->clearRequests();
    QSignalSpy chosen(page.get(), &VarnokProKeycapSkinWidget::sigComboxIdxChanged);
    // Setting the index in code does not emit activated(), so the user's choice is imitated by
    // emitting it. The box itself still stands on entry 3; the page has to use the index it is
    // given.
    emit box->activated(2);
    settle();
    EXPECT_EQ(Utilities::getSkinCap(), 2);
    ASSERT_EQ(chosen.size(), 1);
    EXPECT_EQ(chosen.first().at(1).toString(), QStringLiteral("VarnokPro"));
    const QStringList current = VarnokProKeycapSkinWidget::ListCurrSkinImgAbsolutePaths();
    ASSERT_EQ(current.size(), 12);
    EXPECT_TRUE(current.first().contains(QStringLiteral("z-Style4")));
    EXPECT_EQ(payloads().first().toHex().toStdString(), "43525400005354594c00" "02" "00000000");
    EXPECT_EQ(page->previewLabels().at(0)->property("picturePath").toString(), current.first());
}

// Without a built-in or added skin the page says why its chooser is empty; the first skin
// the user adds is listed and the note goes.
TEST_F(VarnokSkins, AnEmptyPageSaysWhyAndTheFirstAddedSkinTakesItsPlace)
{
    // The skin lies in its folder, but no slot names it, so it is not listed until it is added.
    writeUserSkin(QStringLiteral("night"), numberedPaths());
    openKeyboard();
    makePage();
    // isVisible() is false for children of a hidden window, so the page must be shown before the
    // note can be checked.
    page->show();
    ASSERT_EQ(page->skinComboBox()->count(), 0);
    auto *note = page->findChild<QLabel *>(QStringLiteral("noKeycapSkinNote"));
    ASSERT_NE(note, nullptr);
    EXPECT_TRUE(note->isVisible());
    EXPECT_TRUE(note->text().contains(QStringLiteral("No key-cap skin is installed"))) << note->text().toStdString();

    page->onAddKeycapSkin(QStringLiteral("night"), QString());
    EXPECT_EQ(page->skinComboBox()->count(), 1);
    EXPECT_FALSE(note->isVisible());
}

TEST_F(VarnokSkins, AddingASkinFillsTheFirstEmptySlotOrReplacesTheChosenOne)
{
    for (int slot : {1, 2, 4, 5})
        writeBuiltIn(slot);
    writeUserSkin(QStringLiteral("night"), numberedPaths());
    writeUserSkin(QStringLiteral("day"), numberedPaths(), QStringLiteral("Day"));
    openKeyboard();
    makePage();
    // The entry takes its text from the manifest's "Name"; the second argument does not show up in
    // it.
    page->onAddKeycapSkin(QStringLiteral("night"), QStringLiteral("ignored"));
    auto *box = page->skinComboBox();
    // Slot 3 was the only gap, so the new skin lands between slots 2 and 4 and becomes the current
    // entry.
    ASSERT_EQ(box->count(), 5);
    EXPECT_EQ(box->itemText(2), QStringLiteral("Night"));
    EXPECT_EQ(box->currentIndex(), 2);
    QSettings slotFile(Utilities::getAppDataLocation() + QStringLiteral("/varnokskin.plist"), QSettings::IniFormat);
    EXPECT_EQ(slotFile.value(QStringLiteral("VarnokPro/3")).toString(), QStringLiteral("night"));

    // Full: confirmed, then the second entry chosen in the select dialog.
    page->runDialog = [](QDialog *dialog) {
        if (auto *select = qobject_cast<QInputDialog *>(dialog)) {
            if (auto *choice = select->findChild<QComboBox *>())
                choice->setCurrentIndex(1);
        }
        return int(QDialog::Accepted);
    };
    page->onAddKeycapSkin(QStringLiteral("day"), QString());
    EXPECT_EQ(box->itemText(1), QStringLiteral("Day"));
    // slotFile was opened before the page changed the slot, so it has to be brought up to date
    // first.
    slotFile.sync();
    EXPECT_EQ(slotFile.value(QStringLiteral("VarnokPro/2")).toString(), QStringLiteral("day"));

    // Refused: a skin without twelve keycaps, and a device of another family.
    writeUserSkin(QStringLiteral("short"), numberedPaths().mid(0, 11));
    boxes.clear();
    page->onAddKeycapSkin(QStringLiteral("short"), QString());
    // A single box, and questions count too: the skin is refused without asking whether to replace
    // one.
    ASSERT_EQ(boxes.size(), 1);
    // Only the stored device name changes; the open keyboard is still the VarnokPro. The second
    // box shows that adding goes by the stored name.
    Utilities::saveCurrentDevice(QStringLiteral("Orvo-Lorva"));
    page->onAddKeycapSkin(QStringLiteral("night"), QString());
    ASSERT_EQ(boxes.size(), 2);
    EXPECT_EQ(box->itemText(1), QStringLiteral("Day"));
}

TEST_F(VarnokSkins, ApplyTransfersTheChosenSkinAndFinishesAtTheEnd)
{
    for (int slot = 1; slot <= 5; ++slot)
        writeBuiltIn(slot);
    // Entry 1 is slot 2 here because all five slots are filled, hence the 02 at the end of the
    // begin command.
    Utilities::saveSkinCap(1);
    openKeyboard();
    makePage();
    settle();
    simulated->clearRequests();
    QStringList order;
    QObject::connect(page.get(), &VarnokProKeycapSkinWidget::sigTransferSkinStarted, [&] { order << "started"; });
    // Puts the number of pauses so far into the text, so "finished after 12" proves the signal
    // came after the last picture.
    QObject::connect(page.get(), &VarnokProKeycapSkinWidget::sigTransferSkinFinished, [&] {
        order << QStringLiteral("finished after %1").arg(simulated->requests().size() >= 0 ? pauses.size() : 0);
    });
    page->onTransButttonClicked(false);
    ASSERT_TRUE(TestEnvironment::processEventsUntil([&] { return order.size() == 2; }, 20000));
    EXPECT_EQ(order, (QStringList{"started", "finished after 12"}));
    settle();
    const QList<QByteArray> sent = payloads();
    ASSERT_EQ(sent.size(), 25);
    EXPECT_EQ(sent.first().toHex().toStdString(), "43525400005354594c0002");
    // The built-in skin: keys 1..6 of image set 0, then of set 1, from their file names.
    EXPECT_EQ(int(sent.at(1)[15]), 1);
    // Position 13 is 1 + 2 * 6, the header of the seventh picture, where set 1 begins.
    EXPECT_EQ(int(sent.at(13)[16]), 1);
    EXPECT_FALSE(page->progressDialog()->isVisible());
    EXPECT_FALSE(page->isTransferring());

    // Another family's device: the not-connected box, nothing sent.
    boxes.clear();
    simulated->clearRequests();
    // This time the open controller changes and the stored name does not, since sending goes by
    // the controller. The one box is the refusal; no question comes before it.
    view->currentController()->setModelKey(QStringLiteral("Orvo-Lorva"));
    page->onTransButttonClicked(false);
    ASSERT_EQ(boxes.size(), 1);
    settle();
    EXPECT_TRUE(payloads().isEmpty());
}

// The page's apply button is the user's way to send a skin: hidden while nothing is listed,
// offered with the first skin, and a click (answered Yes) sends the chosen skin.
TEST_F(VarnokSkins, TheApplyButtonIsOfferedWithASkinAndItsClickSendsIt)
{
    writeUserSkin(QStringLiteral("night"), numberedPaths());
    openKeyboard();
    makePage();
    page->show();
    auto *apply = page->findChild<QPushButton *>(QStringLiteral("applyKeycapSkinButton"));
    ASSERT_NE(apply, nullptr);
    EXPECT_FALSE(apply->isVisible());

    page->onAddKeycapSkin(QStringLiteral("night"), QString());
    ASSERT_TRUE(apply->isVisible());
    settle();
    // Anything sent while the page opened or the skin was added is dropped, so the begin command
    // comes first.
    simulated->clearRequests();
    boxes.clear();
    QSignalSpy finished(page.get(), &VarnokProKeycapSkinWidget::sigTransferSkinFinished);
    QTest::mouseClick(apply, Qt::LeftButton);
    ASSERT_TRUE(TestEnvironment::processEventsUntil([&] { return finished.size() == 1; }, 20000));
    settle();
    EXPECT_EQ(boxes.size(), 1); // the "IsApplyVarnok" question
    const QList<QByteArray> sent = payloads();
    ASSERT_EQ(sent.size(), 25);
    // The skin went into slot 1, the first empty one, which shows both here and in byte 17 of the
    // header.
    EXPECT_EQ(sent.first().toHex().toStdString(), "43525400005354594c0001");
    EXPECT_EQ(int(sent.at(1)[17]), 1);
}

// A picture that does not load refuses the skin before anything is sent (no "STYL", no
// picture), and the page says the skin lacks its twelve pictures, not that the keyboard is
// another device's.
TEST_F(VarnokSkins, AnUnloadablePictureIsToldAsTheSkinsFault)
{
    writeUserSkin(QStringLiteral("night"), numberedPaths());
    // The manifest still names twelve files that all exist, so the skin passes the count and fails
    // only when the picture is decoded.
    TestEnvironment::writeFile(userSkinFolder() + QStringLiteral("/night/8.jpg"), "not a picture");
    {
        QSettings slotFile(Utilities::getAppDataLocation() + QStringLiteral("/varnokskin.plist"), QSettings::IniFormat);
        slotFile.setValue(QStringLiteral("VarnokPro/1"), QStringLiteral("night"));
    }
    openKeyboard();
    makePage();
    page->show();
    settle();
    simulated->clearRequests();
    boxes.clear();
    QSignalSpy finished(page.get(), &VarnokProKeycapSkinWidget::sigTransferSkinFinished);
    auto *apply = page->findChild<QPushButton *>(QStringLiteral("applyKeycapSkinButton"));
    ASSERT_NE(apply, nullptr);
    QTest::mouseClick(apply, Qt::LeftButton);
    // The finished signal also comes after a refusal, so waiting for it works for both endings.
    ASSERT_TRUE(TestEnvironment::processEventsUntil([&] { return finished.size() == 1; }, 20000));
    settle();
    EXPECT_TRUE(payloads().isEmpty());
    ASSERT_EQ(boxes.size(), 2); // the question, then the failure
    // Compared through the same text lookup the page is expected to use, so the check does not
    // depend on the language.
    EXPECT_EQ(boxes.last(), LanguageUtilities::text("keycaps size is not12", QStringLiteral("keycaps size is not12")));
    EXPECT_FALSE(page->progressDialog()->isVisible());
}

// The transfer's progress appears by itself at its own size, 450 x 150, although it has no
// cancel button (without which Qt would fit it to far less when it appears).
TEST_F(VarnokSkins, TheProgressAppearsAtItsSize)
{
    writeUserSkin(QStringLiteral("night"), numberedPaths());
    openKeyboard();
    makePage();
    page->show();
    page->onAddKeycapSkin(QStringLiteral("night"), QString());
    settle();
    QProgressDialog *progress = page->progressDialog();
    // QProgressDialog normally holds itself back for four seconds, longer than this transfer takes
    // without real pauses.
    progress->setMinimumDuration(0); // it appears at the first value
    QList<QSize> shownAt;
    // Notes the size at the moment of each Show event, because a size read later could already
    // have been corrected.
    struct ShowWatch : QObject
    {
        QList<QSize> *sizes;
        explicit ShowWatch(QList<QSize> *s) : sizes(s) {}
        bool eventFilter(QObject *watched, QEvent *event) override
        {
            // The cast holds because the filter is installed on the progress dialog only.
            // Returning false lets the event go on as usual.
            if (event->type() == QEvent::Show)
                sizes->append(static_cast<QWidget *>(watched)->size());
            return false;
        }
    } watch(&shownAt);
    progress->installEventFilter(&watch);
    QSignalSpy finished(page.get(), &VarnokProKeycapSkinWidget::sigTransferSkinFinished);
    QTest::mouseClick(page->findChild<QPushButton *>(QStringLiteral("applyKeycapSkinButton")), Qt::LeftButton);
    ASSERT_TRUE(TestEnvironment::processEventsUntil([&] { return finished.size() == 1; }, 20000));
    progress->removeEventFilter(&watch);
    // Fails if the dialog never appeared, before first() would be called on an empty list.
    ASSERT_FALSE(shownAt.isEmpty());
    EXPECT_EQ(shownAt.first(), QSize(450, 150));
}
