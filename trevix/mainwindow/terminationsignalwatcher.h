#pragma once

#include <QObject>

class QSocketNotifier;

// SIGTERM (the session's end, the service manager) turned into a signal on the GUI thread,
// so the program quits in order instead of dying with unsaved data. One per process.
class TerminationSignalWatcher : public QObject
{
    Q_OBJECT

public:
    // Installs the handler on first use; null when it cannot be installed.
    static TerminationSignalWatcher *install();

signals:
    void sigTerminationRequested();

private:
    explicit TerminationSignalWatcher(int readEnd);
    QSocketNotifier *m_notifier = nullptr;
};
