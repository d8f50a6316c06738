#pragma once

#include <QPointer>

#include "actionlist/kxactiontreewidget.h"

class KXActionCanvasWidget;

// Where a double-click in the action list places its action: the keys of the page the
// canvas shows, a new page after it when that page is full, never a keyboard scene.
class ActionPlacementSurface : public KXActionTreeWidget::PlacementSurface
{
public:
    explicit ActionPlacementSurface(KXActionCanvasWidget *canvas);

    QList<KXActionCanvasLabel *> currentPageKeys() const override;
    bool addPageAfterCurrent() override;
    bool isKeyboardScene() const override;

private:
    QPointer<KXActionCanvasWidget> m_canvas;
};
