#pragma once

#include <QHash>
#include <QList>
#include <QSet>
#include <QString>
#include <QVector>

#include <functional>

#include "controller/detecteddevice.h"

class DeviceAccess;
struct HidDeviceEntry;

// Lists every connected device Flashwright can work with: application devices of admitted
// table rows, the ArtInChip HID and USB boot loaders and the IAP boot loader. hidapi first
// (one entry per interface, merged by key), then libusb for what hidapi did not show.
class DeviceScanner
{
public:
    using ProfileFilter = std::function<bool(const SupportedDeviceRow &)>;
    using Warn = std::function<void(const QString &)>;

    DeviceScanner(DeviceAccess &access, const QVector<SupportedDeviceRow> &rows, ProfileFilter allowed, Warn warn = {});

    // Sorted by display name (locale-aware).
    QList<DetectedDevice> scan();

    // Whether this interface is the one that represents a device of this row.
    static bool isPreferredHidInterface(const SupportedDeviceRow &row, const HidDeviceEntry *entry);
    // The IAP boot loader: 5548:1031 as the scan lists it and 5548:1019 as the IAP run
    // leaves it, both with release 0x0200.
    static bool isIapBootloader(quint16 vendorId, quint16 productId, quint16 releaseNumber);
    // "usb-registry-" and the USB port of the device above a HID interface; empty when the
    // system does not tell.
    static QString usbDeviceKey(DeviceAccess &access, const QByteArray &hidPath);
    static QString displayNameFor(const DetectedDevice &device);

private:
    void hidPass();
    void usbPass();
    void addOrMerge(const DetectedDevice &entry, bool preferred);
    const SupportedDeviceRow *rowFor(quint16 vendorId, quint16 productId, const HidDeviceEntry *hid) const;

    DeviceAccess &m_access;
    const QVector<SupportedDeviceRow> &m_rows;
    ProfileFilter m_allowed;
    Warn m_warn;

    QList<DetectedDevice> m_result;
    QHash<QString, int> m_positions;
    QSet<QString> m_seenPairs;
    QHash<QString, QString> m_varnokPaths;
    QSet<QString> m_ambiguous;
};
