// Device connection events, to every connected plug-in or to one that just registered.
#include "pluginserver/kxpluginserver.h"

#include "common/utilities.h"
#include "devicemodels/utilities_devicemodels.h"
#include "pluginmanager/kxpluginmanager.h"

namespace {
// Announces devices that come and go, either to the connected plug-ins or to one registration id.
// A device is given by model key or by vendor and product id, and its connect frame takes the id
// out of the description from Utilities::getDeviceInfo. The connect overloads with a model key
// also release the appearance events held for that device, after the announcement, so a plug-in
// hears of a device before it hears of the keys held for it.
const QString kId = QStringLiteral("id");

// A device known by model key: its description id, or the model key and display name when
// the description has none.
QJsonObject modelConnectFrame(const QString &modelKey, const QString &displayName, const QString &serialNumber)
{
    QJsonObject description = Utilities::getDeviceInfo(modelKey, serialNumber);
    const QString id = description.value(kId).toString();
    QJsonObject frame{{QStringLiteral("event"), QStringLiteral("deviceDidConnect")}};
    // deviceInfo has two shapes: the display name as a string here, the description as an object
    // in the other branch.
    if (id.isEmpty()) {
        frame.insert(QStringLiteral("device"), modelKey);
        frame.insert(QStringLiteral("deviceInfo"), displayName);
    } else {
        // The id moves to the device member and is not repeated in deviceInfo; it had to be read
        // before this removal.
        description.remove(kId);
        frame.insert(QStringLiteral("device"), id);
        frame.insert(QStringLiteral("deviceInfo"), description);
    }
    return frame;
}

// There is no model key to fall back on here, so an empty description id is sent as an empty
// device member.
QJsonObject hidConnectFrame(int vendorId, int productId, const QString &serialNumber)
{
    QJsonObject description = Utilities::getDeviceInfo(vendorId, productId, serialNumber);
    const QString id = description.value(kId).toString();
    description.remove(kId);
    return {{QStringLiteral("event"), QStringLiteral("deviceDidConnect")},
            {QStringLiteral("device"), id},
            {QStringLiteral("deviceInfo"), description}};
}

QJsonObject disconnectFrame(const QString &device)
{
    return {{QStringLiteral("event"), QStringLiteral("deviceDidDisconnect")}, {QStringLiteral("device"), device}};
}
} // namespace

void KXPluginServer::deviceDidConnect(const QString &modelKey, const QString &displayName,
                                      const QString &serialNumber)
{
    sendToEveryRecord(false, [&] { return modelConnectFrame(modelKey, displayName, serialNumber); });
    // This must follow the announcement, which the held frames were waiting for. The null pointer
    // releases them for every socket.
    releaseHeldAppearances(modelKey, serialNumber, nullptr);
}

void KXPluginServer::deviceDidConnect(int vendorId, int productId, const QString &serialNumber)
{
    // Nothing is released here: held entries are matched by model key, which these ids do not
    // give.
    sendToEveryRecord(false, [&] { return hidConnectFrame(vendorId, productId, serialNumber); });
}

void KXPluginServer::deviceDidConnect(const QString &registrationId, const QString &modelKey,
                                      const QString &displayName, const QString &serialNumber)
{
    sendToRegistration(registrationId, [&] { return modelConnectFrame(modelKey, displayName, serialNumber); });
    // The manager is used directly below, so its release is checked first.
    if (KXPluginManager::isInstancePointerRelease() || registrationId.isEmpty())
        return;
    const QPointer<QWebSocket> socket = KXPluginManager::instance()->getPluginCode(registrationId).webSocket;
    // A null socket must not reach releaseHeldAppearances, which takes null as every socket and
    // would also release the entries of plug-ins this announcement did not go to.
    if (socket)
        releaseHeldAppearances(modelKey, serialNumber, socket.data());
}

void KXPluginServer::deviceDidConnect(const QString &registrationId, int vendorId, int productId,
                                      const QString &serialNumber)
{
    sendToRegistration(registrationId, [&] { return hidConnectFrame(vendorId, productId, serialNumber); });
}

void KXPluginServer::deviceDidDisconnect(const QString &modelKey, const QString &serialNumber)
{
    // The device is named by the same helper that fills the device member of action events, so
    // both use one name for it.
    sendToEveryRecord(false, [&] { return disconnectFrame(deviceMember(modelKey, serialNumber)); });
}

void KXPluginServer::deviceDidDisconnect(int vendorId, int productId, const QString &serialNumber)
{
    sendToEveryRecord(false, [&] {
        return disconnectFrame(Utilities::getDeviceInfo(vendorId, productId, serialNumber).value(kId).toString());
    });
}
