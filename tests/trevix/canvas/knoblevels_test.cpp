// Levels on knob keys: the text the text families show, the redraw-only Pirrel families,
// and the volume keys of knob groups.
#include "canvastestsupport.h"
#include "devicecontrol/devicecontroller.h"

#include "devicecontrollertestsupport.h"
#include "keys/kxactioncanvaslabel.h"
#include "jorsktouchreport.h"
#include "kxlibrary/volumecontroller.h"
#include "screendevices/jorsk/jorskpulldownpanel.h"
#include "screendevices/jorsk/jorskshowwidget.h"

#include <QProcess>
#include <QSignalSpy>
#include <QStandardPaths>

namespace {

// Gives real canvas keys a brightness, microphone or volume action, triggers a level update, and
// checks which keys take a text, which are only redrawn and which are left alone. showDevice
// attaches a simulated device and returns its view, labelsOf lists that view's keys, and knob
// turns one of them into the key under test. Texts are read with getTmpDisplayString and redraws
// counted through sigIconChanged. The spies are created after the keys are set up, so that the
// set-up itself is not counted.
const QString kBrightness = QStringLiteral("com.quenby.trevix.device.brightness");
const QString kMicrophone = QStringLiteral("com.quenby.trevix.quickcontrol.microphone");
const QString kVolume = QStringLiteral("com.quenby.trevix.system.volume");
const QString kKnobGroup = QStringLiteral("com.quenby.trevix.system.KnobOperatingGroup");

// The ActionID is derived from the action's id, so two keys given the same action also share their
// ActionID. Tests use this to make keys that differ only in their device or controller.
ActionData actionOf(const QString &uuid, const QJsonArray &items = QJsonArray())
{
    ActionData record;
    record.UUID = uuid;
    record.ActionID = uuid + QStringLiteral("-id");
    record.Actions = items;
    record.States = QJsonArray{QJsonObject{}};
    // Only a group has items. Index 0 selects the first, so a knob group holding one volume item
    // currently acts as a volume.
    if (!items.isEmpty())
        record.Settings = QJsonObject{{"Index", 0}};
    return record;
}

} // namespace

class KnobLevels : public CanvasFixture
{
protected:
    // A view of the model with that serial number, its device open.
    KXDeviceDisplayWidget *showDevice(const QString &modelKey, const QString &serial)
    {
        KXSimulatedDeviceModel model = modelFor(modelKey);
        model.serialNumber = serial;
        // The fixture keeps a share of the device, so it stays alive after this function returns.
        simulatedDevices.push_back(KXSimulatedDeviceHub::instance().attach(model));
        // The connection is announced by hand with the attached model's own ids. The new view can
        // then be looked up by model and serial number.
        canvas->onDeviceConnected(model.vendorId, model.productId, serial, model.usagePage, model.usage, 0);
        KXDeviceDisplayWidget *shown = canvas->getDeviceWidget(modelKey, serial);
        // EXPECT, because ASSERT can't be used in a function that returns a value. A null view is
        // therefore returned, and a caller has to check it before use.
        EXPECT_TRUE(shown && shown->isDeviceOpen());
        return shown;
    }

    static QList<KXActionCanvasLabel *> labelsOf(KXDeviceDisplayWidget *shown)
    {
        QList<KXActionCanvasLabel *> labels;
        // Keys of another class are skipped, so an index in the result need not be the index in
        // the view.
        for (DeviceViewKey *key : shown->deviceViewKeys())
            if (auto *label = dynamic_cast<KXActionCanvasLabel *>(key))
                labels.append(label);
        return labels;
    }

    // Returns the same key so that set-up fits in one expression. Passing "Keypad" gives a key
    // with the action of a level but without being a knob.
    static KXActionCanvasLabel *knob(KXActionCanvasLabel *key, const ActionData &record, const QString &controller = "Knob")
    {
        key->setActionData(record);
        key->setController(controller);
        return key;
    }

    // In the order of attaching, so back() is the device shown last.
    std::vector<std::shared_ptr<KXSimulatedDevice>> simulatedDevices;
};

TEST_F(KnobLevels, TextFamiliesShowTheLevelAndPirrelFamiliesOnlyRedraw)
{
    struct Case
    {
        QString model;
        QString text; // empty: no text
    };
    // The views add up, as the fixture is not reset between cases. The serial number built from
    // the model name keeps them apart.
    const QList<Case> cases = {{"Tazmer", "40%"}, {"PirrelPro", ""}, {"Orvo-Pirrel", ""}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.model.toStdString());
        KXDeviceDisplayWidget *shown = showDevice(c.model, "SN-" + c.model);
        ASSERT_TRUE(shown);
        canvas->setCurrentDeviceWidget(shown);
        const QList<KXActionCanvasLabel *> labels = labelsOf(shown);
        ASSERT_GE(labels.size(), 2);
        KXActionCanvasLabel *level = knob(labels[0], actionOf(kBrightness));
        // Same action as the key before; only the controller differs, so nothing else can explain
        // why it stays untouched.
        KXActionCanvasLabel *plain = knob(labels[1], actionOf(kBrightness), "Keypad");
        KXDevice *device = ControllerTest::deviceOf(shown->currentController());
        device->setBrightness(40, false);
        QSignalSpy redraws(level, &KXActionCanvasLabel::sigIconChanged);
        QSignalSpy plainRedraws(plain, &KXActionCanvasLabel::sigIconChanged);
        // Called directly, after the device already holds 40, since the text is made from the
        // device's brightness.
        canvas->onUpdateTmpDeviceBrightnessDisplay(shown->currentController());
        EXPECT_EQ(level->getTmpDisplayString(), c.text);
        // At least one, because the exact number of redraws is not part of the rule. Only the
        // plain key's count has to be exactly zero.
        EXPECT_GE(redraws.count(), 1);
        EXPECT_TRUE(plain->getTmpDisplayString().isEmpty()) << "a key that is no knob is never touched";
        EXPECT_EQ(plainRedraws.count(), 0);
    }
}

TEST_F(KnobLevels, ABrightnessChangeReachesOnlyTheKeysOfItsOwnDevice)
{
    KXDeviceDisplayWidget *first = showDevice("Tazmer", "SN-A");
    KXDeviceDisplayWidget *second = showDevice("Tazmer", "SN-B");
    ASSERT_TRUE(first && second && first != second);
    // Both knobs carry the same action on the same model, so only the device can tell them apart.
    KXActionCanvasLabel *firstKnob = knob(labelsOf(first)[0], actionOf(kBrightness));
    KXActionCanvasLabel *secondKnob = knob(labelsOf(second)[0], actionOf(kBrightness));
    ControllerTest::deviceOf(first->currentController())->setBrightness(70, false);
    canvas->onUpdateTmpDeviceBrightnessDisplay(first->currentController());
    EXPECT_EQ(firstKnob->getTmpDisplayString(), "70%");
    EXPECT_TRUE(secondKnob->getTmpDisplayString().isEmpty());
}

TEST_F(KnobLevels, TheMicrophoneKnobShowsTheSystemMicrophoneVolume)
{
    KXDeviceDisplayWidget *shown = showDevice("Tazmer", "SN-A");
    KXActionCanvasLabel *mic = knob(labelsOf(shown)[0], actionOf(kMicrophone));
    KXActionCanvasLabel *brightness = knob(labelsOf(shown)[1], actionOf(kBrightness));
    canvas->onUpdateActionMicrophoneDisplay(shown->currentController());
    // Read from the system, as the level differs between machines. A volume of 55 must show as
    // "55%": arg() replaces %1 and leaves the last percent sign.
    const int volume = VolumeController().getMicrophoneVolume();
    EXPECT_EQ(mic->getTmpDisplayString(), QStringLiteral("%1%").arg(volume));
    EXPECT_TRUE(brightness->getTmpDisplayString().isEmpty());
}

TEST_F(KnobLevels, TheSettingsWindowsBrightnessGoesToTheShownViewOnly)
{
    // Must return quietly while the canvas has no view to update.
    canvas->onUpdateDeviceBrightnessDisplay(); // no view yet: nothing
    KXDeviceDisplayWidget *shown = showDevice("Tazmer", "SN-A");
    KXDeviceDisplayWidget *hidden = showDevice("Tazmer", "SN-B");
    // Set explicitly, because the other device was connected last and the test must not depend on
    // which view that leaves current.
    canvas->setCurrentDeviceWidget(shown);
    KXActionCanvasLabel *shownKnob = knob(labelsOf(shown)[0], actionOf(kBrightness));
    KXActionCanvasLabel *hiddenKnob = knob(labelsOf(hidden)[0], actionOf(kBrightness));
    ControllerTest::deviceOf(shown->currentController())->setBrightness(25, false);
    canvas->onUpdateDeviceBrightnessDisplay();
    EXPECT_EQ(shownKnob->getTmpDisplayString(), "25%");
    EXPECT_TRUE(hiddenKnob->getTmpDisplayString().isEmpty());
}

TEST_F(KnobLevels, VolumeKeysAndGroupsWhoseItemIsAVolumeAreRedrawn)
{
    KXDeviceDisplayWidget *shown = showDevice("Tazmer", "SN-A");
    const QList<KXActionCanvasLabel *> labels = labelsOf(shown);
    ASSERT_GE(labels.size(), 3);
    KXActionCanvasLabel *volume = knob(labels[0], actionOf(kVolume));
    KXActionCanvasLabel *volumeGroup =
        knob(labels[1], actionOf(kKnobGroup, QJsonArray{QJsonObject{{"UUID", kVolume}, {"ActionID", "g-0"}}}));
    // The counterpart to the volume group: same group action, but its item is a hotkey, so the
    // item decides and not the group.
    KXActionCanvasLabel *hotkeyGroup = knob(
        labels[2], actionOf(kKnobGroup, QJsonArray{QJsonObject{{"UUID", "com.quenby.trevix.system.hotkey"}, {"ActionID", "h-0"}}}));
    // Both ways in must pick the same keys: the one limited to a controller and the one that takes
    // only the new volume.
    for (const bool allViews : {false, true}) {
        SCOPED_TRACE(allViews);
        // New spies for each pass, so redraws from the first can't satisfy the second.
        QSignalSpy volumeRedraws(volume, &KXActionCanvasLabel::sigIconChanged);
        QSignalSpy groupRedraws(volumeGroup, &KXActionCanvasLabel::sigIconChanged);
        QSignalSpy hotkeyRedraws(hotkeyGroup, &KXActionCanvasLabel::sigIconChanged);
        if (allViews)
            canvas->updateVolumeProgressbar(30);
        else
            canvas->updateVolumeProgressbar2(shown->currentController());
        EXPECT_GE(volumeRedraws.count(), 1);
        EXPECT_GE(groupRedraws.count(), 1);
        EXPECT_EQ(hotkeyRedraws.count(), 0) << "a group whose item is a hotkey is left alone";
    }
}

TEST_F(KnobLevels, APirrelBrightnessForwardRedrawsItsLevelKnobs)
{
    KXDeviceDisplayWidget *pirrel = showDevice("PirrelPro", "SN-P");
    KXDeviceDisplayWidget *tazmer = showDevice("Tazmer", "SN-T");
    KXActionCanvasLabel *pirrelKnob = knob(labelsOf(pirrel)[0], actionOf(kBrightness));
    // Its item is the microphone, not the brightness: the forward redraws a group for this level
    // as well.
    KXActionCanvasLabel *group = knob(labelsOf(pirrel)[1], actionOf(kKnobGroup, QJsonArray{QJsonObject{{"UUID", kMicrophone}}}));
    KXActionCanvasLabel *tazmerKnob = knob(labelsOf(tazmer)[0], actionOf(kBrightness));
    QSignalSpy pirrelRedraws(pirrelKnob, &KXActionCanvasLabel::sigIconChanged);
    QSignalSpy groupRedraws(group, &KXActionCanvasLabel::sigIconChanged);
    QSignalSpy tazmerRedraws(tazmerKnob, &KXActionCanvasLabel::sigIconChanged);
    // Sent from the key's own signal, so this also checks that the key is connected to the canvas.
    // The Tazmer line below calls the slot itself.
    emit pirrelKnob->sigUpdateActionProgressDisplay(pirrel->currentController());
    canvas->onUpdateActionProgressDisplay(tazmer->currentController()); // a text family: nothing
    EXPECT_GE(pirrelRedraws.count(), 1);
    EXPECT_GE(groupRedraws.count(), 1);
    EXPECT_EQ(tazmerRedraws.count(), 0);
    EXPECT_TRUE(pirrelKnob->getTmpDisplayString().isEmpty());
}

// A volume changed outside the program (the sound server's own tool) reaches the canvas's
// views: a Pirrel Pro volume knob draws the new level, and the Jorsk screen's open pull-down
// panel shows it on its volume bar.
TEST_F(KnobLevels, AVolumeChangedOutsideMovesTheVolumeKnobsAndTheOpenJorskPanel)
{
    VolumeController volume;
    const QString pactl = QStandardPaths::findExecutable(QStringLiteral("pactl"));
    // A negative volume is taken to mean that no sound server answers. The test is then skipped,
    // not failed.
    if (volume.getLoudspeakerVolume() < 0 || pactl.isEmpty())
        GTEST_SKIP() << "a sound server and pactl (pulseaudio-utils) are needed";
    ASSERT_TRUE(volume.setLoudspeakerMute(false));
    // 20 differs from both levels used later, so the first step is a real change too.
    ASSERT_TRUE(volume.setLoudspeakerVolume(20));

    KXDeviceDisplayWidget *pirrel = showDevice("PirrelPro", "SN-P");
    ASSERT_TRUE(pirrel);
    KXActionCanvasLabel *volumeKnob = knob(labelsOf(pirrel)[0], actionOf(kVolume));
    KXDeviceDisplayWidget *jorskView = showDevice("Jorsk", "SN-J");
    ASSERT_TRUE(jorskView);
    auto *jorsk = qobject_cast<JorskShowWidget *>(jorskView->getJorskShowWidget());
    ASSERT_NE(jorsk, nullptr);
    // The panel is pulled down on the device's screen.
    KXDevice *jorskDevice = ControllerTest::deviceOf(jorskView->currentController());
    // Counts the reports the device has read, so the test knows when all three touches have
    // arrived before it looks at the panel.
    QSignalSpy reports(jorskDevice, &KXDevice::sigReadData);
    // The touch stays at x 300 while y goes from 5 to 400, and the last report repeats the end
    // point.
    const QList<QByteArray> pull = {jorskTouch(2, {300, 5}), jorskTouch(3, {300, 400}), jorskTouch(1, {300, 400})};
    // back() is the Jorsk only because it was shown last. Showing another device in between would
    // send the touches there.
    for (const QByteArray &report : pull)
        simulatedDevices.back()->injectReport(report);
    ASSERT_TRUE(processUntil([&] { return reports.count() >= pull.size(); }, kWaitMs));
    ASSERT_TRUE(jorsk->isPullDownOpen());

    QSignalSpy knobImages(volumeKnob, &KXActionCanvasLabel::sigIconChanged);
    QList<QImage> levels;
    for (const int level : {37, 81}) {
        SCOPED_TRACE(level);
        // Removes redraws from the start or the previous level, so the wait below needs a new one.
        knobImages.clear();
        // Runs to its end before returning. A tool that can't start or fails gives a value other
        // than 0 and stops the test here, not in the wait.
        ASSERT_EQ(QProcess::execute(pactl, {"set-sink-volume", "@DEFAULT_SINK@", QStringLiteral("%1%").arg(level)}), 0);
        // Waits for both, as panel and knob may follow the change at different moments.
        ASSERT_TRUE(processUntil([&] { return jorsk->pullDown()->volume == level && !knobImages.isEmpty(); }, kWaitMs))
            << "panel " << jorsk->pullDown()->volume << ", knob redraws " << knobImages.count();
        EXPECT_EQ(jorsk->volume(), level);
        // The last redraw is kept, since earlier ones may still show a level on the way.
        levels.append(knobImages.last().at(0).value<QImage>());
    }
    // Images compare by content. A knob redrawn twice with the same picture would pass the waits
    // above but fail here.
    EXPECT_NE(levels.at(0), levels.at(1)) << "the knob's level bar follows the volume";
}
