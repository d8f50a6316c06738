#pragma once

#include <QWidget>

// A widget that can sit behind a device view and, in the "Ondavis" edition, draws a rounded
// white frame around the device picture (centred, the widget's minimum size); in every other
// edition it paints like a plain widget.
class KXActionCanvasDeviceBorderWidget : public QWidget
{
public:
    explicit KXActionCanvasDeviceBorderWidget(QWidget *parent = nullptr);
    ~KXActionCanvasDeviceBorderWidget() override;

    // Where the frame goes for a widget of this width and minimum size.
    static QRect frameRect(int width, const QSize &minimumSize);

protected:
    void paintEvent(QPaintEvent *event) override;
};
