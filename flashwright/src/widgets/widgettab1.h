#pragma once

#include <QPointer>
#include <QRect>
#include <QWidget>

class QComboBox;

// The single page of the upgrade window: besides its controls it draws a device whose body
// fills from the bottom up with the upgrade progress, and hides a spot that a middle click
// asks to turn into the local-image mode.
class WidgetTab1 : public QWidget
{
    Q_OBJECT
public:
    explicit WidgetTab1(QWidget *parent);

    void setDeviceSelector(QComboBox *selector) { deviceSelector = selector; }
    double progress() const { return progressValue; }

    // Geometry of the picture for the current anchor, in page coordinates.
    struct Picture
    {
        QRect body;
        QRect fill;
        QRect screen;
        QRect button;
    };
    Picture picture() const;

    // The spot that switches on the local-image mode.
    static bool isInHiddenSpot(const QPoint &position);

signals:
    void sigSetPicJD(double percent);
    // A middle click on the hidden spot: the user asks for the local-image mode.
    void sigLocalImageModeRequested();

public slots:
    void onSetPicJD(double percent);

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;

private:
    QPointer<QComboBox> deviceSelector;
    double progressValue = 0;
};
