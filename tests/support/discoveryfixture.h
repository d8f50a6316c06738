#pragma once

#include "simulatedbusfixture.h"

#include "controller/detecteddevice.h"
#include "controller/supporteddevicetable.h"
#include "kxlibrary/kxsimulatedhidinterface.h"

#include <QByteArray>

// Devices of the scan's tests: application interfaces, boot loaders, and a switchable
// application device that returns as its ArtInChip boot loader on the same port.
class DiscoveryTest : public SimulatedBusTest
{
protected:
    static std::shared_ptr<KXSimulatedHidInterface> application(quint16 vendorId, quint16 productId, const QString &serial,
                                                                QList<int> ports, int interface = 0, int node = 0,
                                                                const QByteArray &descriptor = QByteArray(),
                                                                quint16 release = 0x0100)
    {
        KXSimulatedUsbDescription description;
        description.vendorId = vendorId;
        description.productId = productId;
        description.serialNumber = serial;
        description.portNumbers = ports;
        description.hidInterfaceNumber = interface;
        description.hidNode = node;
        description.reportDescriptor = descriptor;
        description.releaseNumber = release;
        return KXSimulatedHidInterface::attachToBus(description);
    }

    // A Lubrec (6603:1008) that answers the switch report by returning as the USB or HID
    // boot loader on its own port.
    static std::shared_ptr<KXSimulatedAicBootloader> switchableDevice(KXSimulatedAicBootloader::Link link, QList<int> ports,
                                                                      const QString &serial = QStringLiteral("LUB0001"))
    {
        KXSimulatedAicBootloader::Options options;
        options.link = link;
        options.inResidueIsLength = link == KXSimulatedAicBootloader::Link::Hid;
        options.portNumbers = ports;
        options.startInApplication = true;
        options.applicationVendorId = 0x6603;
        options.applicationProductId = 0x1008;
        options.applicationSerial = serial;
        return KXSimulatedAicBootloader::attachToBus(options);
    }

    // One output report of count bytes under a report id (0: none).
    static QByteArray outputDescriptor(int reportId, int count)
    {
        QByteArray bytes;
        if (reportId)
            bytes.append(char(0x85)).append(char(reportId));
        bytes.append(char(0x75)).append(char(0x08)).append(char(0x95)).append(char(count)).append(char(0x91)).append(char(0x02));
        return bytes;
    }

    static const DetectedDevice *byName(const QList<DetectedDevice> &devices, const QString &model)
    {
        for (const DetectedDevice &device : devices)
            if (device.profile.name == model)
                return &device;
        return nullptr;
    }

    QVector<SupportedDeviceRow> rows = SupportedDeviceTable::rows();
};
