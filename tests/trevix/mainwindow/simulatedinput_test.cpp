// The simulated device's inputs as a user gives them (scripts/simulate-key.sh's requests) in
// the real window: every key of a DunvelV3 triggers and runs its action, a key held down
// repeats until it is released, the Orvo-Hadrix dial
// pod is shown connected, takes an action dropped on each of its six slots and turns its
// knobs, a Grelp pad's knobs are numbered as its view stands them, from the top, a drag down
// from a Jorsk's top edge pulls its control centre down, and the simulator unplugs and
// replugs the device it names and lists what each device received.
#include "mainwindowfixture.h"
#include "droptestsupport.h"
#include "keytestsupport.h"
#include "runningtrevix.h"
#include "privatesessionbus.h"

#include "actionlist/kxcontrollerbutton.h"
#include "actionlist/kxcontrollerselectioninterface.h"
#include "actionlist/kxsearchwidget.h"
#include "actions/pluginactionlookup.h"
#include "canvas/deviceadmission.h"
#include "canvas/kxactioncanvaswidget.h"
#include "common/languageutilities.h"
#include "devicepanels/hadrixbutton.h"
#include "devicepanels/hadrixwidget.h"
#include "devicepanels/orvohadrixdialpodwidget.h"
#include "devicecontrol/devicecontroller.h"
#include "devicemodels/devicefirmwareflags.h"
#include "deviceview/kxdevicedisplaywidget.h"
#include "edition/kxcoreconfiguration.h"
#include "keys/keyactionrunner.h"
#include "keys/keymodel.h"
#include "keys/kxactioncanvaslabel.h"
#include "kxlibrary/kxsimulateddevice.h"
#include "screendevices/jorsk/jorskshowwidget.h"

#include <QApplication>
#include <functional>
#include <QScreen>
#include <QImage>
#include <QCursor>
#include <QAbstractButton>
#include <QDrag>
#include <QDragEnterEvent>
#include <QJsonArray>
#include <QJsonObject>
#include <QMouseEvent>
#include <QJsonDocument>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QUuid>
#include <QTest>

// The whole program runs on a session bus of its own: the screen locks other test programs
// announce on the shared bus at the same time would otherwise stop the big-screen pads' keys.
const bool g_privateBus = PrivateSessionBus::becomeSessionBus();

namespace {

const QString kText = QStringLiteral("com.quenby.trevix.system.text");
const QString kBrightness = QStringLiteral("com.quenby.trevix.device.brightness");

class SimulatedInput : public MainWindowTest
{
protected:
    void TearDown() override
    {
        MainWindowTest::TearDown();
        m_builtins.reset();
        if (m_managerLookup)
            PluginActionLookup::setInstance(m_managerLookup);
    }

    // The model's simulated device, current and shown by a new window; the canvas's log lines
    // are collected from then on.
    DeviceAdmission *show(const QString &model)
    {
        // A window shown again (a restart) starts from the lookup the last one found.
        if (m_builtins) {
            m_builtins.reset();
            PluginActionLookup::setInstance(m_managerLookup);
        }
        m_model = model;
        simulated = attach(model, serial());
        Utilities::saveCurrentDevice(model);
        Utilities::saveCurrentSerialNumber(serial());
        makeWindow();
        // The desktop's lock is this test's own: other test programs broadcast screen-saver
        // changes on the shared session bus, and a locked screen holds a Grelp's knobs back.
        window->canvas()->setScreenLockQuery([] { return false; });
        window->connectToDevices();
        EXPECT_TRUE(TestEnvironment::processEventsUntil([this] { return view() && simulated->isOpen(); }, kWaitMs));
        // After the window: the plug-in manager it starts installs its own lookup. The built-in
        // actions' plug-in folder does not ship with the tests; this one knows them.
        m_managerLookup = PluginActionLookup::instance();
        m_builtins = std::make_unique<KeyTest::FakePluginLookup>();
        QObject::connect(window->canvas(), &KXActionCanvasWidget::sigPrintLog, [this](const QString &line) { logs << line; });
        return window->deviceAdmission();
    }

    QString serial() const { return simulatedSerial; }
    KXDeviceDisplayWidget *view() const { return window->canvas()->getDeviceWidget(m_model, serial()); }

    // Waits for a log line that starts with the text.
    bool logged(const QString &start)
    {
        return TestEnvironment::processEventsUntil(
            [&] { return std::any_of(logs.cbegin(), logs.cend(), [&](const QString &line) { return line.startsWith(start); }); },
            kWaitMs);
    }

    std::shared_ptr<KXSimulatedDevice> simulated;
    QStringList logs;
    // The serial number the simulated device is attached with.
    QString simulatedSerial = QStringLiteral("SIM-IN-0001");

private:
    QString m_model;
    std::unique_ptr<KeyTest::FakePluginLookup> m_builtins;
    PluginActionLookup *m_managerLookup = nullptr;
};

} // namespace

TEST_F(SimulatedInput, EveryKeyOfADunvelV3TriggersAndAPlacedActionRuns)
{
    DeviceAdmission *admission = show(QStringLiteral("DunvelV3"));
    ASSERT_TRUE(view());
    const QList<KXActionCanvasLabel *> keys = view()->getActionCanvasLabelListRef();
    ASSERT_GE(keys.size(), 12);
    for (int key = 0; key < 12; ++key) {
        logs.clear();
        ASSERT_EQ(admission->simulateInput(QString::number(key)), QString()) << key;
        EXPECT_TRUE(logged(QStringLiteral("[KEY "))) << "key " << key << ": " << logs.join('\n').toStdString();
    }

    // A key with an action runs it on its release.
    keys.first()->AddAction(ActionData(QJsonObject{{"UUID", kBrightness}, {"Name", "Brightness"},
                                                   {"Settings", QJsonObject{{"actionIdx", 1}}}}));
    logs.clear();
    ASSERT_EQ(admission->simulateInput(QStringLiteral("0")), QString());
    EXPECT_TRUE(logged(QStringLiteral("[KEY %1 trigger], UUID = '%2', keyEvent = '0--UP'")
                           .arg(keys.first()->getLocation())
                           .arg(kBrightness)))
        << logs.join('\n').toStdString();
}

// "key <n> down" holds the key until "key <n> up": a held brightness key goes on stepping
// (hold-to-repeat) and its release stops it.
TEST_F(SimulatedInput, AKeyHeldDownThroughTheSimulatorRepeatsItsBrightnessStepUntilItIsReleased)
{
    DeviceAdmission *admission = show(QStringLiteral("Grelp"));
    ASSERT_TRUE(view());
    window->show();
    // The key the simulator's index 0 presses.
    KXActionCanvasLabel *key = nullptr;
    for (KXActionCanvasLabel *candidate : view()->getActionCanvasLabelListRef())
        if (candidate->getLocation() == Utilities::mapToDeviceLocation(QStringLiteral("Grelp"), 0))
            key = candidate;
    ASSERT_TRUE(key);
    ASSERT_TRUE(TestEnvironment::processEventsUntil([&] { return key->isVisible(); }, kWaitMs));
    key->AddAction(ActionData(QJsonObject{{"UUID", kBrightness}, {"Name", "Brightness"},
                                          {"Settings", QJsonObject{{"actionIdx", 1}}}}));
    DeviceController *device = view()->currentController();
    ASSERT_TRUE(device);
    device->setBrightness(100);
    ASSERT_TRUE(TestEnvironment::processEventsUntil([&] { return device->currentBrightness() == 100; }, kWaitMs));

    ASSERT_EQ(admission->simulateInput(QStringLiteral("key 0 down")), QString());
    ASSERT_TRUE(logged(QStringLiteral("[KEY %1 trigger], UUID = '%2', keyEvent = '1--Down'").arg(key->getLocation()).arg(kBrightness)))
        << logs.join('\n').toStdString();
    EXPECT_TRUE(key->GetIsOnKeyDown());
    // The press made one step; the held key makes more.
    const int afterPress = device->currentBrightness();
    EXPECT_LT(afterPress, 100);
    EXPECT_TRUE(TestEnvironment::processEventsUntil([&] { return device->currentBrightness() <= afterPress - 10; }, kWaitMs))
        << device->currentBrightness();
    EXPECT_TRUE(key->model().runner().isHoldRepeatActive());

    ASSERT_EQ(admission->simulateInput(QStringLiteral("key 0 up")), QString());
    EXPECT_TRUE(TestEnvironment::processEventsUntil([&] { return !key->GetIsOnKeyDown(); }, kWaitMs));
    EXPECT_FALSE(key->model().runner().isHoldRepeatActive()) << "the release ends the repeat";

    const struct
    {
        const char *request;
        const char *answer;
    } refusals[] = {{"key 0", "error: a key is pressed: key <n> press|down|up"},
                    {"key 0 sideways", "error: a key is pressed: key <n> press|down|up"},
                    {"key -1 down", "error: a key is pressed: key <n> press|down|up"},
                    {"key 99 down", "error: Grelp has no key 99: its keys are ..."}};
    for (const auto &c : refusals) {
        const QString answer = admission->simulateInput(QLatin1String(c.request));
        const QString expected = QString::fromLatin1(c.answer);
        if (expected.endsWith(QLatin1String("...")))
            EXPECT_TRUE(answer.startsWith(expected.chopped(3))) << answer.toStdString();
        else
            EXPECT_EQ(answer, expected) << c.request;
    }
}

// A key pressed the moment the pad opens, before its connection is announced, is read with the
// pad's own firmware generation, not with the one of the line's device recorded last in this run
// (here an older one).
TEST_F(SimulatedInput, AKeyPressedAsADunvelV3OpensIsReadWithItsOwnFirmware)
{
    const QString model = QStringLiteral("DunvelV3");
    const QString serial = QStringLiteral("SIM-OPEN-0001");
    DeviceFirmwareFlags::instance().setModelFlag(DeviceFirmwareFlags::lineEntryKey(), false);
    simulated = attach(model, serial);
    Utilities::saveCurrentDevice(model);
    Utilities::saveCurrentSerialNumber(serial);
    makeWindow();
    window->canvas()->setScreenLockQuery([] { return false; });
    QObject::connect(window->canvas(), &KXActionCanvasWidget::sigPrintLog, [this](const QString &line) { logs << line; });
    window->connectToDevices();
    ASSERT_TRUE(simulated->isOpen());

    // Pressed before the window handles anything: the press reaches it ahead of the announcement.
    ASSERT_EQ(window->deviceAdmission()->simulateInput(QStringLiteral("0")), QString());
    ASSERT_TRUE(simulated->waitUntilInputTaken(kWaitMs));
    EXPECT_TRUE(logged(QStringLiteral("[KEY 1 trigger], UUID = '', keyEvent = '1--Down'"))) << logs.join('\n').toStdString();
    EXPECT_TRUE(logged(QStringLiteral("[KEY 1 trigger], UUID = '', keyEvent = '0--UP'"))) << logs.join('\n').toStdString();
}

TEST_F(SimulatedInput, TheDialPodIsConnectedTakesADropOnEachSlotAndTurnsItsKnobs)
{
    LanguageUtilities::instance()->initLanguage(KXCoreConfiguration::getSoftwareUUID());
    LanguageUtilities::instance()->setLanguageString(QStringLiteral("en"));
    DeviceAdmission *admission = show(QStringLiteral("Orvo-Hadrix-Dialpod"));
    ASSERT_TRUE(view());
    // The dial answers the status request: the title says so, never "Device Not Detected!".
    EXPECT_TRUE(TestEnvironment::processEventsUntil(
        [this] { return window->windowTitle().endsWith(QStringLiteral("Device connected")); }, kWaitMs))
        << window->windowTitle().toStdString();

    // A Text action on each key slot and a brightness action on each knob slot, as the action
    // list offers them.
    QTreeWidgetItem *textRow = nullptr;
    QTreeWidgetItem *brightnessRow = nullptr;
    ASSERT_TRUE(TestEnvironment::processEventsUntil(
        [&] { return (textRow = actionListRow(kText)) && (brightnessRow = actionListRow(kBrightness)); }, kWaitMs));
    auto *pod = view()->findChild<OrvoHadrixDialpodWidget *>();
    ASSERT_NE(pod, nullptr);
    ASSERT_EQ(pod->keys().size(), OrvoHadrixDialpodWidget::kKeyCount);
    for (int slot = 0; slot < OrvoHadrixDialpodWidget::kKeyCount; ++slot) {
        KXActionCanvasLabel *key = pod->keys().at(slot);
        const bool knob = key->getController() == QLatin1String("Knob");
        const std::unique_ptr<QMimeData> payload(KXActionTreeWidget::createActionDragPayload(knob ? brightnessRow : textRow));
        ASSERT_TRUE(KeyTest::dragAndDrop(key, payload.get())) << "slot " << slot;
        QCoreApplication::processEvents();
        EXPECT_EQ(key->getActionData().UUID, knob ? kBrightness : kText) << "slot " << slot;
    }
    // Stored: every slot's action is in the device's scene on disk.
    const auto stored = [](const QString &uuid) {
        int most = 0;
        for (const QString &manifest : sceneManifests(QStringLiteral("Orvo-Hadrix-Dialpod")))
            most = qMax(most, int(TestEnvironment::readFile(manifest).count(uuid.toUtf8())));
        return most;
    };
    EXPECT_TRUE(TestEnvironment::processEventsUntil([&] { return stored(kText) == 4 && stored(kBrightness) == 2; }, kWaitMs))
        << stored(kText) << " " << stored(kBrightness);
    // And each runs when its key is pressed or its knob turned on the device.
    for (int slot = 0; slot < OrvoHadrixDialpodWidget::kKeyCount; ++slot) {
        logs.clear();
        const QString request = slot == 3 ? QStringLiteral("knob 1 right") : slot == 4 ? QStringLiteral("knob 2 right")
                                                                                          : QString::number(slot);
        ASSERT_EQ(admission->simulateInput(request), QString()) << request.toStdString();
        // A knob's line names the code it turned by (81, 97), a key's its location.
        const bool knob = slot == 3 || slot == 4;
        EXPECT_TRUE(logged(QStringLiteral("[KEY %1 trigger], UUID = '%2'")
                               .arg(knob ? (slot == 3 ? 81 : 97) : pod->keys().at(slot)->getLocation())
                               .arg(knob ? kBrightness : kText)))
            << request.toStdString() << ": " << logs.join('\n').toStdString();
    }
    logs.clear();
    EXPECT_EQ(admission->simulateInput(QStringLiteral("knob 1 right")), QString());
    EXPECT_EQ(admission->simulateInput(QStringLiteral("knob 2 left 2")), QString());
    EXPECT_TRUE(admission->simulateInput(QStringLiteral("knob 2 press")).startsWith(QStringLiteral("error: knob 2")));
    EXPECT_TRUE(TestEnvironment::processEventsUntil(
        [this] { return logs.filter(QStringLiteral("[KEY ")).size() >= 3; }, kWaitMs))
        << logs.join('\n').toStdString();
}

namespace {

// Whether the key's own pixels are on the screen: its black border, which neither the page nor
// the device picture around it has.
bool keyIsDrawn(QWidget *window, const KXActionCanvasLabel *key)
{
    const QImage shot = window->grab(QRect(key->mapTo(window, QPoint(0, 0)), key->size())).toImage();
    int black = 0;
    for (int y = 0; y < shot.height(); ++y)
        for (int x = 0; x < shot.width(); ++x)
            black += qGray(shot.pixel(x, y)) < 8 ? 1 : 0;
    return black >= key->width();
}

// The pointer away from the window, so that no hover shows anything.
void pointerAwayFrom(QWidget *window)
{
    const QRect screen = window->screen()->geometry();
    for (const QPoint &corner : {screen.topLeft(), screen.bottomRight(), screen.topRight(), screen.bottomLeft()}) {
        if (!window->frameGeometry().contains(corner)) {
            QCursor::setPos(corner);
            return;
        }
    }
}

} // namespace

// The dial pod's page shows its keys while the pointer is over it, while one of them is
// selected, or while a drag is over the pad: after the start, after the ring page and after a
// restart. "Action ring", dragged from the action list onto the roller, lands there; the drag's
// entry over the pad brings the keys up under it.
TEST_F(SimulatedInput, TheDialPodsKeysShowWhileThePointerIsOverItsPageOrAKeyIsSelected)
{
    const QString model = QStringLiteral("Orvo-Hadrix-Dialpod");
    const QString ringAction = QString::fromLatin1(KXDeviceDisplayWidget::kActionRingAction);
    LanguageUtilities::instance()->initLanguage(KXCoreConfiguration::getSoftwareUUID());
    LanguageUtilities::instance()->setLanguageString(QStringLiteral("en"));
    simulatedSerial = SimulatedDeviceStartup::descriptionForModel(model)->serialNumber;
    DeviceAdmission *admission = nullptr;
    const auto start = [&] {
        admission = show(model);
        ASSERT_TRUE(view());
        window->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
        pointerAwayFrom(window.get());
    };
    const auto pod = [&] { return view()->findChild<OrvoHadrixDialpodWidget *>(); };
    const auto drawn = [&](bool shown) {
        return TestEnvironment::processEventsUntil(
            [&] {
                return pod() && std::all_of(pod()->keys().cbegin(), pod()->keys().cend(), [&](const KXActionCanvasLabel *key) {
                           // A selected key wears its own frame in place of the black one.
                           if (!shown)
                               return key->isHidden() && !keyIsDrawn(window.get(), key);
                           return key->isVisible() && (key->isOnClickStyles() || keyIsDrawn(window.get(), key));
                       });
            },
            kWaitMs);
    };

    const struct
    {
        const char *when;
        std::function<void()> step;
    } cases[] = {
        {"after the start", [&] { start(); }},
        {"after the ring page",
         [&] {
             // The user drags "Action ring" from the list's knob tab onto the roller.
             KXActionTreeWidget *list = window->actionList();
             auto *tabs = list->searchWidget()->findChild<KXControllerSelectionInterface *>();
             ASSERT_TRUE(tabs && tabs->knobButton());
             QTest::mouseClick(tabs->knobButton(), Qt::LeftButton);
             QTreeWidgetItem *row = nullptr;
             ASSERT_TRUE(TestEnvironment::processEventsUntil([&] { return (row = actionListRow(ringAction)); }, kWaitMs));
             row->parent()->setExpanded(true);
             list->scrollToItem(row);
             QCoreApplication::processEvents();
             ASSERT_FALSE(list->visualItemRect(row).isEmpty());
             KXActionCanvasLabel *roller = pod()->keys().at(3);
             const QPoint target = roller->mapTo(window.get(), QPoint(roller->width() / 2, roller->height() / 2));
             // The drag goes as the window system gives it: its entry over the pad goes to the
             // widget there that takes drops; the next move, and the drop, to the one there then.
             list->setDragRunner([&](QDrag *drag, Qt::DropActions) {
                 const auto underTarget = [&] {
                     QWidget *under = window->childAt(target);
                     while (under && !under->acceptDrops())
                         under = under->parentWidget();
                     return under;
                 };
                 QWidget *under = underTarget();
                 if (!under)
                     return Qt::IgnoreAction;
                 QDragEnterEvent padEnter(under->mapFrom(window.get(), target), Qt::MoveAction, drag->mimeData(),
                                          Qt::LeftButton, Qt::NoModifier);
                 QCoreApplication::sendEvent(under, &padEnter);
                 if (!padEnter.isAccepted()) {
                     QWidget *next = underTarget();
                     if (!next || next == under)
                         return Qt::IgnoreAction;
                     under = next;
                 }
                 const QPoint at = under->mapFrom(window.get(), target);
                 QDragEnterEvent enter(at, Qt::MoveAction, drag->mimeData(), Qt::LeftButton, Qt::NoModifier);
                 QCoreApplication::sendEvent(under, &enter);
                 if (!enter.isAccepted())
                     return Qt::IgnoreAction;
                 QDropEvent drop(QPointF(at), Qt::MoveAction, drag->mimeData(), Qt::LeftButton, Qt::NoModifier);
                 QCoreApplication::sendEvent(under, &drop);
                 return drop.isAccepted() ? Qt::MoveAction : Qt::IgnoreAction;
             });
             const QPoint from = list->visualItemRect(row).center();
             const auto mouse = [list](QEvent::Type type, const QPoint &at, Qt::MouseButtons buttons) {
                 const Qt::MouseButton button = type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton;
                 QMouseEvent event(type, QPointF(at), list->viewport()->mapToGlobal(QPointF(at)), button, buttons,
                                   Qt::NoModifier);
                 QCoreApplication::sendEvent(list->viewport(), &event);
             };
             mouse(QEvent::MouseButtonPress, from, Qt::LeftButton);
             mouse(QEvent::MouseMove, from + QPoint(QApplication::startDragDistance() + 1, 0), Qt::LeftButton);
             mouse(QEvent::MouseButtonRelease, from, Qt::NoButton);
             QCoreApplication::processEvents();
             ASSERT_EQ(roller->getActionData().UUID, ringAction);
             // The roller pressed on the device opens the ring page; its selector leads back.
             auto *pad = view()->findChild<HadrixWidget *>();
             ASSERT_EQ(admission->simulateInput(QStringLiteral("3")), QString());
             ASSERT_TRUE(TestEnvironment::processEventsUntil([&] { return pad->isActionRingPageCurrent(); }, kWaitMs));
             QTest::mouseClick(pad->selector(QString::fromLatin1(HadrixWidget::kDialpodPage)), Qt::LeftButton);
             ASSERT_TRUE(TestEnvironment::processEventsUntil([&] { return pad->GetCurrentShowWidget() == pod(); }, kWaitMs));
             pointerAwayFrom(window.get());
         }},
        {"after a restart",
         [&] {
             quitWindow();
             start();
             // The ring placed before the restart is on the roller again.
             ASSERT_TRUE(TestEnvironment::processEventsUntil(
                 [&] { return pod() && pod()->keys().at(3)->getActionData().UUID == ringAction; }, kWaitMs));
         }},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.when);
        c.step();
        if (HasFatalFailure())
            return;
        // Away from the page the keys are hidden; over it they come up; leaving with none
        // selected hides them again, with one selected (a click) they stay.
        pointerAwayFrom(window.get());
        EXPECT_TRUE(drawn(false));
        QCursor::setPos(pod()->mapToGlobal(QPoint(pod()->width() / 2, pod()->height() / 2)));
        EXPECT_TRUE(drawn(true));
        pointerAwayFrom(window.get());
        EXPECT_TRUE(drawn(false));
        QCursor::setPos(pod()->mapToGlobal(QPoint(pod()->width() / 2, pod()->height() / 2)));
        ASSERT_TRUE(drawn(true));
        QTest::mouseClick(pod()->keys().at(0), Qt::LeftButton);
        ASSERT_TRUE(TestEnvironment::processEventsUntil([&] { return pod()->keys().at(0)->isOnClickStyles(); }, kWaitMs));
        pointerAwayFrom(window.get());
        QCoreApplication::processEvents();
        EXPECT_TRUE(drawn(true));
        // The dial-pod selector shows the page afresh: the key released, the keys hidden.
        auto *pad = view()->findChild<HadrixWidget *>();
        QTest::mouseClick(pad->selector(QString::fromLatin1(HadrixWidget::kDialpodPage)), Qt::LeftButton);
        EXPECT_FALSE(pod()->keys().at(0)->isOnClickStyles());
        EXPECT_TRUE(drawn(false));
    }
}

// The view stands the knobs at 16, 17 and 18 from the top; the log keeps the device's own
// names for them ("Knob 2" is the top one).
TEST_F(SimulatedInput, AGrelpPadsKnobsAreNumberedFromTheTop)
{
    DeviceAdmission *admission = show(QStringLiteral("Grelp"));
    ASSERT_TRUE(view());
    const struct
    {
        const char *request;
        const char *line;
    } cases[] = {{"knob 1 right", "Knob 2 CW"}, {"knob 2 right", "Knob 3 CW"}, {"knob 3 left", "Knob 1 CCW"}};
    for (const auto &c : cases) {
        logs.clear();
        ASSERT_EQ(admission->simulateInput(QLatin1String(c.request)), QString()) << c.request;
        EXPECT_TRUE(logged(QLatin1String(c.line))) << c.request << ": " << logs.join('\n').toStdString();
    }
}

// A device press of the ring key shows the ring page; back on the dial pod, an Open dropped
// on a key lands in the dial pod's own scene, the one the next start loads: the real program,
// started again, runs it on that key's press.
TEST_F(SimulatedInput, AKeyDroppedOnTheDialPodAfterTheRingPageWasShownIsKeptAcrossARestart)
{
    const QString model = QStringLiteral("Orvo-Hadrix-Dialpod");
    const QString ringAction = QString::fromLatin1(KXDeviceDisplayWidget::kActionRingAction);
    const QString open = QStringLiteral("com.quenby.trevix.system.open");
    // The device "--simulate-device" attaches at the next start: its scene is the one it shows.
    simulatedSerial = SimulatedDeviceStartup::descriptionForModel(model)->serialNumber;
    DeviceAdmission *admission = show(model);
    ASSERT_TRUE(view());
    window->show(); // the ring page, not the floating ring, while the window is shown
    QTreeWidgetItem *ringRow = nullptr;
    QTreeWidgetItem *openRow = nullptr;
    ASSERT_TRUE(TestEnvironment::processEventsUntil(
        [&] { return (ringRow = actionListRow(ringAction)) && (openRow = actionListRow(open)); }, kWaitMs));
    auto *pad = view()->findChild<HadrixWidget *>();
    auto *pod = view()->findChild<OrvoHadrixDialpodWidget *>();
    ASSERT_TRUE(pad && pod);

    // The ring on the roller (the device's key index 3), pressed on the device.
    KXActionCanvasLabel *roller = pod->keys().at(3);
    const std::unique_ptr<QMimeData> ringPayload(KXActionTreeWidget::createActionDragPayload(ringRow));
    ASSERT_TRUE(KeyTest::dragAndDrop(roller, ringPayload.get()));
    QCoreApplication::processEvents();
    ASSERT_EQ(roller->getActionData().UUID, ringAction);
    ASSERT_EQ(admission->simulateInput(QStringLiteral("3")), QString());
    ASSERT_TRUE(TestEnvironment::processEventsUntil([&] { return pad->isActionRingPageCurrent(); }, kWaitMs));

    // Back on the dial pod by its selector, Open dropped on its third key (location 3).
    QTest::mouseClick(pad->selector(QString::fromLatin1(HadrixWidget::kDialpodPage)), Qt::LeftButton);
    ASSERT_TRUE(TestEnvironment::processEventsUntil([&] { return pad->GetCurrentShowWidget() == pod; }, kWaitMs));
    KXActionCanvasLabel *key = pod->keys().at(2);
    const std::unique_ptr<QMimeData> openPayload(KXActionTreeWidget::createActionDragPayload(openRow));
    ASSERT_TRUE(KeyTest::dragAndDrop(key, openPayload.get()));
    QCoreApplication::processEvents();
    ASSERT_EQ(key->getActionData().UUID, open);

    // Stored in the dial pod's main scene on disk, at the key's place.
    const QPoint cell = Utilities::getCoordinatesByLocation(model, key->getLocation());
    const QString place = QStringLiteral("%1,%2").arg(cell.x()).arg(cell.y());
    const auto storedInMainScene = [&] {
        for (const QString &manifest : sceneManifests(model)) {
            const QJsonObject actions =
                QJsonDocument::fromJson(TestEnvironment::readFile(manifest)).object().value(QStringLiteral("Actions")).toObject();
            if (actions.value(place).toObject().value(QStringLiteral("UUID")).toString() == open)
                return true;
        }
        return false;
    };
    EXPECT_TRUE(TestEnvironment::processEventsUntil(storedInMainScene, kWaitMs)) << place.toStdString();
    const QString pressed = QStringLiteral("[KEY %1 trigger], UUID = '%2'").arg(key->getLocation()).arg(open);
    quitWindow();

    // The next start of the program: the key's press runs Open.
    RunningTrevix trevix({QStringLiteral("--simulate-device"), model});
    ASSERT_TRUE(trevix.waitUntilRunning()) << logText().toStdString();
    EXPECT_TRUE(QTest::qWaitFor(
        [&] {
            if (simulateKey(QStringLiteral("2")) != QLatin1String("ok"))
                return false;
            return QTest::qWaitFor([&] { return lastRunLog().contains(pressed); }, 1000);
        },
        30000))
        << lastRunLog().right(3000).toStdString();
}

// scripts/simulate-key.sh against the real program: a press that no key of the shown device can
// take is refused with the reason, and a model that shares its USB ids with an earlier one is
// named at the start as taken for that one.
TEST_F(SimulatedInput, TheSimulatorRefusesPressesNothingTakesAndSaysWhichModelAnIdSharerBecomes)
{
    const struct
    {
        const char *model;
        const char *input;
        const char *answer; // the whole answer, or its start when it ends in "..."
        const char *startNote;
    } cases[] = {
        {"Jorsk", "0", "error: the keys of Jorsk are on its touch screen: press one with tap <x> <y>", nullptr},
        {"Zebrun", "1", "error: the keys of Zebrun are on its touch screen: press one with tap <x> <y>", nullptr},
        {"TULKARO", "0", "error: the keys of TULKARO reach Trevix from its network clients, not in key reports of the device",
         nullptr},
        {"Orvo-Dresk", "0", "ok", nullptr},
        {"Orvo-Dresk", "99", "error: Orvo-Dresk has no key 99: its keys are ...", nullptr},
        {"Bexmoor_HOME", "0", "ok",
         "Bexmoor_HOME shares its USB ids with Orvo-Dresk: Trevix takes the simulated device for Orvo-Dresk"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(std::string(c.model) + " " + c.input);
        RunningTrevix trevix({QStringLiteral("--simulate-device"), QString::fromLatin1(c.model)});
        ASSERT_TRUE(trevix.waitUntilRunning()) << trevix.terminalOutput().toStdString();
        QString answer;
        ASSERT_TRUE(QTest::qWaitFor(
            [&] {
                answer = simulateKey(QString::fromLatin1(c.input));
                return answer != QLatin1String("no answer") && !answer.startsWith(QLatin1String("error: no device"));
            },
            30000))
            << answer.toStdString();
        const QString expected = QString::fromLatin1(c.answer);
        if (expected.endsWith(QLatin1String("...")))
            EXPECT_TRUE(answer.startsWith(expected.chopped(3))) << answer.toStdString();
        else
            EXPECT_EQ(answer, expected);
        EXPECT_FALSE(answer.contains(QLatin1String("(it has"))) << answer.toStdString();
        if (c.startNote)
            EXPECT_TRUE(lastRunLog().contains(QLatin1String(c.startNote))) << lastRunLog().left(3000).toStdString();
    }
}

// Without a runtime folder (a shell that has none) two Trevix of the user, each with a home of
// its own, both run; a tap that the simulator sends from one's environment reaches that one's
// Jorsk: its "Quick" button switches the middle view, which the scene keeps.
TEST_F(SimulatedInput, ATapReachesTheJorskOfItsOwnTrevixWhenThereIsNoRuntimeFolder)
{
    QProcessEnvironment mine = trevixEnvironment();
    mine.remove(QStringLiteral("XDG_RUNTIME_DIR"));
    QTemporaryDir otherHome;
    ASSERT_TRUE(otherHome.isValid());
    QProcessEnvironment other = mine;
    other.insert(QStringLiteral("HOME"), otherHome.path());
    for (const char *name : {"XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_CACHE_HOME"})
        other.insert(QString::fromLatin1(name), otherHome.path() + QLatin1Char('/') + QString::fromLatin1(name));
    const auto activeView = [] {
        const QStringList manifests = sceneManifests(QStringLiteral("Jorsk"));
        if (manifests.isEmpty())
            return -1;
        const QJsonObject scene = QJsonDocument::fromJson(TestEnvironment::readFile(manifests.first())).object();
        const QJsonObject cards = scene.value(QStringLiteral("Actions")).toObject().value(QStringLiteral("jorskV2CardList")).toObject();
        return cards.value(QStringLiteral("Settings")).toObject().value(QStringLiteral("activeView")).toInt(-1);
    };

    RunningTrevix trevix({QStringLiteral("--simulate-device"), QStringLiteral("Jorsk")}, mine);
    ASSERT_TRUE(trevix.waitUntilRunning()) << trevix.terminalOutput().toStdString();
    ASSERT_TRUE(QTest::qWaitFor([&] { return activeView() == 0; }, 30000)) << activeView();
    // The other one starts later; its log is in its own data folder.
    const QString otherLogs = other.value(QStringLiteral("XDG_DATA_HOME"))
        + QStandardPaths::writableLocation(QStandardPaths::AppDataLocation).mid(qEnvironmentVariable("XDG_DATA_HOME").size())
        + QStringLiteral("/logs");
    RunningTrevix another({QStringLiteral("--simulate-device"), QStringLiteral("Jorsk")}, other);
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            for (const QString &name : QDir(otherLogs).entryList({QStringLiteral("log-*.txt")}, QDir::Files))
                if (TestEnvironment::readFile(otherLogs + QLatin1Char('/') + name).contains("Run a.exec()."))
                    return true;
            return false;
        },
        60000))
        << another.terminalOutput().toStdString();
    ASSERT_TRUE(another.isRunning()) << "each home has its own instance";

    // The "Quick" button of the top bar, as the screen reports it (y from its bottom edge).
    QString answer;
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            answer = simulateKey(QStringLiteral("tap 963 410"), mine);
            return answer != QLatin1String("no answer") && !answer.startsWith(QLatin1String("error: no device"));
        },
        30000))
        << answer.toStdString();
    EXPECT_EQ(answer, QStringLiteral("ok"));
    EXPECT_TRUE(QTest::qWaitFor([&] { return activeView() == 1; }, 20000)) << "the view stays " << activeView();
}

// "drag" draws a finger from one point to another in the device's own touch reports: pulled
// down from the top edge of a Jorsk's screen, the control centre opens and stays open.
TEST_F(SimulatedInput, ADragDownFromTheTopOfAJorskScreenPullsItsControlCentreDown)
{
    DeviceAdmission *admission = show(QStringLiteral("Jorsk"));
    ASSERT_TRUE(view());
    auto *jorsk = qobject_cast<JorskShowWidget *>(view()->getJorskShowWidget());
    ASSERT_TRUE(jorsk);
    ASSERT_FALSE(jorsk->isPullDownOpen());
    // y as the screen reports it, from its bottom edge: from 20 below the top to 300 below it.
    const int bottom = 461;
    ASSERT_EQ(admission->simulateInput(QStringLiteral("drag 200 %1 200 %2").arg(bottom - 20).arg(bottom - 300)), QString());
    EXPECT_TRUE(TestEnvironment::processEventsUntil([&] { return jorsk->isPullDownOpen(); }, kWaitMs));
    EXPECT_DOUBLE_EQ(jorsk->pullDownProgressValue(), 1.0);
}

// scripts/simulate-key.sh against the real program with two pads of one model: the records
// list what the device received (the key image of a placed action among it, decoded into a
// file on request), unplug and replug take the device they name, and the returned pad is
// redrawn, which its records show after the replug.
TEST_F(SimulatedInput, TheSimulatorUnplugsAndReplugsTheDeviceItNamesAndListsWhatItReceived)
{
    const QString model = QStringLiteral("Tazmer");
    const QStringList two{QStringLiteral("--simulate-device"), model, QStringLiteral("--simulate-device"), model};
    {
        RunningTrevix first(two);
        ASSERT_TRUE(first.waitUntilRunning()) << logText().toStdString();
        ASSERT_TRUE(QTest::qWaitFor([&] { return sceneManifests(model).size() >= 2; }, 30000));
    }
    const int location = Utilities::mapToDeviceLocation(model, 0);
    const QPoint cell = Utilities::getCoordinatesByLocation(model, location);
    addToScenes(model, QJsonObject{{QStringLiteral("%1,%2").arg(cell.x()).arg(cell.y()),
                                    QJsonObject{{"UUID", "com.quenby.trevix.device.brightness"},
                                                {"ActionID", QUuid::createUuid().toString(QUuid::WithoutBraces)},
                                                {"Name", "Brightness"},
                                                {"Controller", "Keypad"},
                                                {"State", 0},
                                                {"States", QJsonArray{QJsonObject{{"Title", "B"}, {"ShowTitle", true}}}},
                                                {"Settings", QJsonObject{{"actionIdx", 1}}}}}});

    RunningTrevix trevix(two);
    ASSERT_TRUE(trevix.waitUntilRunning()) << logText().toStdString();
    const QString keyImage = QStringLiteral("key image key %1 ").arg(location);
    QString records;
    ASSERT_TRUE(QTest::qWaitFor([&] { return (records = simulateKey(QStringLiteral("records"))).contains(keyImage); }, 30000))
        << records.toStdString();
    EXPECT_TRUE(records.startsWith(QStringLiteral("ok "))) << records.toStdString();
    EXPECT_TRUE(records.section(QLatin1Char('\n'), 0, 0).endsWith(QStringLiteral("to Tazmer SIM-TAZMER-0001")))
        << records.toStdString();
    EXPECT_TRUE(records.contains(QStringLiteral(" command \"CLE\" "))) << records.toStdString();

    // The pictures, decoded into a folder: the key's file is a picture of the key.
    QTemporaryDir pictures;
    ASSERT_TRUE(pictures.isValid());
    records = simulateKey(QStringLiteral("records SIM-TAZMER-0001 images ") + pictures.path());
    QString file;
    for (const QString &line : records.split(QLatin1Char('\n')))
        if (line.contains(keyImage) && line.contains(QStringLiteral(" -> ")))
            file = line.section(QStringLiteral(" -> "), 1);
    ASSERT_FALSE(file.isEmpty()) << records.toStdString();
    EXPECT_TRUE(file.startsWith(pictures.path())) << file.toStdString();
    const QImage picture(file);
    EXPECT_FALSE(picture.isNull()) << file.toStdString();
    EXPECT_EQ(picture.width(), picture.height());

    const struct
    {
        const char *input;
        const char *answer; // the whole answer, or its start when it ends in "..."
    } refusals[] = {
        {"unplug Tazmer", "error: Tazmer names 2 devices: name one by its serial number (Tazmer SIM-TAZMER-0001, Tazmer "
                          "SIM-TAZMER-0002)"},
        {"replug", "error: no simulated device was unplugged"},
        {"unplug Grelp", "error: no simulated device Grelp here (there are: ..."},
        {"records Tazmer", "error: Tazmer names 2 devices: ..."},
        {"records images", "error: records images <folder>: the folder the pictures go to"},
        {"drag 1 2 3", "error: a drag needs both points: drag <x1> <y1> <x2> <y2>"},
    };
    for (const auto &c : refusals) {
        const QString answer = simulateKey(QString::fromLatin1(c.input));
        const QString expected = QString::fromLatin1(c.answer);
        if (expected.endsWith(QLatin1String("...")))
            EXPECT_TRUE(answer.startsWith(expected.chopped(3))) << c.input << ": " << answer.toStdString();
        else
            EXPECT_EQ(answer, expected) << c.input;
    }

    const auto requestsOf = [](const QString &serial) {
        return simulateKey(QStringLiteral("records ") + serial).split(QLatin1Char('\n')).mid(1);
    };
    ASSERT_EQ(simulateKey(QStringLiteral("unplug SIM-TAZMER-0002")), QStringLiteral("ok Tazmer SIM-TAZMER-0002 unplugged"));
    EXPECT_EQ(simulateKey(QStringLiteral("unplug SIM-TAZMER-0002")),
              QStringLiteral("error: Tazmer SIM-TAZMER-0002 is unplugged already (replug puts it back)"));
    const int before = int(requestsOf(QStringLiteral("SIM-TAZMER-0002")).size());
    ASSERT_EQ(simulateKey(QStringLiteral("replug")), QStringLiteral("ok Tazmer SIM-TAZMER-0002 plugged in"));
    // Back, the pad is opened and its keys drawn again: a clear and its key's image.
    QStringList after;
    EXPECT_TRUE(QTest::qWaitFor(
        [&] {
            after = requestsOf(QStringLiteral("SIM-TAZMER-0002")).mid(before);
            return !after.filter(keyImage).isEmpty();
        },
        30000))
        << after.join('\n').toStdString();
    EXPECT_FALSE(after.filter(QStringLiteral(" command \"CLE\" ")).isEmpty()) << after.join('\n').toStdString();
    EXPECT_EQ(simulateKey(QStringLiteral("replug SIM-TAZMER-0002")), QStringLiteral("error: no simulated device was unplugged"));
    // Among the unplugged pads, the model names the one there is.
    EXPECT_EQ(simulateKey(QStringLiteral("unplug SIM-TAZMER-0001")), QStringLiteral("ok Tazmer SIM-TAZMER-0001 unplugged"));
    EXPECT_EQ(simulateKey(QStringLiteral("replug Tazmer")), QStringLiteral("ok Tazmer SIM-TAZMER-0001 plugged in"));
}
