#include "mainwindow/windowplacement.h"

#include "kxlibrary/boxowner.h"
#include "os/screenfit.h"

#include <QApplication>
#include <QEvent>
#include <QScreen>
#include <QShowEvent>
#include <QTimer>
#include <QWidget>
#include <QWindow>

namespace {

// The frame position a window got at its show, kept until the window system placed it.
constexpr char kPlacedAt[] = "windowPlacementFramePosition";

QPointer<QWidget> &mainWindowOfProgram()
{
    static QPointer<QWidget> window;
    return window;
}

// Frame sizes are only known once a window manager framed the window; until then the main
// window's frame stands for every frame.
QMargins frameMargins(const QWidget *window)
{
    const QWidget *framed = window->testAttribute(Qt::WA_Mapped) ? window : mainWindowOfProgram().data();
    return framed ? ScreenFit::frameMargins(framed) : QMargins();
}

} // namespace

WindowPlacement::WindowPlacement(QWidget *mainWindow) : QObject(mainWindow), m_mainWindow(mainWindow)
{
    mainWindowOfProgram() = mainWindow;
    // Every window, the main window and pop-ups included, stays inside its screen.
    ScreenFit::keepWindowsInside();
    qApp->installEventFilter(this);
}

WindowPlacement::~WindowPlacement()
{
    if (qApp)
        qApp->removeEventFilter(this);
}

QPoint WindowPlacement::centredPosition(const QRect &anchor, const QSize &frameSize, const QRect &available)
{
    return ScreenFit::centredPosition(anchor, frameSize, available);
}

bool WindowPlacement::placesWindow(const QWidget *window)
{
    if (!window || !window->isWindow() || window == mainWindowOfProgram())
        return false;
    const Qt::WindowType type = window->windowType();
    if (type != Qt::Widget && type != Qt::Window && type != Qt::Dialog)
        return false;
    return !window->windowFlags().testFlag(Qt::FramelessWindowHint) && !window->testAttribute(Qt::WA_DontShowOnScreen);
}

void WindowPlacement::place(QWidget *window, QWidget *anchor)
{
    if (!anchor || !anchor->isVisible())
        anchor = mainWindowOfProgram();
    QScreen *screen = anchor && anchor->isVisible() ? anchor->screen() : window->screen();
    if (!screen)
        screen = QGuiApplication::primaryScreen();
    if (!screen)
        return;
    const QRect available = screen->availableGeometry();
    const QMargins frame = frameMargins(window);
    // A window taller or wider than the screen is made to fit, as far as it can shrink.
    ScreenFit::shrinkInto(window, available, frame);
    const QSize frameSize = window->size().grownBy(frame);
    const QRect anchorFrame = anchor && anchor->isVisible() ? anchor->frameGeometry() : available;
    const QPoint corner = centredPosition(anchorFrame, frameSize, available);
    window->setProperty(kPlacedAt, corner);
    window->move(corner);
}

void WindowPlacement::keepPlacedPosition(QWidget *window, bool placementOver)
{
    const QVariant placed = window->property(kPlacedAt);
    if (!placed.isValid())
        return;
    if (placementOver)
        window->setProperty(kPlacedAt, QVariant());
    // A window shown again keeps its native window, which the window manager moved when it
    // withdrew it (to where its frame was, or to the screen's corner) while the program may
    // still count it where it was. It is put back as at its first show, when it had no frame
    // yet: the window itself (inside its frame) stands where the show placed it.
    QWindow *handle = window->windowHandle();
    if (window->isVisible() && handle && handle->position() != placed.toPoint())
        handle->setPosition(placed.toPoint());
}

void WindowPlacement::raiseChildWindows(QWidget *mainWindow)
{
    for (QWidget *window : QApplication::topLevelWidgets()) {
        if (window == mainWindow || !window->isVisible() || !placesWindow(window))
            continue;
        QWidget *parent = window->parentWidget();
        if (parent && parent->window() != mainWindow)
            continue;
        window->raise();
    }
    // The modal or active dialog keeps the focus.
    if (QWidget *modal = QApplication::activeModalWidget())
        modal->activateWindow();
}

bool WindowPlacement::eventFilter(QObject *watched, QEvent *event)
{
    const QEvent::Type type = event->type();
    if (type == QEvent::Expose && watched->isWindowType()) {
        // On the screen, framed: the last look at where the window manager put it.
        auto *handle = static_cast<QWindow *>(watched);
        if (handle->isExposed())
            if (QWidget *window = QWidget::find(handle->winId()); window && placesWindow(window))
                keepPlacedPosition(window, true);
        return QObject::eventFilter(watched, event);
    }
    if (type == QEvent::Move && event->spontaneous() && watched->isWidgetType()) {
        auto *window = static_cast<QWidget *>(watched);
        if (window->isWindow() && placesWindow(window))
            keepPlacedPosition(window, false);
        return QObject::eventFilter(watched, event);
    }
    if ((type != QEvent::Show && type != QEvent::Resize) || !watched->isWidgetType())
        return QObject::eventFilter(watched, event);
    auto *window = static_cast<QWidget *>(watched);
    if (type == QEvent::Resize) {
        // A window that sizes itself while it is shown (a message box fits its text in its
        // own show handling, after this filter placed it) is centred again at its new size.
        if (m_beingShown.contains(window) && placesWindow(window))
            place(window, anchorOf(window));
        return QObject::eventFilter(watched, event);
    }
    if (!static_cast<QShowEvent *>(event)->spontaneous() && placesWindow(window)) {
        place(window, anchorOf(window));
        m_beingShown.append(window);
        // After the show: with no window manager the window would stay where it was
        // stacked, perhaps under the main window. A window shown without activating (a box
        // that opens while the user types) is raised only: asking the window manager to
        // activate it would hand it the keyboard.
        QTimer::singleShot(0, window, [self = QPointer<WindowPlacement>(this), window] {
            if (self)
                self->m_beingShown.removeAll(window);
            window->raise();
            if (!window->testAttribute(Qt::WA_ShowWithoutActivating))
                window->activateWindow();
        });
    }
    return QObject::eventFilter(watched, event);
}

QWidget *WindowPlacement::anchorOf(const QWidget *window) const
{
    // A box opens over the window it speaks for.
    if (QWidget *owner = BoxOwner::ownerOf(window))
        return owner;
    return window->parentWidget() ? window->parentWidget()->window() : m_mainWindow.data();
}
