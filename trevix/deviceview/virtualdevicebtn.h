#pragma once

#include <QColor>
#include <QLabel>
#include <QPixmap>
#include <QRect>

class QPropertyAnimation;

// The clickable face of one cell of the virtual device's window: a rounded plate in the
// fill colour with the key's image clipped into it and a border stroke. A left press shrinks
// it to 70 % about its centre; the release over it restores it and emits clicked, so the
// key's action runs on release; leaving it while pressed restores it without a click.
class VirtualDeviceBtn : public QLabel
{
    Q_OBJECT

public:
    explicit VirtualDeviceBtn(QWidget *parent = nullptr);

    void setPixmap(const QPixmap &pixmap);
    QPixmap keyPixmap() const { return m_pixmap; }
    // The cell's background: kept as a copy; its alpha becomes the face's opacity, which the
    // fill and stroke colours take as their alpha.
    void setBackgroundColor(const QColor &colour);
    // Ignored for an invalid colour; the stroke takes the colour with the face's opacity.
    void setBorderColor(const QColor &colour);
    void setBorderWidth(int width) { m_borderWidth = width; }
    int borderWidth() const { return m_borderWidth; }
    QColor backgroundColor() const { return m_backgroundColor; }
    QColor fillColor() const { return m_fillColor; }
    QColor borderColor() const { return m_borderColor; }
    QColor strokeColor() const { return m_strokeColor; }
    double opacity() const { return m_opacity; }
    bool isPressed() const { return m_pressed; }

    // The pixmap scaled to cover rect (aspect kept), centred and clipped to a rounded rect.
    static void MydrawRoundedPixmap(QPainter *painter, const QRect &rect, const QPixmap &pixmap, int radius,
                                    double opacity = 1.0);
    // Hue and saturation kept, value 40, opaque; factors outside 0..254 change nothing.
    static QColor darkenColor(const QColor &colour, int factor);
    void animateTo(double target);

signals:
    void clicked();
    void pressed();
    void released();
    void scaleFactorChanged(double scale);

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void leaveEvent(QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    void applyOpacity(double opacity);
    void restoreGeometry();

    double m_scale = 1.0;
    bool m_pressed = false;
    QPropertyAnimation *m_animation = nullptr;
    QRect m_savedGeometry;
    QPixmap m_pixmap;
    int m_borderWidth = 4;
    QColor m_backgroundColor{0x00, 0x00, 0xff};
    QColor m_fillColor{0, 0, 0};
    QColor m_borderColor{0xff, 0x00, 0x00};
    QColor m_strokeColor{0xff, 0x00, 0x00};
    double m_opacity = 1.0;
};
