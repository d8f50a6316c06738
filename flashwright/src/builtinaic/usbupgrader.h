#pragma once

#include "builtinaic/hidupgrader.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

#include <exception>
#include <memory>

class DeviceAccess;
struct UsbDeviceEntry;
class UsbSession;

namespace BuiltinAic {

// Writes an AIC.FW image into the ArtInChip USB boot loader 33C3:6677 through both boot
// stages, following the device by its port path, and resets it afterwards.
class UsbUpgrader
{
public:
    static constexpr quint16 kVendorId = 0x33C3;
    static constexpr quint16 kProductId = 0x6677;

    // A libusb failure: its code, the bytes moved before it and, for short reads, what came.
    class IoError : public std::exception
    {
    public:
        IoError(int code, const QString &message, int transferred = -1, const QByteArray &partial = {})
            : code(code), transferred(transferred), partial(partial), m_message(message.toUtf8()) {}
        const char *what() const noexcept override { return m_message.constData(); }
        QString text() const { return QString::fromUtf8(m_message); }

        int code;
        int transferred;
        QByteArray partial;

    private:
        QByteArray m_message;
    };

    class Connection
    {
    public:
        virtual ~Connection() = default;
        virtual int write(const QByteArray &data, int timeoutMs) = 0;
        virtual QByteArray read(int length, int timeoutMs) = 0;
    };

    struct Endpoint
    {
        QString portPath;
        quint16 vendorId = 0;
        quint16 productId = 0;
        bool hasHidInterface = false;
    };

    struct Target
    {
        QString portPath;
        bool requirePortPath = false;
    };

    struct Result
    {
        bool success = false;
        bool writeStarted = false;
        bool retryable = false;
        bool resetConfirmed = false;
        QString code;
        QString message;
        QString portPath;
    };

    struct Request
    {
        QString firmwarePath;
        Target target;
        int ioTimeoutMs = 60000;
        int reconnectTimeoutMs = 15000;
        bool preserveData = false;
        bool skipSpl = false;
        QStringList skippedPartitions;
        bool vendorResultChecks = false;
    };

    class Backend
    {
    public:
        virtual ~Backend() = default;
        virtual QList<Endpoint> enumerate() = 0;
        virtual std::unique_ptr<Connection> open(const QString &portPath) = 0;
        // Waits; the default sleeps the calling thread.
        virtual void pause(int milliseconds);
        // The monotonic clock the reconnect deadlines are measured on, in milliseconds.
        virtual qint64 clockMs();
    };

    // libusb through Flashwright's device access; one libusb context per backend.
    class NativeBackend : public Backend
    {
    public:
        explicit NativeBackend(DeviceAccess &access);
        ~NativeBackend() override;
        QList<Endpoint> enumerate() override;
        std::unique_ptr<Connection> open(const QString &portPath) override;

    private:
        DeviceAccess &m_access;
        std::unique_ptr<UsbSession> m_session;
    };

    static QList<Endpoint> enumerateDevices(DeviceAccess &access);
    static QString portPathForDevice(const UsbDeviceEntry &device);
    static QString portForApplicationHid(DeviceAccess &access, const QString &hidPath);
    static Result selectEndpoint(const QList<Endpoint> &endpoints, const Target &target);

    // Without a backend, the native one on the access.
    static Result upgrade(DeviceAccess &access, const Request &request, const HidUpgrader::Callbacks &callbacks,
                          Backend *backend = nullptr);
    static Result reset(DeviceAccess &access, const QString &portPath, const HidUpgrader::Callbacks &callbacks, int timeoutMs,
                        Backend *backend = nullptr);
    static Result probeAccess(DeviceAccess &access, const Target &target, Backend *backend = nullptr);
};

}
