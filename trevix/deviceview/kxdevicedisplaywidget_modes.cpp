// KXDeviceDisplayWidget: the device modes of large-screen pads (key images, screensaver, GIF
// display), the Varnok transfer mode and the start and stop of key animations.
#include "deviceview/kxdevicedisplaywidget.h"
#include "deviceview/kxdevicedisplaywidget_p.h"
#include "keys/deviceviewkey.h"
#include "deviceview/deviceviewkeys.h"

#include "common/utilities.h"
#include "devicemodels/utilities_devicemodels.h"
#include "devicemodels/devicedatasheet.h"
#include "devicemodels/devicemodelrecord.h"

#include <QAbstractButton>
#include <QLabel>
#include <QMutexLocker>
#include <QTimer>

namespace {

// Keeps the key-image, screensaver and GIF modes in step between the mode buttons, the visible
// areas and the device. A toggled button reaches onModeChanged(), which starts or stops key
// animations and then enters the new mode. A mode reported by the device comes in through
// changeMode(), which checks the matching button and so takes the same path. It lowers
// m_modeCommandFlag first, which keeps sendModeCommand() from echoing that mode. The remaining
// methods run key movies and carousels, also for the Varnok transfer mode.
constexpr quint8 kScreensaverCommand = 0x31;
constexpr quint8 kKeyImageCommand = 0x32;
constexpr quint8 kGifCommand = 0x33;
constexpr int kGifMode = 1;
constexpr int kScreensaverMode = 2;

bool isObrech(const QString &modelKey)
{
    return DeviceDatasheet::getOriginType(modelKey) == OriginObrech;
}

const QSet<QString> &fixedGateModels()
{
    // Built on the first call and kept while the program runs.
    static const QSet<QString> models = DeviceModelRecords::keySet(ModelList::ModeAnimationGate);
    return models;
}

void matchKeyAreaSize(QWidget *area, const QWidget *keyArea)
{
    if (area && keyArea && area->size() != keyArea->size())
        area->setFixedSize(keyArea->size());
}

} // namespace

void KXDeviceDisplayWidget::connectModeButtons(QWidget *modeColumn, QWidget *keyArea, QWidget *screensaverArea,
                                               QWidget *gifArea)
{
    setModeAreas(keyArea, screensaverArea, gifArea);
    const auto find = [modeColumn](const char *name) {
        return modeColumn ? modeColumn->findChild<QAbstractButton *>(QString::fromLatin1(name)) : nullptr;
    };
    d->m_screensaverButton = find("ScreensaverMode");
    setKeyImageModeButton(find("KeystrokeMode"));
    d->m_gifButton = find("GifDisplayMode");
    for (QAbstractButton *button : {d->m_screensaverButton.data(), d->m_keyImageModeButton.data(), d->m_gifButton.data()}) {
        if (button)
            connect(button, &QAbstractButton::toggled, this, &KXDeviceDisplayWidget::onModeChanged);
    }
    // The radio checked when the column was made never toggles: the view starts with the
    // areas of that mode (nothing is sent, the device reports its own mode).
    if (d->m_screensaverButton && d->m_screensaverButton->isChecked())
        showModeAreas(kScreensaverMode);
    else if (d->m_gifButton && d->m_gifButton->isChecked())
        showModeAreas(kGifMode);
    else
        showModeAreas(kDeviceModeKeyImages);
}

// Each area may be missing. The incoming screensaver or GIF area takes the key area's size before
// it is shown, and a mode that is none of the three hides them all.
void KXDeviceDisplayWidget::showModeAreas(int deviceMode)
{
    // The Obrech pads have no GIF pane of their own.
    QWidget *gifArea = isObrech(d->m_modelKey) ? nullptr : d->m_gifArea.data();
    if (deviceMode == kScreensaverMode)
        matchKeyAreaSize(d->m_screensaverArea, d->m_keyArea);
    else if (deviceMode == kGifMode)
        matchKeyAreaSize(gifArea, d->m_keyArea);
    if (d->m_keyArea)
        d->m_keyArea->setVisible(deviceMode == kDeviceModeKeyImages);
    if (d->m_screensaverArea)
        d->m_screensaverArea->setVisible(deviceMode == kScreensaverMode);
    if (gifArea)
        gifArea->setVisible(deviceMode == kGifMode);
}

QAbstractButton *KXDeviceDisplayWidget::modeButton(int deviceMode) const
{
    switch (deviceMode) {
    case kGifMode: return d->m_gifButton;
    case kScreensaverMode: return d->m_screensaverButton;
    case kDeviceModeKeyImages: return d->m_keyImageModeButton;
    default: return nullptr;
    }
}

void KXDeviceDisplayWidget::changeMode(int code)
{
    QAbstractButton *button = nullptr;
    switch (code) {
    // The codes are the mode commands in decimal: 49 is 0x31, 50 is 0x32 and 51 is 0x33.
    case 49: button = d->m_screensaverButton; break;
    case 50: button = d->m_keyImageModeButton; break;
    case 51: button = d->m_gifButton; break;
    default: return;
    }
    // Must come before setChecked(): toggled() runs onModeChanged() inside that call, and the flag
    // is read there.
    d->m_modeCommandFlag = false;
    if (button)
        button->setChecked(true);
}

bool KXDeviceDisplayWidget::isKeldrunKeyMode() const
{
    if (!d->m_controller)
        return false;
    // Goes by the checked button, not by m_deviceMode.
    return isObrech(d->m_controller->modelKey()) && d->m_keyImageModeButton && d->m_keyImageModeButton->isChecked();
}

void KXDeviceDisplayWidget::onModeChanged(bool clicked)
{
    // sender() is null when the slot is called directly and not through a signal; nothing happens
    // then.
    auto *button = qobject_cast<QAbstractButton *>(sender());
    if (!button)
        return;
    // Runs for a button being unchecked as well. Among exclusive buttons Qt reports the unchecked
    // one first, so the newly checked button has the last word on the animations.
    applyModeAnimationGate(button);
    if (!clicked)
        return;
    QMutexLocker lock(&d->m_modeLock);
    // Comparing with m_deviceMode makes a toggle to the mode already in force do nothing.
    if (button == d->m_screensaverButton && d->m_deviceMode != kScreensaverMode)
        enterPassiveMode(kScreensaverMode, kScreensaverCommand);
    else if (button == d->m_gifButton && d->m_deviceMode != kGifMode)
        enterPassiveMode(kGifMode, kGifCommand);
    else if (button == d->m_keyImageModeButton && d->m_deviceMode != kDeviceModeKeyImages)
        enterKeyImageMode();
}

void KXDeviceDisplayWidget::applyModeAnimationGate(QAbstractButton *button)
{
    if (!d->m_controller)
        return;
    const QString model = d->m_controller->modelKey();
    QSet<QString> gate = DeviceDatasheet::getCustomUUIDsForType(OriginDunvel);
    gate.unite(fixedGateModels());
    // A model from the Dunvel set passes only if a firmware version is found for this device. The
    // fixed gate models pass without one.
    const bool open = (gate.contains(model) && Utilities::Dev_firmware_Ver.forDevice(model, d->m_serialNumber))
                      || fixedGateModels().contains(model);
    if (!open)
        return;
    if (button == d->m_keyImageModeButton) {
        StartPlayActionCanvasLabelDT();
        StartActionCanvasLabelLB();
    } else {
        StopActionCanvasLabelDT();
        StopActionCanvasLabelLB();
    }
}

// After changeMode(51) the flag is down, so entering GIF mode sends nothing and raises it again. A
// click on the key-image button after that sends 0x32.
void KXDeviceDisplayWidget::sendModeCommand(quint8 command)
{
    if (d->m_modeCommandFlag) {
        if (d->m_controller)
            d->m_controller->setDeviceMode(command);
    } else {
        // A mode the device reported is not sent back; the next change is sent again.
        d->m_modeCommandFlag = true;
    }
}

void KXDeviceDisplayWidget::enterPassiveMode(int deviceMode, quint8 command)
{
    resetActionCanvasLabelClickState();
    setDeviceMode(deviceMode);
    emit sigStopAudioPlay();
    if (d->m_controller)
        d->m_controller->resetSendState();
    sendModeCommand(command);
    showModeAreas(deviceMode);
}

void KXDeviceDisplayWidget::enterKeyImageMode()
{
    // Read before sendModeCommand(), which leaves the flag raised in either case. If it was up,
    // that call has sent the command; if it was down, the direct call below sends it, so it goes
    // out once and not twice.
    const bool announced = d->m_modeCommandFlag;
    sendModeCommand(kKeyImageCommand);
    setDeviceMode(kDeviceModeKeyImages);
    d->m_imagesMaySend = true;
    showModeAreas(kDeviceModeKeyImages);
    if (d->m_keyImageModeButton && d->m_keyImageModeButton->isChecked()) {
        // Key-image mode always announces itself once, also when the device reported it.
        if (d->m_controller && !announced)
            d->m_controller->setDeviceMode(kKeyImageCommand);
        // Waits for the event loop, so the refresh runs after onModeChanged() has released
        // m_modeLock.
        QTimer::singleShot(0, this, &KXDeviceDisplayWidget::refreshDisplay);
    } else if (d->m_keyImageModeButton) {
        d->m_modeCommandFlag = true;
        d->m_keyImageModeButton->setChecked(true);
    }
}

void KXDeviceDisplayWidget::onShowTransferMode(int mode)
{
    d->m_transferMode = mode;
    bool send = true;
    if (mode != 0) {
        startPlayImages(true);
        // A mode other than 0 is held back while the USB check reports a connection; with no check
        // set, it is sent. Mode 0 skips the question.
        send = !(d->m_usbConnected && d->m_usbConnected());
    } else {
        startPlayImages(false);
    }
    if (send && d->m_controller)
        d->m_controller->setTransferMode(mode);
}

void KXDeviceDisplayWidget::startPlayImages(bool play)
{
    // Views of other families stop here, so onShowTransferMode() changes no pictures or movies for
    // them.
    if (!d->m_controller || DeviceDatasheet::getOriginType(d->m_controller->modelKey()) != OriginVarnok)
        return;
    if (d->m_keyboardOverlay)
        d->m_keyboardOverlay->setVisible(play);
    if (d->m_keyboardPicture)
        d->m_keyboardPicture->setVisible(!play);
    for (DeviceViewSceneKey *key : DeviceViewKeys::of(allKeyLabels())) {
        if (!key)
            continue;
        if (play)
            key->tryToStartMotionGraphMovie();
        else
            key->tryToStopMotionGraphMovie();
    }
}

void KXDeviceDisplayWidget::StartActionCanvasLabelLB()
{
    for (DeviceViewSceneKey *key : DeviceViewKeys::of(std::as_const(d->m_labels))) {
        // Carousel keys are told by their action UUID. A key without a timer is skipped, and
        // start() without an argument keeps the interval the timer already has.
        if (key && key->getActionUUID() == QLatin1String("com.quenby.trevix.multiactions.LunBo") && key->carouselTimer())
            key->carouselTimer()->start();
    }
}

void KXDeviceDisplayWidget::StopActionCanvasLabelLB()
{
    for (DeviceViewSceneKey *key : DeviceViewKeys::of(std::as_const(d->m_labels))) {
        if (key && key->getActionUUID() == QLatin1String("com.quenby.trevix.multiactions.LunBo"))
            key->tryToStopDisplayLunbo();
    }
}

void KXDeviceDisplayWidget::StartPlayActionCanvasLabelDT()
{
    // Goes through m_labels for whatever model the view shows, while startPlayImages() takes
    // allKeyLabels() and Varnok models only.
    for (DeviceViewSceneKey *key : DeviceViewKeys::of(std::as_const(d->m_labels))) {
        if (key)
            key->tryToStartMotionGraphMovie();
    }
}

void KXDeviceDisplayWidget::StopActionCanvasLabelDT()
{
    for (DeviceViewSceneKey *key : DeviceViewKeys::of(std::as_const(d->m_labels))) {
        if (key)
            key->tryToStopMotionGraphMovie();
    }
}
