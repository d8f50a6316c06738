#pragma once

#include "iap/iapargs.h"

#include <QMetaType>
#include <QPointer>
#include <QWidget>

#include <functional>
#include <memory>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QProcess;
class QPushButton;
class TextWindow;
class bringToForeground;
class DeviceAccess;
class IapDialogReporter;
Q_DECLARE_OPAQUE_POINTER(TextWindow *)

// The IAP dialog: a small tool window docked at the right edge of its parent, in which the
// port type, the IAP device and the start address are chosen, and from which a native USB
// IAP run starts on the global thread pool. Its log lines, progress and titles go to the
// main window. Only "USB" runs; the other port types are offered and refused.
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

    // The device access lists the IAP devices and carries the runs; it must outlive the runs.
    IAPUpDate(int productId, int vendorId, const QString &text, QWidget *parent, bringToForeground *mainWindow,
              TextWindow *logWindow, DeviceAccess &access);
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

    // Prepares the form for the main window's selected IAP device.
    void DefaultUsbProfileChose();
    // The checks before a run; true when a native run was started.
    bool startIap(IAPArgs args);
    IAPArgs GetIAPData(const QString &firmwareFile, QString &report);
    IAPArgs RunProcessGetData(QString &report);
    void adjustPosition();
    bool RunProcessStartIAPUpDate(IAPArgs args);
    // Ends the user's own processes whose executable name is exactly this name, without a
    // shell; true when at least one was signalled. Nothing calls it.
    static bool killByName(const QString &name);
    bool CheckProcessState(QString &text);
    static QStringList RegexCapture(const QString &pattern, const QString &text);
    static int PortType2int(const QString &portType);
    // The information box of a refused start; tests replace it.
    void setInformationBox(std::function<void(const QString &, const QString &)> box) { m_informationBox = std::move(box); }

    QComboBox *portTypeBox = nullptr;
    QComboBox *portNameBox = nullptr;
    QComboBox *baudRateBox = nullptr;
    QLineEdit *addressEdit = nullptr;
    QLineEdit *appStartAddressEdit = nullptr;
    QCheckBox *crcVerifyCheck = nullptr;
    QLabel *portNameLabel = nullptr;
    // The firmware file to write; empty: the one the main window chose.
    QLineEdit *firmwareFileEdit = nullptr;

    bool isNativeIapRunning() const { return m_nativeIapRunning; }
    QPushButton *startButton() const { return IAPbtnStart_; }

    // The IAP device's ids: given at construction, replaced from the main window's selection.
    int productId = -1;
    int vendorId = -1;

signals:
    void sigAppendLog(TextWindow *window, const QString &text);
    void iapFinished(bool ok);
    void sigStartClicked();

public slots:
    void onPortTypeChanged(int index);
    void onStartClicked();
    void onReadyOut();
    void onFinished(int exitCode, int exitStatus);

protected:
    void closeEvent(QCloseEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void buildForm();
    bool inHiddenMode() const;
    void restartDeviceCheck();
    void refuse(const QString &logText, const QString &englishMessage);
    QString translated(const QString &english, const QString &chinese) const;
    void showLog(const QString &text);
    void showProgress(int value);
    void showStateTitle(const QString &english, const QString &chinese);

    bool m_nativeIapRunning = false;
    QProcess *iapProcess = nullptr; // an external IAP program: never started
    QStringList m_usartRates;
    QStringList m_canRates;
    QStringList m_spiRates;
    QStringList m_i2cRates;
    std::function<void(const QString &, const QString &)> m_informationBox;
    QPushButton *IAPbtnStart_ = nullptr;
    bringToForeground *m_mainWindow = nullptr;
    TextWindow *m_logWindow = nullptr;
    DeviceAccess &m_access;
    MainWindowHooks m_hooks;
    std::function<void(int)> m_pause;
    // Outlives the run: the worker reports through it and never touches the dialog.
    std::shared_ptr<IapDialogReporter> m_reporter;
};
