#include "discovery/devicescanner.h"

#include "builtinaic/usbupgrader.h"
#include "deviceaccess/deviceaccess.h"
#include "discovery/hidreportdescriptor.h"
#include "discovery/modelfamilies.h"
#include "hidota/hidotaupgrader.h"

#include <QDebug>
#include <QHashFunctions>

#include <algorithm>

namespace {

QString hex4(int value)
{
    return QStringLiteral("%1").arg(value, 4, 16, QLatin1Char('0'));
}

QString keyFor(const QString &kind, const SupportedDeviceRow &profile, const QString &identity)
{
    return QStringLiteral("%1:%2:%3:%4").arg(kind, hex4(profile.vid), hex4(profile.pid), identity);
}

QString pairOf(int vendorId, int productId)
{
    return QStringLiteral("%1:%2").arg(vendorId).arg(productId);
}

SupportedDeviceRow syntheticRow(const char *name, quint16 vendorId, quint16 productId, int method)
{
    SupportedDeviceRow row;
    row.name = QString::fromLatin1(name);
    row.vid = vendorId;
    row.pid = productId;
    row.method = method;
    return row;
}

bool isVarnokFamily(const QString &model)
{
    return ModelFamilies::usesVarnokUpgradeInterface(model);
}

}

DeviceScanner::DeviceScanner(DeviceAccess &access, const QVector<SupportedDeviceRow> &rows, ProfileFilter allowed, Warn warn)
    : m_access(access)
    , m_rows(rows)
    , m_allowed(std::move(allowed))
    , m_warn(warn ? std::move(warn) : Warn([](const QString &text) { qWarning().noquote() << text; }))
{
}

bool DeviceScanner::isIapBootloader(quint16 vendorId, quint16 productId, quint16 releaseNumber)
{
    return vendorId == 0x5548 && (productId == 0x1031 || productId == 0x1019) && releaseNumber == 0x0200;
}

QString DeviceScanner::usbDeviceKey(DeviceAccess &access, const QByteArray &hidPath)
{
    const QString port = access.hidPortPath(hidPath);
    return port.isEmpty() ? QString() : QStringLiteral("usb-registry-") + port;
}

bool DeviceScanner::isPreferredHidInterface(const SupportedDeviceRow &row, const HidDeviceEntry *entry)
{
    if (!entry)
        return false;
    if (row.method == SupportedDeviceRow::HidOta)
        return HidOtaUpgrader::matchesEndpoint(entry, row.endpoint);
    if (ModelFamilies::usesMacDockUpgradeReport(row.name))
        return entry->interfaceNumber == 0;
    if (ModelFamilies::inCol04Devices(row.name))
        return entry->interfaceNumber == (isVarnokFamily(row.name) ? 1 : 0);
    if (ModelFamilies::inMi00Devices(row.name))
        return entry->interfaceNumber == 0;
    return false;
}

QString DeviceScanner::displayNameFor(const DetectedDevice &device)
{
    QString suffix = device.serialNumber.right(4);
    if (device.serialNumber.isEmpty()) {
        const QString hash = QStringLiteral("%1").arg(qHash(device.key, size_t(0)), 8, 16, QLatin1Char('0'));
        suffix = hash.right(4);
    }
    return QStringLiteral("%1_%2").arg(ModelFamilies::displayModelName(device.profile.name), suffix);
}

const SupportedDeviceRow *DeviceScanner::rowFor(quint16 vendorId, quint16 productId, const HidDeviceEntry *hid) const
{
    for (const SupportedDeviceRow &row : m_rows) {
        if (row.vid != vendorId || row.pid != productId)
            continue;
        if (!hid && row.method == SupportedDeviceRow::HidOta)
            continue;
        if (!m_allowed(row))
            continue;
        if (hid && row.method == SupportedDeviceRow::HidOta && !HidOtaUpgrader::matchesEndpoint(hid, row.endpoint))
            continue;
        return &row;
    }
    return nullptr;
}

void DeviceScanner::addOrMerge(const DetectedDevice &entry, bool preferred)
{
    const auto found = m_positions.constFind(entry.key);
    if (found == m_positions.cend()) {
        m_positions.insert(entry.key, int(m_result.size()));
        m_result.append(entry);
        return;
    }
    DetectedDevice &stored = m_result[*found];
    if (!entry.hidPath.isEmpty() && (stored.hidPath.isEmpty() || preferred))
        stored.hidPath = entry.hidPath;
}

void DeviceScanner::hidPass()
{
    for (const HidDeviceEntry &interface : m_access.hidEnumerate(0, 0)) {
        DetectedDevice entry;
        QString kind = QStringLiteral("device");
        if (isIapBootloader(interface.vendorId, interface.productId, interface.releaseNumber)) {
            entry.profile = syntheticRow("IAP Bootloader", interface.vendorId, interface.productId, SupportedDeviceRow::Iap);
            entry.isIapBootloader = true;
            kind = QStringLiteral("iap-boot");
        } else if (interface.vendorId == BootloaderIds::HidVid && interface.productId == BootloaderIds::HidPid) {
            entry.profile = syntheticRow("HID Bootloader", interface.vendorId, interface.productId, SupportedDeviceRow::Burn);
            entry.bootloaderType = 0;
            kind = QStringLiteral("boot");
        } else if (interface.vendorId == BootloaderIds::UsbVid && interface.productId == BootloaderIds::UsbPid) {
            entry.profile = syntheticRow("USB2", interface.vendorId, interface.productId, SupportedDeviceRow::Burn);
            entry.bootloaderType = 1;
            kind = QStringLiteral("boot");
        } else if (const SupportedDeviceRow *row = rowFor(interface.vendorId, interface.productId, &interface)) {
            entry.profile = *row;
        } else {
            continue;
        }
        entry.serialNumber = interface.serialNumber.trimmed();
        entry.hidPath = QString::fromUtf8(interface.path);
        QString identity = entry.serialNumber.isEmpty() ? entry.hidPath.toLower() : entry.serialNumber.toLower();
        const QString &model = entry.profile.name;
        const bool application = kind == QLatin1String("device");
        if (application && ModelFamilies::usesMacDockUpgradeReport(model)) {
            const HidReportDescriptor summary = HidReportDescriptor::parse(m_access.hidReportDescriptor(interface.path));
            if (maxOutputReportSize(summary) < 11)
                continue;
            const QString registry = usbDeviceKey(m_access, interface.path);
            if (!registry.isEmpty())
                identity = registry;
        } else if (application && isVarnokFamily(model)) {
            if (interface.interfaceNumber != 1)
                continue;
            identity = usbDeviceKey(m_access, interface.path);
            if (identity.isEmpty()) {
                m_warn(QStringLiteral("Cannot tell which USB device the VarnokPro HID interface belongs to: ") + entry.hidPath);
                continue;
            }
        }
        entry.key = keyFor(kind, entry.profile, identity);
        if (application && isVarnokFamily(model)) {
            const auto known = m_varnokPaths.constFind(entry.key);
            if (known != m_varnokPaths.cend() && *known != entry.hidPath) {
                m_ambiguous.insert(entry.key);
                m_warn(QStringLiteral("More than one VarnokPro upgrade interface; device ignored: ") + entry.key);
            } else {
                m_varnokPaths.insert(entry.key, entry.hidPath);
            }
        }
        addOrMerge(entry, isPreferredHidInterface(entry.profile, &interface));
        m_seenPairs.insert(pairOf(entry.profile.vid, entry.profile.pid));
    }
}

void DeviceScanner::usbPass()
{
    int error = 0;
    std::unique_ptr<UsbSession> session = m_access.usbSession(&error);
    if (!session)
        return;
    const QList<UsbDeviceEntry> devices = session->devices(&error);
    if (error < 0)
        return;
    for (const UsbDeviceEntry &device : devices) {
        DetectedDevice entry;
        QString kind = QStringLiteral("boot");
        const QString pair = pairOf(device.vendorId, device.productId);
        if (device.vendorId == BootloaderIds::UsbVid && device.productId == BootloaderIds::UsbPid) {
            entry.profile = syntheticRow("USB2", device.vendorId, device.productId, SupportedDeviceRow::Burn);
            entry.bootloaderType = 1;
        } else if (device.vendorId == BootloaderIds::HidVid && device.productId == BootloaderIds::HidPid) {
            if (m_seenPairs.contains(pair))
                continue;
            entry.profile = syntheticRow("HID Bootloader", device.vendorId, device.productId, SupportedDeviceRow::Burn);
            entry.bootloaderType = 0;
        } else if (m_seenPairs.contains(pair)) {
            continue;
        } else if (const SupportedDeviceRow *row = rowFor(device.vendorId, device.productId, nullptr)) {
            entry.profile = *row;
            kind = QStringLiteral("device");
        } else {
            continue;
        }
        if (device.serialNumberIndex != 0) {
            int openError = 0;
            if (std::unique_ptr<UsbDeviceHandle> handle = session->open(device, &openError)) {
                QByteArray text;
                if (handle->stringDescriptorAscii(device.serialNumberIndex, text) > 0)
                    entry.serialNumber = QString::fromUtf8(text).trimmed();
            }
        }
        const QString identity = entry.serialNumber.isEmpty()
                                     ? QStringLiteral("%1-%2").arg(device.busNumber).arg(device.deviceAddress)
                                     : entry.serialNumber.toLower();
        entry.usbPortPath = BuiltinAic::UsbUpgrader::portPathForDevice(device);
        entry.key = keyFor(kind, entry.profile, identity);
        addOrMerge(entry, false);
    }
}

QList<DetectedDevice> DeviceScanner::scan()
{
    m_result.clear();
    m_positions.clear();
    m_seenPairs.clear();
    m_varnokPaths.clear();
    m_ambiguous.clear();
    hidPass();
    usbPass();
    QList<DetectedDevice> result;
    for (DetectedDevice &device : m_result) {
        if (m_ambiguous.contains(device.key))
            continue;
        device.displayName = displayNameFor(device);
        result.append(device);
    }
    std::sort(result.begin(), result.end(), [](const DetectedDevice &a, const DetectedDevice &b) {
        return QString::localeAwareCompare(a.displayName, b.displayName) < 0;
    });
    return result;
}
