#pragma once

#include "mainwindow/applicationlook.h"

#include <QApplication>
#include <QColor>
#include <QHash>
#include <QImage>
#include <QPalette>
#include <QStyle>
#include <QStyleFactory>
#include <QWidget>

#include <algorithm>
#include <cmath>

// Whether a widget's text can be read as the program draws it: the widget is rendered with the
// window around it, the commonest colour inside its frame is taken as its background, and the
// strongest contrast of any drawn pixel there against it (the WCAG ratio, 1 to 21) is what the
// text gets.
namespace ReadableText {

inline double luminance(QColor colour)
{
    const auto channel = [](double value) {
        value /= 255.0;
        return value <= 0.03928 ? value / 12.92 : std::pow((value + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * channel(colour.red()) + 0.7152 * channel(colour.green()) + 0.0722 * channel(colour.blue());
}

inline double contrast(QColor a, QColor b)
{
    const double la = luminance(a), lb = luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

inline double renderedContrast(QWidget *widget)
{
    QWidget *window = widget->window();
    const QImage shot = window->grab().toImage().convertToFormat(QImage::Format_RGB32);
    const qreal ratio = shot.devicePixelRatio();
    // Inside its frame: rounded corners show what lies behind the widget, which is no text.
    const int inset = std::min({8, widget->width() / 4, widget->height() / 4});
    const QRect area((widget->mapTo(window, QPoint(inset, inset))) * ratio,
                     (widget->size() - QSize(2 * inset, 2 * inset)) * ratio);
    QHash<QRgb, int> counts;
    for (int y = area.top(); y <= area.bottom() && y < shot.height(); ++y)
        for (int x = area.left(); x <= area.right() && x < shot.width(); ++x)
            ++counts[shot.pixel(x, y)];
    if (counts.isEmpty())
        return 1.0;
    QRgb background = counts.constBegin().key();
    for (auto it = counts.constBegin(); it != counts.constEnd(); ++it)
        if (it.value() > counts.value(background))
            background = it.key();
    double best = 1.0;
    for (auto it = counts.constBegin(); it != counts.constEnd(); ++it)
        best = std::max(best, contrast(QColor(it.key()), QColor(background)));
    return best;
}

// The program's own style and palette (light text on dark panes) while it lives.
class ProgramLook
{
public:
    ProgramLook() : m_palette(QApplication::palette()), m_style(QApplication::style()->name())
    {
        ApplicationLook::apply(*qApp);
    }
    ~ProgramLook()
    {
        if (QStyle *style = QStyleFactory::create(m_style))
            QApplication::setStyle(style);
        QApplication::setPalette(m_palette);
    }
    ProgramLook(const ProgramLook &) = delete;
    ProgramLook &operator=(const ProgramLook &) = delete;

private:
    QPalette m_palette;
    QString m_style;
};

} // namespace ReadableText
