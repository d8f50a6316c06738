// The upload progress dialog: what each upload signal does to its label, bar and Close button,
// what a close stops on the device, the keyboard logo's follow-up, and a device that goes away
// while the dialog is bound to it.
#include "capture/kxuploaddialog.h"
#include "devicecontrol/devicecontroller.h"
#include "common/languageutilities.h"
#include "deviceview/simulateddevicestartup.h"
#include "edition/kxcoreconfiguration.h"
#include "kxlibrary/kxdevice.h"
#include "kxlibrary/kxsimulateddevice.h"
#include "testenvironment.h"

#include <gtest/gtest.h>

#include <QPushButton>
#include <QSignalSpy>
#include <QThread>

#include <memory>
#include <thread>

namespace {

// A device object that counts what a close asks of it.
class CountingDevice : public KXDevice
{
public:
    // The base class is not called, so a close changes nothing but the count.
    void clearSendQueue() override { ++clears; }
    void updateUploadLogoState(bool uploading, bool showAfterUpload) override
    {
        // Kept as pairs in call order, so a test compares both the arguments and the number of
        // calls.
        logoStates.append({uploading, showAfterUpload});
    }
    int clears = 0;
    QList<QPair<bool, bool>> logoStates;
};

// A counting device and its controller, as a view makes them.
struct CountedController
{
    // Members are initialised in the order they are declared: the reference and the controller
    // both need the shared pointer above them. In the tests this object is declared before the
    // dialog, so the dialog is destroyed first.
    QSharedPointer<CountingDevice> counted = QSharedPointer<CountingDevice>::create();
    CountingDevice &device = *counted;
    DeviceController controller{counted};
};

// Expected labels are looked up by key, so the tests hold no wording of their own.
QString text(const char *key) { return LanguageUtilities::text(key, QString()); }

class UploadDialogTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        LanguageUtilities::instance()->initLanguage(KXCoreConfiguration::buildEditionId());
        LanguageUtilities::instance()->setLanguageString(QStringLiteral("en"));
    }
    void TearDown() override
    {
        // The stage is static and outlives a test, while the functions one test stores in it refer
        // to that test's local dialog and counter. Clearing it keeps a later upload from calling
        // into variables that are gone.
        KXUploadDialog::setFollowUpStage({});
        // The hub is shared by the whole process as well; a simulated device left attached would
        // still be there for the next test.
        KXSimulatedDeviceHub::instance().detachAll();
    }
};

} // namespace

TEST_F(UploadDialogTest, EachUploadSignalSetsTheLabelTheBarAndTheCloseButton)
{
    CountedController bound;
    CountingDevice &device = bound.device;
    KXUploadDialog dialog;
    EXPECT_EQ(dialog.windowTitle(), text("UploadProfile"));
    EXPECT_EQ(dialog.size(), QSize(400, 120));
    EXPECT_TRUE(dialog.isModal());
    EXPECT_EQ(dialog.maxProgressSize(), 100) << "the bar's own maximum until a run sets one";
    dialog.setCurrentDevice(&bound.controller);
    dialog.show();
    EXPECT_EQ(dialog.statusText(), text("StartUpload"));
    EXPECT_FALSE(dialog.isCloseButtonEnabled());

    struct Step
    {
        const char *what;
        std::function<void()> signal;
        QString label;
        int value;
        int maximum;
        bool closeEnabled;
    };
    // The rows build on each other, each starting from the state the one before left behind.
    // Progress of 8 out of 8 does not move the bar from 5: only sigLogoUploaded fills it and
    // enables Close. A new run sets the value back to 0 and disables Close again, and the two
    // failures leave the bar at 1 of 3.
    const std::vector<Step> steps = {
        {"a run starts", [&] { emit device.sigSetUploadProgressMaxSize(8); }, text("Uploading"), 0, 8, false},
        {"progress below the maximum", [&] { emit device.sigUpdateLogoUploadProgress(5); }, text("Uploading"), 5, 8, false},
        {"progress at the maximum is ignored", [&] { emit device.sigUpdateLogoUploadProgress(8); }, text("Uploading"), 5, 8, false},
        {"finished fills the bar", [&] { emit device.sigLogoUploaded(); }, text("UploadSuccessful"), 8, 8, true},
        {"another run in the same showing", [&] { emit device.sigSetUploadProgressMaxSize(3); }, text("Uploading"), 0, 3, false},
        {"an error keeps the bar", [&] { emit device.sigUpdateLogoUploadProgress(1); emit device.sigLogoUploadError("broken pipe"); },
         LanguageUtilities::withColon(text("FailedToUpload"), QStringLiteral("broken pipe")), 1, 3, true},
        {"too large", [&] { emit device.sigExceededLogoSizeLimit(); }, text("FileSizeExceededLimitSize"), 1, 3, true},
    };
    for (const Step &step : steps) {
        // The checks follow with no event processing in between, so on the dialog's own thread a
        // signal must have taken effect by the time emit returns.
        step.signal();
        EXPECT_EQ(dialog.statusText(), step.label) << step.what;
        EXPECT_EQ(dialog.uploadProgress(), step.value) << step.what;
        EXPECT_EQ(dialog.maxProgressSize(), step.maximum) << step.what;
        EXPECT_EQ(dialog.isCloseButtonEnabled(), step.closeEnabled) << step.what;
    }

    // A second show for the same device connects nothing twice.
    QCoreApplication::processEvents();
    dialog.hide();
    dialog.show();
    // The spy starts after the events of the table have been processed, so a finish still pending
    // from there is not counted.
    QSignalSpy finished(&dialog, &KXUploadDialog::sigUploadFinihed);
    emit device.sigLogoUploaded();
    // Waits for the first finish; the events processed after it give a second one, from a doubled
    // connection, the chance to show up before the count is compared.
    ASSERT_TRUE(TestEnvironment::processEventsUntil([&] { return finished.size() >= 1; }, 5000));
    QCoreApplication::processEvents();
    EXPECT_EQ(finished.size(), 1);
}

TEST_F(UploadDialogTest, TheHiddenCloseButtonComesBackAfterAnEndButNotAfterTheSizeRefusal)
{
    CountedController bound;
    CountingDevice &device = bound.device;
    KXUploadDialog dialog;
    dialog.setCurrentDevice(&bound.controller);
    dialog.setWindowStyleByProcess(false);
    dialog.show();
    EXPECT_FALSE(dialog.isCloseButtonShown());
    // The refusal for size enables the button but leaves it hidden, whereas an error or a success
    // also brings it back.
    emit device.sigExceededLogoSizeLimit();
    EXPECT_FALSE(dialog.isCloseButtonShown());
    EXPECT_TRUE(dialog.isCloseButtonEnabled());
    emit device.sigLogoUploadError("x");
    EXPECT_TRUE(dialog.isCloseButtonShown());
    // Hides the button again, as the error has just shown it; otherwise the success below would
    // prove nothing.
    dialog.setWindowStyleByProcess(false);
    emit device.sigLogoUploaded();
    EXPECT_TRUE(dialog.isCloseButtonShown());
}

TEST_F(UploadDialogTest, AClosingStopsOnlyAnUnfinishedTransferAndUnbinds)
{
    struct Case
    {
        const char *what;
        std::function<void(KXDevice &)> before;
        bool stops;
    };
    // What decides is whether the bar is short of its maximum, not whether a run was announced.
    // Nothing yet out of the default 100 and 2 of 4 count as unfinished; 4 of 4 and 0 of 0 have
    // nothing left to stop.
    const std::vector<Case> cases = {
        {"freshly shown, nothing arrived", [](KXDevice &) {}, true},
        {"half-way", [](KXDevice &d) { emit d.sigSetUploadProgressMaxSize(4); emit d.sigUpdateLogoUploadProgress(2); }, true},
        {"finished", [](KXDevice &d) { emit d.sigSetUploadProgressMaxSize(4); emit d.sigLogoUploaded(); }, false},
        {"a run of nothing", [](KXDevice &d) { emit d.sigSetUploadProgressMaxSize(0); }, false},
    };
    for (const Case &c : cases) {
        // Both models must have their queue cleared, but only the first may get a logo state, so
        // an unknown model checks that the two calls are decided separately.
        for (const char *model : {"Tazmer", "NoSuchModel"}) {
            CountedController bound;
    CountingDevice &device = bound.device;
            device.setCurrentDeviceUUID(model);
            KXUploadDialog dialog;
            dialog.setCurrentDevice(&bound.controller);
            dialog.show();
            c.before(device);
            dialog.close();
            EXPECT_EQ(device.clears, c.stops ? 1 : 0) << c.what << " " << model;
            // Only the models that show the new logo after an upload get their state reset.
            const bool resets = c.stops && QLatin1String(model) == QLatin1String("Tazmer");
            using States = QList<QPair<bool, bool>>;
            // The one expected call says that no upload is running and that the logo is to be
            // shown afterwards.
            const States expected = resets ? States{{false, true}} : States{};
            EXPECT_EQ(device.logoStates, expected) << c.what << " " << model;
            EXPECT_TRUE(dialog.currentDevice().isNull()) << c.what;
            // No case uses a maximum of 9, so the bar could take it only through a connection that
            // survived the close.
            emit device.sigSetUploadProgressMaxSize(9);
            EXPECT_NE(dialog.maxProgressSize(), 9) << "unbound: " << c.what;
        }
    }

    // Unbound, or shutting down: a close makes no device call.
    CountedController bound;
    CountingDevice &device = bound.device;
    KXUploadDialog dialog;
    dialog.show();
    dialog.close();
    dialog.setCurrentDevice(&bound.controller);
    dialog.show();
    // Set before the close, since the close is what reads it. The clears counted below cover both
    // this close and the unbound one above.
    dialog.setSoftwareRelease(true);
    dialog.close();
    EXPECT_EQ(device.clears, 0);
    EXPECT_EQ(dialog.currentDevice().data(), &bound.controller) << "shutting down touches no connection either";
}

TEST_F(UploadDialogTest, AFinishedUploadWithTheFollowUpFlagHandsOverToTheNextStage)
{
    CountedController bound;
    CountingDevice &device = bound.device;
    KXUploadDialog dialog;
    dialog.setCurrentDevice(&bound.controller);
    dialog.show();
    // The flag alone starts nothing: the first finish below finds no stage, so it must leave both
    // the flag and the window as they are for a later finish.
    dialog.setIsMollunUpLoad(true);

    // No settings window: the flag stays and the dialog stays up.
    emit device.sigLogoUploaded();
    EXPECT_TRUE(dialog.isMollunUpLoad());
    EXPECT_TRUE(dialog.isVisible());

    int started = 0;
    // Starts as true, so the check below passes only if the stage really ran and found the dialog
    // hidden.
    bool visibleWhenStarted = true;
    // The first function tells whether the next stage can start, the second starts it.
    KXUploadDialog::setFollowUpStage({[] { return true; }, [&] {
                                          ++started;
                                          visibleWhenStarted = dialog.isVisible();
                                      }});
    emit device.sigLogoUploaded();
    EXPECT_EQ(started, 1);
    EXPECT_FALSE(visibleWhenStarted) << "hidden before the next stage starts";
    EXPECT_FALSE(dialog.isMollunUpLoad());
    EXPECT_EQ(dialog.currentDevice().data(), &bound.controller) << "hidden, not closed: the device stays bound";
    EXPECT_EQ(device.clears, 0);
    // The device is still bound, so this signal does reach the dialog; only the cleared flag keeps
    // the stage from starting twice.
    emit device.sigLogoUploaded();
    EXPECT_EQ(started, 1) << "the flag is spent";
}

TEST_F(UploadDialogTest, SignalsFromAnotherThreadReachTheDialogOnItsOwnThread)
{
    CountedController bound;
    CountingDevice &device = bound.device;
    KXUploadDialog dialog;
    dialog.setCurrentDevice(&bound.controller);
    dialog.show();
    QThread *gui = QThread::currentThread();
    QThread *ranOn = nullptr;
    QObject::connect(&dialog, &KXUploadDialog::sigUploadFinihed, &dialog, [&] { ranOn = QThread::currentThread(); });
    // Qt compares the emitting thread with the receiver's thread at each emit, so these three
    // become queued calls. They are handled in the order sent, which is why the bar ends at 2 of 2
    // and not at 1.
    std::thread worker([&] {
        emit device.sigSetUploadProgressMaxSize(2);
        emit device.sigUpdateLogoUploadProgress(1);
        emit device.sigLogoUploaded();
    });
    // The join comes before any event is processed, so an emit that waited for the dialog's thread
    // would hang the test here.
    worker.join();
    ASSERT_TRUE(TestEnvironment::processEventsUntil([&] { return ranOn != nullptr; }, 5000));
    EXPECT_EQ(ranOn, gui);
    EXPECT_EQ(dialog.uploadProgress(), 2);
    EXPECT_EQ(dialog.statusText(), text("UploadSuccessful"));
}

// A real transfer on a simulated device: closing mid-way stops it there; a device unplugged
// and deleted mid-way leaves the dialog unbound, and its close reaches nothing.
TEST_F(UploadDialogTest, EarlyCloseStopsARealTransferAndAnUnpluggedDeviceIsLetGo)
{
    KXSimulatedDeviceModel model = SimulatedDeviceStartup::descriptionForModel(QStringLiteral("Tazmer")).value();
    model.serialNumber = QStringLiteral("UPLOAD-1");
    auto simulated = KXSimulatedDeviceHub::instance().attach(model);
    auto device = QSharedPointer<KXDevice>::create();
    device->setCurrentDeviceUUID(QStringLiteral("Tazmer"));
    ASSERT_TRUE(device->open(model.vendorId, model.productId, model.serialNumber, model.usagePage, model.usage, 0));
    // Opening keeps the device busy for a while; the uploads below should start from an idle one.
    ASSERT_TRUE(TestEnvironment::processEventsUntil([&] { return !device->isBusy(); }, 10000));

    auto upload = [&] {
        ImageStruct picture;
        picture.command = ImageStructCommand::UploadStart;
        picture.keyIndex = 1;
        picture.payload = QByteArray(64 * 1024, '\x5a');
        device->sendImageStructs({picture, device->getTrailingRecord()}, true);
    };

    // Held by a pointer so that the test can destroy the controller while the dialog still lives.
    auto controller = std::make_unique<DeviceController>(device);
    KXUploadDialog dialog;
    QSignalSpy errors(device.get(), &KXDevice::sigLogoUploadError);
    // The dialog bound and shown, an upload under way and its writes held on the device.
    auto startHeldUpload = [&] {
        // Drops the requests of the opening, so that the first one listed later belongs to this
        // upload.
        simulated->clearRequests();
        // Writes are held before the upload begins, so it cannot finish before the test closes the
        // dialog or unplugs the device.
        simulated->holdWrites(true);
        // Bound anew each time, because a close unbinds the dialog, and before the upload, so that
        // its start signal is not missed.
        dialog.setCurrentDevice(controller.get());
        dialog.show();
        upload();
        return simulated->waitUntilWriteHeld(10000);
    };
    ASSERT_TRUE(startHeldUpload());
    // Waits until the start of the run has reached the dialog, so the close happens during a known
    // transfer.
    ASSERT_TRUE(TestEnvironment::processEventsUntil([&] { return dialog.statusText() == text("Uploading"); }, 5000));
    dialog.close();
    // The held write goes on only after the close; the device then reports the stopped upload as
    // exactly one error.
    simulated->holdWrites(false);
    ASSERT_TRUE(TestEnvironment::processEventsUntil([&] { return errors.size() == 1; }, 10000));
    const QList<KXSimulatedRequest> requests = simulated->requests();
    ASSERT_FALSE(requests.isEmpty());
    EXPECT_FALSE(requests.first().completed) << "stopped part-way";

    ASSERT_TRUE(startHeldUpload());
    simulated->unplug();
    // Lets the held write return before the device object is given up below.
    simulated->holdWrites(false);
    // The view lets go of the device and its controller when the device goes.
    controller.reset();
    device.reset();
    // The dialog must notice the deletion by itself, as nothing here called close() or
    // setCurrentDevice().
    EXPECT_TRUE(dialog.currentDevice().isNull());
    dialog.close(); // under ASan: would touch the freed device through a raw pointer
    EXPECT_FALSE(dialog.isVisible());
}
