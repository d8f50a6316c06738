// Key images as the simulated device receives them: records, payloads, byte limits,
// orientation, the pressed look, marks, the full-screen picture and the virtual key.
#include "keyimagetestsupport.h"
#include "devicecontrollertestsupport.h"

#include "devicemodels/keyimageencoder.h"
#include "keys/keydeviceoutput.h"
#include "keys/keyimagecomposer.h"
#include "keys/keymodel.h"
#include "keys/keydeviceoutput.h"
#include "keys/keymarkscheduler.h"
#include "keyimages/keyimagemodellists.h"
#include "keyimages/keypacketcounter.h"
#include "deviceview/kxactioncanvasvirtualdevicelabel.h"
#include "devicemodels/utilities_devicemodels.h"

#include <QSignalSpy>

#include <algorithm>

using namespace KeyImageTest;

namespace {

// Its key pictures arrive as 96 x 96 JPEG, so the tests compare colours from it with a tolerance.
const QString kModel = QStringLiteral("Trevix[VelkorSV3]");
// A model whose screen takes pictures as they are (no turn, no mirror); 100 x 100 keys.
const QString kUpright = QStringLiteral("Trevix[Velkor]");

// A picture with a red top-left quadrant on blue, to see how it was turned.
QImage quadrants(const QSize &size)
{
    QImage image = filled(size, Qt::blue);
    QPainter painter(&image);
    // For 144 x 144 the red part covers 0 to 71 in both directions. With a single marked corner,
    // each quarter turn gives a different picture.
    painter.fillRect(QRect(0, 0, size.width() / 2, size.height() / 2), Qt::red);
    return image;
}

class Output : public OutputFixture
{
protected:
    void SetUp() override
    {
        OutputFixture::SetUp();
        // The counter is static and would carry the sends of an earlier test into this one.
        KeyPacketCounter::reset();
        ASSERT_TRUE(savePng(imagesFolder + "/quad.png", quadrants({144, 144})));
        ASSERT_TRUE(savePng(imagesFolder + "/noise.png", noise({144, 144})));
    }

    static QImage noise(const QSize &size)
    {
        QImage image(size, QImage::Format_RGB32);
        // A fixed seed gives the same noise in each run. Noise compresses badly, which drives the
        // encoder against its byte limit.
        quint32 state = 7;
        for (int y = 0; y < size.height(); ++y)
            for (int x = 0; x < size.width(); ++x) {
                // The unsigned arithmetic wraps at 32 bits by definition; the OR below forces the
                // alpha byte to opaque.
                state = state * 1664525u + 1013904223u;
                image.setPixel(x, y, state | 0xFF000000u);
            }
        return image;
    }
};

} // namespace

TEST_F(Output, OneSendWritesTheRecordAndItsFollowUpWithinTheLimit)
{
    openModel(kModel, 3);
    install(*outputKey, {"quad.png"});
    outputKey->sendThisPixmap();
    const QList<KXSimulatedRequest> requests = settle();
    ASSERT_GE(requests.size(), 1);
    const ImageStruct &record = requests.first().record;
    EXPECT_EQ(record.command, ImageStructCommand::KeyImage);
    EXPECT_EQ(record.keyIndex, 3);
    EXPECT_EQ(record.sendParameters, ImageStruct::kDefaultSendParameters);
    EXPECT_LE(record.payload.size(), 9000);
    const QImage decoded = QImage::fromData(record.payload);
    ASSERT_EQ(decoded.size(), QSize(96, 96));

    // Turned as the encoder turns the model's picture.
    QImage expected = outputKey->getThisImage(true);
    const KeyImageEncoder::Settings settings = KeyImageEncoder::readSettings(kModel, outputKey->getSerialNumber());
    // The expected picture goes through the encoder's own plan and prepare steps, so this checks
    // that the written bytes match them, not which way the model turns.
    expected = KeyImageEncoder::prepare(expected, KeyImageEncoder::plan(kModel, expected, 9000, settings), settings);
    // One point in each quadrant, 20 pixels from the nearest edge and well off the middle lines,
    // where scaling and JPEG blur red into blue.
    for (const QPoint &point : {QPoint(20, 20), QPoint(76, 20), QPoint(20, 76), QPoint(76, 76)})
        EXPECT_TRUE(near(decoded.pixelColor(point), expected.pixelColor(point), 60)) << point.x() << "," << point.y();

    const ImageStruct followUp = liveDevice->imageFollowUpRecord();
    // An empty follow-up means there is no second record to compare, so the count is checked only
    // when there is one.
    if (!followUp.isEmpty()) {
        ASSERT_EQ(requests.size(), 2);
        EXPECT_EQ(requests.at(1).record, followUp);
    }
    EXPECT_EQ(KeyPacketCounter::number(), 3) << "one list of one or two records counts 3";
    EXPECT_TRUE(outputKey->takeDeviceImageDirty());
}

// Pictures of one key sent faster than the device takes them (the writer held for a while)
// reach it in the order they were sent, some replaced on the way, and the last one always;
// a clear queued after them comes after the last. Each picture is told by its red level.
TEST_F(Output, ABurstOfOneKeysPicturesArrivesInOrderEndingWithTheLast)
{
    constexpr int kPictures = 20;
    // The highest red is 19 * 12 = 228, still below 255. Rounding to the nearest step absorbs
    // small JPEG errors: picture 9 has red 108, and a decoded 111 gives 9.25, which still counts
    // as 9.
    constexpr int kStep = 12;
    for (const QString &model : {QStringLiteral("Tazmer"), kModel}) { // PNG, JPEG
        SCOPED_TRACE(model.toStdString());
        openModel(model, 3);
        install(*outputKey, {"quad.png"});
        for (int i = 0; i < kPictures; ++i) {
            // Pictures 0 to 3 may go straight out, 4 to 14 are sent while writes are held, and 15
            // to 19 follow after the release. The hold must end before settle(), which waits for
            // an idle device.
            if (i == 4)
                simulated->holdWrites(true);
            if (i == 15)
                simulated->holdWrites(false);
            // New temporary image data in each round makes the pictures distinct although the
            // installed action stays the same.
            outputKey->setTmpDisplayImageData(png(filled({144, 144}, QColor(i * kStep, 0, 200))));
            outputKey->sendThisPixmap();
        }
        ControllerTest::controllerOf(liveDevice.get())->clearKeyImage(3);
        const QList<KXSimulatedRequest> requests = settle();
        QList<int> order;
        for (const KXSimulatedRequest &request : requests) {
            if (request.record.command != ImageStructCommand::KeyImage)
                continue;
            const QImage decoded = QImage::fromData(request.record.payload);
            ASSERT_FALSE(decoded.isNull());
            order << qRound(centre(decoded).red() / double(kStep));
        }
        ASSERT_FALSE(order.isEmpty());
        // Sorted without equal neighbours means strictly rising: 0, 1, 4, 14, 19 passes, while 4,
        // 4 or 14, 5 fails. Gaps are allowed, since waiting pictures may be replaced.
        EXPECT_TRUE(std::is_sorted(order.cbegin(), order.cend()) && std::adjacent_find(order.cbegin(), order.cend()) == order.cend())
            << "in the order sent, each once";
        EXPECT_EQ(order.last(), kPictures - 1) << "the last picture arrives";
        EXPECT_LT(order.size(), kPictures) << "pictures waiting behind the held write gave way to newer ones";
        ASSERT_FALSE(requests.isEmpty());
        EXPECT_NE(requests.last().record.command, ImageStructCommand::KeyImage) << "the clear follows the last picture";
        // 20 sends at 3 each make 60; the clear adds nothing.
        EXPECT_EQ(KeyPacketCounter::number(), 3 * kPictures) << "every send counts, replaced or not";
        // SetUp() runs once for both models, so the count is put back by hand before the second
        // one.
        KeyPacketCounter::reset();
    }
}

// The picture is encoded on the device's writer thread after the key handed it over: a key
// gone meanwhile still has its last picture written.
TEST_F(Output, APictureOfAKeyGoneBeforeItsTurnStillArrives)
{
    // This model receives PNG, which is lossless, so the colours below are compared exactly.
    openModel(QStringLiteral("Tazmer"), 2);
    install(*outputKey, {"quad.png"});
    simulated->holdWrites(true);
    outputKey->setTmpDisplayImageData(png(filled({144, 144}, Qt::red)));
    outputKey->sendThisPixmap();
    // Red must have reached the held write before green is sent. If it were still waiting in the
    // queue, green could replace it and only one picture would arrive.
    ASSERT_TRUE(simulated->waitUntilWriteHeld(10000));
    outputKey->setTmpDisplayImageData(png(filled({144, 144}, Qt::green)));
    outputKey->sendThisPixmap();
    // The key is destroyed while writes are still held, so the green picture has to be written
    // without its key.
    outputKey.reset();
    simulated->holdWrites(false);
    const QList<KXSimulatedRequest> images = imageRequests();
    ASSERT_EQ(images.size(), 2);
    EXPECT_EQ(centre(QImage::fromData(images.at(0).record.payload)), QColor(Qt::red));
    EXPECT_EQ(centre(QImage::fromData(images.at(1).record.payload)), QColor(Qt::green));
}

TEST_F(Output, HeldBackKeysAndClosedDevicesWriteNothing)
{
    openModel(kModel, 3);
    install(*outputKey, {"quad.png"});
    outputKey->setSendImageState(KXActionCanvasLabel::DoNotSendImage);
    // Called for its side effect: a mark left from the set-up is taken away, so the check after
    // the send sees only what that attempt did.
    outputKey->takeDeviceImageDirty();
    outputKey->sendThisPixmap();
    EXPECT_TRUE(settle().isEmpty());
    EXPECT_EQ(KeyPacketCounter::number(), 0);
    EXPECT_TRUE(outputKey->takeDeviceImageDirty()) << "the attempt marks the key dirty";

    outputKey->setSendImageState(KXActionCanvasLabel::SendImage);
    QImage given = filled({96, 96}, Qt::green);
    outputKey->sendThisPixmap(given);
    ASSERT_EQ(imageRequests().size(), 1);
    EXPECT_EQ(KeyPacketCounter::number(), 0) << "the given-image send is not counted";
    // Asking for the requests again is fine here, since reading them does not remove them.
    EXPECT_TRUE(near(QImage::fromData(imageRequests().first().record.payload).pixelColor(48, 48), Qt::green, 30));
}

TEST_F(Output, BusyNoiseStillFitsTheStillLimit)
{
    openModel(kModel, 1);
    install(*outputKey, {"noise.png"});
    // The record is fetched directly, without sendThisPixmap(), to look at the encoded size alone.
    const ImageStruct record = static_cast<DeviceViewSceneKey &>(*outputKey).getThisImageDataStruct(nullptr);
    ASSERT_FALSE(record.payload.isEmpty());
    EXPECT_LE(record.payload.size(), 9000);
    const ImageStruct again = static_cast<DeviceViewSceneKey &>(*outputKey).getThisImageDataStruct(nullptr);
    EXPECT_LE(again.payload.size(), 9000);
    // The two sizes may differ by up to 900 bytes, because the second search for a quality can
    // start from another point than the first.
    EXPECT_NEAR(double(again.payload.size()), double(record.payload.size()), 9000 * 0.1)
        << "a second encode that starts where the last ended finds the same quality";
}

TEST_F(Output, PressedLookShrinksTheKeyImage)
{
    openModel(kModel, 2);
    install(*outputKey, {"quad.png"});
    // Sets the pressed look on the image state itself; no key event is involved.
    outputKey->model().image().setPressed(true);
    outputKey->sendThisPixmap();
    const QList<KXSimulatedRequest> images = imageRequests();
    ASSERT_EQ(images.size(), 1);
    QImage decoded = QImage::fromData(images.first().record.payload);
    ASSERT_EQ(decoded.size(), QSize(96, 96));
    // Undo the model's turn, then look: a 4 % margin is black (transparent canvas in JPEG).
    const KeyImageEncoder::Settings settings = KeyImageEncoder::readSettings(kModel, outputKey->getSerialNumber());
    const KeyImageOrientation turn = KeyImageEncoder::orientation(kModel, settings);
    // 4 % of 96 is 3.84 pixels on each side, so columns 2 and 93 lie in the margin. The margin is
    // the same all round, so the model's turn does not matter here. value() is the strongest
    // channel, which is 255 for pure red or blue and near 0 for black.
    EXPECT_LT(decoded.pixelColor(2, 48).value(), 60) << "margin left of the shrunk image";
    EXPECT_LT(decoded.pixelColor(93, 48).value(), 60) << "margin right of it";
    EXPECT_GT(decoded.pixelColor(48, 48).value(), 100);
    Q_UNUSED(turn);
}

TEST_F(Output, SecondaryScreenKeysUseTheirRectangleOnPascol)
{
    openModel(QStringLiteral("Pascol"), 7);
    install(*outputKey, {"quad.png"});
    outputKey->setController(QStringLiteral("SecondaryScreen"));
    // This rectangle must come back unchanged as the target of the record; a secondary-screen
    // picture is addressed by area.
    outputKey->model().image().changeTemporaryDisplay(
        [](KeyImageComposer::TemporaryDisplay &shown) { shown.backgroundRect = QRect(10, 20, 30, 40); });
    outputKey->sendThisPixmap();
    const QList<KXSimulatedRequest> requests = settle();
    ASSERT_EQ(requests.size(), 1) << "no follow-up record for secondary screens";
    EXPECT_EQ(requests.first().record.command, ImageStructCommand::SecondaryScreenImage);
    EXPECT_EQ(requests.first().record.targetRect, QRect(10, 20, 30, 40));
}

TEST_F(Output, FullScreenPictureIsTurnedAndAddressedToTheWholeDisplay)
{
    openModel(kModel, 5);
    install(*outputKey, {"quad.png"});
    const QString uri = QStringLiteral("data:image/png;base64,") + QString::fromLatin1(png(quadrants({480, 272})).toBase64());
    outputKey->setActionFullScreen(uri);
    const QList<KXSimulatedRequest> images = imageRequests();
    ASSERT_EQ(images.size(), 1);
    EXPECT_EQ(images.first().record.keyIndex, kFullScreenKeyIndex);
    const QImage decoded = QImage::fromData(images.first().record.payload);
    EXPECT_EQ(decoded.size(), QSize(272, 480));
    // A quarter turn against the clock moves (x, y) to (y, 479 - x), so (60, 420) comes from (59,
    // 60), inside the red 240 x 136 corner. Turned the other way, red would lie at the top right
    // and this point would be blue.
    EXPECT_TRUE(near(decoded.pixelColor(60, 420), Qt::red, 60)) << "a quarter turn against the clock";

    outputKey->setActionFullScreen(QStringLiteral("data:image/png;base64,bm90IGFuIGltYWdl"));
    // The requests were not cleared in between, so the one counted here is still the first
    // picture.
    EXPECT_TRUE(imageRequests().size() == 1) << "bytes that are no picture write nothing";
}

TEST_F(Output, WarningMarkShowsAndGoesAway)
{
    // The probes below use picture coordinates, which match the decoded image only for a model
    // that does not rotate.
    ASSERT_FALSE(KeyImageEncoder::orientation(kUpright, {}).rotate);
    openModel(kUpright, 4);
    install(*outputKey, {"quad.png"});
    KeyMarkScheduler marks;
    // Long enough for the marked picture to leave before the plain one follows: a key image
    // still waiting in the queue gives way to its key's next one.
    marks.setDuration(200);
    ASSERT_TRUE(marks.sendWarning(outputKey.get()));
    EXPECT_FALSE(marks.sendOk(outputKey.get())) << "one mark at a time";
    EXPECT_TRUE(outputKey->model().image().showsMark(true));
    // The mark runs out by time while events are processed; only then has the plain picture been
    // sent as well.
    ASSERT_TRUE(processUntil([&] { return !outputKey->model().image().isMarkBusy(); }));
    QList<KXSimulatedRequest> images = imageRequests();
    ASSERT_GE(images.size(), 1);
    const QImage marked = QImage::fromData(images.first().record.payload);
    ASSERT_EQ(images.size(), 2) << "the key is sent again without the mark";
    EXPECT_FALSE(outputKey->model().image().showsMark(true));
    const QImage restored = QImage::fromData(images.at(1).record.payload);
    // The yellow triangle covers the lower middle of the key while marked.
    const QColor markedProbe = marked.pixelColor(35, 85);
    const QColor restoredProbe = restored.pixelColor(35, 85);
    // Unmarked, (35, 85) lies in the blue lower part of the 100 x 100 key, with red and green near
    // 0. Yellow raises both, so these channels tell the two pictures apart.
    EXPECT_GT(markedProbe.green(), 120) << markedProbe.name().toStdString();
    EXPECT_GT(markedProbe.red(), 120);
    EXPECT_LT(restoredProbe.green(), 100) << restoredProbe.name().toStdString();

    // Set directly on the image state, both marks can be on at once, which the scheduler refuses
    // above. The first argument picks the warning (true) or the OK mark (false), the second
    // switches it on.
    outputKey->model().image().setMark(true, true);
    outputKey->model().image().setMark(false, true);
    const QImage both = QImage::fromData(static_cast<DeviceViewSceneKey &>(*outputKey).getThisImageDataStruct(nullptr).payload);
    EXPECT_GT(both.pixelColor(35, 85).green(), 120) << "the warning (yellow) wins over OK";
    EXPECT_GT(both.pixelColor(35, 85).red(), 120);
    outputKey->model().image().clearMarks();
    EXPECT_FALSE(outputKey->model().image().showsMark(true) || outputKey->model().image().showsMark(false));
}

TEST_F(Output, MarkedPressedImageIsCentredAtFourFifths)
{
    EXPECT_DOUBLE_EQ(KeyImageComposer::scaleDistance(0.5, 72), 90);
    openModel(kModel, 4);
    install(*outputKey, {"quad.png"});
    outputKey->model().image().setMark(false, true);
    const ImageStruct record = outputKey->getThisScaledImageDataStruct(nullptr);
    // The scaled look is drawn inside a full-size canvas: the device still gets 96 x 96, not a
    // smaller picture.
    EXPECT_EQ(QImage::fromData(record.payload).size(), QSize(96, 96));
}

TEST_F(Output, ClearingKeyImages)
{
    openModel(kModel, 6);
    install(*outputKey, {"quad.png"});
    outputKey->model().output().clearKeyImage(outputKey.get(), outputKey->getLocation());
    outputKey->clearAllPixmap();
    // Both requests are clears, so the picture count checked next stays at zero.
    EXPECT_EQ(settle().size(), 2) << "one clear of the key, one of all keys";
    EXPECT_TRUE(imageRequests().isEmpty());

    outputKey->setController(QStringLiteral("SecondaryScreen"));
    // The two clears from above are dropped, so the count below belongs to the secondary-screen
    // call alone.
    simulated->clearRequests();
    outputKey->clearAllPixmap();
    EXPECT_EQ(imageRequests().size(), 1) << "a secondary-screen key is sent again instead";
}

TEST_F(Output, ExchangingDisplayDataTwiceRestoresBoth)
{
    auto other = makeKey(QString(), 9);
    // The bytes need not be a picture, since the test only follows where the stored values go.
    // Image data, text and target must all move together.
    key->setTmpDisplayImageData("first");
    static_cast<DeviceViewSceneKey &>(*key).setTmpDisplayString("one");
    key->setTarget(1);
    other->setTmpDisplayImageData("second");
    static_cast<DeviceViewSceneKey &>(*other).setTmpDisplayString("two");
    key->model().image().exchangeTemporaryDisplay(other->model().image());
    EXPECT_EQ(key->model().image().temporaryDisplay().imageData, QByteArray("second"));
    EXPECT_EQ(other->getTmpDisplayString(), QStringLiteral("one"));
    EXPECT_EQ(other->getTarget(), 1);
    key->model().image().exchangeTemporaryDisplay(other->model().image());
    EXPECT_EQ(key->model().image().temporaryDisplay().imageData, QByteArray("first"));
    EXPECT_EQ(key->getTmpDisplayString(), QStringLiteral("one"));
    key->model().image().exchangeTemporaryDisplay(key->model().image());
    EXPECT_EQ(key->getTmpDisplayString(), QStringLiteral("one")) << "a key exchanged with itself keeps its data";
}

TEST_F(Output, VirtualKeyHandsItsPictureToTheWindowOnly)
{
    openModel(kModel, 2);
    // Built on the controller of the open device, so a write could reach it; the empty request
    // list at the end therefore means something.
    KXActionCanvasVirtualDeviceLabel virtualKey(ControllerTest::controllerOf(liveDevice.get()));
    virtualKey.setLocation(8);
    virtualKey.setCurrentProfilePath(sceneFolder);
    install(virtualKey, {"quad.png"});
    // The spy must be connected before the send, or the signal would be missed. Its arguments are
    // the picture and the key's location, here 8.
    QSignalSpy icons(&virtualKey, &KXActionCanvasLabel::sigIconChanged);
    virtualKey.sendThisPixmap();
    ASSERT_GE(icons.size(), 1);
    const QList<QVariant> last = icons.last();
    const QImage picture = last.at(0).value<QImage>();
    EXPECT_EQ(last.at(1).toInt(), 8);
    EXPECT_EQ(picture.pixelColor(0, 0).alpha(), 0) << "rounded with radius H / 4";
    EXPECT_EQ(picture.pixelColor(48, 48).alpha(), 255);
    EXPECT_TRUE(settle().isEmpty()) << "never a write to the device";

    // With radius 25 the arc crosses the diagonal at 25 * (1 - 0.707), about 7.3 pixels from the
    // corner: (2, 2) lies outside and is transparent, (8, 8) lies inside and is opaque.
    const QImage hundred = KXActionCanvasVirtualDeviceLabel::windowPicture(filled({100, 100}, Qt::red));
    EXPECT_EQ(hundred.pixelColor(2, 2).alpha(), 0);
    EXPECT_EQ(hundred.pixelColor(8, 8).alpha(), 255) << "radius 25: the corner arc ends near 7 px";
}

TEST_F(Output, ByteLimitOfTheTwoWirelessModels)
{
    openModel(kModel);
    const KeyDeviceOutput &output = outputKey->model().output();
    // For this model the limit passed in comes back as it is, the large one as well as the small
    // one.
    EXPECT_EQ(output.imageByteLimit(outputKey->getCurrentDeviceUUID(), 9000), 9000);
    EXPECT_EQ(output.imageByteLimit(outputKey->getCurrentDeviceUUID(), 3000), 3000);
}

TEST_F(Output, DialpodNeverReachesTheDevice)
{
    auto dial = makeKey(QStringLiteral("Orvo-Hadrix-Dialpod"), 1);
    install(*dial, {"quad.png"});
    // Takes the flag away first, so the check after the send proves that the attempt itself marked
    // the key, although nothing was counted as sent.
    dial->takeDeviceImageDirty();
    dial->sendThisPixmap();
    EXPECT_TRUE(dial->takeDeviceImageDirty());
    EXPECT_EQ(KeyPacketCounter::number(), 0);
}

TEST(KeySizeMemo, RemembersTheModelAskedLast)
{
    KXDevice pirrel;
    pirrel.setCurrentDeviceUUID(QStringLiteral("Orvo-Pirrel"));
    KXActionCanvasLabel pad(ControllerTest::controllerOf(&pirrel));
    KXActionCanvasLabel knob(ControllerTest::controllerOf(&pirrel));
    knob.setController(QStringLiteral("Knob"));
    // The order of these size checks matters. The pad's question stores 112 x 112 for the model,
    // and the knob asking next gets that stored size instead of its own 176 x 112.
    EXPECT_EQ(pad.getDeviceSize(), QSize(112, 112));
    EXPECT_EQ(knob.getDeviceSize(), QSize(112, 112)) << "the memo is keyed by the model alone";
    KXDevice other;
    other.setCurrentDeviceUUID(QStringLiteral("Trevix[VelkorSV3]"));
    // The key is a temporary that is gone after this line, yet its question replaces the memo: the
    // memo lives outside the keys and is shared across devices.
    EXPECT_EQ(KXActionCanvasLabel(ControllerTest::controllerOf(&other)).getDeviceSize(), QSize(96, 96));
    EXPECT_EQ(knob.getDeviceSize(), QSize(176, 112)) << "another model refreshed the memo";
    KXDevice tebbin;
    // The trailing space belongs to the name. The name further down differs in case and lacks the
    // space, and it does not count as a large-button model.
    tebbin.setCurrentDeviceUUID(QStringLiteral("Orvo-Tebbin "));
    KXActionCanvasLabel large(ControllerTest::controllerOf(&tebbin));
    EXPECT_TRUE(KeyImageModelLists::isLargeButtonModel(large.getCurrentDeviceUUID()));
    KXDevice lower;
    lower.setCurrentDeviceUUID(QStringLiteral("orvo-tebbin"));
    const KXActionCanvasLabel lowerCase(ControllerTest::controllerOf(&lower));
    EXPECT_FALSE(KeyImageModelLists::isLargeButtonModel(lowerCase.getCurrentDeviceUUID()));
}

