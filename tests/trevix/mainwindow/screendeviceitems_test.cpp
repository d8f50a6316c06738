// An action dragged from the action list onto a screen or keyboard device (the Tolvane card
// strip, a Jorsk or Zebrun screen, a Varnok Pro key) is in the scene on disk; the real
// program started again on the same data shows it to its plug-in (a real Node.js one that,
// like the public SDK, drops what it was not told of), and a card's touches reach the
// plug-in once each, saying whether they were held, with the card's coordinates.
// The strips' items draw as large buttons and keep their action on a delete request.
#include "mainwindowfixture.h"
#include "droptestsupport.h"
#include "runningtrevix.h"
#include "scenetestsupport.h"

#include "actionlist/actionlistroles.h"
#include "actionlist/kxactiontreewidget.h"
#include "common/utilities.h"
#include "devicecontrol/devicecontroller.h"
#include "deviceview/kxactiontouchbarwidget.h"
#include "edition/kxcoreconfiguration.h"
#include "deviceview/kxdevicedisplaywidget.h"
#include "screendevices/jorsk/jorskshowwidget.h"
#include "screendevices/tolvaneshowwidget.h"
#include "sceneeditor/kxpages.h"

#include <QDragEnterEvent>
#include <QDropEvent>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTest>
#include <QMimeData>
#include <QTreeWidgetItem>

namespace {

const QString kPlugin = QStringLiteral("com.example.screencards.doVideva");
const QString kKeyAction = QStringLiteral("com.example.screencards.key");
const QString kCardAction = QStringLiteral("com.example.screencards.card");

// Where the dropped action goes.
enum class Target { StripCard, ScreenCard, ScreenKey, Key };

struct Row
{
    const char *model;
    Target target;
};

void PrintTo(const Row &row, std::ostream *out) { *out << row.model; }

QJsonObject coordinatesOf(const QJsonObject &frame)
{
    return frame.value(QStringLiteral("payload")).toObject().value(QStringLiteral("coordinates")).toObject();
}

class ScreenDeviceItems : public MainWindowTest, public ::testing::WithParamInterface<Row>
{
protected:
    void SetUp() override
    {
        MainWindowTest::SetUp();
        if (QStandardPaths::findExecutable(QStringLiteral("node")).isEmpty())
            GTEST_SKIP() << "Node.js is not installed";
        qputenv("NODE_PATH", "/usr/share/nodejs");
        // The plug-in's code is the public-SDK-like one of the canvas tests.
        installFixturePlugin(kPlugin, QStringLiteral("trevix/mainwindow/fixtures/") + kPlugin,
                             QStringLiteral("trevix/canvas/fixtures/com.example.sdkdial.doVideva"));
    }

    QString model() const { return QString::fromLatin1(GetParam().model); }
    QString serial() const { return SimulatedDeviceStartup::descriptionForModel(model())->serialNumber; }
    bool isCard() const { return GetParam().target == Target::StripCard || GetParam().target == Target::ScreenCard; }
    QString action() const { return isCard() ? kCardAction : kKeyAction; }

    KXDeviceDisplayWidget *shownView() const
    {
        KXDeviceDisplayWidget *view = window->canvas()->getDeviceWidget(model(), serial());
        return view && view->isDeviceOpen() ? view : nullptr;
    }

    // The widget the user drops the action on, and (for a card) a point of it in the
    // device's own touch coordinates.
    QWidget *dropTarget(KXDeviceDisplayWidget *view, QPoint *touchPoint) const
    {
        switch (GetParam().target) {
        case Target::StripCard:
            // The card goes to the first page, the left third of the strip.
            *touchPoint = QPoint(200, 80);
            return view->getTolvaneShowWidget();
        case Target::ScreenCard:
        case Target::ScreenKey: {
            auto *screen = qobject_cast<JorskShowWidget *>(view->getJorskShowWidget());
            if (!screen)
                return nullptr;
            QWidget *slot = GetParam().target == Target::ScreenCard ? screen->cards().value(1) : screen->keys().value(0);
            // The screen reports rows from the bottom (461 is the frame's top row).
            const QPoint inFrame = screen->deviceRectOf(slot).topLeft() + QPoint(40, 30);
            *touchPoint = QPoint(inFrame.x(), 461 - inFrame.y());
            return slot;
        }
        case Target::Key:
            for (KXActionCanvasLabel *key : view->allKeyLabels()) {
                if (key->isVisibleTo(view) && key->getController() == QLatin1String("Keypad"))
                    return key;
            }
            return nullptr;
        }
        return nullptr;
    }

    static bool storedInAScene(const QString &model, const QString &action)
    {
        for (const QString &manifest : sceneManifests(model)) {
            if (TestEnvironment::readFile(manifest).contains(action.toUtf8()))
                return true;
        }
        return false;
    }
};

// Writes the strip's items into the scene on disk and makes it the device's scene, so the
// next window starts on it.
void writeStripScene(const ProfileData &shown, QJsonObject manifest, const QJsonArray &items, const QString &model,
                     const QString &serial)
{
    QJsonObject actions = manifest.value(QStringLiteral("Actions")).toObject();
    actions.insert(QStringLiteral("touchbar"), QJsonObject{{"UUID", "touchbar"}, {"Actions", items}});
    manifest.insert(QStringLiteral("Actions"), actions);
    TestEnvironment::writeFile(shown.manifestPath, QJsonDocument(manifest).toJson());
    ASSERT_TRUE(Utilities::saveDeviceConfig(model, shown.folderName, shown.folderPath, serial, QString()));
    KXProfileManager::release();
}

} // namespace

TEST_P(ScreenDeviceItems, ADroppedActionIsThereAtTheNextStartAndItsTouchesReachThePlugin)
{
    // The first run: the user drags the action from the action list onto the device.
    attach(model(), serial());
    Utilities::saveCurrentDevice(model());
    Utilities::saveCurrentSerialNumber(serial());
    makeWindow();
    window->connectToDevices();
    ASSERT_TRUE(TestEnvironment::processEventsUntil([this] { return shownView() && actionListRow(action()); }, kWaitMs * 3));
    QPoint touchPoint;
    QWidget *target = dropTarget(shownView(), &touchPoint);
    ASSERT_NE(target, nullptr);
    const std::unique_ptr<QMimeData> payload(KXActionTreeWidget::createActionDragPayload(actionListRow(action())));
    ASSERT_TRUE(KeyTest::dragAndDrop(target, payload.get(), QPoint(1, 1)));
    QCoreApplication::processEvents();
    if (GetParam().target == Target::Key) {
        // A scene that is no keyboard scene shows its keys, not the keyboard's page.
        QWidget *page = shownView()->keyboardWebWidget();
        ASSERT_NE(page, nullptr);
        EXPECT_TRUE(page->isHidden());
    }
    quitWindow();
    EXPECT_TRUE(storedInAScene(model(), action())) << "the drop is in the scene on disk";

    // The next start of the real program on the same data.
    RunningTrevix trevix({QStringLiteral("--simulate-device"), model()});
    ASSERT_TRUE(trevix.waitUntilRunning()) << logText().toStdString();
    const auto appeared = [this] {
        for (const QJsonObject &frame : acceptedFrames(lastRunLog(), kPlugin, QStringLiteral("willAppear"))) {
            if (frame.value(QStringLiteral("action")).toString() == action())
                return frame;
        }
        return QJsonObject();
    };
    ASSERT_TRUE(QTest::qWaitFor([&] { return !appeared().isEmpty(); }, 60000)) << pluginMessages(lastRunLog(), kPlugin).join('\n').toStdString();
    EXPECT_TRUE(pluginMessages(lastRunLog(), kPlugin).filter(QStringLiteral("Failed to initialize")).isEmpty()) << pluginMessages(lastRunLog(), kPlugin).join('\n').toStdString();
    if (!isCard())
        return;

    // A hold and a tap of the card: one touchTap each, hold true, then false.
    const QJsonObject card = coordinatesOf(appeared());
    const QString point = QStringLiteral("%1 %2").arg(touchPoint.x()).arg(touchPoint.y());
    ASSERT_EQ(simulateKey(QStringLiteral("hold ") + point), QStringLiteral("ok"));
    ASSERT_TRUE(QTest::qWaitFor([] { return acceptedFrames(lastRunLog(), kPlugin, QStringLiteral("touchTap")).size() >= 1; }, 20000))
        << pluginMessages(lastRunLog(), kPlugin).join('\n').toStdString();
    QTest::qWait(1500); // the hold's release has come and gone
    ASSERT_EQ(simulateKey(QStringLiteral("tap ") + point), QStringLiteral("ok"));
    ASSERT_TRUE(QTest::qWaitFor([] { return acceptedFrames(lastRunLog(), kPlugin, QStringLiteral("touchTap")).size() >= 2; }, 20000))
        << pluginMessages(lastRunLog(), kPlugin).join('\n').toStdString();
    QTest::qWait(500);
    const QList<QJsonObject> taps = acceptedFrames(lastRunLog(), kPlugin, QStringLiteral("touchTap"));
    ASSERT_EQ(taps.size(), 2) << pluginMessages(lastRunLog(), kPlugin).join('\n').toStdString();
    const QJsonObject held = taps.at(0).value(QStringLiteral("payload")).toObject();
    const QJsonObject tapped = taps.at(1).value(QStringLiteral("payload")).toObject();
    EXPECT_TRUE(held.value(QStringLiteral("hold")).toBool());
    EXPECT_FALSE(tapped.value(QStringLiteral("hold")).toBool());
    EXPECT_EQ(held.value(QStringLiteral("tapPos")), tapped.value(QStringLiteral("tapPos")));
    // Every event of the card names the coordinates its willAppear gave: the plug-in (which
    // keys its state by them) never sees it move.
    for (const QJsonObject &tap : {held, tapped}) {
        EXPECT_EQ(tap.value(QStringLiteral("coordinates")).toObject(), card);
        EXPECT_GE(card.value(QStringLiteral("column")).toInt(), 0);
    }
    EXPECT_TRUE(pluginMessages(lastRunLog(), kPlugin).filter(QStringLiteral("moved ")).isEmpty())
        << pluginMessages(lastRunLog(), kPlugin).join('\n').toStdString();
    EXPECT_TRUE(trevix.isRunning());
}

INSTANTIATE_TEST_SUITE_P(EveryScreenAndKeyboardModel, ScreenDeviceItems,
                         ::testing::Values(Row{"Tolvane", Target::StripCard}, Row{"Jorsk", Target::ScreenCard},
                                           Row{"Zebrun", Target::ScreenKey}, Row{"VarnokPro", Target::Key}),
                         [](const ::testing::TestParamInfo<Row> &info) { return std::string(info.param.model); });

// A page key on the Tolvane keyboard's card strip, tapped on the keyboard, turns the page of
// the keyboard's view once.
TEST_F(MainWindowTest, APageKeyTappedOnTheTolvaneStripTurnsTheViewsPage)
{
    const QString model = QStringLiteral("Tolvane");
    const QString serial = SimulatedDeviceStartup::descriptionForModel(model)->serialNumber;
    auto simulated = attach(model, serial);
    Utilities::saveCurrentDevice(model);
    Utilities::saveCurrentSerialNumber(serial);
    {
        // A scene of two pages. The strip's first page holds an empty card, the second begins
        // with a next-page key.
        KXProfileManager *store = KXProfileManager::instance();
        const ProfileData shown = store->createProfile(model, serial);
        QJsonObject manifest = QJsonDocument::fromJson(TestEnvironment::readFile(shown.manifestPath)).object();
        const QString secondPage = SceneTest::sceneName(2);
        SceneTest::makeSubScene(shown.folderName, secondPage,
                                QJsonObject{{"Actions", QJsonObject()}, {"DeviceUUID", model}, {"DeviceSerialNumber", serial},
                                            {"Name", "Page 2"}, {"Version", "1.0"}});
        manifest.insert(QStringLiteral("Pages"),
                        QJsonObject{{"Current", shown.folderName}, {"Pages", QJsonArray{shown.folderName, secondPage}}});
        const QJsonArray items{
            QJsonObject{{"UUID", ""}, {"ActionID", "card-0"}, {"Name", "Card"}, {"Controller", "Card"}, {"Width", 560},
                        {"Height", 176}, {"SoftwareSettings", QJsonObject{{"page", 0}}},
                        {"States", QJsonArray{QJsonObject{{"Title", "C"}}}}},
            QJsonObject{{"UUID", "com.quenby.trevix.page.next"}, {"ActionID", "next-page"}, {"Name", "Next Page"},
                        {"Controller", "Keypad"}, {"Width", 108}, {"Height", 108},
                        {"States", QJsonArray{QJsonObject{{"Title", "Next"}}}}}};
        writeStripScene(shown, manifest, items, model, serial);
    }
    makeWindow();
    window->connectToDevices();
    KXDeviceDisplayWidget *view = nullptr;
    ASSERT_TRUE(TestEnvironment::processEventsUntil(
        [&] {
            view = window->canvas()->getDeviceWidget(model, serial);
            return view && view->isDeviceOpen() && view->getTolvaneShowWidget();
        },
        kWaitMs));
    KXPages *pages = view->pageBar();
    ASSERT_NE(pages, nullptr);
    ASSERT_EQ(pages->pageButtons().size(), 2);
    ASSERT_EQ(pages->currentPage(), 1);

    // A tap on the key: pressed and lifted 80 ms later at its place on the strip.
    simulated->injectTouch(0, 600, 80, 1000, 1);
    simulated->injectTouch(2, 600, 80, 1080, 1);
    ASSERT_TRUE(TestEnvironment::processEventsUntil([pages] { return pages->currentPage() == 2; }, kWaitMs));
    QTest::qWait(300);
    EXPECT_EQ(pages->currentPage(), 2) << "one tap turns one page";
}

// A Brighten key on the Tolvane keyboard's card strip, tapped on the keyboard, sends the new
// brightness and stores it for the keyboard, so the next start keeps it (as the settings
// window's slider and the Jorsk's control centre do).
TEST_F(MainWindowTest, ABrightenKeyTappedOnTheTolvaneStripStoresTheBrightnessItSent)
{
    const QString model = QStringLiteral("Tolvane");
    const QString serial = SimulatedDeviceStartup::descriptionForModel(model)->serialNumber;
    auto simulated = attach(model, serial);
    Utilities::saveCurrentDevice(model);
    Utilities::saveCurrentSerialNumber(serial);
    Utilities::saveDeviceBrightness(model, 80, serial);
    {
        KXProfileManager *store = KXProfileManager::instance();
        const ProfileData shown = store->createProfile(model, serial);
        const QJsonObject manifest = QJsonDocument::fromJson(TestEnvironment::readFile(shown.manifestPath)).object();
        const QJsonArray items{
            QJsonObject{{"UUID", "com.quenby.trevix.device.brightness"}, {"ActionID", "brighten"}, {"Name", "Brightness"},
                        {"Controller", "Keypad"}, {"Width", 108}, {"Height", 108},
                        {"Settings", QJsonObject{{"actionIdx", 0}}},
                        {"States", QJsonArray{QJsonObject{{"Title", "Brighten"}}}}}};
        writeStripScene(shown, manifest, items, model, serial);
    }
    makeWindow();
    window->connectToDevices();
    KXDeviceDisplayWidget *view = nullptr;
    ASSERT_TRUE(TestEnvironment::processEventsUntil(
        [&] {
            view = window->canvas()->getDeviceWidget(model, serial);
            return view && view->isDeviceOpen() && view->getTolvaneShowWidget() && view->currentController()
                && view->currentController()->brightness() == 80;
        },
        kWaitMs));

    simulated->injectTouch(0, 50, 80, 1000, 1);
    simulated->injectTouch(2, 50, 80, 1080, 1);
    ASSERT_TRUE(TestEnvironment::processEventsUntil([&] { return view->currentController()->brightness() == 85; }, kWaitMs))
        << "the key sent the brighter level";
    EXPECT_TRUE(TestEnvironment::processEventsUntil(
        [&] { return Utilities::getDeviceBrightness(KXCoreConfiguration::getSoftwareUUID(), model, serial) == 85; }, kWaitMs))
        << "and it is stored for the next start";
}

// The items of the two strips (the Pirrel Pro's touch strip, the Tolvane keyboard's card
// strip) are large buttons: the border the card pane gives an item is drawn on its picture,
// and a delete request on one keeps its action (the strips remove their items themselves).
TEST_F(MainWindowTest, StripItemsDrawTheirBorderAndKeepTheirActionOnADeleteRequest)
{
    struct Case
    {
        const char *model;
        int width;
        int height;
    };
    for (const Case &c : {Case{"PirrelPro", 284, 132}, Case{"Tolvane", 108, 108}}) {
        const QString model = QString::fromLatin1(c.model);
        SCOPED_TRACE(c.model);
        const QString serial = SimulatedDeviceStartup::descriptionForModel(model)->serialNumber;
        attach(model, serial);
        Utilities::saveCurrentDevice(model);
        Utilities::saveCurrentSerialNumber(serial);
        QString manifestPath;
        {
            // The scene on disk: one strip item with a red solid border 20 pixels wide.
            KXProfileManager *store = KXProfileManager::instance();
            const ProfileData shown = store->createProfile(model, serial);
            manifestPath = shown.manifestPath;
            QJsonObject manifest = QJsonDocument::fromJson(TestEnvironment::readFile(shown.manifestPath)).object();
            const QJsonArray items{QJsonObject{
                {"UUID", "com.quenby.trevix.system.hotkey"}, {"ActionID", "bordered"}, {"Name", "Hotkey"},
                {"Controller", "Keypad"}, {"Width", c.width}, {"Height", c.height},
                {"Settings", QJsonObject{{"borderWidth", 20}, {"borderColor", "#ff0000"}, {"borderStyle", 1}}},
                {"States", QJsonArray{QJsonObject{}}}}};
            writeStripScene(shown, manifest, items, model, serial);
        }
        makeWindow();
        window->connectToDevices();
        KXActionCanvasLabel *item = nullptr;
        ASSERT_TRUE(TestEnvironment::processEventsUntil(
            [&] {
                KXDeviceDisplayWidget *view = window->canvas()->getDeviceWidget(model, serial);
                if (!view || !view->isDeviceOpen())
                    return false;
                auto *cardStrip = qobject_cast<TolvaneShowWidget *>(view->getTolvaneShowWidget());
                const QList<KXActionCanvasLabel *> items = view->touchStrip() ? view->touchStrip()->getListLable()
                                                           : cardStrip        ? cardStrip->getListLable()
                                                                              : QList<KXActionCanvasLabel *>();
                for (KXActionCanvasLabel *candidate : items)
                    if (candidate->getActionData().ActionID == QLatin1String("bordered"))
                        item = candidate;
                return item != nullptr;
            },
            kWaitMs));
        // The picture the strip composes for the device, and the one the editor shows.
        const QImage picture = item->getThisImage(true);
        ASSERT_FALSE(picture.isNull());
        EXPECT_EQ(picture.pixelColor(picture.width() / 2, 3), QColor(Qt::red));
        EXPECT_EQ(picture.pixelColor(3, picture.height() / 2), QColor(Qt::red));
        EXPECT_NE(picture.pixelColor(picture.width() / 2, picture.height() / 2), QColor(Qt::red));

        item->requestDeleteAction();
        QCoreApplication::processEvents();
        EXPECT_EQ(item->getActionData().UUID, QStringLiteral("com.quenby.trevix.system.hotkey"));
        const QJsonObject stored = QJsonDocument::fromJson(TestEnvironment::readFile(manifestPath)).object();
        EXPECT_EQ(stored.value("Actions").toObject().value("touchbar").toObject().value("Actions").toArray().size(), 1);
        quitWindow();
    }
}
