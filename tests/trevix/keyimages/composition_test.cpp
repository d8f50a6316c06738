// Which source makes a key's picture, and what composing may and may not change.
#include "keyimagetestsupport.h"
#include "keys/keymodel.h"
#include "keys/keyimagecomposer.h"
#include "keys/keyactionrunner.h"

#include "keyimages/pluginimagedecoder.h"
#include "devicemodels/utilities_devicemodels.h"
#include "keys/keyimagecomposer.h"
#include "keys/keymodel.h"

#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QSignalSpy>

using namespace KeyImageTest;

namespace {

// Composes key pictures from known sources and identifies the winner by colour. The set-up gives
// the source files plain colours of their own, so a single probed pixel of getThisImage tells
// which source was used. Tests install state images by name, optionally push bytes, a frame or a
// background on top, and then compose for the device or for the editor. Changes to the action's
// stored state that follow from composing are deferred to the event loop, so such tests look at
// the data once before and once after processEvents. Manifest entries and removed plug-ins come
// from the shared lookup.
class Composition : public ImageFixture
{
protected:
    // The base set-up runs first, since the folders and the lookup used below belong to the
    // fixture underneath.
    void SetUp() override
    {
        ImageFixture::SetUp();
        // The picture is 120 pixels wide while a normal key is 96, so the tests that use it also
        // pass through scaling.
        ASSERT_TRUE(savePng(imagesFolder + "/own.png", filled({120, 120}, Qt::red)));
        ASSERT_TRUE(savePng(pluginFolder + "/icon.png", filled({144, 144}, Qt::green)));
        ASSERT_TRUE(savePng(pluginFolder + "/big@2x.png", filled({144, 144}, Qt::blue)));
        ASSERT_TRUE(savePng(pluginFolder + "/default.png", filled({144, 144}, Qt::yellow)));
        // Both states name "default" without a suffix, which leads to the yellow default.png.
        // Yellow in a test below therefore means that the state's own image could not be used and
        // the manifest stepped in.
        lookup.entries.insert(kUuid, QJsonObject{{"UUID", kUuid},
                                                 {"States", QJsonArray{QJsonObject{{"Image", "default"}},
                                                                       QJsonObject{{"Image", "default"}}}}});
    }
};

} // namespace

// One row per source, in the order getThisImage tries them: each row adds a source that
// must win over everything below it.
TEST_F(Composition, SourcesAreTriedInTheirFixedOrder)
{
    // One composition: arrange prepares a fresh key, getThisImage is called with forDevice, and a
    // pixel of the result is held against expected.
    struct Row
    {
        const char *what;
        std::function<void(KXActionCanvasLabel &)> arrange;
        // Handed to getThisImage unchanged: true asks for the device's picture, false for the
        // editor's.
        bool forDevice;
        // An alpha of 0 switches the check to transparency alone; the colour channels are then not
        // compared.
        QColor expected;
    };
    const QList<Row> rows = {
        {"built-in default when nothing loads", [](KXActionCanvasLabel &k) { Q_UNUSED(k); }, true, QColor(40, 40, 46)},
        {"plug-in default of the manifest",
         [&](KXActionCanvasLabel &k) { install(k, {"missing"}); }, true, Qt::yellow},
        {"plain plug-in name with the reader's suffix", [&](KXActionCanvasLabel &k) { install(k, {"icon"}); }, true,
         Qt::green},
        {"plug-in name with @2x", [&](KXActionCanvasLabel &k) { install(k, {"big"}); }, true, Qt::blue},
        {"the scene's own image", [&](KXActionCanvasLabel &k) { install(k, {"own.png"}); }, true, Qt::red},
        {"pushed bytes over the state image",
         [&](KXActionCanvasLabel &k) {
             // The red state image stays installed under the pushed bytes. Without it cyan would
             // win for lack of a rival and the row would say nothing about the order.
             install(k, {"own.png"});
             k.setTmpDisplayImageData(png(filled({72, 72}, Qt::cyan)));
         },
         true, Qt::cyan},
        {"animation frame over pushed bytes, on the device",
         [&](KXActionCanvasLabel &k) {
             install(k, {"own.png"});
             k.setTmpDisplayImageData(png(filled({72, 72}, Qt::cyan)));
             k.model().image().setCurrentFrame(filled({96, 96}, Qt::magenta));
         },
         true, Qt::magenta},
        {"the frame is not used for the editor",
         [&](KXActionCanvasLabel &k) {
             // Same arrangement as the row before, composed for the editor: the magenta frame is
             // skipped and the cyan bytes below it come through.
             install(k, {"own.png"});
             k.setTmpDisplayImageData(png(filled({72, 72}, Qt::cyan)));
             k.model().image().setCurrentFrame(filled({96, 96}, Qt::magenta));
         },
         false, Qt::cyan},
        {"temporary background over the frame",
         [&](KXActionCanvasLabel &k) {
             install(k, {"own.png"});
             k.model().image().setCurrentFrame(filled({96, 96}, Qt::magenta));
             k.setTmpBackgroundImage(filled({96, 96}, Qt::darkGray));
         },
         true, Qt::darkGray},
        {"removed plug-in over everything",
         [&](KXActionCanvasLabel &k) {
             install(k, {"own.png"});
             k.setTmpBackgroundImage(filled({96, 96}, Qt::darkGray));
             // The entry is the UUID with a bar in front. It would turn later keys into question
             // marks too, which is why the loop clears the set at the start of a row.
             lookup.removed.insert(QStringLiteral("|") + kUuid);
         },
         true, QColor(255, 255, 255, 0)},
    };
    for (const Row &row : rows) {
        lookup.removed.clear();
        // A new key per row, so that pushed bytes, frames and backgrounds of the row before cannot
        // win here.
        auto made = makeKey(QString(), 2);
        // The built-in row is recognised by the start of its label, so rewording that label
        // changes what the row tests. It needs an action, because a key without one composes to a
        // null image, and it must lose the manifest entry, because otherwise yellow would show
        // instead of the built-in grey.
        if (QByteArray(row.what).startsWith("built-in")) {
            install(*made, {"nothing-here"});
            lookup.entries.remove(kUuid);
        }
        row.arrange(*made);
        const QImage image = made->getThisImage(row.forDevice);
        // Stops here on a null image, since the pixel probe below needs a real one.
        ASSERT_FALSE(image.isNull()) << row.what;
        EXPECT_EQ(image.size(), QSize(96, 96)) << row.what;
        // Near the corner, away from the centre, so the probe meets the ground of the question
        // mark picture and not the mark. The plain colours look the same here as in the middle.
        const QColor probe = image.pixelColor(10, 10);
        if (row.expected.alpha() == 0)
            EXPECT_EQ(probe.alpha(), 0) << row.what << ": the question mark's ground is transparent";
        else
            EXPECT_TRUE(near(probe, row.expected, 8)) << row.what << " got " << probe.name().toStdString();
        // Puts back the entry that the built-in row took out. For the other rows the insert
        // replaces an equal entry and changes nothing.
        lookup.entries.insert(kUuid, QJsonObject{{"UUID", kUuid},
                                                 {"States", QJsonArray{QJsonObject{{"Image", "default"}},
                                                                       QJsonObject{{"Image", "default"}}}}});
    }
}

TEST_F(Composition, KeyWithoutActionIsNullAndStillAnnounced)
{
    auto empty = makeKey(QString(), 4);
    // The spy is connected before composing, as the signal is sent from within getThisImage.
    QSignalSpy icons(empty.get(), &KXActionCanvasLabel::sigIconChanged);
    EXPECT_TRUE(empty->getThisImage(true).isNull());
    ASSERT_EQ(icons.size(), 1);
    // The second argument of the signal is the location the key was made with, here 4.
    EXPECT_EQ(icons.first().at(1).toInt(), 4);
}

TEST_F(Composition, OutOfRangeStateShowsStateZeroAndIsResetWithoutSaving)
{
    // Two images give the valid states 0 and 1, so state 3 lies beyond the end. State 0 is red and
    // state 1 green, which tells a fall back to the first state from one to the last.
    install(*key, {"own.png", "icon"}, 3);
    // Taken before composing, so that a save by either the composition or the deferred reset would
    // show as a difference.
    const QJsonObject before = storedActions();
    EXPECT_TRUE(near(centre(key->getThisImage(true)), Qt::red, 8));
    EXPECT_EQ(key->getActionData().State, 3) << "composition itself changes nothing";
    // Runs the deferred reset. Before this call the state is still 3, after it 0.
    processEvents();
    EXPECT_EQ(key->getActionData().State, 0);
    EXPECT_EQ(storedActions(), before) << "a plain change of the value, not stored";
}

TEST_F(Composition, OnlyTheStateWhoseFileIsGoneIsRepairedAndOnlyLater)
{
    // State 0 names a file that is gone, state 1 one that exists but does not decode.
    ASSERT_TRUE(SceneTest::writeFile(imagesFolder + "/broken.png", "not a picture"));
    // Neither name gives a picture, but for different reasons. The repair depends on the file
    // being absent and not on the decoding having failed, so the two states must end up
    // differently.
    install(*key, {"gone.png", "broken.png"});
    EXPECT_TRUE(near(centre(key->getThisImage(true)), Qt::yellow, 8)) << "the manifest default shows";
    // Straight after composing the old name is still there; the rename waits for the event loop.
    EXPECT_EQ(key->getStates(-3).at(0).toObject().value("Image").toString(), QStringLiteral("gone.png"));
    processEvents();
    EXPECT_EQ(key->getStates(-3).at(0).toObject().value("Image").toString(), QStringLiteral("default"));
    EXPECT_EQ(key->getStates(-3).at(1).toObject().value("Image").toString(), QStringLiteral("broken.png"));

    // The first composition dealt with state 0. Now the undecodable file is the current state's
    // image, so a repair triggered by a failed decode would show up here.
    key->setState(1);
    key->getThisImage(true);
    processEvents();
    EXPECT_EQ(key->getStates(-3).at(1).toObject().value("Image").toString(), QStringLiteral("broken.png"))
        << "a file that is there is never renamed away";
}

TEST_F(Composition, StateImagesAreReadOnlyFromTheirOwnPlaces)
{
    // The process id in the name keeps test programs running side by side from sharing, and
    // deleting, one another's file.
    const QString outside = QDir::tempPath() + "/trevix-outside-" + QString::number(QCoreApplication::applicationPid()) + ".png";
    // A real, readable white picture: if the absolute path were followed, the probe would be white
    // instead of yellow.
    ASSERT_TRUE(savePng(outside, filled({96, 96}, Qt::white)));
    // An absolute path, a climb out of the folder to a picture, and a climb that ends in the name
    // of the red picture. For these the manifest default has to show, just as for a file that does
    // not exist.
    for (const QString &name : {outside, QStringLiteral("../../outside.png"), QStringLiteral("../Images/own.png")}) {
        install(*key, {name});
        const QColor probe = centre(key->getThisImage(true));
        EXPECT_TRUE(near(probe, Qt::yellow, 8)) << name.toStdString() << " must not be read; got "
                                                << probe.name().toStdString();
    }
    QFile::remove(outside);
    install(*key, {QStringLiteral(":/images/OK385_1.png")});
    EXPECT_FALSE(key->getThisImage(true).isNull()) << "resources are allowed";
}

TEST_F(Composition, RefusedPushedPicturesLeaveTheKeyItsImage)
{
    install(*key, {"own.png"});
    QSignalSpy log(key.get(), &KXActionCanvasLabel::sigPrintLog);
    // One pixel over the limit in width and tiny in bytes, so the side length is the reason for
    // the refusal.
    const QByteArray wide = png(filled({PluginImageDecoder::kMaxSide + 1, 2}, Qt::cyan));
    QByteArray huge = png(filled({8, 8}, Qt::cyan));
    // The opposite case: 8 by 8 pixels are well within the side limit, but kMaxBytes zeros behind
    // the PNG push the data over the byte limit by the length of the PNG itself.
    huge.append(QByteArray(PluginImageDecoder::kMaxBytes, '\0'));
    for (const QByteArray &bytes : {wide, huge, QByteArray("plain text, no picture")}) {
        // Forgets the warnings of the previous picture, so the count below belongs to this one.
        log.clear();
        key->setTmpDisplayImageData(bytes);
        EXPECT_TRUE(near(centre(key->getThisImage(true)), Qt::red, 8));
        // Composes the same refused bytes a second time. The log must stay at one entry, so a
        // refusal has to be remembered until other bytes are pushed.
        key->getThisImage(true);
        EXPECT_EQ(log.size(), 1) << "one warning per refused picture";
    }
    // The side limit is inclusive: exactly kMaxSide passes, while kMaxSide + 1 above was refused.
    EXPECT_TRUE(PluginImageDecoder::accepts(png(filled({PluginImageDecoder::kMaxSide, 4}, Qt::cyan))));
}

// A pushed picture is decoded once per setImage: every later composition of the same bytes
// uses the decoded copy, and the next pushed picture shows at once.
TEST_F(Composition, PushedPicturesAreDecodedOncePerSetImage)
{
    install(*key, {"own.png"});
    const QByteArray cyan = png(filled({96, 96}, Qt::cyan));
    const QImage first = PluginImageDecoder::decode(cyan);
    // This constructor copies the bytes to a new address. A hit therefore has to come from equal
    // content and not from a shared buffer.
    const QImage again = PluginImageDecoder::decode(QByteArray(cyan.constData(), cyan.size()));
    ASSERT_FALSE(first.isNull());
    // constBits gives the address of the pixels without detaching, so equal addresses mean that
    // both images share one decoded buffer.
    EXPECT_EQ(first.constBits(), again.constBits()) << "equal bytes reuse the decoded picture";

    key->setTmpDisplayImageData(cyan);
    EXPECT_TRUE(near(centre(key->getThisImage(true)), Qt::cyan, 8));
    key->setTmpDisplayImageData(png(filled({96, 96}, Qt::magenta)));
    EXPECT_TRUE(near(centre(key->getThisImage(true)), Qt::magenta, 8)) << "the next picture is decoded anew";
    // Back to the earlier bytes: whatever is kept of a picture must be matched to its own bytes,
    // or magenta would stay.
    key->setTmpDisplayImageData(cyan);
    EXPECT_TRUE(near(centre(key->getThisImage(true)), Qt::cyan, 8));
    PluginImageDecoder::forgetDecodedPictures();
    // The variable first still holds the old buffer, so a new decode cannot land on the same
    // address by chance and the inequality proves that the picture was decoded again.
    EXPECT_NE(PluginImageDecoder::decode(cyan).constBits(), first.constBits());
}

// The kept picture of a file and the kept title layers never outlive what they show: a
// picture file rewritten in place (same size, its modification time set back) shows at once,
// and a title that changes shows the new text, not the one drawn before.
TEST_F(Composition, ARewrittenPictureFileAndANewTitleShowAtOnce)
{
    // Both pictures padded to one size: bytes after a PNG's end are ignored.
    const auto padded = [](const QColor &colour) { return png(filled({120, 120}, colour)).leftJustified(4096, '\0'); };
    const QString path = imagesFolder + "/own.png";
    // A whole second, so the time set back is the very time the picture was read with.
    const QDateTime modified = QDateTime::fromSecsSinceEpoch(QDateTime::currentSecsSinceEpoch() - 100);
    {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        ASSERT_EQ(file.write(padded(Qt::red)), 4096);
        // Flushed before the time is set, because buffered bytes written out on closing would give
        // the file a new modification time.
        ASSERT_TRUE(file.flush());
        ASSERT_TRUE(file.setFileTime(modified, QFileDevice::FileModificationTime));
    }
    ActionData action = KeyTest::KeyFixture::pluginAction(kUuid);
    // One state with its title switched on; the text that changes between the compositions comes
    // from the temporary display string below.
    action.States = QJsonArray{QJsonObject{{"Image", "own.png"}, {"ShowTitle", true}, {"Title", ""},
                                           {"FontFamily", "DejaVu Sans"}, {"FontSize", 10}}};
    key->setActionData(action);
    key->setPluginFilePath(pluginFolder);

    static_cast<DeviceViewSceneKey &>(*key).setTmpDisplayString(QStringLiteral("Count 1"));
    const QImage first = key->getThisImage(true);
    ASSERT_TRUE(near(centre(first), Qt::red, 8));
    static_cast<DeviceViewSceneKey &>(*key).setTmpDisplayString(QStringLiteral("Count 2"));
    const QImage second = key->getThisImage(true);
    EXPECT_NE(first, second) << "the new title is drawn";
    static_cast<DeviceViewSceneKey &>(*key).setTmpDisplayString(QStringLiteral("Count 1"));
    // Compared as whole images: a title layer that is kept and one that is drawn again must agree
    // in every pixel.
    EXPECT_EQ(key->getThisImage(true), first) << "the first title again gives the very same picture";

    // Checks the starting point of the second half: the file still carries the chosen time when it
    // is about to be rewritten.
    ASSERT_EQ(QFileInfo(path).lastModified(), modified);
    const qint64 size = QFileInfo(path).size();
    {
        QFile file(path);
        // Opened without truncating, so the 4096 new bytes go over the 4096 old ones and the file
        // keeps its length throughout.
        ASSERT_TRUE(file.open(QIODevice::ReadWrite));
        ASSERT_EQ(file.write(padded(Qt::blue)), size);
        ASSERT_TRUE(file.flush());
        ASSERT_TRUE(file.setFileTime(modified, QFileDevice::FileModificationTime));
    }
    // Size and time are now those of the red file. A picture kept under path, size and time alone
    // would still look current and give red, so these two checks are what gives the blue probe
    // below its meaning.
    ASSERT_EQ(QFileInfo(path).size(), size);
    ASSERT_EQ(QFileInfo(path).lastModified(), modified);
    const QImage rewritten = key->getThisImage(true);
    EXPECT_TRUE(near(centre(rewritten), Qt::blue, 8)) << "got " << centre(rewritten).name().toStdString();
}

TEST_F(Composition, MultiActionItemsShowOnTheDeviceOnly)
{
    // The position in this list is the item number, so a probed colour names the item that was
    // shown.
    const QStringList colours = {"#ff0000", "#00ff00", "#0000ff", "#ffff00"};
    QJsonArray items;
    for (int i = 0; i < colours.size(); ++i) {
        ASSERT_TRUE(savePng(pluginFolder + QStringLiteral("/item%1.png").arg(i), filled({96, 96}, QColor(colours.at(i)))));
        items.append(QJsonObject{{"UUID", kUuid}, {"ActionID", QStringLiteral("id-%1").arg(i)},
                                 {"States", QJsonArray{QJsonObject{{"Image", QStringLiteral("item%1.png").arg(i)},
                                                                   {"ShowTitle", false}}}}});
    }
    // One multi-action key: its kind, how many of the four items it holds, the Index in its
    // settings and the runner's carousel position.
    struct Row
    {
        const char *uuid;
        int count;
        int index;
        int carousel;
        int expectedItem; // -1: the key's own state image
    };
    // The toggle wraps its Index around the item count: with 3 items, -1 gives item 2 and 4 gives
    // item 1. The knob group does not wrap: Index 5 of 3 falls back to the state image. The LunBo
    // rows both keep Index 0, so the carousel position decides: position 6 of 4 items gives item
    // 1, position 0 the key's own image.
    const QList<Row> rows = {
        {"com.quenby.trevix.multiactions.toggle", 3, 1, 0, 1},
        {"com.quenby.trevix.multiactions.toggle", 3, -1, 0, 2},
        {"com.quenby.trevix.multiactions.toggle", 3, 4, 0, 1},
        {"com.quenby.trevix.multiactions.LunBo", 4, 0, 6, 1},
        {"com.quenby.trevix.multiactions.LunBo", 4, 0, 0, -1},
        {"com.quenby.trevix.system.KnobOperatingGroup", 3, 5, 0, -1},
        {"com.quenby.trevix.system.KnobOperatingGroup", 3, 2, 0, 2},
    };
    for (const Row &row : rows) {
        ActionData action;
        action.UUID = QString::fromLatin1(row.uuid);
        action.States = QJsonArray{QJsonObject{{"Image", "own.png"}, {"ShowTitle", false}}};
        // Takes the items from the front, so item numbers and colours still match when a row uses
        // fewer than four.
        QJsonArray some;
        for (int i = 0; i < row.count; ++i)
            some.append(items.at(i));
        action.Actions = some;
        action.Settings = QJsonObject{{"Index", row.index}};
        auto made = makeKey(QString(), 1);
        made->setActionData(action);
        made->model().runner().setCarouselPosition(row.carousel);
        const QColor expected = row.expectedItem < 0 ? QColor(Qt::red) : QColor(colours.at(row.expectedItem));
        EXPECT_TRUE(near(centre(made->getThisImage(true)), expected, 8))
            << row.uuid << " index " << row.index << " carousel " << row.carousel;
        // Asked of the same key right after the device picture: the item chosen for the device
        // must not leak into the editor's picture.
        EXPECT_TRUE(near(centre(made->getThisImage(false)), Qt::red, 8)) << row.uuid << ": the editor shows the state image";
    }
}

TEST_F(Composition, WheelAndTriggerComposites)
{
    // The same key is a wheel without items, then a wheel with one, then a trigger with one.
    ActionData wheel;
    wheel.UUID = QStringLiteral("com.quenby.trevix.multiactions.ActionWheel");
    wheel.States = QJsonArray{QJsonObject{{"Image", "own.png"}}};
    wheel.Settings = QJsonObject{{"Index", 0}};
    key->setController(QStringLiteral("Knob"));
    key->setActionData(wheel);
    EXPECT_TRUE(near(centre(key->getThisImage(true)), Qt::red, 8)) << "no items: the state image";

    ASSERT_TRUE(savePng(pluginFolder + "/w.png", filled({96, 96}, Qt::green)));
    wheel.Actions = QJsonArray{QJsonObject{{"UUID", kUuid}, {"States", QJsonArray{QJsonObject{{"Image", "w.png"}}}}}};
    key->setActionData(wheel);
    const QImage composite = key->getThisImage(false);
    // With an item the wheel becomes a wide picture of 176 by 112 instead of a square key.
    EXPECT_EQ(composite.size(), QSize(176, 112));
    EXPECT_TRUE(near(composite.pixelColor(88, 40), Qt::green, 8)) << "the one item in the middle";
    // The dots divide the width evenly: the first of one lies at 176 * 1 / 2 = 88. Row 97 is below
    // the item's picture.
    EXPECT_EQ(composite.pixelColor(88, 97), QColor(Qt::red)) << "its dot, red, at x = 88";
    EXPECT_EQ(key->getController(), QStringLiteral("Knob")) << "the controller kind is restored";

    // The copy keeps the red state image and the single green item, so just the UUID decides how
    // the picture is made.
    ActionData trigger = wheel;
    trigger.UUID = QStringLiteral("com.quenby.trevix.multiactions.ActionTrigger");
    key->setActionData(trigger);
    auto itemKey = makeKey(QString(), 5);
    key->model().image().addTriggerItemKey(itemKey.get());
    // Connected before the editor's composition and counted before the device's, so the one signal
    // belongs to the editor call.
    QSignalSpy reload(itemKey.get(), &KXActionCanvasLabel::sigActionTriggerImage);
    EXPECT_TRUE(near(centre(key->getThisImage(false)), Qt::red, 8)) << "the editor shows the trigger's own image";
    EXPECT_EQ(reload.size(), 1);
    const QImage triggerImage = key->getThisImage(true);
    EXPECT_EQ(triggerImage.size(), QSize(176, 112));
    EXPECT_EQ(triggerImage.pixelColor(10, 50).alpha(), 0) << "no second item: nothing on the left";
}

TEST_F(Composition, ItemWhoseDefaultIsTakenNamesItAfterwards)
{
    ActionData toggle;
    toggle.UUID = QStringLiteral("com.quenby.trevix.multiactions.toggle");
    toggle.States = QJsonArray{QJsonObject{{"Image", "own.png"}}};
    // The item names an image that has no file, so a picture can come only from the default.
    toggle.Actions = QJsonArray{QJsonObject{{"UUID", kUuid}, {"ActionID", "x-1"},
                                            {"States", QJsonArray{QJsonObject{{"Image", "gone"}}}}}};
    key->setActionData(toggle);
    // The variant that does not write goes first. The other one changes the item's name, after
    // which there would be nothing left to observe.
    EXPECT_TRUE(near(centre(key->getMultiActionItemImage_DontSet(0)), Qt::yellow, 8));
    processEvents();
    EXPECT_EQ(key->getMultiActionItemData(0).value("States").toArray().at(0).toObject().value("Image").toString(),
              QStringLiteral("gone"))
        << "the carousel variant never writes";
    // Gives the same yellow picture, but this variant also leaves a rename of the item behind for
    // the event loop.
    EXPECT_TRUE(near(centre(key->getMultiActionSendItemImage(0)), Qt::yellow, 8));
    processEvents();
    EXPECT_EQ(key->getMultiActionItemData(0).value("States").toArray().at(0).toObject().value("Image").toString(),
              QStringLiteral("default"));
    // With one item only index 0 is valid; the numbers just below and just above it give null
    // images.
    EXPECT_TRUE(key->getMultiActionSendItemImage(-1).isNull());
    EXPECT_TRUE(key->getMultiActionSendItemImage(1).isNull());
}

TEST_F(Composition, RemovedPluginOfAnItemShowsTheQuestionMark)
{
    ActionData toggle;
    toggle.UUID = QStringLiteral("com.quenby.trevix.multiactions.toggle");
    // The item's UUID has no entry in the lookup of this fixture, and the item brings no states of
    // its own.
    toggle.Actions = QJsonArray{QJsonObject{{"UUID", "com.example.gone"}, {"ActionID", "x-1"}}};
    key->setActionData(toggle);
    const QImage image = key->getMultiActionSendItemImage(0);
    ASSERT_EQ(image.size(), QSize(96, 96));
    EXPECT_EQ(image.pixelColor(5, 5).alpha(), 0);
    EXPECT_EQ(key->getPluginRemovedImage().size(), QSize(96, 96));
}

TEST_F(Composition, TebbinLargeKeyAndLorvaSmallKeysGetTheirSizes)
{
    const QString tebbin = QStringLiteral("Orvo-Tebbin");
    // The large key is found by its coordinates, so the test does not depend on how locations are
    // numbered.
    auto large = makeKey(tebbin, Utilities::getLocationByCoordinates(tebbin, 0, 3));
    install(*large, {"own.png"});
    // The 120 pixel source is scaled up to 140 here and down to 80 for the small key below.
    EXPECT_EQ(large->getThisImage(true).size(), QSize(140, 140));
    auto lorva = makeKey(QStringLiteral("Orvo-Lorva"), 17);
    install(*lorva, {"own.png"});
    EXPECT_EQ(lorva->getThisImage(true).size(), QSize(80, 80));
}

TEST_F(Composition, TouchStripItemsGetTheirBorder)
{
    install(*key, {"own.png"});
    // No colour is given, so the border that appears below uses the default one.
    key->setThisSettings(QJsonObject{{"borderWidth", 2}, {"borderStyle", 1}});
    EXPECT_TRUE(near(key->getThisImage(true).pixelColor(0, 48), Qt::red, 8)) << "a normal key gets no border";
    key->setLargeButton(true);
    // A border of width 2 covers column 1. The tolerance is wider than elsewhere because the probe
    // sits on a drawn line.
    EXPECT_TRUE(near(key->getThisImage(true).pixelColor(1, 48), Qt::white, 30)) << "white by default";
    key->setThisSettings(QJsonObject{{"borderWidth", 2}});
    EXPECT_TRUE(near(key->getThisImage(true).pixelColor(1, 48), Qt::red, 8)) << "style 0 is no border";
}

TEST_F(Composition, CachedVariantKeepsItsEntryPerFlag)
{
    // The fixture's key is replaced by one made for a particular model, so the steps that follow
    // run on that key.
    key = makeKey(QStringLiteral("Trevix[VelkorSV3]"), 1);
    install(*key, {"own.png"});
    EXPECT_TRUE(key->getOptimizedImage(true).isNull()) << "a file state image is not this variant's source";
    key->setTmpDisplayImageData(png(filled({200, 100}, Qt::cyan)));
    const QImage first = key->getOptimizedImage(true);
    ASSERT_FALSE(first.isNull());
    // For state 0 composed for the device the entry is the UUID followed by "_0_device". The
    // pushed bytes are not part of the name.
    EXPECT_EQ(key->model().image().cachedImage(kUuid + QStringLiteral("_0_device")), first)
        << "stored under the action, its state and the flag";
    key->setTmpDisplayImageData(png(filled({200, 100}, Qt::magenta)));
    // Follows from that name: new bytes under the same action, state and flag still find the cyan
    // entry.
    EXPECT_EQ(key->getOptimizedImage(true), first) << "a hit returns the stored picture";
    // This is the first request with the other flag, so there is no entry yet and the picture is
    // made from the current magenta bytes.
    EXPECT_TRUE(near(centre(key->getOptimizedImage(false)), Qt::magenta, 8)) << "the editor entry is its own";
}
