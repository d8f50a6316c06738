#pragma once

#include "devicecontrol/devicetransferhandle.h"

#include <QByteArray>
#include <QMutex>
#include <QStringList>

#include <functional>

// Writes one key-cap skin into a slot of a Varnok keyboard: "STYL" with the slot number, then
// each of the twelve pictures turned by 90 degrees as a JPEG behind its "LOG" header, with a
// pause after each picture under the device-write lock, so two transfers never mix the
// records of one picture. All twelve are read and encoded first: a picture that cannot be
// read refuses the skin before anything is sent. Runs on a pool thread; everything it reports goes through the
// callbacks, which post to the GUI thread themselves.
class VarnokSkinTransfer
{
public:
    static constexpr int kPictures = 12;
    static constexpr int kPauseMs = 400;

    enum class Outcome { Sent, TooFewPictures, PictureFailed, DeviceGone };

    DeviceTransferHandle device;
    QStringList pictures; // at least kPictures; the first kPictures are sent
    int slotIndex = 0;    // the slot number sent is slotIndex + 1
    int keyIndex = 0;     // the picture records' key index
    QMutex *writeLock = nullptr; // unset: keycapSkinWriteLock()
    std::function<void(int ms)> sleep;          // unset: the thread sleeps
    std::function<void(int percent)> progress;  // after each picture: i * 100 / 12

    Outcome run() const;

    // The picture file turned by 90 degrees (clockwise on screen) as a JPEG at the default
    // quality; empty when the file cannot be read as a picture.
    static QByteArray encodePicture(const QString &path);
};

// The device-write lock of the key-cap skin and key-style transfers, which run on the pool
// threads of the skin panel (KXSKinTransferWidget) and the Varnok Pro key-cap page at once.
// Held around single submits only, never taken twice.
QMutex &keycapSkinWriteLock();
