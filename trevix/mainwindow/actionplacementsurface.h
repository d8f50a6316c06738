#pragma once

#include <functional>

#include "actionlist/kxactiontreewidget.h"

class KXDeviceDisplayWidget;

// Where a double-click in the action list places its action: the keys of the page the
// canvas shows, a new page after it when that page is full, never a keyboard scene.
class ActionPlacementSurface : public KXActionTreeWidget::PlacementSurface
{
public:
    // The device view the canvas shows (null when none).
    using ShownView = std::function<KXDeviceDisplayWidget *()>;
    // Marks a key that has just received an action (the main window's paste overlay).
    using MarkPlaced = std::function<void(KXActionCanvasLabel *)>;
    explicit ActionPlacementSurface(ShownView shownView, MarkPlaced markPlaced = MarkPlaced());

    QList<KXActionCanvasLabel *> currentPageKeys() const override;
    bool addPageAfterCurrent() override;
    bool isKeyboardScene() const override;
    void showPlacedOverlay(KXActionCanvasLabel *key) override;

private:
    ShownView m_shownView;
    MarkPlaced m_markPlaced;
};
