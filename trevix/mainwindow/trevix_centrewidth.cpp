// The centre column's width: device views have fixed sizes (the Tazmer's is 740 pixels wide),
// wider than the centre column of a window of the minimum size, so the window's minimum grows
// to show the current view whole.
#include "mainwindow/trevix.h"
#include "mainwindow/trevix_p.h"

#include "canvas/kxactioncanvaswidget.h"
#include "os/screenfit.h"

#include <QGuiApplication>
#include <QHBoxLayout>
#include <QScreen>
#include <QTimer>

#include <functional>

namespace {

// Calls back whenever the canvas's own layout is asked to lay out again: a view shown,
// hidden or resized.
class LayoutRequestWatcher : public QObject
{
public:
    LayoutRequestWatcher(QWidget *watched, std::function<void()> onRequest)
        : QObject(watched), m_onRequest(std::move(onRequest))
    {
        watched->installEventFilter(this);
    }

    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::LayoutRequest)
            m_onRequest();
        return QObject::eventFilter(watched, event);
    }

private:
    std::function<void()> m_onRequest;
};

} // namespace

QSize Trevix::screenRoom() const
{
    QScreen *shown = screen() ? screen() : QGuiApplication::primaryScreen();
    if (!shown)
        return QSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
    // Before a window manager framed the window its frame is unknown: room for a title bar.
    QMargins frame(4, 32, 4, 4);
    if (testAttribute(Qt::WA_Mapped) && frameGeometry() != geometry())
        frame = QMargins(geometry().left() - frameGeometry().left(), geometry().top() - frameGeometry().top(),
                         frameGeometry().right() - geometry().right(), frameGeometry().bottom() - geometry().bottom());
    return shown->availableGeometry().size().shrunkBy(frame);
}

void Trevix::watchDeviceViewWidth()
{
    // The edition's size is what the window would like; a smaller screen gets a smaller
    // window (the panes scroll).
    const QSize wanted = minimumSize();
    d->lookMinimumSize = wanted.boundedTo(screenRoom());
    setMinimumSize(d->lookMinimumSize);
    resize(wanted.boundedTo(screenRoom()));
    d->canvasMinimumSize = canvas()->minimumSize();
    // After the canvas has laid out its views, once per burst of requests.
    new LayoutRequestWatcher(canvas(), [this] {
        if (d->fitPending)
            return;
        d->fitPending = true;
        QTimer::singleShot(0, this, [this] {
            d->fitPending = false;
            fitCentreToDeviceView();
        });
    });
}

void Trevix::fitCentreToDeviceView()
{
    if (!canvas() || !d->windowLayout)
        return;
    // A new size would bring a minimised window back (the window system restores it): it
    // waits for the user to restore the window.
    if (isMinimized()) {
        d->fitWhenRestored = true;
        return;
    }
    const QSize wanted = canvas()->minimumSizeHint().expandedTo(d->canvasMinimumSize);
    canvas()->setMinimumSize(wanted);
    // Box layouts cache their sizes; each level up from the canvas is asked again.
    for (QLayout *layout : {static_cast<QLayout *>(d->centreBody), static_cast<QLayout *>(d->centreColumn),
                            static_cast<QLayout *>(d->windowLayout)})
        if (layout)
            layout->invalidate();
    const QSize needed = d->windowLayout->totalMinimumSize().expandedTo(d->lookMinimumSize).boundedTo(screenRoom());
    // A new minimum larger than the window grows it from its top-left corner at once: the
    // place it grows around is taken before.
    const QRect before = geometry();
    setMinimumSize(needed);
    if (before.width() >= needed.width() && before.height() >= needed.height())
        return;
    // A maximised or full-screen window keeps its size: a resize would become the size it is
    // restored to.
    if (isMaximized() || isFullScreen())
        return;
    const QSize grown = before.size().expandedTo(needed);
    if (!isVisible()) {
        resize(grown);
        return;
    }
    // Grows around its centre, inside the screen.
    QRect inner(QPoint(), grown);
    inner.moveCenter(before.center());
    setGeometry(inner);
    ScreenFit::keepInside(this);
}
