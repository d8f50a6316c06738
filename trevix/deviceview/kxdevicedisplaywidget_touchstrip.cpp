// KXDeviceDisplayWidget: the Pirrel Pro touch strip: its creation, the throttled sending of its
// picture, the strip mode and the clear packet, and its touch reports fed to the recogniser.
#include "deviceview/kxdevicedisplaywidget.h"

#include "deviceview/kxactiontouchbarwidget.h"
#include "common/utilities.h"
#include "devicemodels/utilities_devicemodels.h"
#include "kxlibrary/protocol/deviceprotocol.h"
#include "deviceview/pirrelprostripgestures.h"
#include "deviceview/pirrelprotouchreports.h"
#include "deviceview/touchstripsendthrottle.h"
#include "kxlibrary/kxdevice.h"

#include <QBoxLayout>
#include <QButtonGroup>
#include <QRadioButton>
#include <QTimer>

namespace {

// The layout that holds the widget, searched from the top layout down.
QBoxLayout *boxLayoutHolding(QLayout *layout, QWidget *widget)
{
    if (!layout)
        return nullptr;
    if (layout->indexOf(widget) >= 0)
        return qobject_cast<QBoxLayout *>(layout);
    for (int i = 0; i < layout->count(); ++i) {
        if (QBoxLayout *found = boxLayoutHolding(layout->itemAt(i)->layout(), widget))
            return found;
    }
    return nullptr;
}

} // namespace

void KXDeviceDisplayWidget::configurePirrelProTouchStrip(KXActionTouchBarWidget *strip)
{
    // The strip's 800 by 130 picture at twice the widget size, its 750-pixel window raised by
    // 10 pixels, as the device shows it.
    strip->setSize(405, 68, 30);
    strip->setTouchBarImageSize(800, 130);
    strip->setTouchBarImageScale(2.0);
    strip->setTouchBarImageVerticalOffset(-10);
    strip->setIconRangeWidth(750);
    strip->setMaximumIconRangeWidth(1500);
    strip->setFixedScrollRange(true);
}

KXActionTouchBarWidget *KXDeviceDisplayWidget::createPirrelProTouchStrip()
{
    auto *strip = new KXActionTouchBarWidget(m_device.data(), this);
    strip->setDeviceUUID(m_modelKey);
    strip->setSerialNumber(m_serialNumber);
    configurePirrelProTouchStrip(strip);
    m_touchBarWidget = strip;
    m_touchStrip = strip;
    if (m_knobScreen) {
        if (QBoxLayout *column = boxLayoutHolding(m_mainRow, m_knobScreen))
            column->insertWidget(column->indexOf(m_knobScreen) + 1, strip);
    }
    m_stripScroller = [strip = QPointer<KXActionTouchBarWidget>(strip)](int delta) {
        if (strip)
            strip->changeCurrx(delta);
    };

    m_stripThrottle = new TouchStripSendThrottle([this] { return touchStripReady(); },
                                                 [this] { writeTouchStripImage(); }, this);
    connect(strip, &KXActionTouchBarWidget::sigTouchBarImageChanged, this,
            &KXDeviceDisplayWidget::schedulePirrelProTouchBarImageSend);
    if (m_stripModeGroup) {
        connect(m_stripModeGroup, &QButtonGroup::idClicked, this,
                [this](int id) { applyTouchStripSending(id != 0); });
    }
    PirrelProStripGestures::Hooks hooks;
    hooks.controlBarMode = [this] { return Utilities::isTouchBarMode(m_modelKey, m_serialNumber); };
    hooks.knobTap = [this](QPoint point, bool hold) { sendPirrelProTouchTapEvent(point, hold); };
    hooks.keyEvent = [this](int code, int value) { emit sigHandleKeyEvents(m_device, code, value); };
    m_touchReports = std::make_shared<PirrelProTouchReports>();
    hooks.touchBaseLost = [reports = m_touchReports] { reports->invalidateTouchBase(); };
    m_stripGestures = std::make_shared<PirrelProStripGestures>(hooks);
    m_stripGestures->setStrip(strip);
    m_gestureRecognizer = new TouchGestureRecognizer(this);
    connect(m_gestureRecognizer, &TouchGestureRecognizer::gestureEventReady, this,
            &KXDeviceDisplayWidget::routePirrelProStripGesture);

    const bool controlBar = Utilities::isTouchBarMode(m_modelKey, m_serialNumber);
    strip->setVisible(controlBar);
    applyTouchStripSending(controlBar);
    return strip;
}

void KXDeviceDisplayWidget::loadTouchStripScene(const QString &sceneName, const QString &sceneFolder)
{
    if (!m_touchStrip)
        return;
    m_touchStrip->setCurrentMainProfileName(sceneName);
    m_touchStrip->setCurrentMainProfilePath(sceneFolder);
    m_touchStrip->updateData();
}

void KXDeviceDisplayWidget::loadTouchStripCurrentScene()
{
    QString sceneName;
    QString sceneFolder;
    Utilities::getDeviceConfig(m_modelKey, sceneName, sceneFolder, m_serialNumber);
    if (!sceneName.isEmpty())
        loadTouchStripScene(sceneName, sceneFolder);
}

bool KXDeviceDisplayWidget::touchStripReady() const
{
    return m_touchStrip && m_touchStrip->isSendImage() && m_device && m_device->isHidDeviceOpen();
}

void KXDeviceDisplayWidget::schedulePirrelProTouchBarImageSend()
{
    if (m_stripThrottle)
        m_stripThrottle->schedule();
}

void KXDeviceDisplayWidget::sendPirrelProTouchBarImageNow()
{
    if (m_stripThrottle)
        m_stripThrottle->sendNow();
}

void KXDeviceDisplayWidget::writeTouchStripImage()
{
    const QImage image = m_touchStrip->getTouchBarImage().transformed(QTransform().rotate(180));
    SendTouchbarData(image, 0, 0, true, m_device.data());
}

void KXDeviceDisplayWidget::SendTouchbarData(const QImage &image, int x, int y, bool png, KXDevice *device)
{
    if (!device || image.isNull() || !device->isHidDeviceOpen())
        return;
    QMutexLocker locker(&deviceWriteMutex());
    QByteArray encoded;
    const QByteArray header = constructImageData_BackGround(image, x, y, encoded, 0, png);
    device->submitRecord(DeviceProtocol::commandRecord(header), false);
    device->submitRecord(DeviceProtocol::commandRecord(encoded), false);
}

void KXDeviceDisplayWidget::sendClearTouchData(KXDevice *device)
{
    if (!device || !device->isHidDeviceOpen())
        return;
    QMutexLocker locker(&deviceWriteMutex());
    device->submitRecord(DeviceProtocol::commandRecord(DeviceProtocol::clearTouchStrip()), false);
}

void KXDeviceDisplayWidget::applyTouchStripSending(bool controlBar)
{
    if (!m_touchStrip)
        return;
    m_touchStrip->resetActionCanvasLabelClickState();
    m_touchStrip->setSendImage(controlBar);
    if (!controlBar) {
        QTimer::singleShot(kStripClearDelayMs, this, [this] { sendClearTouchData(m_device.data()); });
    }
}

void KXDeviceDisplayWidget::changePirrelProTouchbarMode(bool controlBar)
{
    if (!m_stripModeGroup)
        return;
    Utilities::setTouchBarMode(m_modelKey, m_serialNumber, controlBar);
    if (QAbstractButton *button = m_stripModeGroup->button(controlBar ? 1 : 0)) {
        button->setChecked(true);
        button->click();
    }
}

void KXDeviceDisplayWidget::routePirrelProStripGesture(const TouchGestureEvent &event)
{
    if (m_stripGestures)
        m_stripGestures->route(event);
}

void KXDeviceDisplayWidget::onPirrelProTouchReport(const QByteArray &report)
{
    if (!m_touchReports || !m_gestureRecognizer)
        return;
    const std::optional<TouchGestureRecognizer::InputEvent> input = m_touchReports->toInput(report);
    if (!input)
        return;
    emit sigPrintLog(QStringLiteral("x %1, y %2").arg(int(input->x)).arg(int(input->y)));
    m_gestureRecognizer->processInputEvent(*input);
}

KXActionTouchBarWidget *KXDeviceDisplayWidget::touchStrip() const
{
    return m_touchStrip.data();
}
