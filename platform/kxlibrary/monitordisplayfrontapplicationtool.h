#pragma once

#include <QList>
#include <QMutex>
#include <QString>
#include <QVariant>

#include "kxlibrary/pollingmonitor.h"

template <typename T>
class ProcessWideInstance;
class X11ActiveWindowWatcher;

// Follows the application in front (X11: the window manager's active window and the process
// that owns it) and tells which scene to show for it: the scene bound to that application on
// each device, or the device's default scene when none is. Nothing is reported while the
// program's own main window is visible.
//
// It watches only while it has bindings, the owner has started it and the main window is
// hidden: through the window manager's events where the desktop gives them, else by
// looking at the active window every 500 ms (setPollInterval).
//
// A registration carries the scene summary as a QVariant (the scene store's own record type,
// which this layer does not know); it comes back unchanged in sigTargetApplicationDisplayFront.
class MonitorDisplayFrontApplicationTool : public PollingMonitor
{
    Q_OBJECT
public:
    static MonitorDisplayFrontApplicationTool *instance();
    static void release();

    // application: an executable path or program name (see ProcessTable::matches); sceneKey
    // tells the scenes of one device apart (the scene's folder path, for example).
    void addMonitorProfile(const QString &application, const QString &deviceUUID, const QString &sceneKey,
                           const QVariant &scene);
    void removeMonitorProfile(const QString &application, const QString &deviceUUID, const QString &sceneKey);
    // Removes every binding of one scene.
    void removeMonitorProfiles(const QString &deviceUUID, const QString &sceneKey);

    void updateAppVisibleState(bool visible);

    // Turns the watch on or off; it runs only while it has something to report.
    void startThread();
    void stopThread();
    void setPollInterval(int ms);
    // Whether a watch runs now, and whether it follows the window manager's events.
    bool isWatching() const;
    bool isEventDriven() const;

    // The executable of the process in front at the last look ("" for none).
    QString frontApplication() const;

signals:
    void sigTargetApplicationDisplayFront(const QVariant &scene);
    void sigSwitchToDefaultScene(const QString &deviceUUID);

private:
    friend class ProcessWideInstance<MonitorDisplayFrontApplicationTool>;
    explicit MonitorDisplayFrontApplicationTool(QObject *parent = nullptr);
    ~MonitorDisplayFrontApplicationTool() override;
    void check() override;
    // Starts or stops the watch to match what is needed.
    void updateWatching();

    struct Binding
    {
        QString application;
        QString deviceUUID;
        QString sceneKey;
        QVariant scene;
    };
    mutable QMutex m_mutex;
    QList<Binding> m_bindings;
    bool m_visible = false;
    bool m_haveFront = false;
    qint64 m_frontPid = -1;
    QString m_frontPath;
    bool m_wanted = false;
    int m_pollIntervalMs = 500;
    mutable QMutex m_controlMutex;
    X11ActiveWindowWatcher *m_events = nullptr;
    bool m_polling = false;
};
