#pragma once

#include <QString>

// Where an IAP run reports: log lines, progress, status titles and the start of the burn.
// Called on the run's worker thread; implementations hand the work on to their own thread.
class IapRunReporter
{
public:
    virtual ~IapRunReporter() = default;
    virtual void appendLog(const QString &text) = 0;
    virtual void setProgress(int value) = 0;
    virtual void setStateTitle(const QString &english, const QString &chinese) = 0;
    virtual void reportBurnStart() = 0;
};
