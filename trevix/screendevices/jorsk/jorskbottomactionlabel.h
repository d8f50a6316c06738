#pragma once

#include "keys/kxactioncanvaslabel.h"

class DeviceController;

// A key of the Jorsk key row: an icon followed by its title on one line, the same in the
// editor and on the device frame.
class JorskBottomActionLabel : public KXActionCanvasLabel
{
    Q_OBJECT
public:
    explicit JorskBottomActionLabel(DeviceController *controller = nullptr, QWidget *parent = nullptr);

    QImage getThisImage(bool forDevice = false) override;
    // The key's picture in device pixels; null when it has no icon.
    QImage deviceRowImage();
    // The title the row shows: empty when titles are off or the title target is not 0 or 1.
    QString rowTitle() const;
    // Draws icon and title into the rectangle; fontFactor scales the title's point size.
    void drawRow(QPainter &painter, const QRect &area, QImage icon, const QString &title, double fontFactor) const;

protected:
    void paintEvent(QPaintEvent *event) override;
};
