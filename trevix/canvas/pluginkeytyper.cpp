#include "canvas/pluginkeytyper.h"
#include "devicecontrol/devicecontroller.h"

#include <QHash>
#include <QTimer>

#include "canvas/kxactioncanvaswidget.h"
#include "keys/kxactioncanvaslabel.h"
#include "kxlibrary/hotkeykeyvaluehandler.h"

quint16 keyToHidConsumer(unsigned value)
{
    static const QHash<unsigned, quint16> table{{113, 0xE9}, {109, 0xEA}, {110, 0xE2},
                                                {100, 0xCD}, {99, 0xB5},  {101, 0xB6}};
    return table.value(value, 0);
}

PluginKeyTyper::PluginKeyTyper(DeviceOfContext deviceOfContext, QObject *parent)
    : QObject(parent), m_deviceOfContext(std::move(deviceOfContext))
{
    m_scheduler = [this](int ms, std::function<void()> step) { QTimer::singleShot(ms, this, std::move(step)); };
}

PluginKeyTyper::DeviceOfContext PluginKeyTyper::canvasKeys(KXActionCanvasWidget *canvas)
{
    const QPointer<KXActionCanvasWidget> guarded(canvas);
    return [guarded](const QString &context) -> QPointer<DeviceController> {
        if (!guarded)
            return nullptr;
        for (KXActionCanvasLabel *key : guarded->getAllActionCanvasLabel()) {
            if (key && key->haveAction() && key->getContext() == context)
                return static_cast<const DeviceViewSceneKey &>(*key).getCurrentDevice();
        }
        return nullptr;
    };
}

QList<QByteArray> PluginKeyTyper::buildPackets(const QJsonArray &keyList)
{
    const HotkeyKeyValueHandler *keys = HotkeyKeyValueHandler::instance();
    quint8 modifiers = 0;
    QByteArray held;
    QList<QByteArray> packets;
    const int maxHeldKeys = DeviceController::typedKeysMaxHeld();
    for (qsizetype i = 0; i < qMin<qsizetype>(keyList.size(), kMaxEntries); ++i) {
        const QJsonObject entry = keyList.at(i).toObject();
        const int key = entry.value(QStringLiteral("key")).toInt(0);
        const bool down = entry.value(QStringLiteral("downUp")).toInt(0) != 0;
        const quint16 usage = keyToHidConsumer(unsigned(key));
        if (keys->isModifiers(key)) {
            const quint8 bit = keys->mapToHardwareModifiersKey(key);
            modifiers = down ? quint8(modifiers | bit) : quint8(modifiers & ~bit);
        } else if (usage != 0) {
            held.clear();
            packets << DeviceController::typedMediaKeyPacket(quint8(down ? usage : 0));
            continue;
        } else {
            const char code = char(keys->mapToHardwareKey(key));
            if (!down)
                held.replace(QByteArray(1, code), QByteArray());
            else if (!held.contains(code) && held.size() < maxHeldKeys)
                held.append(code);
        }
        // A keyboard report again, also after a media key.
        packets << DeviceController::typedKeysPacket(modifiers, held);
    }
    return packets;
}

void PluginKeyTyper::onPluginTriggerKey(const QString &context, const QString &, const QJsonObject &payload)
{
    const QPointer<DeviceController> device = m_deviceOfContext ? m_deviceOfContext(context) : nullptr;
    if (!device)
        return;
    const QList<QByteArray> packets = buildPackets(payload.value(QStringLiteral("keyList")).toArray());
    sendFrom(device, packets, 0);
}

void PluginKeyTyper::sendFrom(const QPointer<DeviceController> &device, const QList<QByteArray> &packets, int index)
{
    // The gap is a timer, so the GUI thread goes on meanwhile.
    for (; index < packets.size(); ++index) {
        if (!device || !device->sendTypedKeyPacket(packets.at(index)))
            continue;
        if (index + 1 < packets.size())
            m_scheduler(kEntryGapMs, [this, device, packets, index] { sendFrom(device, packets, index + 1); });
        return;
    }
}
