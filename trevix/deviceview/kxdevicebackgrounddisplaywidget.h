#pragma once

#include <QImage>
#include <QWidget>

class KXDeviceDisplayWidget;

// The area behind the keys of screen key pads (Tazmer, Grelp): paints the base picture
// over its whole rectangle. The background editor gives it pictures; a kept picture is not
// replaced by a null one.
class KXDeviceBackGroundDisplayWidget : public QWidget
{
    Q_OBJECT

public:
    KXDeviceBackGroundDisplayWidget(QWidget *parent, KXDeviceDisplayWidget *view);

    void setBaseImage(const QImage &image);
    QImage baseImage() const { return m_baseImage; }
    void setKeepBaseImage(bool keep) { m_keepBaseImage = keep; }
    bool keepsBaseImage() const { return m_keepBaseImage; }
    KXDeviceDisplayWidget *view() const { return m_view; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    KXDeviceDisplayWidget *m_view;
    QImage m_baseImage;
    bool m_keepBaseImage = false;
};
