#pragma once

#include <QWidget>

// The control panel pulled down from the top of a Jorsk screen: system volume, screen
// brightness and vibration. It paints in logical coordinates of 1884 x 420 (device pixels)
// scaled to its size, so the same painting serves the editor and the device frame.
class JorskPullDownPanel : public QWidget
{
    Q_OBJECT
public:
    using QWidget::QWidget;

    int volume = 50;
    int brightness = 70;
    int vibration = 40;
    bool muted = false;

protected:
    void paintEvent(QPaintEvent *event) override;
};
