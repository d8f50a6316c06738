#pragma once

#include "kxlibrary/kxdevice.h"

#include <QObject>

// The five signals a device emits while it transfers an upload, and the slots of the same
// meaning every upload window has (exceededLogoSizeLimit, setMaxProgressSize,
// updateUploadProgress, uploadFinished, uploadError). Connections are unique and of the
// automatic type: a signal from a library thread reaches the slot on the window's thread,
// and a second connect for the same device delivers nothing twice.
namespace UploadSignals {

template <typename Receiver>
void follow(KXDevice *device, Receiver *receiver)
{
    if (!device)
        return;
    QObject::connect(device, &KXDevice::sigExceededLogoSizeLimit, receiver, &Receiver::exceededLogoSizeLimit,
                     Qt::UniqueConnection);
    QObject::connect(device, &KXDevice::sigSetUploadProgressMaxSize, receiver, &Receiver::setMaxProgressSize,
                     Qt::UniqueConnection);
    QObject::connect(device, &KXDevice::sigUpdateLogoUploadProgress, receiver, &Receiver::updateUploadProgress,
                     Qt::UniqueConnection);
    QObject::connect(device, &KXDevice::sigLogoUploaded, receiver, &Receiver::uploadFinished, Qt::UniqueConnection);
    QObject::connect(device, &KXDevice::sigLogoUploadError, receiver, &Receiver::uploadError, Qt::UniqueConnection);
}

template <typename Receiver>
void unfollow(KXDevice *device, Receiver *receiver)
{
    if (!device)
        return;
    QObject::disconnect(device, &KXDevice::sigExceededLogoSizeLimit, receiver, &Receiver::exceededLogoSizeLimit);
    QObject::disconnect(device, &KXDevice::sigSetUploadProgressMaxSize, receiver, &Receiver::setMaxProgressSize);
    QObject::disconnect(device, &KXDevice::sigUpdateLogoUploadProgress, receiver, &Receiver::updateUploadProgress);
    QObject::disconnect(device, &KXDevice::sigLogoUploaded, receiver, &Receiver::uploadFinished);
    QObject::disconnect(device, &KXDevice::sigLogoUploadError, receiver, &Receiver::uploadError);
}

} // namespace UploadSignals
