// Levels on knob keys: the text the text families show, the redraw-only Pirrel families,
// and the volume keys of knob groups.
#include "canvastestsupport.h"
#include "devicecontrol/devicecontroller.h"

#include "devicecontrollertestsupport.h"
#include "keys/kxactioncanvaslabel.h"
#include "kxlibrary/volumecontroller.h"

#include <QSignalSpy>

namespace {

const QString kBrightness = QStringLiteral("com.quenby.trevix.device.brightness");
const QString kMicrophone = QStringLiteral("com.quenby.trevix.quickcontrol.microphone");
const QString kVolume = QStringLiteral("com.quenby.trevix.system.volume");
const QString kKnobGroup = QStringLiteral("com.quenby.trevix.system.KnobOperatingGroup");

ActionData actionOf(const QString &uuid, const QJsonArray &items = QJsonArray())
{
    ActionData record;
    record.UUID = uuid;
    record.ActionID = uuid + QStringLiteral("-id");
    record.Actions = items;
    record.States = QJsonArray{QJsonObject{}};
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
        simulatedDevices.push_back(KXSimulatedDeviceHub::instance().attach(model));
        KXDeviceDisplayWidget *shown = canvas->openConnectedDevice(modelKey, model.vendorId, model.productId, serial,
                                                                   model.usagePage, model.usage, 0);
        EXPECT_TRUE(shown && shown->isDeviceOpen());
        return shown;
    }

    static QList<KXActionCanvasLabel *> labelsOf(KXDeviceDisplayWidget *shown)
    {
        QList<KXActionCanvasLabel *> labels;
        for (DeviceViewKey *key : shown->deviceViewKeys())
            if (auto *label = dynamic_cast<KXActionCanvasLabel *>(key))
                labels.append(label);
        return labels;
    }

    static KXActionCanvasLabel *knob(KXActionCanvasLabel *key, const ActionData &record, const QString &controller = "Knob")
    {
        key->setActionData(record);
        key->setController(controller);
        return key;
    }

    std::vector<std::shared_ptr<KXSimulatedDevice>> simulatedDevices;
};

TEST_F(KnobLevels, TextFamiliesShowTheLevelAndPirrelFamiliesOnlyRedraw)
{
    struct Case
    {
        QString model;
        QString text; // empty: no text
    };
    const QList<Case> cases = {{"Tazmer", "40%"}, {"PirrelPro", ""}, {"Orvo-Pirrel", ""}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.model.toStdString());
        KXDeviceDisplayWidget *shown = showDevice(c.model, "SN-" + c.model);
        ASSERT_TRUE(shown);
        canvas->setCurrentDeviceWidget(shown);
        const QList<KXActionCanvasLabel *> labels = labelsOf(shown);
        ASSERT_GE(labels.size(), 2);
        KXActionCanvasLabel *level = knob(labels[0], actionOf(kBrightness));
        KXActionCanvasLabel *plain = knob(labels[1], actionOf(kBrightness), "Keypad");
        KXDevice *device = ControllerTest::deviceOf(shown->currentController());
        device->setBrightness(40, false);
        QSignalSpy redraws(level, &KXActionCanvasLabel::sigIconChanged);
        QSignalSpy plainRedraws(plain, &KXActionCanvasLabel::sigIconChanged);
        canvas->onUpdateTmpDeviceBrightnessDisplay(shown->currentController());
        EXPECT_EQ(level->getTmpDisplayString(), c.text);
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
    const int volume = VolumeController().getMicrophoneVolume();
    EXPECT_EQ(mic->getTmpDisplayString(), QStringLiteral("%1%").arg(volume));
    EXPECT_TRUE(brightness->getTmpDisplayString().isEmpty());
}

TEST_F(KnobLevels, TheSettingsWindowsBrightnessGoesToTheShownViewOnly)
{
    canvas->onUpdateDeviceBrightnessDisplay(); // no view yet: nothing
    KXDeviceDisplayWidget *shown = showDevice("Tazmer", "SN-A");
    KXDeviceDisplayWidget *hidden = showDevice("Tazmer", "SN-B");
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
    KXActionCanvasLabel *hotkeyGroup = knob(
        labels[2], actionOf(kKnobGroup, QJsonArray{QJsonObject{{"UUID", "com.quenby.trevix.system.hotkey"}, {"ActionID", "h-0"}}}));
    for (const bool allViews : {false, true}) {
        SCOPED_TRACE(allViews);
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
    KXActionCanvasLabel *group = knob(labelsOf(pirrel)[1], actionOf(kKnobGroup, QJsonArray{QJsonObject{{"UUID", kMicrophone}}}));
    KXActionCanvasLabel *tazmerKnob = knob(labelsOf(tazmer)[0], actionOf(kBrightness));
    QSignalSpy pirrelRedraws(pirrelKnob, &KXActionCanvasLabel::sigIconChanged);
    QSignalSpy groupRedraws(group, &KXActionCanvasLabel::sigIconChanged);
    QSignalSpy tazmerRedraws(tazmerKnob, &KXActionCanvasLabel::sigIconChanged);
    emit pirrelKnob->sigUpdateActionProgressDisplay(pirrel->currentController());
    canvas->onUpdateActionProgressDisplay(tazmer->currentController()); // a text family: nothing
    EXPECT_GE(pirrelRedraws.count(), 1);
    EXPECT_GE(groupRedraws.count(), 1);
    EXPECT_EQ(tazmerRedraws.count(), 0);
    EXPECT_TRUE(pirrelKnob->getTmpDisplayString().isEmpty());
}
