#pragma once

#include <QHash>
#include <QList>
#include <QMetaType>
#include <QMutex>
#include <QString>

#include "kxlibrary/pollingmonitor.h"

template <typename T>
class ProcessWideInstance;

// One application a plug-in watches: its name and whether it ran when the plug-in registered.
struct ApplicationToMonitor
{
    QString name;
    bool launched = false;
};
Q_DECLARE_METATYPE(ApplicationToMonitor)

// Watches which applications run (from /proc) for the plug-ins that asked, and reports each
// start and end of one of them for each registration that lists it.
class MonitorApplicationsTool : public PollingMonitor
{
    Q_OBJECT
public:
    static MonitorApplicationsTool *instance();
    static void release();

    void addMonitorApplication(const QString &registrationId, const QList<ApplicationToMonitor> &applications);
    void removeMonitorApplication(const QString &registrationId);

    // Looks at the process list every 2000 ms unless setPollInterval says otherwise, and only
    // while some registration lists an application.

signals:
    void applicationLaunchedStateChanged(const QString &registrationId, const QString &application, bool launched);

private:
    friend class ProcessWideInstance<MonitorApplicationsTool>;
    explicit MonitorApplicationsTool(QObject *parent = nullptr);
    ~MonitorApplicationsTool() override;
    void check() override;

    QMutex m_mutex;
    QHash<QString, QList<ApplicationToMonitor>> m_registrations;
};
