#pragma once

#include <QImage>
#include <QWidget>

class QLabel;

// A window showing the last frame written to the Jorsk device.
class JorskDeviceImageDisplayWidget : public QWidget
{
    Q_OBJECT
public:
    explicit JorskDeviceImageDisplayWidget(QWidget *parent = nullptr);
    QLabel *label() const { return imageLabel; }

public slots:
    void setDeviceImage(const QImage &image);

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    QLabel *imageLabel = nullptr;
};
