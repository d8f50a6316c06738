/*
 * Encodes a skin's pictures, then sends them to the keyboard. run() fills a list of JPEGs through
 * encodePicture(), opens the slot and submits the list in order, giving the lock up between
 * pictures so that another transfer can take its turn. A submit the device refuses ends the run at
 * once.
 */
#include "keycapskins/varnokskintransfer.h"


#include <QBuffer>
#include <QDebug>
#include <QImage>
#include <QMutexLocker>
#include <QThread>
#include <QTransform>

QMutex &keycapSkinWriteLock()
{
    static QMutex lock;
    return lock;
}

QByteArray VarnokSkinTransfer::encodePicture(const QString &path)
{
    QImage picture(path);
    if (picture.isNull())
        return {};
    const QImage turned = picture.transformed(QTransform().rotate(90), Qt::SmoothTransformation);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    if (!turned.save(&buffer, "JPG"))
        return {};
    return bytes;
}

VarnokSkinTransfer::Outcome VarnokSkinTransfer::run() const
{
    if (pictures.size() < kPictures)
        return Outcome::TooFewPictures;
    QMutex &lock = writeLock ? *writeLock : keycapSkinWriteLock();
    const auto pause = [this](int ms) {
        if (sleep)
            sleep(ms);
        else
            QThread::msleep(ms);
    };
    // Every picture is read before the first command: a skin that cannot be sent whole is
    // refused with the keyboard left on the slot and pictures it had.
    QList<QByteArray> jpegs;
    for (int i = 0; i < kPictures; ++i) {
        jpegs.append(encodePicture(pictures.at(i)));
        if (jpegs.last().isEmpty()) {
            qCritical().noquote() << "+++++=========" << "varnokTransferBtnCallback" << "pixmap is not exists."
                                  << ('"' + pictures.at(i) + '"');
            return Outcome::PictureFailed;
        }
    }
    const quint8 slotNumber = quint8(slotIndex + 1);
    {
        QMutexLocker locker(&lock);
        if (!device.beginKeycapSkin(slotNumber))
            return Outcome::DeviceGone;
    }
    for (int i = 0; i < kPictures; ++i) {
        {
            QMutexLocker locker(&lock);
            // Picture 0 goes out as 1 with 0, picture 5 as 6 with 0, picture 6 as 1 with 1 and
            // picture 11 as 6 with 1.
            if (!device.sendKeycapSkinPicture(jpegs.at(i), i % 6 + 1, i >= 6 ? 1 : 0, slotNumber, keyIndex))
                return Outcome::DeviceGone;
            pause(kPauseMs);
        }
        // Called with the lock released, so a slow callback holds up no other transfer. The last
        // value is 11 * 100 / 12 = 91; the end shows in Outcome::Sent.
        if (progress)
            progress(i * 100 / kPictures);
    }
    return Outcome::Sent;
}
