#include "screendevices/jorsk/jorskdeviceframesendthread.h"

#include "kxlibrary/dataformatconversion.h"
#include "kxlibrary/imagestruct.h"
#include "kxlibrary/kxdevice.h"

#include <QElapsedTimer>
#include <QMutexLocker>

JorskDeviceFrameSendThread::JorskDeviceFrameSendThread(KXDevice *device, QObject *parent)
    : QThread(parent), device(device)
{
}

JorskDeviceFrameSendThread::~JorskDeviceFrameSendThread()
{
    stop();
    wait();
}

void JorskDeviceFrameSendThread::submitFrame(const QImage &frame, qint64 composeMicros, bool reconnect)
{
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
        const QByteArray jpeg = DataFormatConversion::QImageToQByteArray(frame, "JPG", -1, true, 90.0, false, false);
        const qint64 encodeMicros = timer.nsecsElapsed() / 1000;
        qint64 sendMicros = 0;
        bool sent = false;
        KXDevice *target = device;
        if (target && target->isHidDeviceOpen() && !jpeg.isEmpty()) {
            ImageStruct record;
            record.command = ImageStructCommand::CompositeFrame;
            record.payload = jpeg;
            timer.restart();
            target->submitImageStruct(record, false);
            sendMicros = timer.nsecsElapsed() / 1000;
            sent = true;
        }
        bool pending = false;
        {
            QMutexLocker locker(&mutex);
            pending = framePending;
        }
        emit frameSent(frame, composeMicros, encodeMicros, sendMicros, int(jpeg.size()), reconnect, sent, pending);
    }
}
