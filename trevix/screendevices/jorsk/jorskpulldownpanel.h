#pragma once

#include <QFontMetricsF>
#include <QRectF>
#include <QWidget>

// The control panel pulled down from the top of a Jorsk screen: system volume, screen
// brightness and vibration. It paints in logical coordinates of 1884 x 420 (device pixels)
// scaled to its size, so the same painting serves the editor and the device frame.
class JorskPullDownPanel : public QWidget
{
    Q_OBJECT
public:
    using QWidget::QWidget;

    // The header row in logical coordinates: the title from x 120, the tagline after it (from
    // x 300 at the least) and the connection note right-aligned at x 1760; the tagline is cut
    // (with an ellipsis) only where the three could not stand side by side.
    struct HeaderRow
    {
        QRectF title;
        QRectF tagline;
        QRectF note;
        QString shownTagline;
    };
    static HeaderRow headerRow(const QFontMetricsF &titleFont, const QFontMetricsF &textFont, const QString &title,
                               const QString &tagline, const QString &note);

    int volume = 50;
    int brightness = 70;
    int vibration = 40;
    bool muted = false;

protected:
    void paintEvent(QPaintEvent *event) override;
};
