/*
 * Turns four signals of the plug-in server into calls on keys, device views and lamp controllers.
 * The functions given to the constructor are asked for their lists at each signal, so no key or
 * device pointer is kept between two commands. The two message relays find a key by a context and
 * stamp that key's action on the message before passing it on. The two lighting relays turn JSON
 * arrays into bytes and choose the target from the payload or the context. A command whose target
 * is not found is dropped without a reply.
 */
#include "pluginserver/pluginkeyrelays.h"

#include <QDebug>
#include <QJsonDocument>
#include <cmath>

#include "common/utilities.h"
#include "devicecontrol/devicecontroller.h"
#include "devicemodels/utilities_devicemodels.h"
#include "deviceview/kxdevicedisplaywidget.h"
#include "keys/kxactioncanvaslabel.h"
#include "pluginserver/kxpluginserver.h"

PluginKeyRelays::PluginKeyRelays(KXPluginServer *server, Keys keys, Views views, Lamps lamps, QObject *parent)
    : QObject(parent), m_keys(std::move(keys)), m_views(std::move(views)), m_lamps(std::move(lamps))
{
    // Without a server the object is still valid but gets no signals.
    if (!server)
        return;
    connect(server, &KXPluginServer::sigSendToPropertyInspector, this, &PluginKeyRelays::onSendToPropertyInspector);
    connect(server, &KXPluginServer::sigSendToPlugin, this, &PluginKeyRelays::onSendToPlugin);
    connect(server, &KXPluginServer::sigSendToDevice, this, &PluginKeyRelays::onSendToDevice);
    connect(server, &KXPluginServer::sigSetRGB, this, &PluginKeyRelays::onSetRGB);
}

QList<quint8> PluginKeyRelays::byteList(const QJsonArray &array)
{
    QList<quint8> bytes;
    for (const QJsonValue &value : array) {
        // A value that is not a number becomes 0 instead of being skipped, so the bytes after it
        // keep their positions.
        if (!value.isDouble()) {
            bytes << 0;
            continue;
        }
        // Fractions are cut towards zero: 3.9 gives 3 and -1.5 gives -1. The fmod below brings the
        // number into a range where the cast to qint64 is defined, which it is not for a huge
        // double.
        const double number = std::trunc(value.toDouble());
        // Outside the 32-bit range the low bits of the wrapped value count, as for any integer.
        const qint64 whole = std::isfinite(number) ? qint64(std::fmod(number, 4294967296.0)) : 0;
        // The low eight bits are kept, not clamped: 300 gives 44, -1 gives 255, and 4294967297
        // becomes 1 in the fmod and stays 1.
        bytes << quint8(whole & 0xFF);
    }
    return bytes;
}

QList<quint8> PluginKeyRelays::fitLightStrip(QList<quint8> bytes)
{
    const int payload = DeviceController::lightStripPayload();
    // Only the upper bound is enforced; shorter data goes on as it is, without padding.
    if (bytes.size() > payload) {
        qWarning("Light-strip data of %lld bytes cut to %d", qlonglong(bytes.size()), payload);
        bytes.resize(payload);
    }
    return bytes;
}

KXActionCanvasLabel *PluginKeyRelays::findKey(const std::function<bool(KXActionCanvasLabel *)> &fits) const
{
    if (!m_keys)
        return nullptr;
    for (KXActionCanvasLabel *key : m_keys()) {
        // The first match in list order wins. Null entries and keys without an action are left out
        // before the predicate runs, so the predicates may use the key without a check of their
        // own.
        if (key && key->haveAction() && fits(key))
            return key;
    }
    return nullptr;
}

KXDeviceDisplayWidget *PluginKeyRelays::viewOfDeviceId(const QString &deviceId) const
{
    // A description without an id reads as an empty string, so an empty deviceId would match the
    // first such view.
    if (!m_views || deviceId.isEmpty())
        return nullptr;
    for (KXDeviceDisplayWidget *view : m_views()) {
        if (view && Utilities::getDeviceInfo(view->getCurrentDeviceUUID(), view->getCurrentDeviceSerialNumber())
                            .value(QStringLiteral("id"))
                            .toString()
                        == deviceId)
            return view;
    }
    return nullptr;
}

QString PluginKeyRelays::withAction(const QString &message, const QString &actionUUID)
{
    // Text that is not a JSON object gives an empty one, so the result then holds nothing but the
    // action.
    QJsonObject frame = QJsonDocument::fromJson(message.toUtf8()).object();
    // insert() replaces an action the sender wrote itself, so the receiver sees the one the
    // matched key really has.
    frame.insert(QStringLiteral("action"), actionUUID);
    return QString::fromUtf8(QJsonDocument(frame).toJson(QJsonDocument::Compact));
}

void PluginKeyRelays::onSendToPropertyInspector(const QString &context, const QString &message, const QString &)
{
    KXActionCanvasLabel *key =
        findKey([&](KXActionCanvasLabel *k) { return k->isOnClickStyles() && k->getContext() == context; });
    if (key)
        key->sendToPropertyInspector(withAction(message, key->getActionUUID()));
}

void PluginKeyRelays::onSendToPlugin(const QString &context, const QString &message, const QString &, const QJsonObject &)
{
    // The context compared here is the one of the key's property inspector, not the key's own as
    // in the relay above. The cast makes the lookup of the getter start in PluginEventKey.
    KXActionCanvasLabel *key = findKey(
        [&](KXActionCanvasLabel *k) { return k->isOnClickStyles() && static_cast<const PluginEventKey &>(*k).getPropertyInspectorContext() == context; });
    if (key)
        key->sendToPlugin(withAction(message, key->getActionUUID()));
}

void PluginKeyRelays::onSendToDevice(const QString &context, const QString &action, const QJsonObject &payload)
{
    // A command addressed to a device needs no key, so none is searched and key stays null; the
    // branches below must test byDevice before they take a null key as a failure.
    const bool byDevice = payload.value(QStringLiteral("Dependence")).toString() == QLatin1String("device");
    KXActionCanvasLabel *key = byDevice ? nullptr : findKey([&](KXActionCanvasLabel *k) {
        return k->getActionUUID() == action && k->getContext() == context;
    });
    if (payload.value(QStringLiteral("controlType")).toString() != QLatin1String("lampControl"))
        return;
    const QString lampType = payload.value(QStringLiteral("lampType")).toString();
    // The file member is data for the device (its UTF-8 bytes), never a path to open.
    const QString lampFile = payload.value(QStringLiteral("lampControlFile")).toString();
    // A missing or mistyped member gives an empty list, which the branches for accessories and
    // keys take as nothing to send.
    const QList<quint8> bytes = byteList(payload.value(QStringLiteral("lampControlArray")).toArray());
    const QString deviceId = payload.value(QStringLiteral("deviceID")).toString();

    if (lampType == QLatin1String("PirrelProLampControl")) {
        // The key only has to exist. The data goes to the device named by deviceID, which need not
        // be found through that key.
        if (!byDevice && !key)
            return;
        KXDeviceDisplayWidget *view = viewOfDeviceId(deviceId);
        DeviceController *device = view ? view->currentController() : nullptr;
        if (device && device->isOpen())
            device->relayLightStrip(fitLightStrip(bytes));
        return;
    }
    if (!lampType.isEmpty()) {
        // A lamp-control accessory: every one the canvas keeps with the payload's ids, whatever
        // key or device the command names; the device library decides what a closed one does.
        emit sigPrintLog(QStringLiteral("发送灯控的数据了  【】"));
        const QJsonObject ids = payload.value(QStringLiteral("device")).toObject();
        // The ids have to be JSON numbers: a string such as "4660" reads as 0, as does a missing
        // member.
        const int vendorId = ids.value(QStringLiteral("vid")).toInt();
        const int productId = ids.value(QStringLiteral("pid")).toInt();
        const QList<DeviceController *> lamps = m_lamps ? m_lamps() : QList<DeviceController *>();
        for (DeviceController *lamp : lamps) {
            if (!lamp || lamp->vendorId() != vendorId || lamp->productId() != productId)
                continue;
            emit sigPrintLog(QStringLiteral("找到pid vid了 %1 %2  【】").arg(vendorId).arg(productId));
            // File and array are independent: a payload with both sends both, the file first.
            if (!lampFile.isEmpty())
                lamp->sendLampControlFile(lampFile, false);
            if (!bytes.isEmpty())
                lamp->sendLampControlData(bytes, false);
        }
        return;
    }
    // Reached only when lampType is empty, as both branches above return.
    if (byDevice) {
        KXDeviceDisplayWidget *view = viewOfDeviceId(deviceId);
        DeviceController *device = view ? view->currentController() : nullptr;
        if (device && device->isOpen())
            device->sendLampControlData(bytes, true);
        return;
    }
    if (!key)
        return;
    // Here the matched key itself passes the data on, again the file before the array.
    if (!lampFile.isEmpty())
        key->sendToDevice(lampFile);
    if (!bytes.isEmpty()) {
        key->sendToDevice(bytes);
        emit sigPrintLog(QStringLiteral("发送灯控的数组 ") + QString::number(bytes.size()));
    }
}

void PluginKeyRelays::onSetRGB(const QString &context, const QString &, const QJsonObject &payload)
{
    // The context alone decides; the action that comes with the signal is not compared, unlike in
    // onSendToDevice().
    KXActionCanvasLabel *key = findKey([&](KXActionCanvasLabel *k) { return k->getContext() == context; });
    const QList<quint8> bytes = byteList(payload.value(QStringLiteral("RGB")).toArray());
    if (!key || bytes.isEmpty())
        return;
    // fitLightStrip() works on its own copy, so the log line below reports the size before any
    // cut.
    key->addLampControlCommand_SETLB(fitLightStrip(bytes));
    emit sigPrintLog(QStringLiteral("发送灯控的数组 ") + QString::number(bytes.size()));
}
