/*
 * Builds the property inspector inside a scroll area and ties it to the rest of the window, in two
 * steps. The constructor needs only the window, which becomes the parent of this object and of the
 * scroll area. wire() then asks that window for its multi-action editor, canvas and scene bar, so
 * these must exist before it is called. From there on signals run directly between the widgets,
 * and this object only keeps pointers to what Qt's parent tree owns.
 */
#include "mainwindow/inspectorpane.h"

#include "canvas/kxactioncanvaswidget.h"
#include "devicebar/kxdebugger.h"
#include "deviceview/kxdevicedisplaywidget.h"
#include "inspector/kxpropertyinspectorwidget.h"
#include "devicecontrol/devicecontroller.h"
#include "mainwindow/trevix.h"
#include "multiaction/kxmultiactionconfigwidget.h"

#include <QScrollArea>

InspectorPane::InspectorPane(Trevix *window) : QObject(window), m_window(window)
{
    m_scroll = new QScrollArea(window);
    m_scroll->setObjectName(QStringLiteral("inspectorScroll"));
    m_scroll->setFrameShape(QFrame::NoFrame);
    m_scroll->setWidgetResizable(true);
    // With no horizontal bar, a pane narrower than the inspector's minimum width of 540 set in
    // wire() would cut off its right side with no bar to reach it.
    m_scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Made where it stays: moving the finished inspector into the scroll area polished its
    // whole tree again with the window's style.
    m_widget = new KXPropertyInspectorWidget(m_scroll->viewport());
}

// To be called once: Qt does not merge equal connections, so a second call would deliver each of
// these signals twice.
void InspectorPane::wire()
{
    Trevix *window = m_window;
    KXPropertyInspectorWidget *inspector = m_widget;
    KXMultiActionConfigWidget *editor = window->multiActionConfigWidget();
    KXActionCanvasWidget *canvas = window->canvas();
    inspector->setKXDeviceProfileManageWidget(window->sceneBar());
    // The scene pane offers every device whose view holds a connected device.
    inspector->setConnectedDevicesSource([canvas] {
        // The list is built anew on each call from the canvas's views at that moment, so nothing
        // has to be updated when a device comes or goes. A view without a controller is skipped,
        // and a device held by two views would be listed twice.
        QList<QPair<QString, QString>> devices;
        for (KXDeviceDisplayWidget *view : canvas->deviceWidgets())
            if (const DeviceController *device = view->currentController())
                devices.append({device->modelKey(), device->serialNumber()});
        return devices;
    });
    inspector->setMinimumHeight(288);
    inspector->setMinimumWidth(540);
    canvas->setPropertyInspector(inspector);
    // Signal to signal: the editor emits its own delete signal in turn, so whoever listens to the
    // editor hears of a deletion asked for in the inspector.
    connect(inspector, &KXPropertyInspectorWidget::sigDeleteMultiActionItemData, editor,
            &KXMultiActionConfigWidget::sigDeleteMultiActionItemData);
    connect(editor, &KXMultiActionConfigWidget::sigShowMultiActionDelaysConfigWidget, inspector,
            &KXPropertyInspectorWidget::onShowMultiActionDelaysConfigWidget);
    connect(editor, &KXMultiActionConfigWidget::sigHideMultiActionDelaysConfigWidget, inspector,
            &KXPropertyInspectorWidget::onHideMultiActionDelaysConfigWidget);
    connect(editor, &KXMultiActionConfigWidget::sigMultiActionCurrentItemChanged, inspector,
            &KXPropertyInspectorWidget::onMultiActionCurrentItemChanged);
    connect(inspector, &KXPropertyInspectorWidget::sigMultiActionItemTitleChanged, editor,
            &KXMultiActionConfigWidget::setMultiActionTitle);
    connect(inspector, &KXPropertyInspectorWidget::sigSetSettings, canvas,
            &KXActionCanvasWidget::onSetPrivatePluginActionSettings);
    connect(inspector, &KXPropertyInspectorWidget::sigSetState, canvas, &KXActionCanvasWidget::onSetState);
    connect(inspector, &KXPropertyInspectorWidget::sigShowAlert, canvas, &KXActionCanvasWidget::onShowAlert);
    connect(inspector, &KXPropertyInspectorWidget::sigPrintLog, window, &Trevix::printToLogWindow);
    // The icon preview is made with the inspector's body, when a key is first shown: its
    // requests come through the inspector.
    connect(inspector, &KXPropertyInspectorWidget::sigShowTrevixIconLibrary, window, &Trevix::showIconLibraryWindow);
    connect(inspector, &KXPropertyInspectorWidget::sigScreenshotCompleted, window, &Trevix::showTrevix);
}
