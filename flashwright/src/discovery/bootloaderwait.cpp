/*
 * Polls the HID and USB listings after a switch until one boot loader matches the frozen target,
 * and answers which transport to use. A pass asks both probes before deciding, since a match on
 * both sides is as ambiguous as several on one. The target is written to when a match is found,
 * and then carries the path or port for the upgrade that follows. Clock and probes can be
 * replaced, so the loop can run without hardware or real time. Two static helpers answer simpler
 * questions about the bus without a target.
 */
#include "discovery/bootloaderwait.h"

#include "deviceaccess/deviceaccess.h"
#include "discovery/devicescanner.h"

#include <QDebug>
#include <QElapsedTimer>
#include <QThread>

#include <exception>
#include <memory>

using BuiltinAic::HidUpgrader;
using BuiltinAic::UsbUpgrader;

namespace {

const QString kAmbiguous = QStringLiteral("More than one upgrade endpoint matches the target; upgrade stopped, no other device chosen.");

QString hex4(int value)
{
    return QStringLiteral("%1").arg(value, 4, 16, QLatin1Char('0'));
}

// Narrows the endpoints to one port before the selection, so that a boot loader on another port
// can neither be chosen nor make the choice ambiguous. If nothing sits on the port, selectEndpoint
// gets an empty list.
HidUpgrader::Result nativeHidProbe(DeviceAccess &access, const HidUpgrader::Target &target, bool filterByPort,
                                   const QString &portPath)
{
    QList<HidUpgrader::Endpoint> endpoints = HidUpgrader::enumerateEndpoints(access);
    if (filterByPort) {
        QList<HidUpgrader::Endpoint> onPort;
        for (const HidUpgrader::Endpoint &endpoint : endpoints)
            if (UsbUpgrader::portForApplicationHid(access, endpoint.path) == portPath)
                onPort.append(endpoint);
        endpoints = onPort;
    }
    return HidUpgrader::selectEndpoint(endpoints, target);
}

UsbUpgrader::Result nativeUsbProbe(DeviceAccess &access, const UsbUpgrader::Target &target)
{
    return UsbUpgrader::selectEndpoint(UsbUpgrader::enumerateDevices(access), target);
}

}

// The default probes and m_access refer to the caller's device access, which must therefore
// outlive this object.
BootloaderWait::BootloaderWait(DeviceAccess &access, Log log, Clock clock, Probes probes)
    : m_access(access)
    , m_log(std::move(log))
    , m_clock(std::move(clock))
    , m_probes(std::move(probes))
{
    // The probes are filled in one by one, so a caller may replace one and keep the native version
    // of the other.
    if (!m_probes.hid)
        m_probes.hid = [&access](const HidUpgrader::Target &target, bool filterByPort, const QString &portPath) {
            return nativeHidProbe(access, target, filterByPort, portPath);
        };
    if (!m_probes.usb)
        m_probes.usb = [&access](const UsbUpgrader::Target &target) { return nativeUsbProbe(access, target); };
}

// Leaves the target untouched on failure, ambiguity and time-out; its fields change just before
// returning 0 or 1.
int BootloaderWait::wait(FrozenUpgradeTarget &target, int timeoutMs)
{
    QElapsedTimer stopwatch;
    stopwatch.start();
    // The two clock functions are also replaceable separately. A supplied elapsedMs has to
    // advance, by itself or through the supplied sleep, or the time-out never comes.
    const auto elapsed = [this, &stopwatch] { return m_clock.elapsedMs ? m_clock.elapsedMs() : stopwatch.elapsed(); };
    const auto sleep = [this](int ms) {
        if (m_clock.sleep)
            m_clock.sleep(ms);
        else
            QThread::msleep(ms);
    };
    m_log(QStringLiteral("Waiting for the upgrade endpoint: checking 33C3:8899 HID and 33C3:6677 USB."));
    m_log(QStringLiteral("Upgrade target fixed: system location=%1, location required=%2, USB port=%3, port required=%4.")
              .arg(target.hidTarget.location)
              .arg(target.hidTarget.requireLocation ? 1 : 0)
              .arg(target.usbTarget.portPath)
              .arg(target.usbTarget.requirePortPath ? 1 : 0));
    // Both outlive a single pass: lastStatus feeds the time-out message, and lastUsbListing lets
    // logUsbListing skip an unchanged bus.
    QString lastStatus;
    QString lastUsbListing;
    for (;;) {
        // An exception from the listing or a probe ends the wait at once with -1; it is not
        // retried on the next pass.
        try {
            if (target.model == QLatin1String("VarnokPro") || target.model == QLatin1String("QARNVarnokPro"))
                logUsbListing(target, elapsed(), lastUsbListing);
            // The probe gets a copy, so the relaxed location rule below does not reach the
            // caller's target unless a HID match is found.
            HidUpgrader::Target hidCopy = target.hidTarget;
            // The port stands in when neither a HID path nor a location identifies the device.
            // With both empty and port "1-2.3" the filter is on and the location is no longer
            // required; with a location set the filter stays off and the requirement is kept.
            const bool filterByPort = hidCopy.path.isEmpty() && hidCopy.location.isEmpty() && !target.usbTarget.portPath.isEmpty();
            if (filterByPort)
                hidCopy.requireLocation = false;
            const HidUpgrader::Result hid = m_probes.hid(hidCopy, filterByPort, target.usbTarget.portPath);
            const UsbUpgrader::Result usb = m_probes.usb(target.usbTarget);
            // targetLocationId is always 0 on Linux: the USB selection alone decides.
            const bool hidFound = hid.success;
            const bool usbFound = usb.success;
            // Ambiguity stops the wait whatever time is left, because waiting longer could let one
            // candidate vanish and the other be flashed by chance.
            if ((hidFound && usbFound) || hid.code == QLatin1String("BOOTLOADER_AMBIGUOUS")
                || usb.code == QLatin1String("USB_TARGET_AMBIGUOUS")) {
                m_log(kAmbiguous);
                return -1;
            }
            if (usbFound) {
                target.usbTransport = true;
                m_log(QStringLiteral("USB bootloader seen by the system, locationID=0x%1; libusb state=%2: %3.")
                          .arg(target.targetLocationId, 8, 16, QLatin1Char('0'))
                          .arg(usb.code, usb.message));
                // The port that was matched becomes the fixed port, so later USB steps using this
                // target stay with the same device. It is made a requirement only when known,
                // since an empty port could not be matched.
                target.usbTarget.portPath = usb.portPath;
                if (!target.usbTarget.portPath.isEmpty())
                    target.usbTarget.requirePortPath = true;
                m_log(QStringLiteral("Matched target 33C3:6677: system location=%1, service=%2, fixed port=%3, libusb choice=%4, details=%5.")
                          .arg(target.hidTarget.location, QString(), target.usbTarget.portPath, usb.code, usb.message));
                return 1;
            }
            if (hidFound) {
                target.usbTransport = false;
                target.hidTarget.path = hid.bootloaderPath;
                // Carries the rule that found the endpoint into the target. If the port filter
                // replaced the location, a later selection must not ask for the location again.
                target.hidTarget.requireLocation = hidCopy.requireLocation;
                m_log(QStringLiteral("Matched target 33C3:8899, upgrading over HID, path=%1.").arg(hid.bootloaderPath));
                return 0;
            }
            // Overwritten on each pass, so the time-out message gives the reasons of the last one.
            lastStatus = hid.message + QStringLiteral(" / ") + usb.message;
        } catch (const std::exception &error) {
            m_log(QStringLiteral("Listing the upgrade endpoints failed: %1").arg(QString::fromUtf8(error.what())));
            return -1;
        }
        // The time is checked after the probes, so even a time-out of 0 gets one pass. The sleep
        // is not shortened to the time left: with 250 ms and instant probes, passes run at 0, 100
        // and 200, the last sleep ends at 300 and the wait stops without another pass.
        if (elapsed() < timeoutMs)
            sleep(100);
        if (elapsed() >= timeoutMs) {
            const QString text = QStringLiteral("%1 ms without a matching HID/USB bootloader; upgrade stopped. %2").arg(timeoutMs).arg(lastStatus);
            qDebug().noquote() << text;
            m_log(text);
            return -1;
        }
    }
}

// Logs the bus when its content changed since the last call; last holds the previous text and
// belongs to the wait loop. Nothing here influences which boot loader is accepted.
void BootloaderWait::logUsbListing(const FrozenUpgradeTarget &target, qint64 elapsed, QString &last)
{
    int error = 0;
    std::unique_ptr<UsbSession> session = m_access.usbSession(&error);
    const QList<UsbDeviceEntry> devices = session ? session->devices(&error) : QList<UsbDeviceEntry>();
    if (!session || error < 0) {
        // The marker text keeps a lasting failure from being logged on each pass. It also differs
        // from any real listing, so the first listing after a recovery is logged again.
        if (last != QLatin1String("listing failed")) {
            last = QStringLiteral("listing failed");
            qWarning() << "VarnokPro USB enumeration failed:" << error;
            m_log(QStringLiteral("VarnokPro USB listing failed: %1").arg(error));
        }
        return;
    }
    QStringList entries;
    for (const UsbDeviceEntry &device : devices) {
        const QString port = UsbUpgrader::portPathForDevice(device);
        // Keeps devices of vendor 33C3, the device in its application firmware, and whatever sits
        // on the target port, so the log shows the old device leaving and something else arriving
        // in its place.
        if (device.vendorId == 0x33C3 || (device.vendorId == target.vendorId && device.productId == target.productId)
            || (!target.usbTarget.portPath.isEmpty() && port == target.usbTarget.portPath))
            entries << QStringLiteral("%1:%2@%3").arg(hex4(device.vendorId), hex4(device.productId), port);
    }
    for (const HidDeviceEntry &hid : m_access.hidEnumerate(0x33C3, 0x8899))
        entries << QStringLiteral("HID 33c3:8899 interface=%1 port=%2 path=%3")
                       .arg(hid.interfaceNumber)
                       .arg(UsbUpgrader::portForApplicationHid(m_access, QString::fromUtf8(hid.path)), QString::fromUtf8(hid.path));
    // Sorted so that a mere change in enumeration order does not look like a change on the bus.
    entries.sort();
    const QString text = entries.isEmpty() ? QStringLiteral("no matching USB device") : entries.join(QStringLiteral(", "));
    // The waited time is left out of the compared text; with it, nearly every pass would count as
    // a change.
    if (text == last)
        return;
    last = text;
    const QString line = QStringLiteral("USB devices while VarnokPro switches: %1; target port=%2; waited=%3 ms")
                             .arg(text, target.usbTarget.portPath)
                             .arg(elapsed);
    qDebug().noquote() << line;
    m_log(line);
}

// The first boot loader in bus order decides if both kinds are attached. Unlike wait, it looks
// neither at ports nor for ambiguity.
int BootloaderWait::connectedBootloaderState(DeviceAccess &access)
{
    int error = 0;
    std::unique_ptr<UsbSession> session = access.usbSession(&error);
    if (!session) {
        qWarning() << "Failed to initialize temporary libusb context:" << error;
        return -1;
    }
    const QList<UsbDeviceEntry> devices = session->devices(&error);
    qDebug().noquote() << QStringLiteral("Device List Count:%1").arg(error < 0 ? error : int(devices.size()));
    if (error < 0) {
        qWarning() << "Failed to enumerate bootloader devices:" << error;
        return -1;
    }
    for (const UsbDeviceEntry &device : devices) {
        if (device.vendorId != 0x33C3)
            continue;
        if (device.productId == 0x6677)
            return 1;
        if (device.productId == 0x8899)
            return 0;
    }
    return -1;
}

// Adds to the caller's count without resetting it, so the caller must start it at a known value;
// the result tells whether this call found one.
bool BootloaderWait::countIapBootloaders(DeviceAccess &access, int &count)
{
    bool found = false;
    for (quint16 productId : {quint16(0x1031), quint16(0x1019)}) {
        for (const HidDeviceEntry &entry : access.hidEnumerate(0x5548, productId)) {
            if (DeviceScanner::isIapBootloader(entry.vendorId, entry.productId, entry.releaseNumber)) {
                ++count;
                found = true;
            }
        }
    }
    return found;
}
