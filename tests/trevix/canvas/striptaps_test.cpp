// A touch on the Pirrel Pro strip in control-bar mode runs the item under the finger, on the
// whole road from the simulated device: the touches of the newer firmware through the view's
// gesture recogniser, and the older firmware's strip reports through the device's controller,
// its driver and the canvas. The items are a page key, a brightness key and a scene key.
#include "canvastestsupport.h"

#include "actions/actionclock.h"
#include "canvas/deviceadmission.h"
#include "common/utilities.h"
#include "deviceview/kxactiontouchbarwidget.h"
#include "devicemodels/utilities_devicemodels.h"
#include "edition/kxcoreconfiguration.h"
#include "keys/kxactioncanvaslabel.h"
#include "keytestsupport.h"
#include "model/sceneswitchrequests.h"
#include "sceneeditor/kxpages.h"
#include "pirrelstripreports.h"
#include "scenetestsupport.h"

#include <QSignalSpy>

#include <functional>
#include <vector>

namespace {

constexpr char kModel[] = "PirrelProE";
constexpr int kStoredBrightness = 80;

// The strip's items as the view lays them out: the first item's middle three fifths are x 54
// to 138 of the strip, the second's 206 to 290, the third's 358 to 442.
constexpr int kPageItemX = 96;
constexpr int kBrightnessItemX = 248;
constexpr int kSceneItemX = 400;

QJsonObject item(const char *uuid, const char *id, const QJsonObject &settings = {})
{
    return QJsonObject{{"UUID", uuid},       {"ActionID", id},    {"Name", "Item"}, {"Width", 142},
                       {"Height", 66},       {"State", 0},        {"Settings", settings},
                       {"States", QJsonArray{QJsonObject{}}}};
}

struct Road
{
    const char *name;
    const char *firmware;
    bool keyCodes; // the older firmware's strip reports
};

const Road kRoads[] = {{"touches", "V3.0.1.16", false}, {"keycodes", "V3.0.1.2", true}};

} // namespace

class StripTaps : public CanvasFixture, public ::testing::WithParamInterface<Road>
{
protected:
    void SetUp() override
    {
        CanvasFixture::SetUp();
        KXProfileManager::release();
        ActionClock::setManual(true);
        serial = modelFor(QLatin1String(kModel)).serialNumber;
        const QString main = SceneTest::sceneName(1);
        const QString second = SceneTest::sceneName(2);
        QJsonObject manifest = SceneTest::basicManifest();
        manifest.insert("DeviceUUID", kModel);
        manifest.insert("DeviceSerialNumber", serial);
        manifest.insert("Pages", QJsonObject{{"Current", main}, {"Pages", QJsonArray{main, second}}});
        manifest.insert("Actions",
                        QJsonObject{{"touchbar",
                                     QJsonObject{{"UUID", "touchbar"},
                                                 {"Settings", QJsonObject{{"widgetCurrX", 0}}},
                                                 {"States", QJsonArray{QJsonObject{}}},
                                                 {"Actions", QJsonArray{item("com.quenby.trevix.page.next", "page-item"),
                                                                        item("com.quenby.trevix.device.brightness",
                                                                             "light-item", {{"actionIdx", 0}}),
                                                                        item("com.quenby.trevix.profile.rotate", "scene-item",
                                                                             {{"ProfileUUID", "PreviousScene"}})}}}}});
        const QString folder = QDir::toNativeSeparators(SceneTest::makeMainScene(main, manifest));
        QJsonObject page = SceneTest::basicManifest(QStringLiteral("Page 2"));
        page.insert("DeviceUUID", kModel);
        page.insert("DeviceSerialNumber", serial);
        SceneTest::makeSubScene(main, second, page);
        Utilities::saveDeviceConfig(QLatin1String(kModel), main, folder, serial, QString());
        Utilities::setTouchBarMode(QLatin1String(kModel), serial, true);
        Utilities::setTouchClick(true);
        Utilities::saveDeviceBrightness(QLatin1String(kModel), kStoredBrightness, serial);

        ASSERT_TRUE(show(QLatin1String(kModel), QLatin1String(GetParam().firmware)));
        // After the view: the plug-in manager it starts installs its own lookup, which counts
        // the built-in actions removed (their plug-in folder does not ship with the tests).
        managerLookup = PluginActionLookup::instance();
        builtins = std::make_unique<KeyTest::FakePluginLookup>();
        ASSERT_TRUE(processUntil([this] { return device()->getFirmwareVersion() == QLatin1String(GetParam().firmware); }));
        controller()->setReportSchedule([this](int, std::function<void()> run) { pending.push_back(std::move(run)); });
        admission = std::make_unique<DeviceAdmission>(canvas.get());
        strip = view->touchStrip();
        ASSERT_TRUE(strip);
        ASSERT_EQ(strip->getListLable().size(), 3);
        pages = view->pageBar();
        ASSERT_TRUE(pages);
        ASSERT_EQ(pages->currentPage(), 1);
        reports = std::make_unique<QSignalSpy>(device(), &KXDevice::sigReadData);
    }

    void TearDown() override
    {
        reports.reset();
        admission.reset();
        // The manager's lookup back before the fixture lets the manager go with it.
        builtins.reset();
        if (managerLookup)
            PluginActionLookup::setInstance(managerLookup);
        CanvasFixture::TearDown();
        ActionClock::setManual(false);
        KXProfileManager::release();
    }

    // Waits until the device's reports so far reached the view (they come from its reader).
    void deliver(int count)
    {
        delivered += count;
        ASSERT_TRUE(processUntil([this] { return reports->count() >= delivered; }));
    }

    // A short touch at x, as scripts/simulate-key.sh taps.
    void tap(int x)
    {
        if (GetParam().keyCodes) {
            simulated->injectReport(PirrelStripReports::touch(1, x));
            simulated->injectReport(PirrelStripReports::touch(0, x));
        } else {
            ASSERT_EQ(admission->simulateInput(QStringLiteral("tap %1 60").arg(x)), QString());
        }
        deliver(2);
        settle();
    }

    // A touch at x held past the long press.
    void hold(int x)
    {
        if (GetParam().keyCodes) {
            simulated->injectReport(PirrelStripReports::touch(1, x));
            deliver(1);
            settle();
            simulated->injectReport(PirrelStripReports::touch(0, x));
        } else {
            simulated->injectTouch(0, x, 60, 5000, 1);
            deliver(1);
            ActionClock::advance(700);
            simulated->injectTouch(2, x, 60, 6000, 1);
        }
        deliver(1);
        settle();
    }

    // Runs the delayed steps of the strip, its reports and its items.
    void settle()
    {
        for (int round = 0; round < 4; ++round) {
            std::vector<std::function<void()>> due;
            due.swap(pending);
            for (const std::function<void()> &run : due)
                run();
            ActionClock::advance(600);
            QCoreApplication::processEvents();
        }
    }

    int storedBrightness() const
    {
        return Utilities::getDeviceBrightness(KXCoreConfiguration::getSoftwareUUID(), QLatin1String(kModel), serial);
    }

    std::vector<std::function<void()>> pending; // the delayed steps, run by settle() whatever their delay
    std::unique_ptr<KeyTest::FakePluginLookup> builtins;
    PluginActionLookup *managerLookup = nullptr;
    QString serial;
    std::unique_ptr<DeviceAdmission> admission;
    KXActionTouchBarWidget *strip = nullptr;
    KXPages *pages = nullptr;
    std::unique_ptr<QSignalSpy> reports;
    int delivered = 0;
};

TEST_P(StripTaps, ATapOnThePageItemTurnsThePage)
{
    tap(kPageItemX);
    EXPECT_EQ(pages->currentPage(), 2);
    // A tap beside the items runs nothing.
    tap(kPageItemX + 60);
    EXPECT_EQ(pages->currentPage(), 2);
}

TEST_P(StripTaps, ATapAndAHoldOnTheBrightnessItemStepTheStoredLevel)
{
    QSignalSpy shown(canvas.get(), &KXActionCanvasWidget::sigUpdateSettingBrightDisply);
    tap(kBrightnessItemX);
    EXPECT_EQ(storedBrightness(), kStoredBrightness + 5);
    EXPECT_EQ(shown.count(), 1);
    hold(kBrightnessItemX);
    EXPECT_GT(storedBrightness(), kStoredBrightness + 5);
    EXPECT_EQ(pages->currentPage(), 1);
}

TEST_P(StripTaps, ATapOnTheSceneItemAsksForTheScene)
{
    QSignalSpy asked(SceneSwitchRequests::instance(),
                     qOverload<const QString &, const QString &, const QString &>(&SceneSwitchRequests::sigSwitchProfile));
    tap(kSceneItemX);
    ASSERT_EQ(asked.count(), 1);
    EXPECT_EQ(asked.first().value(0).toString(), QLatin1String(kModel));
    EXPECT_EQ(asked.first().value(1).toString(), QStringLiteral("PreviousScene"));
    EXPECT_EQ(asked.first().value(2).toString(), serial);
}

INSTANTIATE_TEST_SUITE_P(Roads, StripTaps, ::testing::ValuesIn(kRoads),
                         [](const ::testing::TestParamInfo<Road> &info) { return std::string(info.param.name); });
