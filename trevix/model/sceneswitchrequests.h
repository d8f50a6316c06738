#pragma once

#include <QObject>
#include <QString>

// The one source of the requests to show a device's scene (model key, scene folder name or
// its beginning, serial number; a second form names a page as well). The scene-switch keys,
// the card screens' scene overview, the scene list editor and the plug-in scene switches send
// here; the scene bar subscribes. The windows whose own sigSwitchProfile others know are
// driven from here, not relayed one to the next. Lives on the GUI thread: a request sent
// from a worker thread arrives queued.
class SceneSwitchRequests : public QObject
{
    Q_OBJECT
public:
    static SceneSwitchRequests *instance();

signals:
    void sigSwitchProfile(const QString &deviceUUID, const QString &profileUUID, const QString &serialNumber);
    void sigSwitchProfile(const QString &deviceUUID, const QString &profileUUID, int page, const QString &serialNumber);

private:
    using QObject::QObject;
};
