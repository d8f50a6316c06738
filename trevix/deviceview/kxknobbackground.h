#pragma once

#include <QColor>
#include <QWidget>

// The painted ring behind a knob key: a metallic conical ring and an inner disc of the
// knob colour.
class KXKnobBackground : public QWidget
{
    Q_OBJECT

public:
    explicit KXKnobBackground(const QColor &colour, QWidget *parent = nullptr);
    // The inner disc's rectangle for a widget of this size.
    static QRect innerDiscRect(const QSize &size);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QColor m_colour;
};
