#pragma once

#include <QColor>
#include <QImage>
#include <QPoint>
#include <QWidget>

class VirtualDeviceBtn;

// One cell of the virtual device's window: the key's rounded background plate with its face
// (VirtualDeviceBtn) centred in it. A cell whose key holds no action may be an empty cell:
// it draws only the fillets that join its used neighbours. Dragging a cell asks the window
// to move by the pointer's offset.
class VirtualDeviceLabel : public QWidget
{
    Q_OBJECT

public:
    explicit VirtualDeviceLabel(QWidget *parent = nullptr);

    // Sizes 0..100: face size x size with border size / 25, plate border size / 4, cell
    // (size + 2 x border) square. Other sizes are refused and change nothing.
    bool changedLabelSize(int size);
    // 0..100: the background's alpha; the face follows (opacity, fill and stroke alpha).
    bool setLabelTransparency(int percent);
    // The colour with the current background alpha; refused when invalid.
    bool setBackgroundColor(const QColor &colour);
    // Refused for an invalid colour or a cell without face.
    bool setBorderColor(const QColor &colour);
    void setIsTransparency(bool empty);
    bool isTransparency() const { return m_empty; }
    // The face at 70 % of the size (shrink) or at the full size.
    void PixmapChanged(bool shrink);
    int getLocation() const { return m_location; }
    int getLabelBorderWidth() const { return m_borderWidth; }
    int getCompleteLabelSize() const { return m_size + 2 * m_borderWidth; }
    // Byte n (0 top left, 1 top right, 2 bottom right, 3 bottom left) is 0xFF where a fillet
    // is drawn.
    void setArcs(quint32 mask) { m_arcs = mask; }
    quint32 arcs() const { return m_arcs; }
    bool setThisIsMove(bool movable);
    bool isMovable() const { return m_movable; }
    void setActionStatus(bool onAction) { m_actionStatus = onAction; }
    bool getOnAction() const { return m_actionStatus; }
    QColor backgroundColor() const { return m_backgroundColor; }
    QColor borderColor() const { return m_borderColor; }
    VirtualDeviceBtn *face() const { return m_face; }

public slots:
    void onPixmapChanged(const QImage &image, int location);

signals:
    void sigClicking(int location);
    void sigClickRealse(int location);
    void sigWidgetMove(const QPoint &offset);

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void enterEvent(QEnterEvent *event) override;
    void leaveEvent(QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    void updateFace();
    void hoverWindow(int percent);

    int m_size = 100;
    int m_fifth = 20;
    int m_borderWidth = 25;
    int m_location = 0;
    VirtualDeviceBtn *m_face = nullptr;
    bool m_empty = false;
    quint32 m_arcs = 0;
    bool m_actionStatus = false;
    QColor m_backgroundColor{0x00, 0x00, 0xff};
    QColor m_borderColor{0xff, 0x00, 0x00};
    bool m_dragging = false;
    QPoint m_lastPosition{-1, -1};
    bool m_movable = true;
};
