// The simulated device's inputs as a user gives them (scripts/simulate-key.sh's requests) in
// the real window: every key of a DunvelV3 triggers and runs its action, the Orvo-Hadrix dial
// pod is shown connected, takes an action dropped on each of its six slots and turns its
// knobs, and a Grelp pad's knobs are numbered as its view stands them, from the top.
#include "mainwindowfixture.h"
#include "droptestsupport.h"
#include "keytestsupport.h"
#include "runningtrevix.h"

#include "actions/pluginactionlookup.h"
#include "canvas/deviceadmission.h"
#include "canvas/kxactioncanvaswidget.h"
#include "common/languageutilities.h"
#include "devicepanels/hadrixbutton.h"
#include "devicepanels/hadrixwidget.h"
#include "devicepanels/orvohadrixdialpodwidget.h"
#include "deviceview/kxdevicedisplaywidget.h"
#include "edition/kxcoreconfiguration.h"
#include "keys/kxactioncanvaslabel.h"
#include "kxlibrary/kxsimulateddevice.h"

#include <QApplication>
#include <QDrag>
#include <QDragEnterEvent>
#include <QJsonObject>
#include <QMouseEvent>
#include <QJsonDocument>
#include <QScopeGuard>
#include <QTest>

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

// A drag from the action list shows the dial pod's keys while it is over the pad; its end,
// here a cancel (the action let go where nothing takes it), hides them again.
TEST_F(SimulatedInput, TheEndOfADragFromTheActionListHidesTheDialPodsKeysItShowed)
{
    show(QStringLiteral("Orvo-Hadrix-Dialpod"));
    ASSERT_TRUE(view());
    QTreeWidgetItem *row = nullptr;
    ASSERT_TRUE(TestEnvironment::processEventsUntil([&] { return (row = actionListRow(kText)); }, kWaitMs));
    auto *pad = view()->findChild<HadrixWidget *>();
    auto *pod = view()->findChild<OrvoHadrixDialpodWidget *>();
    ASSERT_TRUE(pad && pod);
    KXActionCanvasLabel *slot = pod->keys().at(0);
    KXActionTreeWidget *list = window->actionList();
    bool shownOverThePad = false;
    int drags = 0;
    list->setDragRunner([&](QDrag *drag, Qt::DropActions) {
        ++drags;
        QDragEnterEvent enter(QPoint(5, 5), Qt::MoveAction, drag->mimeData(), Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(pad, &enter);
        shownOverThePad = !slot->isHidden();
        return Qt::IgnoreAction;
    });
    // The user drags the action's row with the mouse.
    window->show();
    row->parent()->setExpanded(true);
    list->scrollToItem(row);
    QCoreApplication::processEvents();
    ASSERT_FALSE(list->visualItemRect(row).isEmpty());
    const QPoint start = list->visualItemRect(row).center();
    const auto mouse = [list](QEvent::Type type, const QPoint &at, Qt::MouseButtons buttons) {
        const Qt::MouseButton button = type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton;
        QMouseEvent event(type, QPointF(at), list->viewport()->mapToGlobal(QPointF(at)), button, buttons, Qt::NoModifier);
        QCoreApplication::sendEvent(list->viewport(), &event);
    };
    mouse(QEvent::MouseButtonPress, start, Qt::LeftButton);
    mouse(QEvent::MouseMove, start + QPoint(QApplication::startDragDistance() + 1, 0), Qt::LeftButton);
    ASSERT_EQ(drags, 1);
    EXPECT_TRUE(shownOverThePad);
    EXPECT_TRUE(slot->isHidden()) << "the drag ended: the keys it showed are hidden again";
    mouse(QEvent::MouseButtonRelease, start, Qt::NoButton);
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
