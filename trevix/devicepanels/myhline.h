#pragma once

#include <QColor>
#include <QSize>
#include <QWidget>

// The indicator under an action-ring slot: a dot at its default width, a bar with
// semicircular ends when wider. Its colour is animated through AnimationsetBackgroundColor.
class MyHLine : public QWidget
{
    Q_OBJECT
    Q_PROPERTY(QColor backgroundColor READ color WRITE setBackgroundColor)

public:
    explicit MyHLine(QWidget *parent = nullptr);

    void setDefaultSize();
    QColor color() const { return m_color; }
    void setBackgroundColor(const QColor &colour)
    {
        m_color = colour;
        update();
    }
    QSize defaultSize() const { return m_defaultSize; }

public slots:
    void AnimationsetBackgroundColor(const QVariant &value);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QSize m_defaultSize{4, 4};
    QColor m_color{0, 0, 0, 1};
};
