#include "mainwindow/actionplacementsurface.h"

#include "devicemodels/devicedatasheet.h"
#include "deviceview/kxdevicedisplaywidget.h"

ActionPlacementSurface::ActionPlacementSurface(ShownView shownView, MarkPlaced markPlaced)
    : m_shownView(std::move(shownView))
    , m_markPlaced(std::move(markPlaced))
{
}

QList<KXActionCanvasLabel *> ActionPlacementSurface::currentPageKeys() const
{
    KXDeviceDisplayWidget *view = m_shownView ? m_shownView() : nullptr;
    return view ? view->getActionCanvasLabelListRef() : QList<KXActionCanvasLabel *>();
}

bool ActionPlacementSurface::addPageAfterCurrent()
{
    KXDeviceDisplayWidget *view = m_shownView ? m_shownView() : nullptr;
    return view && view->addPageAfterCurrent();
}

bool ActionPlacementSurface::isKeyboardScene() const
{
    KXDeviceDisplayWidget *view = m_shownView ? m_shownView() : nullptr;
    return view && DeviceDatasheet::getOriginType(view->getCurrentDeviceUUID()) == DeviceOriginType::OriginVarnok
        && view->showsKeyboardScene();
}

void ActionPlacementSurface::showPlacedOverlay(KXActionCanvasLabel *key)
{
    if (key && m_markPlaced)
        m_markPlaced(key);
}
