// KXDeviceDisplayWidget: the Pirrel Pro touch strip: its creation, the throttled sending of its
// picture, the strip mode and the clear packet, what its driver recognised on it (as the canvas
// hands it on), and the Tolvane strip's recogniser.
#include "deviceview/kxdevicedisplaywidget.h"
#include "deviceview/kxdevicedisplaywidget_p.h"
#include "devicemodels/drivers/striptouchreports.h"
#include "deviceview/tolvanestriptarget.h"
#include "deviceview/tolvanestripgestures.h"

#include "actions/actionclock.h"
#include "deviceview/kxactiontouchbarwidget.h"
#include "common/utilities.h"
#include "devicemodels/utilities_devicemodels.h"
#include "deviceview/touchstripsendthrottle.h"
#include "devicemodels/drivers/touchgesturerecognizer.h"

#include <QBoxLayout>
#include <QButtonGroup>
#include <QRadioButton>
#include <QTimer>

namespace {

// The layout that holds the widget, searched from the top layout down.
QBoxLayout *boxLayoutHolding(QLayout *layout, QWidget *widget)
{
    // Ends the recursion: a layout item that holds a widget or a spacer has no layout and passes
    // null here.
    if (!layout)
        return nullptr;
    // indexOf sees direct members only, which is why nested layouts are searched below. If the
    // holder is not a box layout, the cast gives null, as if nothing had been found here.
    if (layout->indexOf(widget) >= 0)
        return qobject_cast<QBoxLayout *>(layout);
    for (int i = 0; i < layout->count(); ++i) {
        if (QBoxLayout *found = boxLayoutHolding(layout->itemAt(i)->layout(), widget))
            return found;
    }
    return nullptr;
}

void configureGestureRecognizer(TouchGestureRecognizer *recognizer)
{
    // A finger may wander 20 device pixels and still tap; a swipe travels at least 80 (the
    // narrower Pirrel Pro strip's driver takes 45). The tolerance goes first: it must stay below
    // the distance, and the recogniser starts at 45.
    constexpr double kTapTolerance = 20.0;
    constexpr double kSwipeDistance = 80.0;
    // A refused value is only logged, and the set-up goes on with the next one.
    if (!recognizer->setTapMoveTolerance(kTapTolerance))
        qWarning().noquote() << "Setting the Tolvane tap range failed";
    if (!recognizer->setSwipeMinimumDistance(kSwipeDistance))
        qWarning().noquote() << "Setting the touch screen swipe range failed:" << kSwipeDistance;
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
    // Twice the 750-pixel window, so the icons can spread over two window widths.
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
    // Without a knob screen, or when no box layout holds it, the strip stays a child of the view
    // but is not placed in a layout.
    if (d->m_knobScreen) {
        if (QBoxLayout *column = boxLayoutHolding(d->m_mainRow, d->m_knobScreen))
            column->insertWidget(column->indexOf(d->m_knobScreen) + 1, strip);
    }
    // Holds the strip through a QPointer, as the scroller is stored in the view and may be called
    // after the strip has been deleted.
    d->m_stripScroller = [strip = QPointer<KXActionTouchBarWidget>(strip)](int delta) {
        if (strip)
            strip->changeCurrx(delta);
    };

    // The throttle gets the readiness test and the write as separate callbacks. The write relies
    // on the test, since it uses the strip without checking it.
    d->m_stripThrottle = new TouchStripSendThrottle([this] { return touchStripReady(); },
                                                 [this] { writeTouchStripImage(); }, this);
    connect(strip, &KXActionTouchBarWidget::sigTouchBarImageChanged, this,
            &KXDeviceDisplayWidget::schedulePirrelProTouchBarImageSend);
    if (d->m_stripModeGroup) {
        // Button 0 is knob mode and the other ids mean control bar. changePirrelProTouchbarMode
        // relies on this connection, as it switches the sending by clicking a button.
        connect(d->m_stripModeGroup, &QButtonGroup::idClicked, this,
                [this](int id) { applyTouchStripSending(id != 0); });
    }
    const bool controlBar = Utilities::isTouchBarMode(d->m_modelKey, d->m_serialNumber);
    strip->setVisible(controlBar);
    // Applies the stored mode directly, without a click, so nothing is saved again. In knob mode
    // this also schedules the clear packet.
    applyTouchStripSending(controlBar);
    return strip;
}

void KXDeviceDisplayWidget::loadTouchStripScene(const QString &sceneName, const QString &sceneFolder)
{
    if (!d->m_touchStrip)
        return;
    // Name and folder are both set before updateData, so that it does not run with one scene's
    // name and another's folder.
    d->m_touchStrip->setCurrentMainProfileName(sceneName);
    d->m_touchStrip->setCurrentMainProfilePath(sceneFolder);
    d->m_touchStrip->updateData();
}

void KXDeviceDisplayWidget::loadTouchStripCurrentScene()
{
    QString sceneName;
    QString sceneFolder;
    Utilities::getDeviceConfig(d->m_modelKey, sceneName, sceneFolder, d->m_serialNumber);
    // Without a stored scene name the strip keeps what it shows.
    if (!sceneName.isEmpty())
        loadTouchStripScene(sceneName, sceneFolder);
}

bool KXDeviceDisplayWidget::touchStripReady() const
{
    // A picture goes out only if the strip exists, its sending is switched on by the mode, and the
    // controller is there and open.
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
    // May be reached only while touchStripReady() holds, since the strip is used untested. The
    // half turn puts the widget's top left corner at the bottom right of the picture sent.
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
    // A press begun in the old mode must not carry over into the new one.
    d->m_touchStrip->resetActionCanvasLabelClickState();
    // Switched before the clear is scheduled: with sending off, touchStripReady() is false, so
    // later strip pictures are held back.
    d->m_touchStrip->setSendImage(controlBar);
    if (!controlBar) {
        // The controller is looked up when the timer fires, so one that has gone by then is null
        // and sendClearTouchData does nothing.
        QTimer::singleShot(kStripClearDelayMs, this, [this] { sendClearTouchData(d->m_controller.data()); });
    }
}

void KXDeviceDisplayWidget::changePirrelProTouchbarMode(bool controlBar)
{
    // Without the mode buttons there is nothing to switch, and the mode is not stored either.
    if (!d->m_stripModeGroup)
        return;
    // Stored before applyInputModes and the click, so that code run by them reads the new mode.
    Utilities::setTouchBarMode(d->m_modelKey, d->m_serialNumber, controlBar);
    applyInputModes();
    if (QAbstractButton *button = d->m_stripModeGroup->button(controlBar ? 1 : 0)) {
        button->setChecked(true);
        // setChecked alone does not emit idClicked. The click does, and so reaches
        // applyTouchStripSending. Checking the button first means that the new mode is already
        // selected when that runs.
        button->click();
    }
}

void KXDeviceDisplayWidget::onTouchStripReport(const DeviceKeyEvent &event)
{
    if (!d->m_touchBarWidget)
        return;
    // Mode changes and knob taps concern the whole view and are handled here. The remaining steps
    // go to the strip unchanged.
    switch (event.stripStep) {
    case DeviceKeyEvent::StripMode: changePirrelProTouchbarMode(event.value != 0); return;
    // A tap of the knob below the strip (knob mode): the strip shows no item then.
    case DeviceKeyEvent::StripKnobTap: sendPirrelProTouchTapEvent(event.point, event.value != 0); return;
    default: break;
    }
    if (KXActionTouchBarWidget *strip = touchStrip())
        strip->onDeviceTouch(event);
}

KXActionTouchBarWidget *KXDeviceDisplayWidget::touchStrip() const
{
    return d->m_touchStrip.data();
}

void KXDeviceDisplayWidget::connectTolvaneStripGestures(TolvaneStripTarget *target)
{
    // The old hooks go first, so a null target simply disconnects the gestures. The recogniser is
    // kept for the next target.
    d->m_tolvaneGestures.reset();
    if (!target)
        return;
    // The show widget must be set before this call: with a null pointer here, the hooks that lead
    // to the target would do nothing for good. The target itself is a plain pointer guarded only
    // by this widget, so it must live at least as long.
    const QPointer<QWidget> widget(d->m_tolvaneShowWidget.data());
    // Makes a hook from a member function of the target, with the widget test built in, so that a
    // gesture arriving after the widget is gone is dropped.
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
        // Looked up at the time of the call, because the reader may be created only after the
        // hooks are connected.
        if (d->m_stripTouches)
            d->m_stripTouches->invalidateTouchBase();
    };
    d->m_tolvaneGestures = std::make_shared<TolvaneStripGestures>(hooks);
    // Created and connected once. A later target replaces just the hooks, and a second connection
    // would route each gesture twice.
    if (!d->m_gestureRecognizer) {
        // On the keys' clock, which tests move themselves.
        TouchGestureRecognizer::Clock clock;
        clock.now = [] { return ActionClock::now(); };
        clock.after = [this](int ms, std::function<void()> step) { ActionClock::after(this, ms, std::move(step)); };
        d->m_gestureRecognizer = new TouchGestureRecognizer(std::move(clock), this);
        connect(d->m_gestureRecognizer, &TouchGestureRecognizer::gestureEventReady, this,
                [this](const TouchGestureEvent &event) {
                    // Reads the current hooks for each event, so gestures go to the latest target
                    // and stop after a disconnect.
                    if (d->m_tolvaneGestures)
                        d->m_tolvaneGestures->route(event);
                });
        configureGestureRecognizer(d->m_gestureRecognizer);
    }
}

