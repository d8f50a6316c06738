#include "os/screenfit.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QMargins>
#include <QPointer>
#include <QResizeEvent>
#include <QScreen>
#include <QWidget>
#include <QWindow>
#include <QWindowStateChangeEvent>

namespace ScreenFit {

namespace {

// Set on a window from its show (or restore) until it is on the screen.
constexpr char kAwaitingPlacement[] = "screenFitAwaitingPlacement";

QScreen *screenOf(const QWidget *window)
{
    if (QScreen *under = QGuiApplication::screenAt(window->frameGeometry().center()))
        return under;
    return window->screen() ? window->screen() : QGuiApplication::primaryScreen();
}

class WindowGuard : public QObject
{
public:
    explicit WindowGuard(QObject *application) : QObject(application) { application->installEventFilter(this); }

    bool eventFilter(QObject *watched, QEvent *event) override
    {
        const QEvent::Type type = event->type();
        if (type == QEvent::Expose && watched->isWindowType()) {
            onExposed(static_cast<QWindow *>(watched));
            return false;
        }
        if ((type != QEvent::Show && type != QEvent::Move && type != QEvent::Resize
             && type != QEvent::WindowStateChange)
            || !watched->isWidgetType())
            return false;
        auto *window = static_cast<QWidget *>(watched);
        if (!window->isWindow())
            return false;
        bool check = false;
        switch (type) {
        case QEvent::WindowStateChange: {
            // Back from minimised, maximised or full screen.
            const Qt::WindowStates old = static_cast<QWindowStateChangeEvent *>(event)->oldState();
            check = window->windowState() == Qt::WindowNoState
                    && (old & (Qt::WindowMinimized | Qt::WindowMaximized | Qt::WindowFullScreen));
            if (check)
                window->setProperty(kAwaitingPlacement, true);
            break;
        }
        case QEvent::Show:
            window->setProperty(kAwaitingPlacement, true);
            check = true;
            break;
        case QEvent::Resize:
            // Grown by the program or the window system; the window system's placement
            // after a show.
            check = grew(*static_cast<QResizeEvent *>(event))
                    || (event->spontaneous() && window->property(kAwaitingPlacement).toBool());
            break;
        default:
            // Placed by the program, or by the window system after a show; the user's own
            // moves are left alone.
            check = !event->spontaneous() || window->property(kAwaitingPlacement).toBool();
            break;
        }
        if (check)
            keepInside(window);
        return false;
    }

private:
    static bool grew(const QResizeEvent &event)
    {
        return event.size().width() > event.oldSize().width() || event.size().height() > event.oldSize().height();
    }

    // Once shown on the screen the window has its frame (a window manager may frame it
    // without moving it, which sends no move): checked with it, then left to the user.
    static void onExposed(QWindow *handle)
    {
        if (!handle->isExposed())
            return;
        QWidget *window = QWidget::find(handle->winId());
        if (!window || !window->property(kAwaitingPlacement).toBool())
            return;
        window->setProperty(kAwaitingPlacement, QVariant());
        keepInside(window);
    }
};

} // namespace

QString displayText(const QString &text, int maxChars)
{
    const bool cut = text.size() > maxChars;
    const QString kept = cut ? text.left(qMax(0, maxChars - 1)) : text;
    QString shown;
    shown.reserve(kept.size() + kept.size() / kRunChars + 2);
    int run = 0;
    for (const QChar c : kept) {
        if (c.isSpace()) {
            run = 0;
        } else if (++run > kRunChars) {
            shown += QChar(0x200B);
            run = 1;
        }
        shown += c;
    }
    if (cut)
        shown += QChar(0x2026);
    return shown;
}

void limitToScreen(QWidget *window)
{
    if (!window)
        return;
    QScreen *screen = window->screen() ? window->screen() : QGuiApplication::primaryScreen();
    if (!screen)
        return;
    const QSize room = screen->availableGeometry().size();
    window->setMaximumSize(room);
    if (window->width() > room.width() || window->height() > room.height())
        window->resize(window->size().boundedTo(room));
}

QPoint insidePosition(const QRect &frame, const QRect &available)
{
    return {qMax(available.left(), qMin(frame.left(), available.right() + 1 - frame.width())),
            qMax(available.top(), qMin(frame.top(), available.bottom() + 1 - frame.height()))};
}

QPoint centredPosition(const QRect &anchor, const QSize &frameSize, const QRect &available)
{
    const QPoint centred = anchor.center() - QPoint(frameSize.width() / 2, frameSize.height() / 2);
    return insidePosition(QRect(centred, frameSize), available);
}

bool keepsInside(const QWidget *window)
{
    if (!window || !window->isWindow() || window->testAttribute(Qt::WA_DontShowOnScreen))
        return false;
    if (window->windowState() & (Qt::WindowMinimized | Qt::WindowMaximized | Qt::WindowFullScreen))
        return false;
    switch (window->windowType()) {
    case Qt::Popup:
        return true;
    case Qt::Widget:
    case Qt::Window:
    case Qt::Dialog:
    case Qt::Sheet:
    case Qt::Tool:
        return !window->windowFlags().testFlag(Qt::FramelessWindowHint);
    default:
        return false;
    }
}

QMargins frameMargins(const QWidget *window)
{
    // The native window knows its frame as soon as the window manager reparented it; the
    // widget's own copy is only refreshed when the window moves or is resized.
    if (const QWindow *handle = window->windowHandle(); handle && window->isVisible())
        return handle->frameMargins();
    const QRect frame = window->frameGeometry();
    const QRect inner = window->geometry();
    return {inner.left() - frame.left(), inner.top() - frame.top(), frame.right() - inner.right(),
            frame.bottom() - inner.bottom()};
}

void shrinkInto(QWidget *window, const QRect &available, const QMargins &frame)
{
    const QSize room = available.size().shrunkBy(frame);
    if (window->width() <= room.width() && window->height() <= room.height())
        return;
    const QSize fitted = window->size().boundedTo(room).expandedTo(window->minimumSize());
    if (fitted != window->size())
        window->resize(fitted);
}

void keepInside(QWidget *window)
{
    if (!keepsInside(window))
        return;
    QScreen *screen = screenOf(window);
    if (!screen)
        return;
    const QRect available = screen->availableGeometry();
    // Until the window system framed the window its frame is unknown and counts as none; the
    // check after its placement shrinks it again with the frame it got.
    if (window->windowType() != Qt::Popup)
        shrinkInto(window, available, frameMargins(window));
    const QRect frame = window->frameGeometry();
    const QPoint corner = insidePosition(frame, available);
    if (corner != frame.topLeft())
        window->move(corner);
}

void keepWindowsInside()
{
    // The guard goes with the application object; a later application gets one of its own.
    static QPointer<QObject> guard;
    QCoreApplication *application = QCoreApplication::instance();
    if (!application || guard)
        return;
    guard = new WindowGuard(application);
}

} // namespace ScreenFit
