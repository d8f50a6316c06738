#include "mainwindow/windowplacement.h"

#include <QApplication>
#include <QEvent>
#include <QScreen>
#include <QShowEvent>
#include <QTimer>
#include <QWidget>

namespace {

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
    if (!framed)
        return {};
    const QRect frame = framed->frameGeometry();
    const QRect inner = framed->geometry();
    return {inner.left() - frame.left(), inner.top() - frame.top(), frame.right() - inner.right(),
            frame.bottom() - inner.bottom()};
}

} // namespace

WindowPlacement::WindowPlacement(QWidget *mainWindow) : QObject(mainWindow), m_mainWindow(mainWindow)
{
    mainWindowOfProgram() = mainWindow;
    qApp->installEventFilter(this);
}

WindowPlacement::~WindowPlacement()
{
    if (qApp)
        qApp->removeEventFilter(this);
}

QPoint WindowPlacement::centredPosition(const QRect &anchor, const QSize &frameSize, const QRect &available)
{
    QPoint corner = anchor.center() - QPoint(frameSize.width() / 2, frameSize.height() / 2);
    corner.setX(qMax(available.left(), qMin(corner.x(), available.right() + 1 - frameSize.width())));
    corner.setY(qMax(available.top(), qMin(corner.y(), available.bottom() + 1 - frameSize.height())));
    return corner;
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
    const QSize room(available.width() - frame.left() - frame.right(), available.height() - frame.top() - frame.bottom());
    if (window->width() > room.width() || window->height() > room.height())
        window->resize(window->size().boundedTo(room).expandedTo(window->minimumSize()));
    const QSize frameSize = window->size().grownBy(frame);
    const QRect anchorFrame = anchor && anchor->isVisible() ? anchor->frameGeometry() : available;
    window->move(centredPosition(anchorFrame, frameSize, available));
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

void WindowPlacement::keepInsideScreen(QWidget *window)
{
    QScreen *screen = window->screen() ? window->screen() : QGuiApplication::primaryScreen();
    if (!screen)
        return;
    const QRect available = screen->availableGeometry();
    const QRect frame = window->frameGeometry();
    const QPoint corner(qMax(available.left(), qMin(frame.left(), available.right() + 1 - frame.width())),
                        qMax(available.top(), qMin(frame.top(), available.bottom() + 1 - frame.height())));
    if (corner != frame.topLeft())
        window->move(corner);
}

bool WindowPlacement::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::Show && watched->isWidgetType()) {
        auto *window = static_cast<QWidget *>(watched);
        // Pop-ups place themselves beside what opened them; past the screen's edge they
        // are moved back inside it.
        if (window->isWindow() && window->windowType() == Qt::Popup)
            keepInsideScreen(window);
        if (!static_cast<QShowEvent *>(event)->spontaneous() && placesWindow(window)) {
            QWidget *anchor = window->parentWidget() ? window->parentWidget()->window() : m_mainWindow.data();
            place(window, anchor);
            // After the show: with no window manager the window would stay where it was
            // stacked, perhaps under the main window.
            QTimer::singleShot(0, window, [window] {
                window->raise();
                window->activateWindow();
            });
        }
    }
    return QObject::eventFilter(watched, event);
}
