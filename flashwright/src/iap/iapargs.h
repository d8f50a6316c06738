#pragma once

#include <QString>
#include <QStringList>

// The parameters of one IAP run, as the IAP dialog collects them; copied into the worker.
struct IAPArgs
{
    QString portType;
    QString address;
    int vendorId = 0;
    int productId = 0;
    QStringList deviceList;
    QString baudRate;
    QString appStartAddress;
    bool crcVerify = false;
    QString firmwareFile;
    QString portName;
};
