#pragma once

#include <QByteArray>
#include <QJsonArray>
#include <QJsonObject>
#include <QList>
#include <QObject>
#include <QPointer>
#include <functional>

class KXActionCanvasWidget;
class DeviceController;

// HID consumer-page usage of the six media key values, 0 for any other key.
quint16 keyToHidConsumer(unsigned value);

// Types the keys a plug-in asks for ("triggerKey") on the keyboard device that carries its key:
// one "KEY" command packet per entry, sent one after the other with a fixed gap so that the
// device sees every state change as a report of its own.
class PluginKeyTyper : public QObject
{
    Q_OBJECT
public:
    static constexpr int kEntryGapMs = 15;
    static constexpr int kMaxEntries = 256;
    using DeviceOfContext = std::function<QPointer<DeviceController>(const QString &context)>;
    // Runs the step after the delay (a single-shot timer unless a test sets another).
    using Scheduler = std::function<void(int ms, std::function<void()> step)>;

    explicit PluginKeyTyper(DeviceOfContext deviceOfContext, QObject *parent = nullptr);
    // The device of the first key of the canvas that holds an action with that context.
    static DeviceOfContext canvasKeys(KXActionCanvasWidget *canvas);

    void setScheduler(Scheduler scheduler) { m_scheduler = std::move(scheduler); }
    // The packet after each entry of a "keyList" (at most kMaxEntries entries are read).
    static QList<QByteArray> buildPackets(const QJsonArray &keyList);

public slots:
    void onPluginTriggerKey(const QString &context, const QString &device, const QJsonObject &payload);

private:
    void sendFrom(const QPointer<DeviceController> &device, const QList<QByteArray> &packets, int index);

    DeviceOfContext m_deviceOfContext;
    Scheduler m_scheduler;
};
