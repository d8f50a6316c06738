// Families of pads with keys only, or keys with a few side buttons and one knob: the 15-
// and 32-key pads, the direct-code pads, Sor-vand, Ravlin, Lorva, the Mundrik group and the
// Obrech and Dunvel pads.
#include "canvas/kxactioncanvaswidget.h"
#include "canvas/kxactioncanvaswidget_event.h"

#include "common/utilities.h"
#include "devicemodels/devicedatasheet.h"
#include "devicemodels/drivers/lorvapaddriver.h"
#include "devicemodels/drivers/tazmerpaddriver.h"
#include "deviceview/kxdevicedisplaywidget.h"
#include "keys/kxactioncanvaslabel.h"
#include "kxlibrary/kxdevice.h"

#include <QSet>

using namespace CanvasActionIds;

namespace {

const QSet<QString> &fifteenKeyListA()
{
    static const QSet<QString> keys = {
        "FenwarKN", "Rumsle", "KilvaroFrenka", "MarrowenClovan", "KAVESTOVelkorSV3", "LintorV3", "Orvo-Hadrix-KeyPad",
        "Mrovane_VelkorSV3", "MrovaneE_VelkorSV3", "MrovaneE_Plus", "MrovaneR_VelkorSV3", "HSQYalderV3Device",
        "HeddroV3Device", "VENTIK-ONEVelkorSV3", "QARNVelkorSV3", "FenwarV3", "Treggo_1V3", "OstrelVelkorsV3",
        "VelkorV3", "Drevik", "sovaneVelkorV3", "TazmerMini", "TazmerMiniW", "ParnoxVelkorV3",
        "OstrelVision02_VelkorV3", "GorrowV3", "FendolV25", "QARNFendol", "FendolV25E", "FendolV3", "Lembrik",
        "Sepper", "VelkorV3E", "QARNVelkorV3", "FelvaroVelkorV3"};
    return keys;
}

const QSet<QString> &fifteenKeyListB()
{
    static const QSet<QString> keys = {"KilvaroUlvaro", "Gaddon", "Ulvaro", "HSQ-Denvrak", "Trevix[VelkorV2]",
                                       "VelkorV25", "TamblePro", "Pascol", "Treggo", "Gorrow", "OstrelVision02",
                                       "Harvendel", "Halvu", "Halvu-Pro", "HalvuD", "Dumbre", "KovrelVelkor-ARA",
                                       "KovrelVelkor_O", "Trevix[Fesko]"};
    return keys;
}

const QSet<QString> &pressAndReleaseModels()
{
    static const QSet<QString> keys = {
        "Trevix[VelkorV2]", "FenwarKN", "Rumsle", "Fivrel", "KilvaroFrenka", "MarrowenClovan", "KAVESTOVelkorSV3",
        "LintorV3", "Mrovane_VelkorSV3", "MrovaneE_VelkorSV3", "MrovaneE_Plus", "MrovaneR_VelkorSV3",
        "HSQYalderV3Device", "HeddroV3Device", "VENTIK-ONEVelkorSV3", "QARNVelkorSV3", "FenwarV3", "Treggo_1V3",
        "OstrelVelkorsV3", "VelkorV25", "sovaneVelkorV3", "VelkorV3", "Drevik", "TazmerMini", "TazmerMiniW",
        "TazmerE", "ParnoxVelkorV3", "OstrelVision02_VelkorV3", "GorrowV3", "FendolV25", "FendolV25E", "FendolV3",
        "Lembrik", "Sepper", "QARNFendol", "VelkorV3E", "QARNVelkorV3", "FelvaroVelkorV3", "KilvaroUlvaro", "Tazmer",
        "Gaddon", "Ulvaro", "TamblePro", "Gorrow", "OstrelVision02", "KovrelVelkor_O", "KovrelVelkor-ARA",
        "Harvendel", "Halvu", "HalvuD", "Halvu-Pro", "Orvo-Hadrix-KeyPad"};
    return keys;
}

const QSet<QString> &sideButtonModels()
{
    static const QSet<QString> keys = {"Tazmer", "TazmerE", "Gaddon", "TazmerMini", "TazmerMiniW", "Ulvaro",
                                       "KilvaroUlvaro"};
    return keys;
}

const QSet<QString> &fendolButtonModels()
{
    static const QSet<QString> keys = {"FendolV25", "QARNFendol", "Sepper", "FendolV25E", "FendolV3", "Lembrik"};
    return keys;
}

const QSet<QString> &directCodeModels()
{
    static const QSet<QString> keys = {
        "Trevix[VelkorS]", "HSQYalderV3Device", "HeddroV3Device", "Yalder", "VelkorS-R", "Treggo-1", "Marvek",
        "QUEMO-STREAM", "TambleProV2", "Tarvol", "VENTIK-ONE", "VENTIK-ONEVelkorSV3", "QARNVelkorSV3", "FenwarV3",
        "Treggo_1V3", "OstrelVelkorsV3", "Fenwar", "OstrelVision01", "KovrelVelkorS-ARA", "HSQ-Yalder", "Morvane",
        "MorvaneE", "MorvaneR", "Lintor", "Brammel", "EDRUV_Pemmit", "Galdric_Pemmit"};
    return keys;
}

const QSet<QString> &ravlinModels()
{
    static const QSet<QString> keys = {"Trevix[Ravlin]", "trevixRavlin", "KovrelRavlin_QZV", "Wolvin", "Pimora",
                                       "Vollek", "Mollun"};
    return keys;
}

const QSet<QString> &lorvaModels()
{
    static const QSet<QString> keys = {"Orvo-Lorva", "Velkor Brodvak", "Estovar", "vontrelLorva", "OstrelS1",
                                       "Skelda", "Bonsk", "VENTIKNEO", "WistroLorvaV25", "QARNLorva",
                                       "vontrelLorvaE", "vontrelLorvaR", "PELTRIN_TM_Ivrel", "Orvo-LorvaE"};
    return keys;
}

const QSet<QString> &mundrikModels()
{
    static const QSet<QString> keys = {"Trevix[Mundrik]", "TrevixMundrikCHDevice", "GryndelUrmask"};
    return keys;
}

const QSet<QString> &dunvelModels()
{
    static const QSet<QString> keys = {"DunvelV3", "DunvelV3-E", "DunvelPro", "DunvelPro-E", "PELTRIN_TM_RendikP",
                                       "QARNDunvelV3", "FelvaroDunvelV3", "KROV–Glendro", "PennoxE"};
    return keys;
}

bool isNewVelkorS(const QString &modelKey, KXDevice *device)
{
    return DeviceDatasheet::getOriginType(modelKey) == OriginVelkorS
        && !hasV2Firmware(device);
}

// Every Mundrik and Dunvel model reads the one firmware entry of "Trevix[Mundrik]".
bool mundrikFirmwareFlag()
{
    return Utilities::Dev_firmware_Ver[QStringLiteral("Trevix[Mundrik]")];
}

} // namespace

bool KXActionCanvasWidget::handleFifteenKeyPad(const Event &event)
{
    const QString &model = event.modelKey;
    const DeviceOriginType origin = DeviceDatasheet::getOriginType(model);
    const bool newVelkorS = isNewVelkorS(model, event.device);
    if (!(model == QLatin1String("Trevix[Velkor]") || model == QLatin1String("Fivrel") || newVelkorS
          || fifteenKeyListA().contains(model) || origin == OriginTazmer || fifteenKeyListB().contains(model)))
        return false;

    if ((sideButtonModels().contains(model) || origin == OriginTazmer) && TazmerPadDriver::isSideButton(event.code)
        && event.value != 0) {
        switch (TazmerPadDriver::sideButton(event.code, Utilities::getTazmerToggleSwitch())) {
        case TazmerPadDriver::kScenePrevious: emitSceneSignal(event, -1); break;
        case TazmerPadDriver::kSceneFirst: emitSceneSignal(event, 0); break;
        case TazmerPadDriver::kSceneNext: emitSceneSignal(event, 1); break;
        case TazmerPadDriver::kPagePrevious: gotoPreviousPage(event.device); break;
        case TazmerPadDriver::kPageFirst: gotoPage(event.device, 1); break;
        case TazmerPadDriver::kPageNext: gotoNextPage(event.device); break;
        default: break;
        }
    }

    HardwareEventKey *key = keyAtLocation(event, Utilities::mapToSoftwareLocation(model, event.code));
    if (!key)
        return true;
    logKey(event, key, key->getLocation());
    if (!(newVelkorS || pressAndReleaseModels().contains(model) || origin == OriginTazmer)) {
        // Pads whose every report is a step of its own: the press runs it.
        runOncePerPress(event, key);
        return true;
    }

    if (fendolButtonModels().contains(model) && event.code >= 16 && event.code <= 18) {
        const int button = event.code - 15;
        HardwareEventKey *buttonKey = keyAtPosition(event, 14 + button);
        if (event.value == 1) {
            if (key->haveAction()) {
                logText(QStringLiteral("Button %1 pressed").arg(button));
                if (buttonKey)
                    buttonKey->performActionKeyDown();
            } else {
                emitSceneSignal(event, button - 2);
            }
        } else if (event.value == 0) {
            logText(QStringLiteral("Button %1 released").arg(button));
            if (buttonKey)
                buttonKey->performActionKeyUp();
        }
        return true;
    }
    runPressAndRelease(event, key, false);
    return true;
}

bool KXActionCanvasWidget::handleDirectCodePad(const Event &event)
{
    if (!directCodeModels().contains(event.modelKey))
        return false;
    if (HardwareEventKey *key = keyAtLocation(event, event.code)) {
        logKey(event, key, event.code);
        // A trigger shows its next state at once.
        if (runOncePerPress(event, key) && key->getActionUUID() == kActionTrigger) {
            key->updateThisPixmap();
            key->sendThisPixmap();
        }
    }
    return true;
}

bool KXActionCanvasWidget::handleSorvandPad(const Event &event)
{
    if (event.modelKey != QLatin1String("Sor-vand"))
        return false;
    if (HardwareEventKey *key = keyAtLocation(event, event.code)) {
        logKey(event, key, event.code);
        runOncePerPress(event, key);
    }
    return true;
}

bool KXActionCanvasWidget::handleRavlinPad(const Event &event)
{
    if (!ravlinModels().contains(event.modelKey))
        return false;
    if (event.code < 1 || event.code > 15)
        return true;
    if (HardwareEventKey *key = keyAtLocation(event, event.code)) {
        logKey(event, key, event.code);
        runOncePerPress(event, key);
    }
    return true;
}

bool KXActionCanvasWidget::handleLorvaPad(const Event &event)
{
    if (!lorvaModels().contains(event.modelKey))
        return false;
    if (event.value == LorvaPadDriver::kModeReportValue) {
        if (KXDeviceDisplayWidget *view = getDeviceWidget(event.modelKey, event.serialNumber))
            emit sigDeviceModeReport(view, event.code, LorvaPadDriver::kModeReportValue);
        return true;
    }
    const int location = LorvaPadDriver::keyLocationOf(event.code);
    HardwareEventKey *key = nullptr;
    if (LorvaPadDriver::isKeyLocation(location)) {
        key = keyAtLocation(event, location);
        if (key)
            logKey(event, key, location);
    }
    if (LorvaPadDriver::isKnobCode(event.code)) {
        HardwareEventKey *knob = keyAtLocation(event, LorvaPadDriver::kKnobLocation);
        if (event.code == LorvaPadDriver::kKnobPress) {
            logText(QStringLiteral("Knob pressed"));
            if (!knob)
                return true;
            if (event.value == 1 || event.value == 2) {
                knob->onKeyDown(event.value == 1);
                knob->sendThisPixmap();
            } else if (event.value == 0) {
                // The press runs when the knob is lifted.
                knob->onKeyDown(false);
                knob->sendThisPixmap();
                knob->performActionKnob(::KnobPress, false, QString());
            }
        } else {
            const bool left = event.code == LorvaPadDriver::kKnobLeft;
            logText(left ? QStringLiteral("Knob CCW") : QStringLiteral("Knob CW"));
            runKnobTurn(knob, left ? ::KnobRotateLeft : ::KnobRotateRight);
        }
        return true;
    }
    if (key)
        runPressAndRelease(event, key, true);
    return true;
}

void KXActionCanvasWidget::changeModeOfDeviceView(const Event &event, int code)
{
    for (KXDeviceDisplayWidget *view : deviceWidgets()) {
        if (view->getCurrentDevice().data() == event.device) {
            emit sigDeviceModeReport(view, code, event.value);
            return;
        }
    }
}

bool KXActionCanvasWidget::handleMundrikPad(const Event &event)
{
    const QString &model = event.modelKey;
    if (!((mundrikModels().contains(model) && !mundrikFirmwareFlag()) || model == QLatin1String("Gravlo")
          || model == QLatin1String("Obbern") || model == QLatin1String("Trevix[Kelmot]")
          || model == QLatin1String("Brodvak")))
        return false;
    if (event.code >= 1 && event.code <= 12) {
        if (HardwareEventKey *key = keyAtPosition(event, event.code - 1)) {
            logKey(event, key, event.code);
            if (runOncePerPress(event, key)) {
                key->updateThisPixmap();
                key->sendThisPixmap();
            }
        }
    } else if (event.code >= 49 && event.code <= 51) {
        changeModeOfDeviceView(event, event.code);
    }
    return true;
}

bool KXActionCanvasWidget::handleObrechPad(const Event &event)
{
    const QString &model = event.modelKey;
    const bool obrech = DeviceDatasheet::getOriginType(model) == OriginObrech;
    if (!(obrech || (mundrikFirmwareFlag() && (mundrikModels().contains(model) || dunvelModels().contains(model)))))
        return false;
    if (event.code >= 1 && event.code <= 12) {
        HardwareEventKey *key = keyAtPosition(event, event.code - 1);
        if (!key)
            return true;
        logKey(event, key, event.code);
        if (!key->haveAction())
            return true;
        if (event.value == 1 || event.value == 2) {
            key->onKeyDown(event.value == 1);
            key->sendThisPixmap();
        } else if (event.value == 0) {
            // The action runs once, on release.
            key->onKeyDown(false);
            runOneShot(key);
            key->updateThisPixmap();
            key->sendThisPixmap();
        }
        return true;
    }
    if (obrech || model == QLatin1String("Trevix[Mundrik]") || model == QLatin1String("TrevixMundrikCHDevice")) {
        if (event.code == 49 || event.code == 50) {
            changeModeOfDeviceView(event, event.code);
            event.device->noteUserActivity(-1);
        } else if (event.code == 51 || event.code == 52) {
            event.device->noteUserActivity(-1);
            if (HardwareEventKey *first = keyAtPosition(event, 0)) {
                if (event.code == 51)
                    first->requestPreviousPage();
                else
                    first->requestNextPage();
            }
        }
        return true;
    }
    if (event.code >= 49 && event.code <= 51 && mundrikFirmwareFlag()) {
        changeModeOfDeviceView(event, event.code);
        event.device->noteUserActivity(-1);
    }
    return true;
}
