#include "discovery/connectioncheck.h"

#include "controller/bringtoforeground.h"
#include "controller/flashwrightpaths.h"
#include "deviceaccess/deviceaccess.h"
#include "discovery/bootloaderwait.h"
#include "discovery/controldevicelist.h"
#include "discovery/flashwrightdiscovery.h"
#include "discovery/modelfamilies.h"
#include "iap/iapupdate.h"
#include "language/languageutilities.h"

#include <QDebug>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QPushButton>
#include <QTextStream>

namespace {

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

ConnectionCheck::ConnectionCheck(bringToForeground &controller, DeviceAccess &access)
    : m_controller(controller)
    , m_access(access)
{
}

void ConnectionCheck::log(const QString &text)
{
    emit m_controller.sigAppendLog(m_controller.logWindow, text);
}

void ConnectionCheck::showStatus(const char *key, const QString &fallback, Qt::GlobalColor color)
{
    if (m_controller.deviceStatusLabel)
        m_controller.deviceStatusLabel->setText(flashwrightText(key, fallback));
    m_controller.setDeviceStatusColor(color);
}

void ConnectionCheck::showModel(const QString &model)
{
    if (m_controller.modelLabel)
        m_controller.modelLabel->setText(flashwrightText("Device Model", QStringLiteral("Model: ")) + model);
}

void ConnectionCheck::logDeviceInfo(const QString &vendorId, const QString &productId, const QString &path)
{
    appendText(QStringLiteral("log.txt"), QStringLiteral("Found device: VID: %1 PID: %2Path:%3\n").arg(vendorId, productId, path), true);
}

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

bool ConnectionCheck::rowMatches(const QString &name) const
{
    if (m_controller.lubrecMode)
        return name == QLatin1String("Lubrec");
    if (m_controller.trevixMode)
        return FlashwrightDiscovery::trevixAdmits(m_controller.deviceName, name);
    return name != QLatin1String("Perrex_L_old") || FlashwrightDiscovery::perrexOldPresent(m_access);
}

bool ConnectionCheck::CheckUSBConnect(bool logDescriptors)
{
    int error = 0;
    std::unique_ptr<UsbSession> session = m_access.usbSession(&error);
    const QList<UsbDeviceEntry> devices = session ? session->devices(&error) : QList<UsbDeviceEntry>();
    qDebug().noquote() << QStringLiteral("Device List Count:%1").arg(error < 0 ? error : int(devices.size()));
    if (error < 0 || devices.isEmpty())
        return false;
    for (const UsbDeviceEntry &device : devices) {
        if (logDescriptors)
            writeDeviceDescriptorToLog(device);
        for (const SupportedDeviceRow &row : m_controller.supportedDevices) {
            if (row.vid != device.vendorId || row.pid != device.productId || !rowMatches(row.name))
                continue;
            m_controller.selectedProfile = row;
            if (m_controller.lubrecMode)
                return true;
            if (ModelFamilies::isHidDriven(row.name)) {
                m_controller.duoDevice = true;
                findDevices();
            } else {
                m_controller.duoDevice = false;
                auto *dialog = qobject_cast<IAPUpDate *>(m_controller.iapDialog.data());
                if (!m_controller.trevixMode && ModelFamilies::isIapModel(row.name) && dialog) {
                    dialog->productId = row.pid;
                    dialog->vendorId = row.vid;
                }
            }
            return true;
        }
    }
    return false;
}

void ConnectionCheck::findDevices()
{
    m_controller.duo.close();
    const QString &model = m_controller.selectedProfile.name;
    const bool firstGroup = ModelFamilies::inCol04Devices(model) && model != QLatin1String("Hulmek");
    const bool secondGroup = ModelFamilies::inMi00Devices(model) && model != QLatin1String("Tramb X");
    for (const HidDeviceEntry &entry : m_access.hidEnumerate(0, 0)) {
        const QString path = QString::fromUtf8(entry.path);
        qDebug().noquote() << "Found device: VID: " << entry.vendorId << " PID: " << entry.productId << " Path: " << path;
        logDeviceInfo(QString::number(entry.vendorId), QString::number(entry.productId), path);
        if (entry.vendorId != m_controller.selectedProfile.vid || entry.productId != m_controller.selectedProfile.pid)
            continue;
        if (!firstGroup && !secondGroup)
            continue;
        qDebug().noquote() << "duoDevstr: " << path;
        const int wanted = firstGroup && ModelFamilies::usesVarnokUpgradeInterface(model) ? 1 : 0;
        if (entry.interfaceNumber != wanted)
            continue;
        std::unique_ptr<HidDeviceHandle> handle = m_access.hidOpen(entry.path);
        if (!handle) {
            qDebug().noquote() << (firstGroup ? "Opening the device failed: " : "Opening the devices failed") << model << wanted << path;
            continue;
        }
        m_controller.duo.handle = std::move(handle);
        m_controller.duo.path = entry.path;
        log(firstGroup ? QStringLiteral("find DuoDevices ")
                       : QStringLiteral("find DuoDevices at PirrelPro , Orvo-Pirrel , Orvo-PirrelE"));
        return;
    }
    log(QStringLiteral("not find DuoDevices!"));
}

void ConnectionCheck::UpDateConnectAndTitle()
{
    bringToForeground &c = m_controller;
    int iapCount = 0;
    if (BootloaderWait::countIapBootloaders(m_access, iapCount)) {
        c.bootloaderFound = false;
        gIsFindIapBootloader = true;
        c.selectedProfile.name.clear();
        c.selectedProfile.vid = 0x5548;
        c.selectedProfile.pid = 0x1031;
        c.selectedProfile.method = SupportedDeviceRow::Iap;
        log(QStringLiteral("Find IAP Bootloader Dev.!!, bootloader Count: %1").arg(iapCount));
        c.setDeviceStatusColor(Qt::red);
        if (iapCount == 1) {
            log(QStringLiteral("Run IAP Bootloader User Chose Mode."));
            showStatus("Find IAP Bootloader", QStringLiteral("IAP bootloader found"), Qt::red);
            showModel(QStringLiteral("IAP Bootloader"));
            if (auto *dialog = qobject_cast<IAPUpDate *>(c.iapDialog.data())) {
                dialog->productId = 0x1031;
                dialog->vendorId = 0x5548;
                dialog->DefaultUsbProfileChose();
            }
        } else {
            log(QStringLiteral("warnning: iapBootloaderCount>1"));
            showStatus("Bootloader>1", QStringLiteral("More than one bootloader"), Qt::red);
        }
        return;
    }
    gIsFindIapBootloader = false;
    int count = 0;
    const bool hasBootloader = CheckUSBConnect_HasBootloader(count);
    qDebug().noquote() << "Connected devices found: " << c.selectedProfile.name << hasBootloader << count;
    if (hasBootloader) {
        c.bootloaderFound = true;
        log(QStringLiteral("Find Bootloader Dev.!!, bootloader Count: %1").arg(count));
        c.setDeviceStatusColor(Qt::red);
        if (count == 1) {
            log(QStringLiteral("Run User Chose Mode."));
            showStatus("FindBootloader", QStringLiteral("Bootloader found"), Qt::red);
            // A device a failed burn left in its boot loader: a launch mode starts it again,
            // or the launch would wait for ever.
            if ((c.lubrecMode || c.trevixMode) && c.startButton && !c.commandLineDeviceSelected) {
                c.commandLineDeviceSelected = true;
                c.startButton->click();
            }
        } else {
            log(QStringLiteral("warnning: bootloaderCount>1"));
            showStatus("Bootloader>1", QStringLiteral("More than one bootloader"), Qt::red);
        }
        return;
    }
    c.bootloaderFound = false;
    if (!CheckUSBConnect(false)) {
        c.selectedProfile.name.clear();
        c.selectedProfile.vid = 0;
        c.selectedProfile.pid = 0;
        c.selectedProfile.method = SupportedDeviceRow::Burn;
    }
    const QString name = c.selectedProfile.name;
    qDebug().noquote() << "Looking for the device named: " << name;
    ControlDeviceList list(c.controlDeviceListPath(), [this](const QString &text) { log(text); });
    const bool listed = list.isModelOn(name);
    if (listed && !name.isEmpty())
        log(QStringLiteral("Find deviceName: ") + name);
    const QString model = ModelFamilies::displayModelName(name);
    if ((c.lubrecMode || c.trevixMode) && !name.isEmpty()) {
        showStatus("Device Detected", QStringLiteral("Device found"), Qt::darkGreen);
        showModel(model);
        if (c.startButton && !c.commandLineDeviceSelected) {
            c.commandLineDeviceSelected = true;
            c.startButton->click();
        }
    } else if (listed && !name.isEmpty() && c.selectedProfile.method != SupportedDeviceRow::Iap) {
        showStatus("Device Detected", QStringLiteral("Device found"), Qt::darkGreen);
        showModel(model);
    } else if (!listed || name.isEmpty()) {
        c.selectedProfile.name.clear();
        c.selectedProfile.vid = 0;
        c.selectedProfile.pid = 0;
        c.selectedProfile.method = SupportedDeviceRow::Burn;
        showStatus("Device not detected", QStringLiteral("No device found"), Qt::blue);
        showModel(QString());
    } else {
        showStatus("IAP Device Detected", QStringLiteral("IAP device found"), Qt::darkGreen);
        showModel(model);
        if (auto *dialog = qobject_cast<IAPUpDate *>(c.iapDialog.data()))
            dialog->DefaultUsbProfileChose();
    }
}
