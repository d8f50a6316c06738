// The four-position screensaver window on a simulated Obrech-family device: the still
// route, the video route's three steps a second apart (driven by the test), what overtakes
// an upload in each wait, the "INTVID" a device left waiting is told, and the window the
// view's button opens sending a GIF two seconds after its start command.
#include "devicecontrol/devicecontroller.h"
#include "devicecontrollertestsupport.h"
#include "mediafixtures.h"
#include "recordedboxes.h"
#include "mediatools.h"

#include "capture/kxuploaddialog.h"
#include "common/languageutilities.h"
#include "common/utilities.h"
#include "deviceview/deviceviewservices.h"
#include "deviceview/kxdevicedisplaywidget.h"
#include "deviceview/kxobrechscreensaverlabel.h"
#include "deviceview/simulateddevicestartup.h"
#include "kxlibrary/custommessagebox.h"
#include "kxlibrary/kxdevice.h"
#include "kxlibrary/kxsimulateddevice.h"
#include "kxlibrary/protocol/deviceprotocol.h"
#include "screenmedia/kxgiforpicturelabel.h"
#include "screenmedia/kxobrechscreensaverupdatewindow.h"
#include "testenvironment.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QJsonArray>
#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMouseEvent>
#include <QProgressBar>
#include <QProgressDialog>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTimer>
#include <QVBoxLayout>

#include <deque>
#include <memory>

namespace {

// The payload of the record that opens a video upload. The hex escape stands last in the literal,
// because such an escape would swallow hex digits that followed it, and the explicit length 4
// fixes what the tests compare.
const QByteArray kStart("M_V\xAA", 4);

// Command and payload are both compared, since the start record travels under the same
// CommandPacket command; the command alone would count a start as an interrupt.
bool isInterrupt(const KXSimulatedRequest &request)
{
    return request.record.command == ImageStructCommand::CommandPacket
           && request.record.payload == DeviceProtocol::interruptVideoControl();
}

// An ffmpeg-made animated GIF of the screen's size: 20 pictures, 100 ms each.
QString screenGif()
{
    // The static local keeps the path for the whole run, and the file lies one level above the
    // test's own folder, which is fresh for each test. 10 pictures a second for 2 s give the 20
    // pictures that the video tests count.
    static const QString path = MediaTools::make(MediaFixtures::outputDir() + "/../obrech_screen.gif",
                                                 {"-f", "lavfi", "-i", "testsrc=size=320x480:rate=10:duration=2"});
    return path;
}

// Writes the bytes out under the test's folder, because the probe takes a path, and returns the
// first stream. Without a stream the result is an empty object, so the callers' comparisons fail
// on missing values instead of reading past an empty array. The file stays behind and can be read
// again under the same name.
QJsonObject videoStream(const QByteArray &bytes, const QString &name)
{
    const QString path = TestEnvironment::writeFile(MediaFixtures::outputDir() + "/" + name, bytes);
    const QJsonArray streams = MediaTools::probe(path).value("streams").toArray();
    return streams.isEmpty() ? QJsonObject() : streams.first().toObject();
}

// Holds an open simulated device, its view and a window bound to it. The window's delays are
// captured in a queue, so a test decides when each wait ends and can act in between; the simulated
// device's request log then shows what was sent.
class ObrechScreensaverTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The view comes first, because device() finds the device through it and the window is
        // bound to that device below.
        view = openView(QStringLiteral("KeldrunDevice"), QStringLiteral("SER0001"), &simulated);
        window = std::make_unique<KXObrechScreensaverUpdateWindow>();
        // Queues each step with its delay in place of starting a timer. Nothing goes past a wait
        // until the test runs the step, so what happens inside the wait does not depend on the
        // machine's speed.
        window->setStepScheduler([this](int ms, std::function<void()> step) { steps.push_back({ms, std::move(step)}); });
        window->setCurrentDevice(DeviceController::forDevice(device()));
        window->show();
    }

    void TearDown() override
    {
        // The window goes before the views whose devices it may be bound to, and the hub is
        // emptied last, when the fixture's views are gone. Resetting a pointer that a test has
        // already emptied does nothing.
        window.reset();
        view.reset();
        other.reset();
        KXSimulatedDeviceHub::instance().detachAll();
    }

    // Attaches a simulated device, opens a view on it and returns once the device is idle with an
    // empty request log, so that tests count their own records alone. The simulated device is
    // handed out through simulatedOut.
    std::unique_ptr<KXDeviceDisplayWidget> openView(const QString &model, const QString &serial,
                                                    std::shared_ptr<KXSimulatedDevice> *simulatedOut)
    {
        KXSimulatedDeviceModel description = SimulatedDeviceStartup::descriptionForModel(model).value();
        // The caller's serial number replaces the described one, so two devices of one model can
        // be attached side by side, as SER0001 and SER0003 are in the overtaking test.
        description.modelKey = model;
        description.serialNumber = serial;
        *simulatedOut = KXSimulatedDeviceHub::instance().attach(description);
        auto made = std::make_unique<KXDeviceDisplayWidget>(model, serial);
        made->openDevice(description.vendorId, description.productId, serial, description.usagePage, description.usage, 0);
        EXPECT_TRUE(made->isDeviceOpen());
        KXDevice *opened = ControllerTest::deviceOf(made->currentController());
        // The log is cleared after the device falls idle; records sent while opening would
        // otherwise arrive late and be counted by the test.
        TestEnvironment::processEventsUntil([opened] { return !opened->isBusy(); }, 10000);
        (*simulatedOut)->clearRequests();
        return made;
    }

    // Looks the device up through the view on each call, so it gives null once the view is gone. A
    // test that needs the device across such a change keeps its own pointer.
    KXDevice *device() const { return view ? ControllerTest::deviceOf(view->currentController()) : nullptr; }

    // In place of the fixture's bare view and window: a fresh simulated device with a view
    // built as the program builds it, panes and all, its device not opened yet.
    KXSimulatedDeviceModel buildWholeView()
    {
        // The same order as in TearDown: window, view, then the hub, so that the new device is
        // attached to an empty one.
        window.reset();
        view.reset();
        KXSimulatedDeviceHub::instance().detachAll();
        KXSimulatedDeviceModel description = SimulatedDeviceStartup::descriptionForModel("KeldrunDevice").value();
        // The description keeps the model's own serial number here, and it is returned because the
        // caller needs its ids to open the device.
        simulated = KXSimulatedDeviceHub::instance().attach(description);
        view = std::make_unique<KXDeviceDisplayWidget>(description.modelKey, description.serialNumber);
        view->initWidget(description.modelKey, 3);
        return description;
    }

    // Serves events until the device has nothing left to do, for at most 20 s. Null is allowed and
    // means a single round of events, which is what the test uses after destroying the device. A
    // timeout is not reported here; it shows in the checks that follow.
    void settle(KXDevice *which)
    {
        if (which)
            TestEnvironment::processEventsUntil([which] { return !which->isBusy(); }, 20000);
        // One more round lets events posted by the last piece of work be handled before the test
        // looks.
        QCoreApplication::processEvents();
    }

    // A copy of the logged requests in their logged order. A negative command, the default, takes
    // every one; otherwise just those with that command.
    QList<KXSimulatedRequest> requests(const std::shared_ptr<KXSimulatedDevice> &on, int command = -1)
    {
        QList<KXSimulatedRequest> out;
        for (const KXSimulatedRequest &request : on->requests())
            if (command < 0 || request.record.command == command)
                out.append(request);
        return out;
    }

    // Runs the next step the window scheduled; it must ask for 1000 ms.
    void runStep()
    {
        // A fatal check leaves this helper but not the test that called it; here it keeps front()
        // from being called on an empty queue.
        ASSERT_FALSE(steps.empty());
        EXPECT_EQ(steps.front().first, 1000);
        // The step is taken out of the queue before it runs, because running it may queue the next
        // one. While it runs and afterwards, the queue holds just what is still to come, which the
        // tests' size checks and loops rely on.
        auto step = std::move(steps.front().second);
        steps.pop_front();
        step();
    }

    RecordedBoxes boxes;
    // A shorthand for the recorded boxes' texts. It must be declared after boxes, as members are
    // initialised in that order.
    QStringList &messages = boxes.messages;
    // Shared ownership keeps the simulated device and its log readable after the view is destroyed
    // or the hub is emptied.
    std::shared_ptr<KXSimulatedDevice> simulated;
    std::shared_ptr<KXSimulatedDevice> otherSimulated;
    std::unique_ptr<KXDeviceDisplayWidget> view;
    std::unique_ptr<KXDeviceDisplayWidget> other;
    std::unique_ptr<KXObrechScreensaverUpdateWindow> window;
    // The waiting steps, oldest first, each with the delay in milliseconds that the window asked
    // for.
    std::deque<std::pair<int, std::function<void()>>> steps;
};

} // namespace

TEST_F(ObrechScreensaverTest, AStillGoesOutTurnedWithItsPositionAndTheTrailingRecord)
{
    // The left half is red and the right half blue, so a turn by 180 degrees shows as swapped
    // sides. A picture of one colour could not show it.
    QImage image(320, 480, QImage::Format_RGB32);
    image.fill(Qt::blue);
    for (int y = 0; y < 480; ++y)
        for (int x = 0; x < 160; ++x)
            image.setPixelColor(x, y, Qt::red);
    const QString still = MediaFixtures::outputDir() + "/still.png";
    ASSERT_TRUE(image.save(still));
    ASSERT_TRUE(window->startUpload(still, 3));
    EXPECT_TRUE(window->uploadDialog()->isVisible());
    EXPECT_EQ(window->uploadDialog()->currentDevice().data(), DeviceController::forDevice(device()));
    settle(device());
    const QList<KXSimulatedRequest> sent = requests(simulated);
    // The search finds the picture's record wherever it stands in the log; its successor is
    // checked further down.
    const auto at = std::find_if(sent.cbegin(), sent.cend(), [](const KXSimulatedRequest &r) {
        return r.record.command == ImageStructCommand::UploadStart;
    });
    // Fatal, because the lines below read through the iterator.
    ASSERT_NE(at, sent.cend());
    EXPECT_TRUE(at->record.flag);
    EXPECT_EQ(at->record.keyIndex, 3);
    QImage jpeg;
    ASSERT_TRUE(jpeg.loadFromData(at->record.payload, "JPG"));
    ASSERT_EQ(jpeg.size(), QSize(320, 480));
    // Column 300 of the turned picture was column 319 - 300 = 19 of the source, in the red half;
    // column 20 was 299, in the blue half. Both lie far from the edge at 160, and the limit of 200
    // instead of 255 leaves room for JPEG loss.
    EXPECT_GT(jpeg.pixelColor(300, 240).red(), 200); // turned by 180 degrees
    EXPECT_GT(jpeg.pixelColor(20, 240).blue(), 200);
    ASSERT_NE(at + 1, sent.cend());
    // The trailing record must follow the picture directly, with nothing in between.
    EXPECT_EQ((at + 1)->record, device()->getTrailingRecord());
    // The still route does not use the scheduler: no wait was asked for.
    EXPECT_TRUE(steps.empty());

    // A GIF named in capitals is a still: its first picture, with the chosen position.
    const QString capitals = MediaFixtures::outputDir() + "/SCREEN.GIF";
    // QFile::copy does not overwrite, so this relies on the test's folder being fresh.
    ASSERT_TRUE(QFile::copy(screenGif(), capitals));
    simulated->clearRequests();
    ASSERT_TRUE(window->startUpload(capitals, 1));
    settle(device());
    const QList<KXSimulatedRequest> stills = requests(simulated, ImageStructCommand::UploadStart);
    ASSERT_EQ(stills.size(), 1);
    EXPECT_EQ(stills.first().record.keyIndex, 1);
    // Videos leave as UploadEnd records, so an empty list shows that the animated route was not
    // taken for the name in capitals.
    EXPECT_TRUE(requests(simulated, ImageStructCommand::UploadEnd).isEmpty());
}

TEST_F(ObrechScreensaverTest, RefusalsSendNothing)
{
    QImage wide(480, 320, QImage::Format_RGB32);
    wide.fill(Qt::green);
    const QString turned = MediaFixtures::outputDir() + "/wide.png";
    ASSERT_TRUE(wide.save(turned));
    const QString notAGif = TestEnvironment::writeFile(MediaFixtures::outputDir() + "/broken.gif", "not a picture");
    // Three refusals for three reasons: no path, 480x320 where 320x480 is wanted, and a .gif
    // without a picture in it. The boxes are compared as one list below, so their order and number
    // count too.
    EXPECT_FALSE(window->startUpload(QString(), 1));
    EXPECT_FALSE(window->startUpload(turned, 1));
    EXPECT_FALSE(window->startUpload(notAGif, 0));
    EXPECT_EQ(messages, (QStringList{RecordedBoxes::emptyPath(),
                                     RecordedBoxes::resolution({320, 480}),
                                     "Error|Video wrong, video is empty"}));
    // A device of another family, or none.
    messages.clear();
    // The second view stays in the fixture's member, because its device must live while the window
    // is bound to it.
    other = openView(QStringLiteral("Gravlo"), QStringLiteral("SER0002"), &otherSimulated);
    window->setCurrentDevice(DeviceController::forDevice(ControllerTest::deviceOf(other->currentController())));
    EXPECT_FALSE(window->startUpload(screenGif(), 0));
    window->setCurrentDevice(nullptr);
    EXPECT_FALSE(window->startUpload(screenGif(), 0));
    EXPECT_EQ(messages, (QStringList{RecordedBoxes::noDevice(), RecordedBoxes::noDevice()}));
    settle(device());
    // The log is read after the device has settled, so a record sent late in spite of a refusal
    // would be caught.
    EXPECT_TRUE(requests(simulated).isEmpty());
    EXPECT_TRUE(requests(otherSimulated, ImageStructCommand::CommandPacket).isEmpty());
    EXPECT_TRUE(steps.empty());
}

// The window as the user works it: a still uploaded to the end fills the bar; a later try
// that is refused (no path, a picture of another size) starts from an empty bar, not from the
// full one of the upload before.
TEST_F(ObrechScreensaverTest, ARefusalAfterAnUploadDoesNotShowTheFullBar)
{
    QImage image(320, 480, QImage::Format_RGB32);
    image.fill(Qt::blue);
    const QString still = MediaFixtures::outputDir() + "/full.png";
    ASSERT_TRUE(image.save(still));
    QImage wide(480, 320, QImage::Format_RGB32);
    wide.fill(Qt::green);
    const QString turned = MediaFixtures::outputDir() + "/wide-again.png";
    ASSERT_TRUE(wide.save(turned));
    auto *path = window->findChild<QLineEdit *>();
    auto *bar = window->findChild<QProgressBar *>();
    auto *upload = window->findChild<QPushButton *>(QStringLiteral("UpdateScreensaver"));
    ASSERT_TRUE(path && bar && upload);
    // Goes through the widgets as a user does. Key clicks add to the text already there, hence the
    // clearing first; for an empty name no key is pressed and the field stays empty.
    const auto tryUpload = [&](const QString &file) {
        path->clear();
        QTest::keyClicks(path, file);
        QTest::mouseClick(upload, Qt::LeftButton);
    };
    tryUpload(still);
    // A maximum above 0 is asked for as well, since a bar with the range 0 to 0 would pass as full
    // before anything was sent.
    ASSERT_TRUE(TestEnvironment::processEventsUntil([&] { return bar->maximum() > 0 && bar->value() == bar->maximum(); }, 20000))
        << "the upload ends with a full bar";
    for (const QString &file : {QString(), turned}) {
        SCOPED_TRACE(file.toStdString());
        // Cleared for each file, so that the one box expected below belongs to this try.
        messages.clear();
        tryUpload(file);
        ASSERT_EQ(messages.size(), 1) << "refused";
        EXPECT_LT(bar->value(), bar->maximum()) << "the refusal does not show the last upload's full bar";
    }
}

TEST_F(ObrechScreensaverTest, AGifGoesOutAsAnMjpegMovInThreeStepsASecondApart)
{
    ASSERT_TRUE(window->startUpload(screenGif(), 2));
    // Until the first wait ends, the device has received the start record and nothing else, and
    // the dialog is still closed.
    settle(device());
    const QList<KXSimulatedRequest> first = requests(simulated);
    ASSERT_EQ(first.size(), 1);
    EXPECT_EQ(first.first().record.command, ImageStructCommand::CommandPacket);
    EXPECT_TRUE(first.first().record.flag);
    EXPECT_EQ(first.first().record.payload, kStart);
    EXPECT_FALSE(window->uploadDialog()->isVisible());
    ASSERT_EQ(steps.size(), 1u);

    runStep(); // the upload dialog
    EXPECT_TRUE(window->uploadDialog()->isVisible());
    EXPECT_EQ(window->uploadDialog()->currentDevice().data(), DeviceController::forDevice(device()));
    settle(device());
    // Opening the dialog sends nothing: the start record is still the single request.
    EXPECT_EQ(requests(simulated).size(), 1);

    runStep(); // the video
    EXPECT_TRUE(steps.empty());
    settle(device());
    const QList<KXSimulatedRequest> videos = requests(simulated, ImageStructCommand::UploadEnd);
    ASSERT_EQ(videos.size(), 1);
    const ImageStruct &video = videos.first().record;
    EXPECT_TRUE(video.flag);
    // The video's record carries index 0 although position 2 was asked for, unlike a still, whose
    // record carries the chosen position.
    EXPECT_EQ(video.keyIndex, 0);
    EXPECT_EQ(video.sendParameters, (std::array<qint32, 9>{3000, 20000, 300000, 20000, 163840, 20000, 5000, 3000, 5000}));
    // This also leaves video.mov in the test's folder, from which the packet times are read below.
    const QJsonObject stream = videoStream(video.payload, "video.mov");
    EXPECT_EQ(stream.value("codec_name").toString(), "mjpeg");
    EXPECT_EQ(stream.value("pix_fmt").toString(), "yuvj420p");
    EXPECT_EQ(stream.value("width").toInt(), 320);
    EXPECT_EQ(stream.value("height").toInt(), 480);
    // Each picture keeps its 100 ms.
    const std::vector<int64_t> times = MediaFixtures::videoPacketTimesMs(MediaFixtures::outputDir() + "/video.mov");
    ASSERT_EQ(times.size(), 20u);
    // 20 pictures at 0, 100, 200 and so on up to 1900 ms. Comparing each one catches a single
    // shifted picture, which a check of the total length could miss.
    for (size_t i = 0; i < times.size(); ++i)
        EXPECT_EQ(times[i], int64_t(i) * 100) << i;
    // Nothing told the device to stop.
    EXPECT_TRUE(std::none_of(videos.cbegin(), videos.cend(), isInterrupt));

    // The window follows the transfer.
    ASSERT_TRUE(TestEnvironment::processEventsUntil(
        [this] { return window->form().progressBar->value() == window->form().progressBar->maximum()
                        && window->form().uploadButton->isEnabled(); }, 20000));
}

// Whatever overtakes a video upload in either wait: no video, the device that took the start
// command is told "INTVID" when it is still there, and a second upload goes out whole.
TEST_F(ObrechScreensaverTest, AnUploadOvertakenInEitherWaitSendsNoVideo)
{
    // The ways of overtaking. Each is tried in both waits, so the loops below make 2 x 6 = 12
    // runs.
    enum class Overtaker { RebindSame, RebindOther, Close, Unplug, Destroy, SecondUpload };
    const struct
    {
        Overtaker overtaker;
        const char *name;
        bool deviceStays; // the device is still open and gets "INTVID"
    } rows[] = {
        {Overtaker::RebindSame, "rebind same", true},  {Overtaker::RebindOther, "rebind other", true},
        {Overtaker::Close, "close", true},             {Overtaker::Unplug, "unplug", false},
        {Overtaker::Destroy, "destroy", false},        {Overtaker::SecondUpload, "second upload", true},
    };
    // With wait 0 the dialog's step is still queued; with wait 1 it has run and the video's step
    // is queued.
    for (int wait = 0; wait < 2; ++wait) {
        for (const auto &row : rows) {
            SCOPED_TRACE(std::string(row.name) + (wait == 0 ? " before the dialog" : " before the video"));
            // The rows that unplug or destroy the device leave no view behind, so the next run
            // opens a new one.
            if (!view) {
                view = openView(QStringLiteral("KeldrunDevice"), QStringLiteral("SER0001"), &simulated);
            }
            // Each run gets its own window. The assignment destroys the previous one, and the
            // queue is cleared after that, so no step of the old window is left for this run.
            window = std::make_unique<KXObrechScreensaverUpdateWindow>();
            steps.clear();
            window->setStepScheduler([this](int ms, std::function<void()> step) { steps.push_back({ms, std::move(step)}); });
            window->setCurrentDevice(DeviceController::forDevice(device()));
            window->show();
            // Drops what the previous run or the replaced window still sent; the positions checked
            // below count from this run's start record.
            simulated->clearRequests();
            ASSERT_TRUE(window->startUpload(screenGif(), 0));
            if (wait == 1)
                runStep();
            // In either wait exactly one step is pending, the one that the overtaker must make
            // harmless.
            ASSERT_EQ(steps.size(), 1u);

            // Kept here because device() can no longer give it once the view is reset.
            KXDevice *target = device();
            switch (row.overtaker) {
            case Overtaker::RebindSame:
                // Binding the same device again counts as overtaking too, even though the pointer
                // does not change.
                window->setCurrentDevice(DeviceController::forDevice(target));
                break;
            case Overtaker::RebindOther:
                other = openView(QStringLiteral("KeldrunDevice"), QStringLiteral("SER0003"), &otherSimulated);
                window->setCurrentDevice(DeviceController::forDevice(ControllerTest::deviceOf(other->currentController())));
                break;
            case Overtaker::Close:
                window->close();
                EXPECT_FALSE(window->uploadDialog()->isVisible());
                break;
            case Overtaker::Unplug:
                simulated->unplug();
                // The pulled device is noticed while events are served, so the test waits until
                // the device object knows that it is closed.
                ASSERT_TRUE(TestEnvironment::processEventsUntil([target] { return !target->isHidDeviceOpen(); }, 10000));
                break;
            case Overtaker::Destroy:
                view.reset();
                // The device object went with the view; null makes settle() serve events without
                // touching it.
                target = nullptr;
                // The window lets go of a destroyed device by itself, without a call to
                // setCurrentDevice.
                EXPECT_EQ(window->currentDevice(), nullptr);
                break;
            case Overtaker::SecondUpload:
                // The new upload is accepted while the old one's step is still queued, so the loop
                // below meets the old step before the new ones.
                ASSERT_TRUE(window->startUpload(screenGif(), 0));
                break;
            }
            // An unplugged device object is still there: the dialog shows its failure.
            if (row.overtaker != Overtaker::Unplug) {
                EXPECT_FALSE(window->uploadDialog()->isVisible());
            }
            // The overtaken upload's step is run as well, as a timer already started would do, and
            // must send nothing. For the second upload the loop goes on, because its first step
            // queues its second.
            while (!steps.empty())
                runStep();
            settle(target);

            const QList<KXSimulatedRequest> sent = requests(simulated);
            const int videos = int(std::count_if(sent.cbegin(), sent.cend(), [](const KXSimulatedRequest &r) {
                return r.record.command == ImageStructCommand::UploadEnd;
            }));
            const auto interrupt = std::find_if(sent.cbegin(), sent.cend(), isInterrupt);
            // Checked in both directions: a device that stays must be told, and one that is gone
            // must have no such record.
            EXPECT_EQ(interrupt != sent.cend(), row.deviceStays);
            if (row.overtaker == Overtaker::SecondUpload) {
                // Start, INTVID, start again, then the second upload's video.
                ASSERT_EQ(videos, 1);
                ASSERT_GE(sent.size(), 4);
                // The interrupt has to stand between the two starts; after the second start it
                // would stop the new upload instead of the old one.
                EXPECT_EQ(sent.at(0).record.payload, kStart);
                EXPECT_TRUE(isInterrupt(sent.at(1)));
                EXPECT_EQ(sent.at(2).record.payload, kStart);
                EXPECT_EQ(sent.at(3).record.command, ImageStructCommand::UploadEnd);
            } else {
                EXPECT_EQ(videos, 0);
            }
            if (row.overtaker == Overtaker::RebindOther) {
                EXPECT_TRUE(requests(otherSimulated, ImageStructCommand::UploadEnd).isEmpty());
                // Closed here so that the following runs begin with the first view alone.
                other.reset();
            }
            if (row.overtaker == Overtaker::Unplug || row.overtaker == Overtaker::Destroy) {
                // An empty view is the sign for the next run to open a fresh device, for which the
                // hub is emptied first.
                view.reset();
                KXSimulatedDeviceHub::instance().detachAll();
            }
        }
    }
}

TEST_F(ObrechScreensaverTest, ClosingWhileTheVideoIsSentStopsItAndSendsIntvid)
{
    ASSERT_TRUE(window->startUpload(screenGif(), 0));
    runStep();
    settle(device()); // the start command is out; only the video meets the hold
    simulated->holdWrites(true);
    runStep();
    // From here on the video is known to be on its way and not merely queued, so closing meets a
    // transfer in progress.
    ASSERT_TRUE(simulated->waitUntilWriteHeld(10000));
    // The disabled button shows that the window itself has heard of the transfer; its signals need
    // served events to arrive.
    ASSERT_TRUE(TestEnvironment::processEventsUntil([this] { return !window->form().uploadButton->isEnabled(); }, 10000));
    KXDevice *target = device();
    window->close();
    // Released after the close. The other way round, the video could be written to its end before
    // the stop was asked for.
    simulated->holdWrites(false);
    settle(target);
    const QList<KXSimulatedRequest> sent = requests(simulated);
    // Start, video and interrupt make at least three; this guards the access by position below.
    ASSERT_GE(sent.size(), 3);
    EXPECT_EQ(sent.at(1).record.command, ImageStructCommand::UploadEnd);
    // The video reached the device but was cut off, which tells a stopped transfer from one that
    // merely had an interrupt after it.
    EXPECT_FALSE(sent.at(1).completed);
    EXPECT_TRUE(isInterrupt(sent.last()));
    EXPECT_EQ(std::count_if(sent.cbegin(), sent.cend(), isInterrupt), 1);
    // "CRT", two zero bytes, "INTVID", zeros to 1024 bytes; command 15, flag clear.
    QByteArray expected(1024, '\0');
    // 3 + 2 + 6 = 11 bytes. The length is given because the text holds zero bytes, at which a
    // plain C string would end, and replacing 11 bytes by 11 keeps the size at 1024. Spelling the
    // bytes out checks the protocol helper that isInterrupt() relies on.
    expected.replace(0, 11, QByteArray("CRT\0\0INTVID", 11));
    EXPECT_EQ(sent.last().record.payload, expected);
    EXPECT_EQ(sent.last().record.command, 15);
    EXPECT_FALSE(sent.last().record.flag);
    EXPECT_EQ(sent.last().record.sendParameters, ImageStruct::kDefaultSendParameters);
    EXPECT_FALSE(window->uploadSignalsConnected());
    // Closing also drops the binding, so the window must be given its device again before it is
    // shown below.
    EXPECT_EQ(window->currentDevice(), nullptr);

    // Closing an idle window right after showing it stops nothing it did not start, and
    // tells the device nothing.
    window->setCurrentDevice(DeviceController::forDevice(target));
    window->show();
    simulated->clearRequests();
    window->close();
    settle(target);
    EXPECT_TRUE(std::none_of(simulated->requests().cbegin(), simulated->requests().cend(), isInterrupt));
}

TEST_F(ObrechScreensaverTest, AnMp4IsReencodedOnceAndCancellingItSkipsTheUpload)
{
    const QString mp4 = MediaTools::make(MediaFixtures::outputDir() + "/clip.mp4",
                                         {"-f", "lavfi", "-i", "testsrc=size=320x480:rate=25:duration=1", "-c:v", "mpeg4"});
    // Position 3 is one for stills, yet an MP4 still takes the video route with its two steps.
    ASSERT_TRUE(window->startUpload(mp4, 3));
    runStep();
    runStep();
    settle(device());
    const QList<KXSimulatedRequest> videos = requests(simulated, ImageStructCommand::UploadEnd);
    ASSERT_EQ(videos.size(), 1);
    const QJsonObject stream = videoStream(videos.first().record.payload, "video.mp4");
    EXPECT_EQ(stream.value("codec_name").toString(), "mjpeg");
    // 320 x 0.7 = 224 and 480 x 0.7 = 336.
    EXPECT_EQ(stream.value("width").toInt(), 224); // 70 %, neither turned nor fitted
    EXPECT_EQ(stream.value("height").toInt(), 336);

    // Cancel in the conversion dialog: the "Skip" box, nothing more sent.
    simulated->clearRequests();
    // startUpload() does not return until the conversion ends, but it serves events meanwhile. A
    // timer is therefore the way to press Cancel from the same thread.
    QTimer press;
    QObject::connect(&press, &QTimer::timeout, [this] {
        // Ticks before the dialog appears do nothing.
        if (window->transcodeDialog()->isVisible())
            emit window->transcodeDialog()->canceled();
    });
    press.start(1);
    EXPECT_FALSE(window->startUpload(mp4, 0));
    // Stopped at once, so that no further tick acts on the dialog after the call has returned.
    press.stop();
    EXPECT_EQ(messages, QStringList{"Skip|Something wrong, skip the upload process."});
    EXPECT_TRUE(steps.empty());
    settle(device());
    EXPECT_TRUE(requests(simulated).isEmpty());
}

// The MP4 conversion serves events: a window closed, rebound or destroyed meanwhile sends
// nothing and is not touched after it is gone.
TEST_F(ObrechScreensaverTest, AWindowGoneOrReboundDuringTheMp4ConversionSendsNothing)
{
    // 120 pictures of 640x480, against 25 smaller ones in the test before, give the 1 ms timers
    // below more time to strike during the conversion.
    const QString mp4 = MediaTools::make(MediaFixtures::outputDir() + "/long.mp4",
                                         {"-f", "lavfi", "-i", "testsrc=size=640x480:rate=30:duration=4", "-c:v", "mpeg4"});
    QTimer during;
    QObject::connect(&during, &QTimer::timeout, [this] {
        // Binding the same device again is enough to overtake the conversion. The window pointer
        // is tested too, because the fixture's window can be empty.
        if (window && window->transcodeDialog()->isVisible())
            window->setCurrentDevice(DeviceController::forDevice(device()));
    });
    during.start(1);
    EXPECT_FALSE(window->startUpload(mp4, 0));
    during.stop();
    EXPECT_TRUE(messages.isEmpty()); // overtaken, not failed: no box

    // The fixture gives up ownership because the timer deletes the window; TearDown would
    // otherwise delete it a second time.
    KXObrechScreensaverUpdateWindow *raw = window.release();
    // Becomes null when the window is destroyed, so later ticks find nothing to delete and the
    // test can see that it is gone.
    QPointer<KXObrechScreensaverUpdateWindow> watched(raw);
    QTimer destroy;
    QObject::connect(&destroy, &QTimer::timeout, [&] {
        if (watched && watched->transcodeDialog()->isVisible())
            delete watched.data();
    });
    destroy.start(1);
    // The window is deleted while its own method is still running. The method has to notice this
    // when the conversion returns and leave without reading a member.
    EXPECT_FALSE(raw->startUpload(mp4, 0));
    destroy.stop();
    EXPECT_TRUE(watched.isNull());
    settle(device());
    EXPECT_TRUE(requests(simulated).isEmpty());
    EXPECT_TRUE(steps.empty());
}

TEST_F(ObrechScreensaverTest, TheWindowOffersFourPositionsAndTheFilesEachTakes)
{
    QComboBox *positions = window->form().positionBox;
    ASSERT_EQ(positions->count(), 4);
    EXPECT_EQ(positions->itemText(0), "1 gif");
    EXPECT_EQ(positions->itemText(3), "4 jpg jpeg png");
    EXPECT_EQ(positions->currentIndex(), 0);
    // The filter's first word follows the program's language, so the expected text is built the
    // same way and the test holds in both.
    const QString image = LanguageUtilities::text("Image", "图像");
    EXPECT_EQ(window->fileFilter(), image + " ( *.gif )");
    for (int index = 1; index < 4; ++index) {
        // Choosing a position is enough to change the filter; no other call is needed.
        positions->setCurrentIndex(index);
        EXPECT_EQ(window->fileFilter(), image + " ( *.jpg *.jpeg *.png )");
    }
    EXPECT_EQ(window->size(), QSize(480, 160));
    EXPECT_TRUE(window->testAttribute(Qt::WA_ShowModal));
    EXPECT_EQ(window->parentWidget(), nullptr);
    // Every show starts from the first position with an empty path.
    window->close();
    // Closing dropped the device, so it is bound again before showing. The loop left the box at
    // index 3, which is why index 0 afterwards proves the reset.
    window->setCurrentDevice(DeviceController::forDevice(device()));
    window->show();
    EXPECT_EQ(positions->currentIndex(), 0);
}

TEST_F(ObrechScreensaverTest, TheUploadSignalsAreConnectedOncePerBindingAndShowing)
{
    // SetUp has already shown the window, so this second show is the one that must not connect the
    // signals again.
    window->show();
    const ScreensaverWindowForm &form = window->form();
    // The signals are emitted on the device by hand, which tests the window's side without a
    // transfer.
    emit device()->sigSetUploadProgressMaxSize(8);
    emit device()->sigUpdateLogoUploadProgress(8);
    EXPECT_EQ(form.progressBar->value(), 0);
    emit device()->sigUpdateLogoUploadProgress(3);
    EXPECT_EQ(form.progressBar->value(), 3);
    // A double connection would show the error text twice over; one text it is.
    emit device()->sigLogoUploadError(QStringLiteral("x"));
    EXPECT_EQ(form.statusLabel->text(), LanguageUtilities::text("FailedToUpload", "上传失败") + "x");
    window->close();
    EXPECT_FALSE(window->uploadSignalsConnected());
    emit device()->sigSetUploadProgressMaxSize(8);
    // A new maximum disables the button while the signals are connected, as the last line of this
    // test shows; after closing it stays enabled because the signal no longer arrives.
    EXPECT_TRUE(form.uploadButton->isEnabled());
    window->setCurrentDevice(DeviceController::forDevice(device()));
    // Binding a hidden window does not connect yet; showing it does.
    EXPECT_FALSE(window->uploadSignalsConnected());
    window->show();
    EXPECT_TRUE(window->uploadSignalsConnected());
    emit device()->sigSetUploadProgressMaxSize(8);
    EXPECT_FALSE(form.uploadButton->isEnabled());
}

// What a user does: the view's button opens the window, a GIF is picked and sent; the video
// leaves two seconds after its start command, on the window's own timers.
TEST_F(ObrechScreensaverTest, TheViewsButtonOpensTheWindowThatSendsTheGifTwoSecondsAfterItsStart)
{
    // The view opens a window of its own, which has no step scheduler from the fixture, so the
    // real timers run here.
    const KXSimulatedDeviceModel description = buildWholeView();
    view->openDevice(description.vendorId, description.productId, description.serialNumber, description.usagePage,
                     description.usage, 0);
    ASSERT_TRUE(view->isDeviceOpen());
    settle(device());
    simulated->clearRequests();

    // The pane's notes keep the mouse to themselves.
    auto *notes = view->findChild<KXObrechScreensaverLabel *>(QStringLiteral("ScreensaverToolTipsObrech"));
    ASSERT_NE(notes, nullptr);
    EXPECT_FALSE(notes->canUpdateImage());
    EXPECT_EQ(notes->size(), QSize(360, 230));
    QMouseEvent release(QEvent::MouseButtonRelease, QPointF(5, 5), QPointF(5, 5), Qt::RightButton, Qt::NoButton,
                        Qt::NoModifier);
    // A new event counts as accepted from the start, so the flag is cleared first; otherwise the
    // check below would pass even if nobody handled the event.
    release.setAccepted(false);
    QCoreApplication::sendEvent(notes, &release);
    EXPECT_TRUE(release.isAccepted());

    auto *button = view->findChild<QPushButton *>(QStringLiteral("EditScreensaver"));
    ASSERT_NE(button, nullptr);
    // The click has to return while the window is open. A window run in its own event loop would
    // hold the test here.
    button->click();
    auto *opened = qobject_cast<KXObrechScreensaverUpdateWindow *>(QApplication::activeModalWidget());
    // The window may be open without being reported as the active modal widget, so the visible
    // top-level widgets are searched as well.
    if (!opened) {
        for (QWidget *top : QApplication::topLevelWidgets())
            if (auto *candidate = qobject_cast<KXObrechScreensaverUpdateWindow *>(top); candidate && candidate->isVisible())
                opened = candidate;
    }
    ASSERT_NE(opened, nullptr);
    EXPECT_EQ(opened->currentDevice(), DeviceController::forDevice(device()));
    auto *path = opened->findChild<QLineEdit *>();
    ASSERT_NE(path, nullptr);
    path->setText(screenGif());
    opened->findChild<QPushButton *>(QStringLiteral("UpdateScreensaver"))->click();

    ASSERT_TRUE(TestEnvironment::processEventsUntil(
        [this] { return !requests(simulated, ImageStructCommand::UploadEnd).isEmpty(); }, 20000));
    settle(device());
    const QList<KXSimulatedRequest> sent = requests(simulated);
    // Found by its payload, as the time is measured from the start record and not from whatever
    // else the view may send.
    const auto start = std::find_if(sent.cbegin(), sent.cend(), [](const KXSimulatedRequest &r) {
        return r.record.payload == kStart;
    });
    ASSERT_NE(start, sent.cend());
    const QList<KXSimulatedRequest> videos = requests(simulated, ImageStructCommand::UploadEnd);
    ASSERT_EQ(videos.size(), 1);
    // Two steps of 1000 ms; Qt's timers count whole milliseconds, so each step may end a
    // fraction of one early, and the start record may reach the device later than it was
    // sent (on a loaded machine it waits behind other writes): a gap well past one step, not
    // to the millisecond.
    EXPECT_GE(videos.first().receivedAtMs - start->receivedAtMs, 1900);
    EXPECT_EQ(videoStream(videos.first().record.payload, "sent.mov").value("codec_name").toString(), "mjpeg");
    // The window is closed after its transfer has ended, so that closing does not interrupt
    // anything.
    ASSERT_TRUE(TestEnvironment::processEventsUntil([opened] { return opened->form().uploadButton->isEnabled()
                                                                      && opened->form().progressBar->value() > 0; },
                                                    20000));
    opened->close();
}

// The Obrech view's screensaver pane starts with the slots panel, hidden, listing the four
// slots with the files the settings store remembers for them.
TEST_F(ObrechScreensaverTest, TheViewsScreensaverPaneHoldsTheHiddenSlotsPanelWithTheStoredFiles)
{
    // A path is enough; no file is written there.
    const QString stored = MediaFixtures::outputDir() + "/slot2.png";
    // Values left in the store by earlier tests would show up in the slots that are expected to be
    // empty.
    for (int slot = 0; slot < KXGifOrPictureLabel::kSlots; ++slot)
        Utilities::removeSettingsValue(QStringLiteral("screensaver/%1").arg(slot));
    // Slots count from 0, so this is the third one. The value is stored before the view is built,
    // so that the panel finds it there.
    Utilities::setSettingsValue(QStringLiteral("screensaver/2"), stored);
    buildWholeView();
    view->show();

    auto *panel = view->findChild<KXGifOrPictureLabel *>(QStringLiteral("ScreensaverSlotsPanel"));
    ASSERT_NE(panel, nullptr);
    // isHidden() asks about the panel's own state. isVisible() would be false here in any case,
    // because the pane around it is not shown yet.
    EXPECT_TRUE(panel->isHidden());
    auto *button = view->findChild<QPushButton *>(QStringLiteral("EditScreensaver"));
    ASSERT_NE(button, nullptr);
    // The view starts in key mode; the pane shows in screensaver mode.
    EXPECT_FALSE(button->isVisible());
    auto *screensaverMode = view->findChild<QRadioButton *>(QStringLiteral("ScreensaverMode"));
    ASSERT_NE(screensaverMode, nullptr);
    screensaverMode->click();
    EXPECT_TRUE(button->isVisible());
    auto *pane = qobject_cast<QWidget *>(panel->parent());
    // The panel and the button must share one parent, or their places in its layout could not be
    // compared.
    ASSERT_EQ(pane, button->parentWidget());
    auto *layout = qobject_cast<QVBoxLayout *>(pane->layout());
    ASSERT_NE(layout, nullptr);
    // An index of 0 puts the panel above the button; indexOf() gives -1 for a widget that the
    // layout does not hold.
    EXPECT_EQ(layout->indexOf(panel), 0);
    EXPECT_EQ(layout->indexOf(button), 1);

    ASSERT_EQ(panel->slotList()->count(), KXGifOrPictureLabel::kSlots);
    for (int slot = 0; slot < KXGifOrPictureLabel::kSlots; ++slot) {
        QWidget *row = panel->slotList()->itemWidget(panel->slotList()->item(slot));
        ASSERT_NE(row, nullptr);
        auto *file = row->findChild<QLabel *>(QStringLiteral("file"));
        ASSERT_NE(file, nullptr);
        // The tooltip is compared because it carries the full stored path; the three other slots
        // must have none.
        EXPECT_EQ(file->toolTip(), slot == 2 ? stored : QString()) << slot;
    }
    // Removed again so that later tests do not find this path in the store.
    Utilities::removeSettingsValue(QStringLiteral("screensaver/2"));
}
