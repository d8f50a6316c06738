#include "kxsimulatedbusenvironment.h"

#include "kxsimulatedaicbootloader.h"
#include "kxsimulateddevice.h"
#include "kxsimulatedhidinterface.h"
#include "kxsimulatedusbbus.h"

#include <QStringList>
#include <QUrlQuery>

#include <cstdlib>

namespace {

bool parsePort(const QString &text, int &bus, QList<int> &ports)
{
    bool ok = false;
    bus = text.section(QLatin1Char(':'), 0, 0).toInt(&ok);
    ports.clear();
    for (const QString &number : text.section(QLatin1Char(':'), 1).split(QLatin1Char('.'), Qt::SkipEmptyParts))
        ports << number.toInt();
    return ok && !ports.isEmpty();
}

// "kx@<bus>:<ports>?vid=..&pid=..&serial=..&interface=..&usagePage=..&usage=..&version=..": a
// stream controller in its application firmware, listed on the bus and answering KXDevice.
void attachStreamController(const QString &port, const QUrlQuery &query)
{
    KXSimulatedUsbDescription description;
    if (!parsePort(port, description.busNumber, description.portNumbers))
        return;
    auto number = [&query](const char *key, int fallback) {
        bool ok = false;
        const int value = query.queryItemValue(QString::fromLatin1(key)).toInt(&ok);
        return ok ? value : fallback;
    };
    description.vendorId = quint16(number("vid", 0x5548));
    description.productId = quint16(number("pid", 0x1028));
    description.serialNumber = query.queryItemValue(QStringLiteral("serial"), QUrl::FullyDecoded);
    description.hidInterfaceNumber = number("interface", 0);
    description.usagePage = quint16(number("usagePage", 0xFFA0));
    description.usage = quint16(number("usage", 1));
    description.product = QStringLiteral("Simulated stream controller");
    KXSimulatedHidInterface::attachToBus(description);

    KXSimulatedDeviceModel model;
    model.vendorId = description.vendorId;
    model.productId = description.productId;
    model.serialNumber = description.serialNumber;
    model.usagePage = description.usagePage;
    model.usage = description.usage;
    model.interfaceNumber = description.hidInterfaceNumber;
    model.firmwareVersion = query.queryItemValue(QStringLiteral("version"), QUrl::FullyDecoded);
    KXSimulatedDeviceHub::instance().attach(model);
}

} // namespace

namespace KXSimulatedBusEnvironment {

void attachListedDevices()
{
    const QString value = QString::fromLocal8Bit(std::getenv(KXSimulatedUsbBus::environmentVariable()));
    for (const QString &item : value.split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
        const QString kind = item.section(QLatin1Char('@'), 0, 0).trimmed();
        const QString rest = item.section(QLatin1Char('@'), 1);
        const QString port = rest.section(QLatin1Char('?'), 0, 0);
        if (kind == QLatin1String("kx")) {
            attachStreamController(port, QUrlQuery(rest.section(QLatin1Char('?'), 1)));
            continue;
        }
        KXSimulatedAicBootloader::Options options;
        // A listed device that runs its application (from the start, or after a burn resets
        // it) offers the output report a real one has, so the boot-loader switch can go out:
        // 64 bytes under report id 4, the report the docks take.
        options.applicationReportDescriptor = QByteArray::fromHex("8504750895409102");
        if (kind == QLatin1String("aic-app-usb") || kind == QLatin1String("aic-app-hid")) {
            // A running device that the switch report sends to its boot loader on this port.
            const QUrlQuery query(rest.section(QLatin1Char('?'), 1));
            options.startInApplication = true;
            options.link = kind.endsWith(QLatin1String("hid")) ? KXSimulatedAicBootloader::Link::Hid
                                                               : KXSimulatedAicBootloader::Link::Usb;
            options.inResidueIsLength = options.link == KXSimulatedAicBootloader::Link::Hid;
            bool ok = false;
            const int vid = query.queryItemValue(QStringLiteral("vid")).toInt(&ok, 0);
            if (ok)
                options.applicationVendorId = quint16(vid);
            const int pid = query.queryItemValue(QStringLiteral("pid")).toInt(&ok, 0);
            if (ok)
                options.applicationProductId = quint16(pid);
            if (query.hasQueryItem(QStringLiteral("serial")))
                options.applicationSerial = query.queryItemValue(QStringLiteral("serial"), QUrl::FullyDecoded);
        } else if (kind == QLatin1String("aic-hid")) {
            options.link = KXSimulatedAicBootloader::Link::Hid;
        } else if (kind != QLatin1String("aic-usb")) {
            continue;
        }
        // "hwinfo=<n>": the length of the hardware record (Burnlet expects 108);
        // "tags=continue": the host keeps counting tags across opens (Burnlet does).
        const QUrlQuery boot(rest.section(QLatin1Char('?'), 1));
        bool lengthOk = false;
        const int hardwareInfoLength = boot.queryItemValue(QStringLiteral("hwinfo")).toInt(&lengthOk);
        if (lengthOk && hardwareInfoLength > 0)
            options.commands.hardwareInfoLength = hardwareInfoLength;
        if (boot.queryItemValue(QStringLiteral("tags")) == QLatin1String("continue"))
            options.tagsFromZeroAfterOpen = false;
        // "flash=<folder>": where a finished burn leaves what the device holds.
        options.flashFolder = boot.queryItemValue(QStringLiteral("flash"), QUrl::FullyDecoded);
        if (parsePort(port, options.busNumber, options.portNumbers))
            KXSimulatedAicBootloader::attachToBus(options);
    }
}

} // namespace KXSimulatedBusEnvironment
