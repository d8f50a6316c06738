/*
 * Covers the primary screen with a dimmed picture of itself and reports where the user
 * double-clicks. open() takes the picture and then shows the overlay, mouse moves rewrite the
 * label's text, and one event filter on both the overlay and its label emits the point and closes.
 */
#include "settings/getscreencoordinateswidget.h"

#include "common/languageutilities.h"

#include <QGuiApplication>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPixmap>
#include <QScreen>
#include <QVBoxLayout>

#include <cmath>

namespace {

GetScreenCoordinatesWidget::ScreenGrabber &screenGrabber()
{
    // Empty until setScreenGrabber() fills it, and an empty function tests false, which leads to
    // the real grab.
    static GetScreenCoordinatesWidget::ScreenGrabber grabber;
    return grabber;
}

QImage grabPrimaryScreen()
{
    if (screenGrabber())
        return screenGrabber()();
    QScreen *screen = QGuiApplication::primaryScreen();
    return screen ? screen->grabWindow(0).toImage() : QImage();
}

// Halves away from zero, as std::lround does.
QPoint rounded(const QPointF &point) { return QPoint(int(std::lround(point.x())), int(std::lround(point.y()))); }

} // namespace

void GetScreenCoordinatesWidget::setScreenGrabber(ScreenGrabber grabber) { screenGrabber() = std::move(grabber); }

GetScreenCoordinatesWidget::GetScreenCoordinatesWidget(QWidget *parent)
    : QWidget(parent)
    , m_prompt(LanguageUtilities::text("RingPointPrompt", QStringLiteral("Please select the Action Ring callout coordinates: ")))
    , m_hint(LanguageUtilities::text("RingPointHint", QStringLiteral("Determine the position, double click to exit!")))
{
    m_label = new QLabel(m_prompt + QStringLiteral("\n\t") + m_hint, this);
    m_label->setStyleSheet(QStringLiteral("background: transparent;"));
    QFont font(QStringLiteral("Microsoft YaHei"), 20);
    font.setWeight(QFont::Bold);
    m_label->setFont(font);
    // Qt sends moves without a pressed button only to widgets that track the mouse, and the label
    // needs this for itself where it lies over the overlay.
    m_label->setMouseTracking(true);
    setMouseTracking(true);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_label, 0, Qt::AlignHCenter);
    // The tool flag makes this a window of its own although it has a parent, which still owns it.
    setWindowFlags(Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint);
    setAttribute(Qt::WA_TranslucentBackground);
    installEventFilter(this);
    // A double-click on the text picks too.
    m_label->installEventFilter(this);
    hide();
}

void GetScreenCoordinatesWidget::open()
{
    // Grabbed before the overlay is shown, or the overlay would be in its own picture.
    m_background = grabPrimaryScreen();
    // A window manager may keep a tool window at the size of its contents, whatever its
    // full-screen state asks for: the overlay takes the primary screen's area itself, so a
    // double-click anywhere on the screen reaches it.
    if (QScreen *screen = QGuiApplication::primaryScreen())
        setGeometry(screen->geometry());
    showFullScreen();
}

void GetScreenCoordinatesWidget::paintEvent(QPaintEvent *event)
{
    Q_UNUSED(event)
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
    painter.setPen(Qt::NoPen);
    // Without a picture just the dimming is painted, on a translucent window.
    if (!m_background.isNull())
        painter.drawImage(rect(), m_background);
    QScreen *screen = QGuiApplication::primaryScreen();
    const QRect area = screen ? QRect(QPoint(0, 0), screen->geometry().size()) : rect();
    painter.fillRect(area, QColor(0, 0, 0, 50));
}

void GetScreenCoordinatesWidget::mouseMoveEvent(QMouseEvent *event)
{
    const QPoint at = rounded(event->position());
    m_label->setText(m_prompt + QStringLiteral("%1 , %2").arg(at.x()).arg(at.y()) + QStringLiteral("\n\t") + m_hint);
    QWidget::mouseMoveEvent(event);
}

bool GetScreenCoordinatesWidget::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::MouseButtonDblClick) {
        // The local position would be relative to whichever of the two watched widgets got the
        // event; the global one is the same for both.
        const QPoint point = rounded(static_cast<QMouseEvent *>(event)->globalPosition());
        emit sigPoint(point);
        close();
        // Ends the event here, so a double-click on the label is not reported a second time
        // through the overlay.
        return true;
    }
    return QWidget::eventFilter(watched, event);
}
