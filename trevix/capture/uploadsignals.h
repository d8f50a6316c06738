#pragma once

#include "devicecontrol/devicecontroller.h"

#include <QObject>

// The five signals a device's controller forwards while the device transfers an upload, and
// the slots of the same meaning every upload window has (exceededLogoSizeLimit,
// setMaxProgressSize, updateUploadProgress, uploadFinished, uploadError). Connections are
// unique and of the automatic type: a signal from another thread reaches the slot on the
// window's thread, and a second connect for the same device delivers nothing twice.
namespace UploadSignals {

template <typename Receiver>
void follow(DeviceController *device, Receiver *receiver)
{
    if (!device)
        return;
    QObject::connect(device, &DeviceController::sigUploadTooLarge, receiver, &Receiver::exceededLogoSizeLimit,
                     Qt::UniqueConnection);
    QObject::connect(device, &DeviceController::sigUploadSteps, receiver, &Receiver::setMaxProgressSize,
                     Qt::UniqueConnection);
    QObject::connect(device, &DeviceController::sigUploadProgress, receiver, &Receiver::updateUploadProgress,
                     Qt::UniqueConnection);
    QObject::connect(device, &DeviceController::sigUploadFinished, receiver, &Receiver::uploadFinished,
                     Qt::UniqueConnection);
    QObject::connect(device, &DeviceController::sigUploadError, receiver, &Receiver::uploadError, Qt::UniqueConnection);
}

template <typename Receiver>
void unfollow(DeviceController *device, Receiver *receiver)
{
    if (!device)
        return;
    QObject::disconnect(device, &DeviceController::sigUploadTooLarge, receiver, &Receiver::exceededLogoSizeLimit);
    QObject::disconnect(device, &DeviceController::sigUploadSteps, receiver, &Receiver::setMaxProgressSize);
    QObject::disconnect(device, &DeviceController::sigUploadProgress, receiver, &Receiver::updateUploadProgress);
    QObject::disconnect(device, &DeviceController::sigUploadFinished, receiver, &Receiver::uploadFinished);
    QObject::disconnect(device, &DeviceController::sigUploadError, receiver, &Receiver::uploadError);
}

} // namespace UploadSignals
