// KXDeviceDisplayWidget: the device modes of large-screen pads (key images, screensaver, GIF
// display), the Varnok transfer mode and the start and stop of key animations.
#include "deviceview/kxdevicedisplaywidget.h"

#include "common/utilities.h"
#include "devicemodels/utilities_devicemodels.h"
#include "devicemodels/devicedatasheet.h"
#include "devicemodels/devicemodelrecord.h"
#include "keys/kxactioncanvaslabel.h"
#include "kxlibrary/kxdevice.h"
#include "kxlibrary/protocol/deviceprotocol.h"

#include <QAbstractButton>
#include <QLabel>
#include <QMutexLocker>
#include <QTimer>

namespace {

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
    m_screensaverButton = find("ScreensaverMode");
    setKeyImageModeButton(find("KeystrokeMode"));
    m_gifButton = find("GifDisplayMode");
    for (QAbstractButton *button : {m_screensaverButton.data(), m_keyImageModeButton.data(), m_gifButton.data()}) {
        if (button)
            connect(button, &QAbstractButton::toggled, this, &KXDeviceDisplayWidget::onModeChanged);
    }
}

QAbstractButton *KXDeviceDisplayWidget::modeButton(int deviceMode) const
{
    switch (deviceMode) {
    case kGifMode: return m_gifButton;
    case kScreensaverMode: return m_screensaverButton;
    case kDeviceModeKeyImages: return m_keyImageModeButton;
    default: return nullptr;
    }
}

void KXDeviceDisplayWidget::changeMode(int code)
{
    QAbstractButton *button = nullptr;
    switch (code) {
    case 49: button = m_screensaverButton; break;
    case 50: button = m_keyImageModeButton; break;
    case 51: button = m_gifButton; break;
    default: return;
    }
    m_modeCommandFlag = false;
    if (button)
        button->setChecked(true);
}

bool KXDeviceDisplayWidget::isKeldrunKeyMode() const
{
    if (!m_device)
        return false;
    return isObrech(m_device->getCurrentDeviceUUID()) && m_keyImageModeButton && m_keyImageModeButton->isChecked();
}

void KXDeviceDisplayWidget::onModeChanged(bool clicked)
{
    auto *button = qobject_cast<QAbstractButton *>(sender());
    if (!button)
        return;
    applyModeAnimationGate(button);
    if (!clicked)
        return;
    QMutexLocker lock(&m_modeLock);
    if (button == m_screensaverButton && m_deviceMode != kScreensaverMode)
        enterPassiveMode(kScreensaverMode, kScreensaverCommand);
    else if (button == m_gifButton && m_deviceMode != kGifMode)
        enterPassiveMode(kGifMode, kGifCommand);
    else if (button == m_keyImageModeButton && m_deviceMode != kDeviceModeKeyImages)
        enterKeyImageMode();
}

void KXDeviceDisplayWidget::applyModeAnimationGate(QAbstractButton *button)
{
    if (!m_device)
        return;
    const QString model = m_device->getCurrentDeviceUUID();
    QSet<QString> gate = DeviceDatasheet::getCustomUUIDsForType(OriginDunvel);
    gate.unite(fixedGateModels());
    const bool open = (gate.contains(model) && Utilities::Dev_firmware_Ver.forDevice(model, m_serialNumber))
                      || fixedGateModels().contains(model);
    if (!open)
        return;
    if (button == m_keyImageModeButton) {
        StartPlayActionCanvasLabelDT();
        StartActionCanvasLabelLB();
    } else {
        StopActionCanvasLabelDT();
        StopActionCanvasLabelLB();
    }
}

void KXDeviceDisplayWidget::sendModeCommand(quint8 command)
{
    if (m_modeCommandFlag) {
        if (m_device)
            m_device->addModeChangedCommand(command);
    } else {
        // A mode the device reported is not sent back; the next change is sent again.
        m_modeCommandFlag = true;
    }
}

void KXDeviceDisplayWidget::enterPassiveMode(int deviceMode, quint8 command)
{
    resetActionCanvasLabelClickState();
    m_imagesMaySend = false;
    emit sigStopAudioPlay();
    if (m_device)
        m_device->resetSendState();
    sendModeCommand(command);
    m_deviceMode = deviceMode;
    const bool obrech = isObrech(m_modelKey);
    if (deviceMode == kScreensaverMode) {
        matchKeyAreaSize(m_screensaverArea, m_keyArea);
        if (m_keyArea)
            m_keyArea->hide();
        if (m_gifArea && !obrech)
            m_gifArea->hide();
        if (m_screensaverArea)
            m_screensaverArea->show();
    } else {
        if (!obrech)
            matchKeyAreaSize(m_gifArea, m_keyArea);
        if (m_keyArea)
            m_keyArea->hide();
        if (m_screensaverArea)
            m_screensaverArea->hide();
        if (m_gifArea && !obrech)
            m_gifArea->show();
    }
}

void KXDeviceDisplayWidget::enterKeyImageMode()
{
    const bool announced = m_modeCommandFlag;
    sendModeCommand(kKeyImageCommand);
    m_deviceMode = kDeviceModeKeyImages;
    m_imagesMaySend = true;
    if (m_screensaverArea)
        m_screensaverArea->hide();
    if (m_gifArea && !isObrech(m_modelKey))
        m_gifArea->hide();
    if (m_keyArea)
        m_keyArea->show();
    if (m_keyImageModeButton && m_keyImageModeButton->isChecked()) {
        // Key-image mode always announces itself once, also when the device reported it.
        if (m_device && !announced)
            m_device->addModeChangedCommand(kKeyImageCommand);
        QTimer::singleShot(0, this, &KXDeviceDisplayWidget::refreshDisplay);
    } else if (m_keyImageModeButton) {
        m_modeCommandFlag = true;
        m_keyImageModeButton->setChecked(true);
    }
}

void KXDeviceDisplayWidget::onShowTransferMode(int mode)
{
    m_transferMode = mode;
    bool send = true;
    if (mode != 0) {
        startPlayImages(true);
        send = !(m_usbConnected && m_usbConnected());
    } else {
        startPlayImages(false);
    }
    const ImageStruct record = DeviceProtocol::commandRecord(DeviceProtocol::transferMode(mode != 0), mode);
    if (send && m_device)
        m_device->submitRecordList({record}, false);
}

void KXDeviceDisplayWidget::startPlayImages(bool play)
{
    if (!m_device || DeviceDatasheet::getOriginType(m_device->getCurrentDeviceUUID()) != OriginVarnok)
        return;
    if (m_keyboardOverlay)
        m_keyboardOverlay->setVisible(play);
    if (m_keyboardPicture)
        m_keyboardPicture->setVisible(!play);
    for (KXActionCanvasLabel *key : allKeyLabels()) {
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
    for (KXActionCanvasLabel *key : std::as_const(m_labels)) {
        if (key && key->getActionUUID() == QLatin1String("com.quenby.trevix.multiactions.LunBo") && key->carouselTimer())
            key->carouselTimer()->start();
    }
}

void KXDeviceDisplayWidget::StopActionCanvasLabelLB()
{
    for (KXActionCanvasLabel *key : std::as_const(m_labels)) {
        if (key && key->getActionUUID() == QLatin1String("com.quenby.trevix.multiactions.LunBo"))
            key->tryToStopDisplayLunbo();
    }
}

void KXDeviceDisplayWidget::StartPlayActionCanvasLabelDT()
{
    for (KXActionCanvasLabel *key : std::as_const(m_labels)) {
        if (key)
            key->tryToStartMotionGraphMovie();
    }
}

void KXDeviceDisplayWidget::StopActionCanvasLabelDT()
{
    for (KXActionCanvasLabel *key : std::as_const(m_labels)) {
        if (key)
            key->tryToStopMotionGraphMovie();
    }
}
