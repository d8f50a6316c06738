#pragma once

#include <QImage>
#include <QMutex>
#include <QPointer>
#include <QThread>
#include <QWaitCondition>

#include <atomic>
#include <functional>

class DeviceController;

// Writes the Jorsk device frames: the GUI thread hands over the newest frame, this thread
// turns it a quarter turn and encodes it as JPEG, and the record is handed to the device as
// one whole-frame record. A one-slot mailbox, never a queue: a frame not yet taken is
// replaced by a newer one. The device object belongs to the GUI thread, which may delete it
// at any time, so the hand-over to it (the device layer only queues the record) happens
// there, never on this thread.
class JorskDeviceFrameSendThread : public QThread
{
    Q_OBJECT
public:
    explicit JorskDeviceFrameSendThread(DeviceController *device, QObject *parent = nullptr);
    ~JorskDeviceFrameSendThread() override;

    // The encoding of a frame (the JPEG of the frame turned a quarter turn); tests give a
    // slower one. Set before the thread starts.
    using Encoder = std::function<QByteArray(const QImage &frame)>;
    void setEncoder(Encoder encoder) { m_encoder = std::move(encoder); }
    static QByteArray encodeFrame(const QImage &frame);

    void submitFrame(const QImage &frame, qint64 composeMicros, bool reconnect);
    void stop();
    // Frames handed over since the thread was made (a newer one may have replaced some).
    int submittedCount() const { return m_submitted.load(); }

signals:
    void frameSent(const QImage &frame, qint64 composeMicros, qint64 encodeMicros, qint64 sendMicros, int jpegBytes,
                   bool reconnect, bool sent, bool pending);
    // From the thread to the GUI thread: an encoded frame to hand to the device.
    void frameEncoded(const QImage &frame, qint64 composeMicros, qint64 encodeMicros, const QByteArray &jpeg,
                      bool reconnect, bool pending);

protected:
    void run() override;

private:
    void writeFrame(const QImage &frame, qint64 composeMicros, qint64 encodeMicros, const QByteArray &jpeg,
                    bool reconnect, bool pending);

    // Read on the GUI thread only.
    QPointer<DeviceController> device;
    QMutex mutex;
    QWaitCondition wakeCondition;
    QImage pendingFrame;
    qint64 pendingComposeMicros = 0;
    bool pendingReconnect = false;
    bool framePending = false;
    bool stopRequested = false;
    Encoder m_encoder;
    std::atomic<int> m_submitted{0};
};
