#pragma once

#include "iap/iapargs.h"

#include <QMetaType>
#include <QPointer>
#include <QWidget>

#include <functional>
#include <memory>

class QPushButton;
class TextWindow;
class bringToForeground;
class IapDialogReporter;
Q_DECLARE_OPAQUE_POINTER(TextWindow *)

// The IAP dialog's run control: it starts a native USB IAP run on the global thread pool,
// shows its end and hands its log lines, progress and titles to the main window. The form
// itself (ports, addresses, the device list) is built on top of this.
class IAPUpDate : public QWidget
{
    Q_OBJECT

public:
    // What the run needs of the main window; empty while there is none (the posting
    // functions then skip their work).
    struct MainWindowHooks
    {
        std::function<void(int)> setProgress;
        std::function<void(const QString &)> setStateTitle;
        std::function<void()> reportTerminalBurnStart; // waits until the main window has done it
        std::function<void()> startCheckConnectTimer;
        std::function<QString(const QString &, const QString &)> translate;
        bool hiddenMode = false;
    };

    IAPUpDate(int productId, int vendorId, const QString &text, QWidget *parent, bringToForeground *mainWindow,
              TextWindow *logWindow);
    ~IAPUpDate() override;

    void setMainWindowHooks(const MainWindowHooks &hooks);
    // Waits of the run (2000 ms after 0xA0, 0.3 s between reconnect attempts); tests pass
    // their own so nothing sleeps.
    void setRunPause(std::function<void(int)> pause);

    QStringList enumerateUsbDevices(int vendorId, int productId) const;
    bool startUsbIap(IAPArgs args);
    bool runUsbIap(IAPArgs args);
    void onNativeIapFinished(bool ok);
    void appendNativeLog(const QString &text);
    void setNativeProgress(int value);
    void setNativeStateTitle(const QString &english, const QString &chinese);

    bool isNativeIapRunning() const { return m_nativeIapRunning; }
    QPushButton *startButton() const { return IAPbtnStart_; }

signals:
    void sigAppendLog(TextWindow *window, const QString &text);
    void iapFinished(bool ok);
    void sigStartClicked();

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    QString translated(const QString &english, const QString &chinese) const;
    void showLog(const QString &text);
    void showProgress(int value);
    void showStateTitle(const QString &english, const QString &chinese);

    bool m_nativeIapRunning = false;
    QPushButton *IAPbtnStart_ = nullptr;
    bringToForeground *m_mainWindow = nullptr;
    TextWindow *m_logWindow = nullptr;
    MainWindowHooks m_hooks;
    std::function<void(int)> m_pause;
    // Outlives the run: the worker reports through it and never touches the dialog.
    std::shared_ptr<IapDialogReporter> m_reporter;
};
