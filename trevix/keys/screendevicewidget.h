#pragma once

#include <QObject>
#include <QPoint>
#include <QString>

class QImage;

// What the keys, the device view and the windows above them tell the widgets of a view's
// screen (the Tolvane's card screen, the Jorsk's device screen, a keyboard's configuration
// page, the Grelp's background area). Most of them sit above the keys and the view, which
// reach them through this interface; each widget implements what it shows, and the rest does
// nothing.
class ScreenDeviceWidget
{
public:
    virtual ~ScreenDeviceWidget() = default;

    // The widget of a view's screen device, or null when it is none.
    static ScreenDeviceWidget *of(QObject *widget) { return dynamic_cast<ScreenDeviceWidget *>(widget); }

    // The background: a frame of the device's background as the device shows it, the
    // software's picture behind the keys, and the Tolvane's pictures behind its cards.
    virtual void setDeviceBackgroundFrame(const QImage &) {}
    virtual void setSoftwareBackgroundFrame(const QImage &) {}
    virtual void setBackgroundImage(const QImage &) {}
    virtual void setWidgetBackgroundImage(const QImage &) {}
    // Drops the picture of the widget's background area.
    virtual void clearBackgroundImage() {}

    // The main scene the widget's own pages follow (a widget without pages of its own follows
    // none: it reports the path it is given so that nothing is reloaded).
    virtual bool followsMainScene() const { return false; }
    virtual QString getCurrentMainProfilePath() const { return QString(); }
    virtual void setCurrentMainProfileName(const QString &) {}
    virtual void setCurrentMainProfilePath(const QString &) {}
    virtual void updateData() {}

    // The Jorsk screen's touches, at points of the 1920 x 462 screen counted from its top.
    virtual void touchJorskPressed(const QPoint &) {}
    virtual void touchJorskMoved(const QPoint &) {}
    virtual void touchJorskReleased(const QPoint &) {}

    // The system volume the widget's volume display shows.
    virtual void updateSystemVolumeFromMonitor(int) {}
    // Hides the widget and stops what it runs (a keyboard's configuration page).
    virtual void hideWidget() = 0;
};
