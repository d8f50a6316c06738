// KXDeviceDisplayWidget: the Pirrel Pro touch strip: its creation, the throttled sending of its
// picture, the strip mode and the clear packet, and its touch reports fed to the recogniser.
#include "deviceview/kxdevicedisplaywidget.h"
#include "deviceview/kxdevicedisplaywidget_p.h"
#include "deviceview/striptouchreports.h"
#include "deviceview/tolvanestriptarget.h"
#include "deviceview/tolvanestripgestures.h"

#include "deviceview/kxactiontouchbarwidget.h"
#include "common/utilities.h"
#include "devicemodels/utilities_devicemodels.h"
#include "deviceview/pirrelprostripgestures.h"
#include "deviceview/pirrelprotouchreports.h"
#include "deviceview/touchstripsendthrottle.h"
#include "devicemodels/devicedatasheet.h"
#include "capture/touchgesturerecognizer.h"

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

void configureGestureRecognizer(TouchGestureRecognizer *recognizer, const QString &modelKey)
{
    // A finger may wander 20 device pixels and still tap; a swipe travels at least 80, or 45
    // on the narrower Pirrel Pro strip. The tolerance goes first: it must stay below the
    // distance, and the recogniser starts at 45.
    constexpr double kTapTolerance = 20.0;
    const double swipeDistance = DeviceDatasheet::getOriginType(modelKey) == OriginPirrelPro ? 45.0 : 80.0;
    if (!recognizer->setTapMoveTolerance(kTapTolerance))
        qWarning().noquote() << "Setting the Tolvane tap range failed";
    if (!recognizer->setSwipeMinimumDistance(swipeDistance))
        qWarning().noquote() << "Setting the touch screen swipe range failed:" << swipeDistance;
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
    auto *strip = new KXActionTouchBarWidget(d->m_controller.data(), this);
    strip->setDeviceUUID(d->m_modelKey);
    strip->setSerialNumber(d->m_serialNumber);
    configurePirrelProTouchStrip(strip);
    d->m_touchBarWidget = strip;
    d->m_touchStrip = strip;
    if (d->m_knobScreen) {
        if (QBoxLayout *column = boxLayoutHolding(d->m_mainRow, d->m_knobScreen))
            column->insertWidget(column->indexOf(d->m_knobScreen) + 1, strip);
    }
    d->m_stripScroller = [strip = QPointer<KXActionTouchBarWidget>(strip)](int delta) {
        if (strip)
            strip->changeCurrx(delta);
    };

    d->m_stripThrottle = new TouchStripSendThrottle([this] { return touchStripReady(); },
                                                 [this] { writeTouchStripImage(); }, this);
    connect(strip, &KXActionTouchBarWidget::sigTouchBarImageChanged, this,
            &KXDeviceDisplayWidget::schedulePirrelProTouchBarImageSend);
    if (d->m_stripModeGroup) {
        connect(d->m_stripModeGroup, &QButtonGroup::idClicked, this,
                [this](int id) { applyTouchStripSending(id != 0); });
    }
    PirrelProStripGestures::Hooks hooks;
    hooks.controlBarMode = [this] { return Utilities::isTouchBarMode(d->m_modelKey, d->m_serialNumber); };
    hooks.knobTap = [this](QPoint point, bool hold) { sendPirrelProTouchTapEvent(point, hold); };
    // A swipe stands for one of the family's key reports: the device's driver says what it
    // means, and the canvas runs it as the device's own events.
    hooks.keyEvent = [this](int code, int value) {
        if (!d->m_controller)
            return;
        for (const DeviceKeyEvent &event : d->m_controller->decodeReport(code, value))
            emit sigStripGestureEvent(d->m_controller, event);
    };
    d->m_touchReports = std::make_shared<PirrelProTouchReports>();
    hooks.touchBaseLost = [reports = d->m_touchReports] { reports->invalidateTouchBase(); };
    d->m_stripGestures = std::make_shared<PirrelProStripGestures>(hooks);
    d->m_stripGestures->setStrip(strip);
    d->m_gestureRecognizer = new TouchGestureRecognizer(this);
    configureGestureRecognizer(d->m_gestureRecognizer, d->m_modelKey);
    connect(d->m_gestureRecognizer, &TouchGestureRecognizer::gestureEventReady, this,
            &KXDeviceDisplayWidget::routePirrelProStripGesture);

    const bool controlBar = Utilities::isTouchBarMode(d->m_modelKey, d->m_serialNumber);
    strip->setVisible(controlBar);
    applyTouchStripSending(controlBar);
    return strip;
}

void KXDeviceDisplayWidget::loadTouchStripScene(const QString &sceneName, const QString &sceneFolder)
{
    if (!d->m_touchStrip)
        return;
    d->m_touchStrip->setCurrentMainProfileName(sceneName);
    d->m_touchStrip->setCurrentMainProfilePath(sceneFolder);
    d->m_touchStrip->updateData();
}

void KXDeviceDisplayWidget::loadTouchStripCurrentScene()
{
    QString sceneName;
    QString sceneFolder;
    Utilities::getDeviceConfig(d->m_modelKey, sceneName, sceneFolder, d->m_serialNumber);
    if (!sceneName.isEmpty())
        loadTouchStripScene(sceneName, sceneFolder);
}

bool KXDeviceDisplayWidget::touchStripReady() const
{
    return d->m_touchStrip && d->m_touchStrip->isSendImage() && d->m_controller && d->m_controller->isOpen();
}

void KXDeviceDisplayWidget::schedulePirrelProTouchBarImageSend()
{
    if (d->m_stripThrottle)
        d->m_stripThrottle->schedule();
}

void KXDeviceDisplayWidget::sendPirrelProTouchBarImageNow()
{
    if (d->m_stripThrottle)
        d->m_stripThrottle->sendNow();
}

void KXDeviceDisplayWidget::writeTouchStripImage()
{
    const QImage image = d->m_touchStrip->getTouchBarImage().transformed(QTransform().rotate(180));
    SendTouchbarData(image, 0, 0, true, d->m_controller.data());
}

void KXDeviceDisplayWidget::SendTouchbarData(const QImage &image, int x, int y, bool png, DeviceController *controller)
{
    if (!controller)
        return;
    if (png) {
        controller->setTouchStripImage(image, x, y);
        return;
    }
    // A JPEG strip picture is a background frame on layer 0.
    controller->setBackgroundFrame(image, x, y);
}

void KXDeviceDisplayWidget::sendClearTouchData(DeviceController *controller)
{
    if (controller)
        controller->clearTouchStrip();
}

void KXDeviceDisplayWidget::applyTouchStripSending(bool controlBar)
{
    if (!d->m_touchStrip)
        return;
    d->m_touchStrip->resetActionCanvasLabelClickState();
    d->m_touchStrip->setSendImage(controlBar);
    if (!controlBar) {
        QTimer::singleShot(kStripClearDelayMs, this, [this] { sendClearTouchData(d->m_controller.data()); });
    }
}

void KXDeviceDisplayWidget::changePirrelProTouchbarMode(bool controlBar)
{
    if (!d->m_stripModeGroup)
        return;
    Utilities::setTouchBarMode(d->m_modelKey, d->m_serialNumber, controlBar);
    if (QAbstractButton *button = d->m_stripModeGroup->button(controlBar ? 1 : 0)) {
        button->setChecked(true);
        button->click();
    }
}

void KXDeviceDisplayWidget::onTouchStripReport(const DeviceKeyEvent &event)
{
    if (event.stripStep == DeviceKeyEvent::StripMode) {
        changePirrelProTouchbarMode(event.value != 0);
        return;
    }
    KXActionTouchBarWidget *strip = touchStrip();
    if (!strip)
        return;
    switch (event.stripStep) {
    case DeviceKeyEvent::StripSlide: strip->setCoreX(event.value); break;
    case DeviceKeyEvent::StripPress: strip->touchPressedItem(strip->getTouchbarLoactionFromX(event.value)); break;
    case DeviceKeyEvent::StripHold: strip->performActionKeyDownItem(strip->getTouchbarLoactionFromX(event.value)); break;
    case DeviceKeyEvent::StripLift: strip->performActionKeyUpItem(strip->getTouchbarLoactionFromX(event.value)); break;
    case DeviceKeyEvent::StripMode: break;
    }
}

void KXDeviceDisplayWidget::routePirrelProStripGesture(const TouchGestureEvent &event)
{
    if (d->m_stripGestures)
        d->m_stripGestures->route(event);
}

void KXDeviceDisplayWidget::onPirrelProStripTouch(const DeviceReports::StripTouch &touch)
{
    if (!d->m_touchReports || !d->m_gestureRecognizer)
        return;
    const std::optional<TouchGestureRecognizer::InputEvent> input = d->m_touchReports->toInput(touch);
    if (!input)
        return;
    emit sigPrintLog(QStringLiteral("x %1, y %2").arg(int(input->position.x())).arg(int(input->position.y())));
    d->m_gestureRecognizer->processInputEvent(*input);
}

KXActionTouchBarWidget *KXDeviceDisplayWidget::touchStrip() const
{
    return d->m_touchStrip.data();
}

void KXDeviceDisplayWidget::connectTolvaneStripGestures(TolvaneStripTarget *target)
{
    d->m_tolvaneGestures.reset();
    if (!target)
        return;
    const QPointer<QWidget> widget(d->m_tolvaneShowWidget.data());
    const auto each = [widget, target](void (TolvaneStripTarget::*call)(QPoint)) {
        return [widget, target, call](QPoint point) {
            if (widget)
                (target->*call)(point);
        };
    };
    TolvaneStripGestures::Hooks hooks;
    hooks.pressed = each(&TolvaneStripTarget::touchTolvanePressed);
    hooks.moved = each(&TolvaneStripTarget::touchTolvaneMove);
    hooks.longPressed = each(&TolvaneStripTarget::touchTolvaneLongPressed);
    hooks.released = each(&TolvaneStripTarget::touchTolvaneReleased);
    hooks.moveReleased = each(&TolvaneStripTarget::touchTolvaneMoveReleased);
    hooks.canceled = each(&TolvaneStripTarget::touchCancel);
    hooks.nextScene = [widget, target] {
        if (widget)
            target->switchToNextScene();
    };
    hooks.previousScene = [widget, target] {
        if (widget)
            target->switchToPreviousScene();
    };
    hooks.touchBaseLost = [this] {
        if (d->m_stripTouches)
            d->m_stripTouches->invalidateTouchBase();
    };
    d->m_tolvaneGestures = std::make_shared<TolvaneStripGestures>(hooks);
    if (!d->m_gestureRecognizer) {
        d->m_gestureRecognizer = new TouchGestureRecognizer(this);
        connect(d->m_gestureRecognizer, &TouchGestureRecognizer::gestureEventReady, this,
                [this](const TouchGestureEvent &event) {
                    if (d->m_tolvaneGestures)
                        d->m_tolvaneGestures->route(event);
                });
        configureGestureRecognizer(d->m_gestureRecognizer, d->m_modelKey);
    }
}

