#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>

class DeviceAccess;

namespace BuiltinAic {

// Writes an AIC.FW image into the ArtInChip HID boot loader 33C3:8899 (1024-byte reports)
// and resets it afterwards. The public operations never throw.
class HidUpgrader
{
public:
    static constexpr quint16 kVendorId = 0x33C3;
    static constexpr quint16 kProductId = 0x8899;

    struct Endpoint
    {
        QString path;
        QString location;
    };

    struct Target
    {
        QString path;
        QString location;
        bool requireLocation = false;
    };

    struct Request
    {
        QString firmwarePath;
        Target target;
        int timeoutMs = 60000;
        bool preserveData = false;
        bool skipSpl = false;
        QStringList skippedPartitions;
    };

    struct Result
    {
        bool success = false;
        bool retryable = false;
        bool writeStarted = false;
        QString code;
        QString message;
        QString bootloaderPath;
    };

    // Shared with the USB burn.
    struct Callbacks
    {
        std::function<void(const QString &)> log;
        std::function<void(const QString &)> status;
        std::function<void(int)> progress;
        std::function<void()> started;
    };

    class Connection
    {
    public:
        virtual ~Connection() = default;
        virtual int writeReport(const QByteArray &report) = 0;
        virtual QByteArray readReport(int timeoutMs) = 0;
    };

    class Backend
    {
    public:
        virtual ~Backend() = default;
        virtual QList<Endpoint> enumerateBootloaders() = 0;
        virtual std::unique_ptr<Connection> open(const QString &path, int timeoutMs) = 0;
    };

    // hidapi through Flashwright's device access.
    class NativeBackend : public Backend
    {
    public:
        explicit NativeBackend(DeviceAccess &access) : m_access(access) {}
        QList<Endpoint> enumerateBootloaders() override;
        std::unique_ptr<Connection> open(const QString &path, int timeoutMs) override;

    private:
        DeviceAccess &m_access;
    };

    static QList<Endpoint> enumerateEndpoints(DeviceAccess &access);
    static Result selectEndpoint(const QList<Endpoint> &endpoints, const Target &target);
    static QString physicalUsbLocation(const QString &hidPath);
    // Without a backend, the native one on the access.
    static Result upgrade(DeviceAccess &access, const Request &request, const Callbacks &callbacks, Backend *backend = nullptr);
    static Result reset(DeviceAccess &access, const QString &bootloaderPath, const Callbacks &callbacks, int timeoutMs,
                        Backend *backend = nullptr);
};

}
