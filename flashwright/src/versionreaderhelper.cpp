#include "versionreaderhelper.h"

#include "deviceaccess/deviceaccess.h"
#include "kxlibrary/kxdevice.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTimer>

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

constexpr int kWaitForVersionMs = 5000;

bool toInt(const QStringList &list, int index, int &value)
{
    if (index >= list.size())
        return false;
    bool ok = false;
    value = list.at(index).toInt(&ok, 10);
    return ok;
}

QString readFirmwareVersionInHelper(DeviceAccess &access, int vendorId, int productId, const QString &hidPath,
                                    const QString &expectedSerial, unsigned char reportId, QString *error)
{
    auto fail = [error](const QString &text) {
        if (error)
            *error = text;
        return QString();
    };
    if (hidPath.isEmpty())
        return fail(QStringLiteral("Selected HID path is unavailable."));

    const QList<HidDeviceEntry> entries = access.hidEnumerate(quint16(vendorId), quint16(productId));
    QString serial;
    int usagePage = -1;
    int usage = -1;
    for (const HidDeviceEntry &entry : entries) {
        if (QString::fromUtf8(entry.path) == hidPath) {
            serial = entry.serialNumber.trimmed();
            usagePage = entry.usagePage;
            usage = entry.usage;
            break;
        }
    }
    bool ambiguous = false;
    if (!serial.isEmpty()) {
        for (const HidDeviceEntry &entry : entries) {
            if (QString::fromUtf8(entry.path) == hidPath)
                continue;
            if (entry.serialNumber.trimmed() == serial && entry.usagePage == usagePage && entry.usage == usage) {
                ambiguous = true;
                break;
            }
        }
    }
    if (serial.isEmpty() || ambiguous || (!expectedSerial.isEmpty() && expectedSerial != serial))
        return fail(QStringLiteral("Selected HID device cannot be identified uniquely by KXLibrary."));

    // Never closed or destroyed: the process ends right after the answer.
    auto *device = new KXDevice(nullptr, nullptr);
    device->setSoftwareUUID(QStringLiteral("Flashwright"));
    device->setCurrentDeviceUUID(serial);
    device->setSupportGetDeviceVersion(true);
    if (!device->open(vendorId, productId, serial, usagePage, usage, reportId, 1))
        return fail(QStringLiteral("KXLibrary could not open the selected HID device: ") + device->getLastError());

    QString version = device->getStoredFirmwareVersion().trimmed();
    if (version.isEmpty()) {
        QEventLoop loop;
        QTimer timer;
        timer.setSingleShot(true);
        QObject::connect(device, &KXDevice::sigUpdateFirmwareVersionDisplay, &loop, [&](const QString &text) {
            version = text.trimmed();
            loop.quit();
        });
        QObject::connect(&timer, &QTimer::timeout, &loop, &QEventLoop::quit);
        device->sendGetHardwareFirmwareVersion();
        if (version.isEmpty()) {
            timer.start(kWaitForVersionMs);
            loop.exec();
        }
        if (version.isEmpty())
            version = device->getStoredFirmwareVersion().trimmed();
        if (version.isEmpty())
            return fail(QStringLiteral("KXLibrary did not return a firmware version within 5 seconds."));
    }
    return version;
}

}

namespace VersionHelper {

Arguments parseArguments(const QStringList &list)
{
    Arguments arguments;
    const bool converted = toInt(list, 2, arguments.vendorId) & toInt(list, 3, arguments.productId) & toInt(list, 6, arguments.reportId);
    arguments.valid = list.size() == 7 && converted && arguments.vendorId >= 0 && arguments.vendorId <= 0xFFFF
        && arguments.productId >= 0 && arguments.productId <= 0xFFFF && arguments.reportId >= 0 && arguments.reportId <= 255;
    if (arguments.valid) {
        arguments.hidPath = list.at(4);
        arguments.serialNumber = list.at(5);
    }
    return arguments;
}

QByteArray resultLine(const QString &version, const QString &error)
{
    // QJsonObject sorts its keys: "error" comes before "version", as the line wants.
    const QJsonObject body{{QStringLiteral("error"), error}, {QStringLiteral("version"), version}};
    return QByteArray(kResultPrefix) + QJsonDocument(body).toJson(QJsonDocument::Compact) + '\n';
}

void runIfRequested(int argc, char **argv)
{
    if (argc < 2 || std::strcmp(argv[1], kSwitch) != 0)
        return;
    qputenv("LANG", "C.UTF-8");
    qputenv("LC_ALL", "C.UTF-8");
    auto *application = new QCoreApplication(argc, argv);
    runDeviceVersionHelper(application->arguments());
}

}

void runDeviceVersionHelper(const QStringList &arguments)
{
    const VersionHelper::Arguments parsed = VersionHelper::parseArguments(arguments);
    QString version;
    QString error;
    if (!parsed.valid)
        error = QStringLiteral("Invalid KXLibrary version reader arguments.");
    else
        version = readFirmwareVersionInHelper(*DeviceAccess::fromEnvironment(), parsed.vendorId, parsed.productId,
                                              parsed.hidPath, parsed.serialNumber,
                                              static_cast<unsigned char>(parsed.reportId), &error);
    if (!version.isEmpty())
        error.clear();
    // One write, flushed, then the immediate end: nothing may follow the result line.
    const QByteArray line = VersionHelper::resultLine(version, error);
    std::fwrite(line.constData(), 1, size_t(line.size()), stdout);
    std::fflush(stdout);
    std::_Exit(version.isEmpty() ? 2 : 0);
}
