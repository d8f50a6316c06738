#include "mainwindow/actionplacementsurface.h"

#include "canvas/kxactioncanvaswidget.h"
#include "devicemodels/devicedatasheet.h"
#include "deviceview/kxdevicedisplaywidget.h"

ActionPlacementSurface::ActionPlacementSurface(KXActionCanvasWidget *canvas) : m_canvas(canvas) {}

QList<KXActionCanvasLabel *> ActionPlacementSurface::currentPageKeys() const
{
    if (!m_canvas)
        return {};
    const QPointer<KXDeviceDisplayWidget> view = m_canvas->getCurrentDisplayWidget();
    return view ? view->getActionCanvasLabelListRef() : QList<KXActionCanvasLabel *>();
}

bool ActionPlacementSurface::addPageAfterCurrent()
{
    if (!m_canvas)
        return false;
    const QPointer<KXDeviceDisplayWidget> view = m_canvas->getCurrentDisplayWidget();
    return view && view->addPageAfterCurrent();
}

bool ActionPlacementSurface::isKeyboardScene() const
{
    if (!m_canvas)
        return false;
    const QPointer<KXDeviceDisplayWidget> view = m_canvas->getCurrentDisplayWidget();
    return view && DeviceDatasheet::getOriginType(view->getCurrentDeviceUUID()) == DeviceOriginType::OriginVarnok
        && view->showsKeyboardScene();
}
