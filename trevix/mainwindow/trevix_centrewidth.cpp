// The centre column's width: device views have fixed sizes (the Tazmer's is 740 pixels wide),
// wider than the centre column of a window of the minimum size, so the window's minimum grows
// to show the current view whole.
#include "mainwindow/trevix.h"

#include "canvas/kxactioncanvaswidget.h"
#include "devicebar/kxdeviceprofilemanagewidget.h"
#include "kxlibrary/kxdevice.h"

#include <QGuiApplication>
#include <QHBoxLayout>
#include <QScreen>
#include <QTimer>

void Trevix::watchDeviceViewWidth()
{
    m_lookMinimumSize = minimumSize();
    m_canvasMinimumSize = m_canvas->minimumSize();
    // After the event that shows the view, when it takes part in the canvas's layout.
    auto fitLater = [this] { QTimer::singleShot(0, this, &Trevix::fitCentreToDeviceView); };
    connect(m_canvas, &KXActionCanvasWidget::sigDeviceConnected, this, fitLater);
    connect(m_sceneBar, &KXDeviceProfileManageWidget::sigUsbDeviceChanged, this, fitLater);
}

void Trevix::fitCentreToDeviceView()
{
    if (!m_canvas || !m_windowLayout)
        return;
    m_canvas->setMinimumSize(m_canvasMinimumSize);
    const QSize wanted = m_canvas->minimumSizeHint().expandedTo(m_canvasMinimumSize);
    m_canvas->setMinimumSize(wanted);
    m_windowLayout->invalidate();
    const QSize needed = m_windowLayout->totalMinimumSize().expandedTo(m_lookMinimumSize);
    setMinimumSize(needed);
    if (width() >= needed.width() && height() >= needed.height())
        return;
    const QSize grown = size().expandedTo(needed);
    const QPoint centre = geometry().center();
    resize(grown);
    if (isVisible() && !isMaximized()) {
        // Keeps the window where it was centred, inside the screen.
        QRect frame = frameGeometry();
        frame.moveCenter(centre);
        if (QScreen *screen = QGuiApplication::screenAt(centre))
            frame.moveLeft(qMax(screen->availableGeometry().left(), frame.left()));
        move(qMax(0, frame.left()), qMax(0, frame.top()));
    }
}
