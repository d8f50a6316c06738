/*
 * Sends the HID report that moves a device from its application firmware into its boot loader, and
 * a second report that restarts a boot loader already on the bus. The switch runs in a fixed
 * order: settle on one interface path, open it, build a report whose id and length suit the model,
 * write it, then drop the handles. Dock models and Lovask take the report size from the
 * interface's own report descriptor, while other models use fixed sizes. When no path was
 * selected, interfaces are grouped into physical devices first, so that a command is not sent
 * while several candidates are attached. The duo handle belongs to the caller but is closed here
 * once a write was tried.
 */
#include "discovery/bootloaderswitch.h"

#include "deviceaccess/deviceaccess.h"
#include "discovery/hidreportdescriptor.h"
#include "discovery/modelfamilies.h"
#include "kxlibrary/protocol/deviceprotocol.h"

#include <QCoreApplication>
#include <QDebug>
#include <QSet>

#include <unistd.h>

namespace {

// Shared by both report builders, which differ in the offset of these bytes and in the total
// length.
const QByteArray kSwitchCommand = DeviceProtocol::bootloaderSwitch();

// Pads to four lower-case hex digits, so 0x19 gives "0019" and 0x33C3 gives "33c3".
QString hex4(int value)
{
    return QStringLiteral("%1").arg(value, 4, 16, QLatin1Char('0'));
}

// The cast to quint8 matters where char is signed: without it a byte such as 0xAA would be
// formatted as a negative number instead of "aa".
QString hexBytes(const QByteArray &bytes)
{
    QStringList pairs;
    for (char byte : bytes)
        pairs << QStringLiteral("%1").arg(quint8(byte), 2, 16, QLatin1Char('0'));
    return pairs.join(QLatin1Char(' '));
}

// The models whose interfaces are listed before the open, and (with "Lovask") after it.
bool listsInterfaces(const QString &model)
{
    return model == QLatin1String("Tazmer") || model == QLatin1String("QARNVarnokPro") || model == QLatin1String("VarnokPro");
}

// Which physical device an interface belongs to: its USB port, else its serial number.
QString deviceIdentity(DeviceAccess &access, const HidDeviceEntry &entry)
{
    // The port comes first because the interfaces of one composite device share it and so collapse
    // into one identity. The prefixes keep a port, a serial number and a path with the same text
    // from being taken for one another.
    const QString port = access.hidPortPath(entry.path);
    if (!port.isEmpty())
        return QStringLiteral("port:") + port;
    // A serial number of blanks says nothing about the device, so it is trimmed before the test
    // and falls through to the path.
    if (!entry.serialNumber.trimmed().isEmpty())
        return QStringLiteral("serial:") + entry.serialNumber.trimmed();
    // With neither port nor serial number each interface counts as a device of its own. Two
    // interfaces of one device then look like two devices, and the callers refuse rather than
    // guess.
    return QStringLiteral("path:") + QString::fromUtf8(entry.path);
}

}

// Handle and path are dropped together, because tryToBootloader reads the descriptor through the
// path and writes through the handle, and both must mean the same interface. Calling it on an
// empty pair does no harm.
void BootloaderSwitch::DuoHandle::close()
{
    handle.reset();
    path.clear();
}

BootloaderSwitch::Report BootloaderSwitch::plainReport()
{
    Report report;
    report.bytes = QByteArray(513, '\0');
    // Replacing as many bytes as are inserted keeps the buffer at 513 bytes, with zeros behind the
    // command.
    report.bytes.replace(0, kSwitchCommand.size(), kSwitchCommand);
    report.commandKind = 4;
    return report;
}

// The length counts the id byte, so a payload of 64 bytes needs length 65. It must leave room for
// the command behind the id, since replace would otherwise lengthen the array beyond what was
// asked for.
BootloaderSwitch::Report BootloaderSwitch::prefixedReport(quint8 reportId, int length)
{
    Report report;
    report.bytes = QByteArray(length, '\0');
    report.bytes[0] = char(reportId);
    report.bytes.replace(1, kSwitchCommand.size(), kSwitchCommand);
    report.commandKind = 3;
    return report;
}

BootloaderSwitch::BootloaderSwitch(DeviceAccess &access, Log log)
    : m_access(access)
    , m_log(std::move(log))
{
}

// Purely diagnostic. Without a selected path no interface is marked as selected, even if
// openPathFor later settles on one of them.
void BootloaderSwitch::logInterfaces(const Target &target)
{
    for (const HidDeviceEntry &entry : m_access.hidEnumerate(target.vendorId, target.productId)) {
        const QString path = QString::fromUtf8(entry.path);
        const QString line = QStringLiteral("%1 HID interface: selected=%2, interface=%3, usagePage=0x%4, usage=0x%5, path=%6")
                                 .arg(target.model, path == target.hidPath ? QStringLiteral("yes") : QStringLiteral("no"))
                                 .arg(entry.interfaceNumber)
                                 .arg(hex4(entry.usagePage), hex4(entry.usage), path);
        qDebug().noquote() << line;
        m_log(line);
    }
}

// Without a HID path the switch would open the first interface of the ids, which may belong
// to another device of the same model: it goes ahead only when one device has these ids.
QByteArray BootloaderSwitch::openPathFor(const Target &target)
{
    // A selected path is taken as it is, without looking for it in the enumeration; a stale one
    // shows up when the open fails.
    if (!target.hidPath.isEmpty())
        return target.hidPath.toUtf8();
    const QList<HidDeviceEntry> entries = m_access.hidEnumerate(target.vendorId, target.productId);
    QSet<QString> devices;
    // The set counts devices, not interfaces: two entries on port 1-2 give one device and the
    // first entry's path, while entries on 1-2 and 1-3 give two devices and a refusal.
    for (const HidDeviceEntry &entry : entries)
        devices.insert(deviceIdentity(m_access, entry));
    if (devices.size() > 1) {
        m_log(QStringLiteral("%1 devices share VID=0x%2 PID=0x%3; none is selected, the bootloader switch command is not sent.")
                  .arg(devices.size())
                  .arg(hex4(target.vendorId), hex4(target.productId)));
        return QByteArray();
    }
    // An empty result stands both for no device and for the refusal above; the caller treats
    // either as a failed open.
    return entries.isEmpty() ? QByteArray() : entries.first().path;
}

// Early returns before the write leave the duo handle open for the caller; from the write on it is
// closed whatever the result.
bool BootloaderSwitch::tryToBootloader(const Target &target, DuoHandle &duo)
{
    const QString &model = target.model;
    if (model.isEmpty()) {
        m_log(QStringLiteral("return becu no pvid!"));
        qDebug().noquote() << "no VID/PID";
        return false;
    }
    if (listsInterfaces(model))
        logInterfaces(target);
    const bool dock = ModelFamilies::usesMacDockUpgradeReport(model);
    const bool keyboard = ModelFamilies::usesVarnokUpgradeInterface(model);
    const bool lovask = model == QLatin1String("Lovask");
    // A dock needs a descriptor to size its report, and that takes either a selected path or a duo
    // device whose handle is still held.
    if (dock && target.hidPath.isEmpty() && !(target.duoDevice && duo.handle)) {
        const QString text = QStringLiteral("%1: no HID output interface found; the bootloader switch command cannot be sent.").arg(model);
        qWarning().noquote() << text;
        m_log(text);
        return false;
    }
    if (keyboard) {
        // On Linux the input-monitoring permission is read and write access to the node;
        // hidraw has no exclusive open, so the shared open needs no switching.
        const QByteArray node = target.hidPath.toUtf8();
        // The answer goes into the log and does not stop the switch; the open below decides. An
        // empty node has nothing to test and is reported as unknown.
        const QString state = node.isEmpty() ? QStringLiteral("unknown")
                              : ::access(node.constData(), R_OK | W_OK) == 0 ? QStringLiteral("granted")
                                                                             : QStringLiteral("denied");
        const QString text = QStringLiteral("HID access of this process=%1, program=%2, PID=%3")
                                 .arg(state, QCoreApplication::applicationFilePath())
                                 .arg(QCoreApplication::applicationPid());
        qDebug().noquote() << text;
        m_log(text);
        qDebug().noquote() << "Opening keyboard HID in non-exclusive mode";
        m_log(QStringLiteral("Opening the keyboard HID interface non-exclusively."));
    }
    m_log(target.hidPath.isEmpty() ? QStringLiteral("hid_open...") : QStringLiteral("hid_open_path selected device..."));
    const QByteArray openPath = openPathFor(target);
    // This open has to succeed even when the write later goes through the duo handle. An empty
    // path skips the call and ends in the same failure branch.
    std::unique_ptr<HidDeviceHandle> device = openPath.isEmpty() ? nullptr : m_access.hidOpen(openPath);
    qDebug() << target.vendorId << "???" << target.productId;
    if (!device) {
        const QString text = QStringLiteral("Opening the HID device failed: %1; path=%2; VID=0x%3 PID=0x%4")
                                 .arg(QStringLiteral("no system error details"), target.hidPath, hex4(target.vendorId),
                                      hex4(target.productId));
        qDebug().noquote() << text;
        m_log(text);
        return false;
    }
    m_log(QStringLiteral("open device done"));
    if (listsInterfaces(model) || lovask) {
        logInterfaces(target);
        const QByteArray descriptor = m_access.hidReportDescriptor(openPath);
        const QString text = descriptor.isEmpty()
                                 ? QStringLiteral("Reading the HID report descriptor failed: %1").arg(device->errorText().isEmpty() ? QStringLiteral("no details") : device->errorText())
                                 : QStringLiteral("HID report descriptor of the selected interface (%1 bytes): %2").arg(descriptor.size()).arg(hexBytes(descriptor));
        qDebug().noquote() << text;
        m_log(text);
    }

    Report report;
    if (dock || lovask) {
        const bool fromDuo = target.hidPath.isEmpty() && target.duoDevice;
        // The descriptor must come from the interface that will be written to: the duo path when
        // the duo handle does the write, the opened path otherwise. A duo device without a handle
        // leaves the path empty, so payload stays 0 and the range test refuses it.
        const QByteArray sourcePath = fromDuo ? (duo.handle ? duo.path : QByteArray()) : openPath;
        int reportId = 0;
        int payload = 0;
        if (!sourcePath.isEmpty()) {
            const HidReportDescriptor summary = HidReportDescriptor::parse(m_access.hidReportDescriptor(sourcePath));
            if (dock) {
                const HidReportDescriptor::Choice choice = summary.dockSwitchReport();
                reportId = choice.reportId;
                payload = choice.payloadSize;
            } else {
                // Lovask takes just the size from the descriptor and keeps report id 0.
                payload = maxOutputReportSize(summary);
            }
        }
        // The bounds are inclusive: 11 and 65535 pass, 10 and 65536 do not. A missing descriptor
        // path also ends here, with payload 0.
        if (payload < 11 || payload > 65535) {
            const QString text = QStringLiteral("%1: no valid HID output report found; the bootloader switch command was not sent. Path=%2")
                                     .arg(model, QString::fromUtf8(sourcePath));
            qWarning().noquote() << text;
            m_log(text);
            return false;
        }
        // The descriptor's size leaves out the id byte, hence the extra one: a 64-byte payload
        // makes a 65-byte buffer with the id at byte 0.
        report = prefixedReport(quint8(reportId), payload + 1);
        const QString plan = QStringLiteral("%1 switch command: Report ID=0x%2, payload %3 bytes, hid_write buffer %4 bytes.")
                                 .arg(model)
                                 .arg(reportId, 2, 16, QLatin1Char('0'))
                                 .arg(payload)
                                 .arg(payload + 1);
        qDebug().noquote() << plan;
        m_log(plan);
    } else {
        // 1025 is the id byte plus 1024 payload bytes.
        report = keyboard ? prefixedReport(0x04, 1025) : plainReport();
        m_log(QStringLiteral("start hid_write... Report ID=0x%1, length=%2")
                  .arg(quint8(report.bytes.at(0)), 2, 16, QLatin1Char('0'))
                  .arg(report.bytes.size()));
    }

    HidDeviceHandle *writeTo = device.get();
    // Records the route for the log: 3 for a selected path, 1 for the duo handle, 2 for neither. A
    // selected path wins over duoDevice, so the write then uses the handle opened above.
    int duoKind = 2;
    if (!target.hidPath.isEmpty()) {
        duoKind = 3;
        qDebug().noquote() << "Upgrading the chosen device" << target.hidPath;
    } else if (target.duoDevice) {
        duoKind = 1;
        qDebug().noquote() << "Upgrading several devices" << QString::fromUtf8(duo.path);
        if (!duo.handle) {
            m_log(QStringLiteral("Duo device HID handle is not available."));
            return false;
        }
        writeTo = duo.handle.get();
    } else {
        qDebug().noquote() << "Upgrading a plain device (mostly secondary screens)";
    }
    const int result = writeTo->write(report.bytes);
    // The error text is read before the handles are closed, because writeTo points into one of
    // them and dangles afterwards.
    const QString error = result == -1 ? writeTo->errorText() : QString();
    qDebug().noquote() << "res: " << result << error << report.commandKind << duoKind;
    m_log(QStringLiteral("write res: %1%2CommandKind: %3IsDuoDev: %4").arg(result).arg(error).arg(report.commandKind).arg(duoKind));
    duo.close();
    device.reset();
    // The count includes the id byte, so the keyboard report needs 1025 and the plain one 513. A
    // short write, 512 of 513 for example, counts as failure because the device may not have got
    // the whole command.
    if (result == report.bytes.size()) {
        qDebug().noquote() << "send UpdateMode successfully";
        return true;
    }
    // A result of -1 was already logged with its error text; this line covers short writes, zero
    // bytes included.
    if (result >= 0)
        m_log(QStringLiteral("The bootloader switch command was written incompletely: %1/%2 bytes.").arg(result).arg(report.bytes.size()));
    return false;
}

bool BootloaderSwitch::resetUsbBootloader()
{
    const QList<HidDeviceEntry> entries = m_access.hidEnumerate(0x33C3, 0x6677);
    qDebug() << 13251 << "???" << 26231;
    QSet<QString> devices;
    for (const HidDeviceEntry &entry : entries)
        devices.insert(deviceIdentity(m_access, entry));
    // Covers both no device and several. Past this point entries holds at least one element, so
    // taking the first is valid; further interfaces of the same device do not count against it.
    if (devices.size() != 1) {
        qDebug() << (devices.isEmpty() ? "open device err2" : "several 33C3:6677 devices: reset refused");
        return false;
    }
    std::unique_ptr<HidDeviceHandle> device = m_access.hidOpen(entries.first().path);
    if (!device) {
        qDebug() << "open device err2";
        return false;
    }
    // Byte 0 is the report id position and stays zero, so the bytes set at 4 and 5 are payload
    // bytes 3 and 4.
    QByteArray report(65, '\0');
    report[4] = char(0xAA);
    report[5] = char(0x02);
    const int result = device->write(report);
    qDebug() << result << (result > 0 ? "Restart dev Success" : "Restart dev Error!");
    // Any positive count passes here, unlike the switch report, which must go out in full.
    return result > 0;
}
