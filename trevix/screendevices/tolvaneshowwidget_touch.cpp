// TolvaneShowWidget: touches on the keyboard's strip (device points, 1680 x 176, three pages
// side by side) become key actions, card taps and scrolling; keyboard-area events go to the
// plug-ins of the visible cards.
#include "screendevices/tolvaneshowwidget.h"

#include "keys/kxactioncanvaslabel.h"
#include "devicecontrol/devicecontroller.h"
#include "pluginserver/kxpluginserver.h"

#include <cmath>

namespace {

constexpr int kStripLastX = 1679;
constexpr int kStripLastY = 175;
constexpr int kScreenWidth = 560;
constexpr int kSnapDistance = 48;

int roundAway(double value) { return int(std::round(value)); }

// A card's taps name the place it appeared with, whatever third of the strip shows it: a
// plug-in knows its action by its coordinates.
int cardRow(const KXActionCanvasLabel *card) { return static_cast<const PluginEventKey &>(*card).getRow(); }

} // namespace

int TolvaneShowWidget::gridIndexAtDevicePos(const QPoint &pos) const
{
    if (pos.x() < 0 || pos.x() > kStripLastX || pos.y() < 0 || pos.y() > kStripLastY)
        return -1;
    const int page = pos.x() / kScreenWidth + currentPage;
    if (page < 0 || page >= pageWidgets.size())
        return -1;
    QWidget *pageWidget = pageWidgets.at(page);
    const QPoint editor(int((pos.x() % kScreenWidth) / 3.0), int(pos.y() / 3.0));
    for (int i = 0; i < labelList.size(); ++i) {
        KXActionCanvasLabel *item = labelList.at(i);
        if (!item || item->parentWidget() != pageWidget)
            continue;
        const QRect area(item->pos(), item->size());
        // Edges included.
        if (editor.x() >= area.left() && editor.x() <= area.left() + area.width() && editor.y() >= area.top()
            && editor.y() <= area.top() + area.height())
            return i;
    }
    return -1;
}

KXActionCanvasLabel *TolvaneShowWidget::gridLabelAtDevicePos(const QPoint &pos) const
{
    const int index = gridIndexAtDevicePos(pos);
    return index >= 0 && index < labelList.size() ? labelList.at(index) : nullptr;
}

QPoint TolvaneShowWidget::devicePointInLabel(KXActionCanvasLabel *label, const QPoint &pos) const
{
    const QPoint outside(-1, -1);
    if (!label)
        return outside;
    const int k = int(pageWidgets.indexOf(label->parentWidget()));
    const int screen = k - currentPage;
    if (k < 0 || screen < 0 || screen > 2)
        return outside;
    const QPoint topLeft(roundAway(3.0 * label->x()) + kScreenWidth * screen, roundAway(3.0 * label->y()));
    const QSize size(roundAway(3.0 * label->width()), roundAway(3.0 * label->height()));
    if (pos.x() < topLeft.x() || pos.x() > topLeft.x() + size.width() || pos.y() < topLeft.y()
        || pos.y() > topLeft.y() + size.height())
        return outside;
    return pos - topLeft;
}

void TolvaneShowWidget::touchTolvanePressed(QPoint pos)
{
    pressedLabel = gridLabelAtDevicePos(pos);
    keyDownSent = false;
    holdTapSent = false;
    if (pressedLabel && !isTolvaneCardLabel(pressedLabel))
        pressedLabel->onKeyDown(true);
    lastTouchX = pos.x();
    touchActive = true;
}

void TolvaneShowWidget::touchTolvaneLongPressed(QPoint pos)
{
    KXActionCanvasLabel *item = pressedLabel.data();
    if (!item)
        return;
    if (!isTolvaneCardLabel(item)) {
        item->onKeyDown(true);
        item->performActionKeyDown();
        keyDownSent = true;
        return;
    }
    const QPoint inside = devicePointInLabel(item, pos);
    if (inside.x() >= 0 && inside.y() >= 0) {
        static_cast<DeviceViewSceneKey &>(*item).TouchTap(inside.x(), inside.y(), cardRow(item), true);
        holdTapSent = true;
    }
}

void TolvaneShowWidget::touchTolvaneMove(QPoint pos)
{
    if (!touchActive)
        return;
    if (KXActionCanvasLabel *item = pressedLabel.data()) {
        item->onKeyDown(false);
        if (keyDownSent) {
            item->performActionKeyUp();
            keyDownSent = false;
        }
        pressedLabel = nullptr;
    }
    const int dx = pos.x() - lastTouchX;
    lastTouchX = pos.x();
    contentWidget->move(int(contentWidget->x() + dx / 3.0), 0);
}

void TolvaneShowWidget::touchTolvaneReleased(QPoint pos)
{
    if (KXActionCanvasLabel *item = pressedLabel.data()) {
        if (keyDownSent) {
            item->onKeyDown(false);
            item->performActionKeyUp();
        } else if (!isTolvaneCardLabel(item)) {
            item->onKeyDown(true);
            item->performActionKeyDown();
            const QPointer<KXActionCanvasLabel> guarded(item);
            schedule(kTapKeyUpDelayMs, [guarded] {
                if (guarded) {
                    guarded->onKeyDown(false);
                    guarded->performActionKeyUp();
                }
            });
            item->onKeyDown(false);
        } else if (!holdTapSent) {
            const QPoint inside = devicePointInLabel(item, pos);
            if (inside.x() >= 0 && inside.y() >= 0)
                static_cast<DeviceViewSceneKey &>(*item).TouchTap(inside.x(), inside.y(), cardRow(item), false);
        }
    }
    pressedLabel = nullptr;
}

void TolvaneShowWidget::snapAfterTouch()
{
    touchActive = false;
    const int offset = contentWidget->x() + kPageStep * currentPage;
    if (offset >= kSnapDistance && currentPage > 0)
        --currentPage;
    else if (offset <= -kSnapDistance && currentPage + 2 < pageCount)
        ++currentPage;
    snapContent();
}

void TolvaneShowWidget::touchTolvaneMoveReleased(QPoint)
{
    if (!touchActive)
        return;
    snapAfterTouch();
}

void TolvaneShowWidget::touchCancel(QPoint)
{
    if (KXActionCanvasLabel *item = pressedLabel.data()) {
        item->onKeyDown(false);
        if (keyDownSent)
            item->performActionKeyUp();
    }
    pressedLabel = nullptr;
    // The long-press key-down has had its one key-up.
    keyDownSent = false;
    if (touchActive)
        snapAfterTouch();
}

void TolvaneShowWidget::switchToNextScene()
{
    if (device)
        emit sigSwitchToNextProfile(device->modelKey(), device->serialNumber());
}

void TolvaneShowWidget::switchToPreviousScene()
{
    if (device)
        emit sigSwitchToPreviousProfile(device->modelKey(), device->serialNumber());
}

void TolvaneShowWidget::sendKeyboardAreaEvent(int area)
{
    if (!KXPluginServer::hasInstance())
        return;
    // Each card names the place it appeared with, as every event of its context does.
    for (const auto &visible : getVisibleCardActionLabelScreens()) {
        KXActionCanvasLabel *card = visible.first;
        if (!card)
            continue;
        PluginEventContext event = card->pluginEventContext();
        event.context = card->getContext();
        KXPluginServer::instance()->KeyboardAreaEvent(event, area);
    }
}

void TolvaneShowWidget::passRequestsOn(QObject *context, const Requests &requests)
{
    using W = TolvaneShowWidget;
    if (requests.toDefaultScene)
        connect(this, &W::sigSwitchToDefaultProfile, context, requests.toDefaultScene);
    if (requests.toPreviousScene)
        connect(this, &W::sigSwitchToPreviousProfile, context, requests.toPreviousScene);
    if (requests.toNextScene)
        connect(this, &W::sigSwitchToNextProfile, context, requests.toNextScene);
    if (requests.controllerChanged)
        connect(this, &W::sigControllerChanged, context, requests.controllerChanged);
    if (requests.toPreviousPage)
        connect(this, &W::sigPreviousPage, context, requests.toPreviousPage);
    if (requests.toNextPage)
        connect(this, &W::sigNextPage, context, requests.toNextPage);
    if (requests.toPage)
        connect(this, &W::sigGotoPage, context, requests.toPage);
}
