#pragma once

#include <QLabel>

class QMouseEvent;

// The notes label of a view's screensaver pane. Mouse presses, releases and double clicks
// stop here, so they never reach the device view behind it; only when image changing is
// allowed does a right-button release open its "ChangeImage" menu.
class KXScreensaverLabel : public QLabel
{
    Q_OBJECT

public:
    KXScreensaverLabel(QWidget *parent, bool canUpdateImage);

    void setCanUpdateImage(bool canUpdateImage) { m_canUpdateImage = canUpdateImage; }
    bool canUpdateImage() const { return m_canUpdateImage; }

public slots:
    void updateImage();

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void showMenu();

private:
    bool m_canUpdateImage = false;
};
