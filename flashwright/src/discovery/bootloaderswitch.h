#pragma once

#include <QByteArray>
#include <QString>

#include <functional>
#include <memory>

#include "deviceaccess/deviceaccess.h"

// Restarts a device that runs its application firmware into its ArtInChip boot loader with
// one switch report (DeviceProtocol::bootloaderSwitch), whose report id and length depend on
// the model family. Whether the boot loader comes is the wait's question.
class BootloaderSwitch
{
public:
    // The HID interface the connection check keeps open for models driven through HID.
    struct DuoHandle
    {
        std::unique_ptr<HidDeviceHandle> handle;
        QByteArray path;
        void close();
    };

    struct Target
    {
        QString model;
        quint16 vendorId = 0;
        quint16 productId = 0;
        QString hidPath;
        bool duoDevice = false;
    };

    struct Report
    {
        QByteArray bytes;
        int commandKind = 4;
    };
    // No report id: the packet at byte 0, 513 bytes. With one: id at byte 0, length bytes.
    static Report plainReport();
    static Report prefixedReport(quint8 reportId, int length);

    using Log = std::function<void(const QString &)>;

    BootloaderSwitch(DeviceAccess &access, Log log);

    // True only when every byte of the switch report went out. The duo handle is closed
    // after every write attempt.
    bool tryToBootloader(const Target &target, DuoHandle &duo);

    // The reset report to the first 33C3:6677 HID interface; refused when several are there.
    bool resetUsbBootloader();

private:
    QByteArray openPathFor(const Target &target);
    void logInterfaces(const Target &target);

    DeviceAccess &m_access;
    Log m_log;
};
