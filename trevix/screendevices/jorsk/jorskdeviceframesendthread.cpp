#include "screendevices/jorsk/jorskdeviceframesendthread.h"

#include "kxlibrary/dataformatconversion.h"
#include "kxlibrary/imagestruct.h"
#include "devicecontrol/devicecontroller.h"

#include <QElapsedTimer>
#include <QMutexLocker>

JorskDeviceFrameSendThread::JorskDeviceFrameSendThread(DeviceController *device, QObject *parent)
    : QThread(parent), device(device)
{
    connect(this, &JorskDeviceFrameSendThread::frameEncoded, this, &JorskDeviceFrameSendThread::writeFrame,
            Qt::QueuedConnection);
}

void JorskDeviceFrameSendThread::writeFrame(const QImage &frame, qint64 composeMicros, qint64 encodeMicros,
                                            const QByteArray &jpeg, bool reconnect, bool pending)
{
    qint64 sendMicros = 0;
    bool sent = false;
    if (DeviceController *target = device.data()) {
        QElapsedTimer timer;
        timer.start();
        sent = target->sendScreenFrame(jpeg);
        if (sent)
            sendMicros = timer.nsecsElapsed() / 1000;
    }
    emit frameSent(frame, composeMicros, encodeMicros, sendMicros, int(jpeg.size()), reconnect, sent, pending);
}

JorskDeviceFrameSendThread::~JorskDeviceFrameSendThread()
{
    stop();
    wait();
}

QByteArray JorskDeviceFrameSendThread::encodeFrame(const QImage &frame)
{
    return DataFormatConversion::QImageToQByteArray(frame, "JPG", -1, true, 90.0, false, false);
}

void JorskDeviceFrameSendThread::submitFrame(const QImage &frame, qint64 composeMicros, bool reconnect)
{
    ++m_submitted;
    QMutexLocker locker(&mutex);
    pendingFrame = frame;
    pendingComposeMicros = composeMicros;
    pendingReconnect = pendingReconnect || reconnect;
    framePending = true;
    wakeCondition.wakeOne();
}

void JorskDeviceFrameSendThread::stop()
{
    QMutexLocker locker(&mutex);
    stopRequested = true;
    pendingFrame = QImage();
    framePending = false;
    wakeCondition.wakeOne();
}

void JorskDeviceFrameSendThread::run()
{
    for (;;) {
        QImage frame;
        qint64 composeMicros = 0;
        bool reconnect = false;
        {
            QMutexLocker locker(&mutex);
            while (!stopRequested && !framePending)
                wakeCondition.wait(&mutex);
            if (stopRequested)
                return;
            frame = std::exchange(pendingFrame, QImage());
            composeMicros = std::exchange(pendingComposeMicros, 0);
            reconnect = std::exchange(pendingReconnect, false);
            framePending = false;
        }
        QElapsedTimer timer;
        timer.start();
        const QByteArray jpeg = m_encoder ? m_encoder(frame) : encodeFrame(frame);
        const qint64 encodeMicros = timer.nsecsElapsed() / 1000;
        bool pending = false;
        {
            QMutexLocker locker(&mutex);
            pending = framePending;
        }
        emit frameEncoded(frame, composeMicros, encodeMicros, jpeg, reconnect, pending);
    }
}
