#pragma once

#include "iap/iaprunreporter.h"

#include <QObject>

#include <functional>

// The IAP run's reporter: its signals are queued to the dialog's thread, so the worker never
// reads a pointer to the dialog; if the dialog is gone, the reports simply go nowhere.
class IapDialogReporter : public QObject, public IapRunReporter
{
    Q_OBJECT

public:
    void appendLog(const QString &text) override { emit sigLog(text); }
    void setProgress(int value) override { emit sigProgress(value); }
    void setStateTitle(const QString &english, const QString &chinese) override { emit sigTitle(english, chinese); }
    void reportBurnStart() override
    {
        if (burnStart)
            burnStart();
    }

    // Set on the dialog's thread before a run; it hands the work to the main window itself.
    std::function<void()> burnStart;

signals:
    void sigLog(const QString &text);
    void sigProgress(int value);
    void sigTitle(const QString &english, const QString &chinese);
};
