#pragma once

#include <QHash>
#include <QList>
#include <QMetaType>
#include <QMutex>
#include <QObject>
#include <QString>

class PollingThread;

// One application a plug-in watches: its name and whether it ran when the plug-in registered.
struct ApplicationToMonitor
{
    QString name;
    bool launched = false;
};
Q_DECLARE_METATYPE(ApplicationToMonitor)

// Watches which applications run (from /proc) for the plug-ins that asked, and reports each
// start and end of one of them for each registration that lists it.
class MonitorApplicationsTool : public QObject
{
    Q_OBJECT
public:
    static MonitorApplicationsTool *instance();
    static void release();

    void addMonitorApplication(const QString &registrationId, const QList<ApplicationToMonitor> &applications);
    void removeMonitorApplication(const QString &registrationId);

    void startThread();
    void stopThread();
    // Time between two looks at the process list (2000 ms unless set).
    void setPollInterval(int ms);
    // One look at once, on the caller's thread.
    void checkNow();

signals:
    void applicationLaunchedStateChanged(const QString &registrationId, const QString &application, bool launched);

private:
    explicit MonitorApplicationsTool(QObject *parent = nullptr);
    ~MonitorApplicationsTool() override;
    void check();

    QMutex m_mutex;
    QHash<QString, QList<ApplicationToMonitor>> m_registrations;
    PollingThread *m_poller = nullptr;
};
