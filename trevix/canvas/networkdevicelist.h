#pragma once

#include <QByteArray>
#include <QString>

#include <functional>

class QNetworkAccessManager;
class QObject;

// The list of network devices Trevix admits ("DeviceList" entries of VID, PID and DeviceID,
// all strings), fetched from the content server for every admission.
class NetworkDeviceListSource
{
public:
    virtual ~NetworkDeviceListSource() = default;
    // Calls done with the body on the context's thread; an empty body on any failure. done
    // never runs after context is gone.
    virtual void fetch(QObject *context, std::function<void(const QByteArray &body)> done) = 0;

    static QString path() { return QStringLiteral("/Custom/Test/TestDevice.json"); }
    // Whether the list holds exactly this client (plain, case-sensitive text comparisons;
    // values that are not strings count as empty).
    static bool isListed(const QByteArray &body, const QString &vid, const QString &pid, const QString &deviceId);
};

// The list over HTTPS from the address in the setting "Network/DeviceListServer"
// ("https://host[:port]"). No address, or one that is not HTTPS, admits nothing.
class HttpsNetworkDeviceListSource : public NetworkDeviceListSource
{
public:
    static QString settingKey() { return QStringLiteral("Network/DeviceListServer"); }
    static constexpr int kTimeoutMs = 10000;

    void fetch(QObject *context, std::function<void(const QByteArray &body)> done) override;
};
