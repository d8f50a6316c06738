#pragma once

#include "iap/iapargs.h"
#include "iap/iapprotocol.h"
#include "iap/iaprunreporter.h"

#include <functional>

// One native USB HID IAP run: read the file into 2048-byte parts, switch the device into its
// IAP boot loader unless it already runs, find it again, check its application address,
// write every part as two 1024-byte blocks, compare the CRCs if asked, and start the new
// application. Runs on the caller's (worker) thread.
class UsbIapRun
{
public:
    struct FilePart
    {
        qint32 offset = 0;
        QByteArray data;
    };

    static constexpr int kPartSize = 2048;
    static constexpr int kBlockSize = 1024;
    static constexpr int kDataPerReport = 60;
    static constexpr int kReconnectAttempts = 20;

    // The device access must outlive the run.
    UsbIapRun(DeviceAccess &access, IapRunReporter &reporter, std::function<void(int)> pause = {});

    bool run(const IAPArgs &args);

    // The parts of a file, the last filled with 0xFF; empty with the error text on failure.
    static QList<FilePart> loadParts(const QString &path, QString &error);
    static bool parseStartAddress(const QString &text, quint32 &address);

private:
    bool connectBootloader(const IAPArgs &args, const Iap::HidDeviceId &requested, bool skipRequested);
    bool command(const QByteArray &request, quint8 code, const QString &step);
    bool writeParts(const QList<FilePart> &parts, quint32 start);
    bool verifyParts(const QList<FilePart> &parts, quint32 start);
    void log(const QString &text) { m_reporter.appendLog(text); }

    DeviceAccess &m_access;
    IapRunReporter &m_reporter;
    std::function<void(int)> m_pause;
    Iap::HidHandle m_device;
    Iap::HidDeviceId m_connected;
    QString m_error;
    QByteArray m_answer;
};
