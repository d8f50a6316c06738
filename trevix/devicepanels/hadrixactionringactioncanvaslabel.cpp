/*
 * Draws a round dial-pad key and animates it between its home rectangle and a grown one. Every
 * placement goes through move, which records the home position that both animations and
 * DefaultGeometry work from. The size limits set at construction must be lifted before the size
 * can change, and painting decides whether the shadow shows.
 */
#include "devicepanels/hadrixactionringactioncanvaslabel.h"
#include "devicecontrol/devicecontroller.h"

#include <QGraphicsDropShadowEffect>
#include <QPropertyAnimation>

#include <cmath>

namespace {

// Qt's own default maximum widget size, which means no limit.
const QSize kNoMaximum(16777215, 16777215);

} // namespace

HadrixActionRingActionCanvasLabel::HadrixActionRingActionCanvasLabel(DeviceController *controller, QWidget *parent)
    : KXActionCanvasLabel(controller, parent)
{
    // Children of the label, so they go with it.
    m_restoreAnimation = new QPropertyAnimation(this, "geometry", this);
    m_restoreAnimation->setDuration(100);
    m_clickAnimation = new QPropertyAnimation(this, "geometry", this);
    m_clickAnimation->setDuration(200);
    // Fixes minimum and maximum alike at 40, so a new key stays smaller than its default size of
    // 45 until liftSizeLimits runs.
    setFixedSize(40, 40);
    setScaledContents(true);
    m_shadowEffect = new QGraphicsDropShadowEffect(this);
    m_shadowEffect->setBlurRadius(1);
    m_shadowEffect->setColor(QColor(30, 30, 30, 180));
    m_shadowEffect->setOffset(2, 2);
    setGraphicsEffect(m_shadowEffect);
    m_shadowEffect->setEnabled(false);
}

// Stops both animations while the label is still whole; as its children they are deleted only
// later, in the base destructor.
HadrixActionRingActionCanvasLabel::~HadrixActionRingActionCanvasLabel()
{
    m_restoreAnimation->stop();
    m_clickAnimation->stop();
}

void HadrixActionRingActionCanvasLabel::changeStyles(bool clicked)
{
    const QColor border = clicked ? QColor(0, 120, 255) : QColor(0, 0, 0);
    if (m_isRingSlot) {
        const int borderWidth = m_isActionRingMode ? 0 : 2;
        // In ring mode the radius is fixed at 22, about half of the 45 pixel key. Otherwise it
        // follows the current width, so the style must be set again after a resize to stay round.
        const int radius = m_isActionRingMode ? 22 : width() / 2;
        const int alpha = m_isActionRingMode ? 100 : 255;
        setStyleSheet(QStringLiteral("QLabel {    border-width: %1px;   border-style: solid;   border-color: rgb(%2, "
                                     "%3, %4);   border-radius: %5px;   background-color: rgba(35, 35, 35, %6);}")
                          .arg(borderWidth)
                          .arg(border.red())
                          .arg(border.green())
                          .arg(border.blue())
                          .arg(radius)
                          .arg(alpha));
        return;
    }
    setStyleSheet(QStringLiteral("QLabel {    border-width: 2px;   border-style: solid;   border-color: rgb(%1, %2, "
                                 "%3);   border-radius: %4px;   background-color: rgb(35, 35, 35);}")
                      .arg(border.red())
                      .arg(border.green())
                      .arg(border.blue())
                      .arg(width() / 4));
}

// For a pixmap 54 wide, a ring slot gets 25, nearly a circle, and another key 13.
int HadrixActionRingActionCanvasLabel::imageCornerRadius(int pixmapWidth) const
{
    return m_isRingSlot ? pixmapWidth / 2 - 2 : pixmapWidth / 4;
}

void HadrixActionRingActionCanvasLabel::updateThisPixmap()
{
    QPixmap pixmap = QPixmap::fromImage(getThisImage(false));
    const int radius = imageCornerRadius(pixmap.width());
    addRoundedCorners(pixmap, radius, radius);
    setPixmap(pixmap);
    emit sigUpdatePropertyInspectorPixmap(this, pixmap);
    if (getController() == QLatin1String("TouchbarItem"))
        emit sigUpdateTouchbarWidget();
}

void HadrixActionRingActionCanvasLabel::liftSizeLimits()
{
    setMinimumSize(0, 0);
    setMaximumSize(kNoMaximum);
}

void HadrixActionRingActionCanvasLabel::ChangeAnimation(bool clicked, bool)
{
    liftSizeLimits();
    if (clicked) {
        clickedAnimation();
        return;
    }
    m_restoreAnimation->stop();
    // Starts from the present geometry, so a key that is only partly grown shrinks from there
    // without a jump.
    m_restoreAnimation->setStartValue(geometry());
    m_restoreAnimation->setEndValue(QRect(m_homePos, m_defaultSize));
    m_shadowEffect->setEnabled(false);
    m_restoreAnimation->start();
}

void HadrixActionRingActionCanvasLabel::clickedAnimation()
{
    // Example with home (100, 100): the centre is (122, 122), as 45 / 2 gives 22. The grown size
    // is 54 by 54 and its corner (95, 95), so the key grows evenly around its centre.
    const QPoint centre = m_homePos + QPoint(m_defaultSize.width() / 2, m_defaultSize.height() / 2);
    const double width = 1.2 * m_defaultSize.width();
    const double height = 1.2 * m_defaultSize.height();
    const QRect grown(int(std::trunc(centre.x() - width / 2)), int(std::trunc(centre.y() - height / 2)),
                      int(std::trunc(width)), int(std::trunc(height)));
    m_clickAnimation->stop();
    m_clickAnimation->setStartValue(geometry());
    m_clickAnimation->setEndValue(grown);
    m_clickAnimation->start();
}

// QWidget::move is not virtual, so a call through a QWidget pointer moves the key without updating
// its home position.
void HadrixActionRingActionCanvasLabel::move(int x, int y)
{
    m_homePos = QPoint(x, y);
    QWidget::move(x, y);
}

// Puts the key back at once, without an animation.
void HadrixActionRingActionCanvasLabel::DefaultGeometry()
{
    liftSizeLimits();
    setGeometry(QRect(m_homePos, m_defaultSize));
}

// Only stores the mode; the look changes at the next changeStyles call.
void HadrixActionRingActionCanvasLabel::setIsActionRingMode(bool ringMode)
{
    m_isActionRingMode = ringMode;
}

void HadrixActionRingActionCanvasLabel::mousePressEvent(QMouseEvent *event)
{
    KXActionCanvasLabel::mousePressEvent(event);
}

void HadrixActionRingActionCanvasLabel::paintEvent(QPaintEvent *event)
{
    // 54 is 1.2 times the default height of 45, so this number must change along with the default
    // size or the growth factor. While the click animation runs, the shadow stays off.
    m_shadowEffect->setEnabled(m_clickAnimation->state() != QAbstractAnimation::Running && height() == 54);
    KXActionCanvasLabel::paintEvent(event);
}
