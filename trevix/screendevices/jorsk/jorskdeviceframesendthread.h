#pragma once

#include <QImage>
#include <QMutex>
#include <QPointer>
#include <QThread>
#include <QWaitCondition>

class KXDevice;

// Writes the Jorsk device frames: the GUI thread hands over the newest frame, this thread
// turns it a quarter turn, encodes it as JPEG and writes it as one whole-frame record. A
// one-slot mailbox, never a queue: a frame not yet taken is replaced by a newer one.
class JorskDeviceFrameSendThread : public QThread
{
    Q_OBJECT
public:
    explicit JorskDeviceFrameSendThread(KXDevice *device, QObject *parent = nullptr);
    ~JorskDeviceFrameSendThread() override;

    void submitFrame(const QImage &frame, qint64 composeMicros, bool reconnect);
    void stop();

signals:
    void frameSent(const QImage &frame, qint64 composeMicros, qint64 encodeMicros, qint64 sendMicros, int jpegBytes,
                   bool reconnect, bool sent, bool pending);

protected:
    void run() override;

private:
    // Used on the sender thread only (asked whether it is open, handed a record; both are
    // safe from any thread). The owner stops and joins the thread before the device goes.
    KXDevice *device = nullptr;
    QMutex mutex;
    QWaitCondition wakeCondition;
    QImage pendingFrame;
    qint64 pendingComposeMicros = 0;
    bool pendingReconnect = false;
    bool framePending = false;
    bool stopRequested = false;
};
