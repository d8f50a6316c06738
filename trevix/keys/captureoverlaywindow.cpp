#include "keys/captureoverlaywindow.h"

#include <QGuiApplication>
#include <QScreen>

CaptureOverlayWindow::CaptureOverlayWindow(QWidget *deviceView)
    : QWidget(nullptr, Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint)
    , m_deviceView(deviceView)
{
    setAttribute(Qt::WA_TranslucentBackground);
    setMouseTracking(true);
    if (QScreen *screen = QGuiApplication::primaryScreen())
        setGeometry(screen->geometry());
}

void CaptureOverlayWindow::completeSelection(const QRect &region)
{
    m_selection = region;
    emit selectionCompleted(region);
}
