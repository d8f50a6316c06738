#pragma once

#include "keys/kxactioncanvaslabel.h"

class DeviceController;

#include <QPoint>
#include <QSize>

class QGraphicsDropShadowEffect;
class QPropertyAnimation;

// The key of the dial pad's pages: the six dial-pod keys and the eight slots of the action
// ring. Round dark looks and rounded key images in place of the base key's; a ring slot
// grows to 1.2 times when highlighted and shows a drop shadow once fully grown.
class HadrixActionRingActionCanvasLabel : public KXActionCanvasLabel
{
    Q_OBJECT

public:
    explicit HadrixActionRingActionCanvasLabel(DeviceController *controller, QWidget *parent = nullptr);
    ~HadrixActionRingActionCanvasLabel() override;

    void changeStyles(bool clicked) override;
    void updateThisPixmap() override;

    void ChangeAnimation(bool clicked, bool unused = false);
    void clickedAnimation();
    // Records the home position and moves there (hides QWidget::move on purpose: every
    // layout placement is a home position).
    void move(int x, int y);
    void move(const QPoint &point) { move(point.x(), point.y()); }
    void DefaultGeometry();
    void setIsActionRingMode(bool ringMode);
    bool isActionRingMode() const { return m_isActionRingMode; }
    void setIsRingSlot(bool ringSlot) { m_isRingSlot = ringSlot; }
    bool isRingSlot() const { return m_isRingSlot; }
    QPoint homePos() const { return m_homePos; }
    QSize defaultSize() const { return m_defaultSize; }
    // Lifts the size limits so that animations may change the size.
    void liftSizeLimits();

    QPropertyAnimation *restoreAnimation() const { return m_restoreAnimation; }
    QPropertyAnimation *clickAnimation() const { return m_clickAnimation; }
    QGraphicsDropShadowEffect *shadowEffect() const { return m_shadowEffect; }
    // The corner radius of the key image for a pixmap width.
    int imageCornerRadius(int pixmapWidth) const;

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    QPropertyAnimation *m_restoreAnimation = nullptr;
    QPropertyAnimation *m_clickAnimation = nullptr;
    QSize m_defaultSize{45, 45};
    QPoint m_homePos;
    bool m_isActionRingMode = false;
    QGraphicsDropShadowEffect *m_shadowEffect = nullptr;
    bool m_isRingSlot = false;
};
