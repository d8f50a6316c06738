/*
 * Looks at what is attached, stores the finding in the controller's DeviceSelection and shows it
 * as status and model. UpDateConnectAndTitle runs one pass in order of precedence: IAP boot
 * loaders, then the HID and USB boot loaders, then supported devices running their application;
 * the first kind found ends the search. For a supported device CheckUSBConnect picks the table
 * row, and for HID-driven models findDevices opens the interface that the later switch command may
 * use. In a launch mode the pass also requests the upgrade, once per selection.
 */
#include "discovery/connectioncheck.h"

#include "controller/controllerseams.h"
#include "controller/flashwrightpaths.h"
#include "deviceaccess/deviceaccess.h"
#include "discovery/bootloaderwait.h"
#include "discovery/controldevicelist.h"
#include "discovery/flashwrightdiscovery.h"
#include "discovery/modelfamilies.h"
#include "language/languageutilities.h"

#include <QDebug>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTextStream>

namespace {

// Opens the file anew for each call and closes it on return, so the text is on its way to disk
// before the next step. A folder that could not be made shows up as a failed open. The flag
// selects how that failure is reported, not which file is used.
bool appendText(const QString &name, const QString &text, bool warnAsLogTxt)
{
    const QString path = FlashwrightPaths::writableLogFilePath(name);
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    if (!file.open(QIODevice::Append | QIODevice::Text)) {
        if (warnAsLogTxt)
            qWarning() << "Failed to open log.txt for appending:" << path << file.errorString();
        else
            qDebug() << path << file.errorString();
        return false;
    }
    file.write(text.toUtf8());
    return true;
}

}

ConnectionCheck::ConnectionCheck(DiscoveryControl &controller, DeviceAccess &access)
    : m_controller(controller)
    , m_access(access)
{
}

void ConnectionCheck::log(const QString &text)
{
    m_controller.log(text);
}

void ConnectionCheck::showStatus(const char *key, const QString &fallback, Qt::GlobalColor color)
{
    m_controller.setDeviceStatus(flashwrightText(key, fallback), color);
}

void ConnectionCheck::showModel(const QString &model)
{
    m_controller.setDeviceModel(model);
}

// The ids arrive as text already formatted by the caller, which passes decimal numbers: 0x33C3
// appears as 13251.
void ConnectionCheck::logDeviceInfo(const QString &vendorId, const QString &productId, const QString &path)
{
    appendText(QStringLiteral("log.txt"), QStringLiteral("Found device: VID: %1 PID: %2Path:%3\n").arg(vendorId, productId, path), true);
}

// The block is built in memory and appended in one go, which keeps one device's lines together.
// Values are decimal, so a bcdUSB of 0x0200 reads 512.
void ConnectionCheck::writeDeviceDescriptorToLog(const UsbDeviceEntry &d)
{
    QString block;
    const auto line = [&block](const char *name, int value) {
        block += QStringLiteral("get_device_descriptor.%1: %2\n").arg(QString::fromLatin1(name)).arg(value);
    };
    line("PID", d.productId);
    line("VID", d.vendorId);
    line("bDescriptorType", d.descriptorType);
    line("bDeviceClass", d.deviceClass);
    line("bDeviceSubClass", d.deviceSubClass);
    line("bDeviceProtocol", d.deviceProtocol);
    line("bcdDevice", d.bcdDevice);
    line("bLength", d.length);
    line("bNumConfigurations", d.numConfigurations);
    line("bMaxPacketSize0", d.maxPacketSize0);
    line("bcdUSB", d.bcdUsb);
    line("iManufacturer", d.manufacturerIndex);
    line("iProduct", d.productIndex);
    line("iSerialNumber", d.serialNumberIndex);
    block += QString(41, QLatin1Char('-')) + QLatin1Char('\n');
    appendText(QStringLiteral("UPDLog.txt"), block, false);
}

// Adds to count without resetting it, so the caller starts it at 0. A session that cannot be had
// leaves the list empty and gives the same answer as a bus without a boot loader.
bool ConnectionCheck::CheckUSBConnect_HasBootloader(int &count)
{
    int error = 0;
    std::unique_ptr<UsbSession> session = m_access.usbSession(&error);
    const QList<UsbDeviceEntry> devices = session ? session->devices(&error) : QList<UsbDeviceEntry>();
    qDebug().noquote() << QStringLiteral("Device List Count:%1").arg(error < 0 ? error : int(devices.size()));
    bool found = false;
    for (const UsbDeviceEntry &device : devices) {
        if ((device.vendorId == BootloaderIds::HidVid && device.productId == BootloaderIds::HidPid)
            || (device.vendorId == BootloaderIds::UsbVid && device.productId == BootloaderIds::UsbPid)) {
            ++count;
            found = true;
        }
    }
    return found;
}

// Decides whether a row whose ids already match may be used in the current launch mode. Lubrec
// mode is tested first and so wins if both modes are set.
bool ConnectionCheck::rowMatches(const QString &name) const
{
    const LaunchSettings &launch = m_controller.launch();
    if (launch.lubrecMode)
        return name == QLatin1String("Lubrec");
    if (launch.trevixMode)
        return FlashwrightDiscovery::trevixAdmits(launch.deviceName, name);
    // The extra look at the devices runs for this one name only, as the short circuit admits other
    // names without it.
    return name != QLatin1String("Perrex_L_old") || FlashwrightDiscovery::perrexOldPresent(m_access);
}

// The device loop is the outer one, so bus order decides between two supported devices, and table
// order only between rows for the same device. Returns true at the first match and looks no
// further.
bool ConnectionCheck::CheckUSBConnect(bool logDescriptors)
{
    int error = 0;
    std::unique_ptr<UsbSession> session = m_access.usbSession(&error);
    const QList<UsbDeviceEntry> devices = session ? session->devices(&error) : QList<UsbDeviceEntry>();
    qDebug().noquote() << QStringLiteral("Device List Count:%1").arg(error < 0 ? error : int(devices.size()));
    if (error < 0 || devices.isEmpty())
        return false;
    for (const UsbDeviceEntry &device : devices) {
        // Descriptors are written up to and including the matching device, since the match ends
        // the loop.
        if (logDescriptors)
            writeDeviceDescriptorToLog(device);
        DeviceSelection &selection = m_controller.selection();
        for (const SupportedDeviceRow &row : m_controller.supportedDeviceRows()) {
            // A row turned down by rowMatches does not end the search: a later row with the same
            // ids can still fit.
            if (row.vid != device.vendorId || row.pid != device.productId || !rowMatches(row.name))
                continue;
            // Stored before findDevices runs, which reads the name and ids from the selection.
            selection.selectedProfile = row;
            // Lubrec mode needs nothing but the row here: no HID interface is opened and duoDevice
            // keeps its value.
            if (m_controller.launch().lubrecMode)
                return true;
            if (ModelFamilies::isHidDriven(row.name)) {
                selection.duoDevice = true;
                // The device counts as found even if no interface could be opened; the missing
                // handle is then noticed by the bootloader switch.
                findDevices();
            } else {
                selection.duoDevice = false;
                if (!m_controller.launch().trevixMode && ModelFamilies::isIapModel(row.name))
                    m_controller.setIapDevice(row.vid, row.pid);
            }
            return true;
        }
    }
    return false;
}

// Opens the interface of the selected profile that HID-driven models are upgraded through, and
// keeps it in selection.duo. Needs selectedProfile to be set.
void ConnectionCheck::findDevices()
{
    DeviceSelection &selection = m_controller.selection();
    // The old handle goes first, so a search without a result leaves no handle to a device that
    // may have been unplugged.
    selection.duo.close();
    const QString &model = selection.selectedProfile.name;
    // Hulmek and Tramb X are taken out of their groups. A model in neither group gets no handle,
    // but the loop still logs the interfaces.
    const bool firstGroup = ModelFamilies::inCol04Devices(model) && model != QLatin1String("Hulmek");
    const bool secondGroup = ModelFamilies::inMi00Devices(model) && model != QLatin1String("Tramb X");
    // Zero for both ids asks hidapi for any device, so that the log lists foreign interfaces too;
    // the profile's ids are compared below.
    for (const HidDeviceEntry &entry : m_access.hidEnumerate(0, 0)) {
        const QString path = QString::fromUtf8(entry.path);
        qDebug().noquote() << "Found device: VID: " << entry.vendorId << " PID: " << entry.productId << " Path: " << path;
        logDeviceInfo(QString::number(entry.vendorId), QString::number(entry.productId), path);
        if (entry.vendorId != selection.selectedProfile.vid || entry.productId != selection.selectedProfile.pid)
            continue;
        if (!firstGroup && !secondGroup)
            continue;
        qDebug().noquote() << "duoDevstr: " << path;
        // Interface 1 is wanted for first-group models with the Varnok upgrade interface,
        // interface 0 for the rest. An entry with the right ids but another number is passed over.
        const int wanted = firstGroup && ModelFamilies::usesVarnokUpgradeInterface(model) ? 1 : 0;
        if (entry.interfaceNumber != wanted)
            continue;
        std::unique_ptr<HidDeviceHandle> handle = m_access.hidOpen(entry.path);
        if (!handle) {
            qDebug().noquote() << (firstGroup ? "Opening the device failed: " : "Opening the devices failed") << model << wanted << path;
            // A failed open moves on to the next entry, since another one may have the same ids
            // and interface number.
            continue;
        }
        // Handle and path are set as a pair, because the switch reads the report descriptor by
        // path and writes through the handle.
        selection.duo.handle = std::move(handle);
        selection.duo.path = entry.path;
        log(firstGroup ? QStringLiteral("find DuoDevices ")
                       : QStringLiteral("find DuoDevices at PirrelPro , Orvo-Pirrel , Orvo-PirrelE"));
        return;
    }
    log(QStringLiteral("not find DuoDevices!"));
}

// Each branch sets the selection flags as well as the display, so that nothing from the previous
// pass contradicts what is shown. The boot loader branches return early, and an application device
// attached beside a boot loader is not looked at.
void ConnectionCheck::UpDateConnectAndTitle()
{
    DiscoveryControl &c = m_controller;
    DeviceSelection &selection = c.selection();
    const LaunchSettings &launch = c.launch();
    int iapCount = 0;
    selection.connectedBootloaders = 0;
    if (BootloaderWait::countIapBootloaders(m_access, iapCount)) {
        selection.connectedBootloaders = iapCount;
        selection.bootloaderFound = false;
        selection.isFindIapBootloader = true;
        // The IAP boot loader does not tell which model it belongs to, so the name is emptied
        // while method marks the way it is upgraded.
        selection.selectedProfile.name.clear();
        selection.selectedProfile.vid = 0x5548;
        selection.selectedProfile.pid = 0x1031;
        selection.selectedProfile.method = SupportedDeviceRow::Iap;
        log(QStringLiteral("Find IAP Bootloader Dev.!!, bootloader Count: %1").arg(iapCount));
        c.setDeviceStatusColor(Qt::red);
        // Only a single boot loader is prepared for the upgrade; with two or more the user is told
        // and nothing is started.
        if (iapCount == 1) {
            log(QStringLiteral("Run IAP Bootloader User Chose Mode."));
            showStatus("Find IAP Bootloader", QStringLiteral("IAP bootloader found"), Qt::red);
            showModel(QStringLiteral("IAP Bootloader"));
            c.setIapDevice(0x5548, 0x1031);
            c.prepareIapDevice();
        } else {
            log(QStringLiteral("warnning: iapBootloaderCount>1"));
            showStatus("Bootloader>1", QStringLiteral("More than one bootloader"), Qt::red);
        }
        return;
    }
    selection.isFindIapBootloader = false;
    // Has to start at zero, as the check only adds to it.
    int count = 0;
    const bool hasBootloader = CheckUSBConnect_HasBootloader(count);
    qDebug().noquote() << "Connected devices found: " << selection.selectedProfile.name << hasBootloader << count;
    if (hasBootloader) {
        selection.connectedBootloaders = count;
        // selectedProfile is left as it was, so a device that was recognised before it entered its
        // boot loader keeps its name and ids.
        selection.bootloaderFound = true;
        log(QStringLiteral("Find Bootloader Dev.!!, bootloader Count: %1").arg(count));
        c.setDeviceStatusColor(Qt::red);
        if (count == 1) {
            log(QStringLiteral("Run User Chose Mode."));
            showStatus("FindBootloader", QStringLiteral("Bootloader found"), Qt::red);
            // A device a failed burn left in its boot loader: a launch mode starts it again,
            // or the launch would wait for ever.
            if ((launch.lubrecMode || launch.trevixMode) && !selection.commandLineDeviceSelected) {
                // Set before the request, so that a later pass, or one the request itself causes,
                // does not ask for a second start.
                selection.commandLineDeviceSelected = true;
                c.requestUpgradeStart();
            }
        } else {
            log(QStringLiteral("warnning: bootloaderCount>1"));
            showStatus("Bootloader>1", QStringLiteral("More than one bootloader"), Qt::red);
        }
        return;
    }
    selection.bootloaderFound = false;
    // Without a match the profile would still describe the device of an earlier pass, so it is
    // emptied before the name is read below.
    if (!CheckUSBConnect(false)) {
        selection.selectedProfile.name.clear();
        selection.selectedProfile.vid = 0;
        selection.selectedProfile.pid = 0;
        selection.selectedProfile.method = SupportedDeviceRow::Burn;
    }
    // A copy, not a reference: the branches below may clear the name in the selection.
    const QString name = selection.selectedProfile.name;
    qDebug().noquote() << "Looking for the device named: " << name;
    ControlDeviceList list(c.controlDeviceListPath(), [&c](const QString &text) { c.logDeviceCheck(text); });
    const bool listed = list.isModelOn(name);
    if (listed && !name.isEmpty())
        c.logDeviceCheck(QStringLiteral("Find deviceName: ") + name);
    const QString model = ModelFamilies::displayModelName(name);
    // Comes before the branches that look at the control list, so a launch mode goes ahead even
    // with a model that is not listed.
    if ((launch.lubrecMode || launch.trevixMode) && !name.isEmpty()) {
        showStatus("Device Detected", QStringLiteral("Device found"), Qt::darkGreen);
        showModel(model);
        if (!selection.commandLineDeviceSelected) {
            selection.commandLineDeviceSelected = true;
            c.requestUpgradeStart();
        }
    } else if (listed && !name.isEmpty() && selection.selectedProfile.method != SupportedDeviceRow::Iap) {
        showStatus("Device Detected", QStringLiteral("Device found"), Qt::darkGreen);
        showModel(model);
    } else if (!listed || name.isEmpty()) {
        // Also reached by a connected device that is not on the control list: it is dropped from
        // the selection and shown as not detected, so no upgrade can pick up its ids from there.
        selection.selectedProfile.name.clear();
        selection.selectedProfile.vid = 0;
        selection.selectedProfile.pid = 0;
        selection.selectedProfile.method = SupportedDeviceRow::Burn;
        showStatus("Device not detected", QStringLiteral("No device found"), Qt::blue);
        showModel(QString());
    } else {
        // What remains is a listed, named model whose method is Iap, outside the launch modes. Its
        // application is still running, and it is prepared for the IAP way at once.
        showStatus("IAP Device Detected", QStringLiteral("IAP device found"), Qt::darkGreen);
        showModel(model);
        c.prepareIapDevice();
    }
}
