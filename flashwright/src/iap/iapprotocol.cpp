#include "iap/iapprotocol.h"

#include "kxlibrary/iapblockcrc.h"

namespace Iap {

namespace {
constexpr int kCommandSize = 64;
constexpr int kReportSize = 65;
}

QByteArray simpleCommand(quint8 code)
{
    QByteArray command(kCommandSize, '\0');
    command[0] = char(0x5A);
    command[1] = char(code);
    return command;
}

void putBe32(QByteArray &command, int position, quint32 value)
{
    for (int i = 0; i < 4; ++i)
        command[position + i] = char(value >> (24 - 8 * i));
}

void putBe16(QByteArray &command, int position, quint16 value)
{
    command[position] = char(value >> 8);
    command[position + 1] = char(value & 0xFF);
}

bool isAccepted(const QByteArray &answer, quint8 code)
{
    return answer.size() >= 4 && quint8(answer[0]) == 0x5A && quint8(answer[1]) == code && quint8(answer[2]) == 0xFF
        && answer[3] == 0;
}

quint32 answerValue(const QByteArray &answer)
{
    if (answer.size() < 8)
        return 0;
    return quint32(quint8(answer[4])) << 24 | quint32(quint8(answer[5])) << 16 | quint32(quint8(answer[6])) << 8 | quint8(answer[7]);
}

bool writeHidReport(HidDeviceHandle &handle, const QByteArray &command, QString *errorText)
{
    QByteArray report(kReportSize, '\0');
    report.replace(1, qMin<int>(kCommandSize, int(command.size())), command.left(kCommandSize));
    if (handle.write(report) > 0)
        return true;
    if (errorText)
        *errorText = QStringLiteral("hid_write failed: ") + handle.errorText();
    return false;
}

QByteArray normaliseAnswer(const QByteArray &received)
{
    QByteArray answer = received;
    if (answer.size() >= 2 && answer[0] == 0 && quint8(answer[1]) == 0x5A)
        answer.remove(0, 1);
    answer.append(QByteArray(qMax<qsizetype>(0, kCommandSize - answer.size()), '\0'));
    return answer.left(kCommandSize);
}

bool readHidReport(HidDeviceHandle &handle, QByteArray &answer, QString *errorText)
{
    QByteArray received;
    const int count = handle.read(received, kReportSize, kAnswerTimeoutMs);
    if (count == 0) {
        if (errorText)
            *errorText = QStringLiteral("hid_read timeout");
        return false;
    }
    if (count < 0) {
        if (errorText)
            *errorText = QStringLiteral("hid_read failed: ") + handle.errorText();
        return false;
    }
    answer = normaliseAnswer(received.left(count));
    return true;
}

bool sendAndRead(HidDeviceHandle &handle, const QByteArray &command, QByteArray &answer, QString *errorText)
{
    return writeHidReport(handle, command, errorText) && readHidReport(handle, answer, errorText);
}

const std::array<quint32, 256> &crc32Table()
{
    return IapBlockCrc::table();
}

quint32 calculateAt32Crc(const QByteArray &bytes)
{
    return IapBlockCrc::compute(bytes);
}

QString hidDeviceIdText(const HidDeviceId &id)
{
    return QStringLiteral("VID=0x%1 PID=0x%2").arg(id.vendorId, 4, 16, QLatin1Char('0')).arg(id.productId, 4, 16, QLatin1Char('0'));
}

void appendUniqueHidDeviceId(QList<HidDeviceId> &list, const HidDeviceId &id)
{
    if (!list.contains(id))
        list.append(id);
}

bool isBootloaderInterface(const HidDeviceEntry &info)
{
    return info.vendorId == kBootloaderVendorId && info.productId == kBootloaderProductId && info.releaseNumber == kBootloaderRelease;
}

bool isNormalIapHidInterface(const HidDeviceEntry &info)
{
    if (info.vendorId == kBootloaderVendorId && info.productId == kBootloaderProductId
        && (info.releaseNumber == 0x0002 || info.releaseNumber == kBootloaderRelease))
        return false;
    return info.interfaceNumber == 0 || info.interfaceNumber == -1;
}

HidHandle openIapHidDevice(DeviceAccess &access, const HidDeviceId &id, const QString &matchText, QString *errorText,
                           HidOpenPurpose purpose)
{
    auto fail = [errorText](const QString &text) {
        if (errorText)
            *errorText = text;
        return HidHandle();
    };
    if (!id.isValid())
        return fail(QStringLiteral("invalid VID/PID"));
    if (access.hidInit() != 0)
        return fail(QStringLiteral("hid_init failed"));
    const QString match = matchText.trimmed();
    QByteArray path;
    bool found = false;
    for (const HidDeviceEntry &entry : access.hidEnumerate(quint16(id.vendorId), quint16(id.productId))) {
        const bool fits = purpose == HidOpenPurpose::Bootloader ? isBootloaderInterface(entry) : isNormalIapHidInterface(entry);
        if (!fits)
            continue;
        if (!match.isEmpty() && entry.serialNumber.compare(match, Qt::CaseInsensitive) != 0
            && QString::fromUtf8(entry.path).compare(match, Qt::CaseInsensitive) != 0)
            continue;
        path = entry.path;
        found = true;
        break;
    }
    if (!found || path.isEmpty())
        return fail(QStringLiteral("matching USB HID IAP device not found"));
    HidHandle handle = access.hidOpen(path);
    if (!handle)
        return fail(QStringLiteral("hid_open_path failed"));
    return handle;
}

QStringList enumerateUsbDevices(DeviceAccess &access, int vendorId, int productId)
{
    QStringList entries;
    if (vendorId <= 0 || productId <= 0)
        return entries;
    if (access.hidInit() != 0)
        return entries;
    for (const HidDeviceEntry &entry : access.hidEnumerate(quint16(vendorId), quint16(productId))) {
        if (!isBootloaderInterface(entry) && !isNormalIapHidInterface(entry))
            continue;
        const QString text = entry.serialNumber.isEmpty() ? QString::fromUtf8(entry.path) : entry.serialNumber;
        if (!entries.contains(text))
            entries << text;
    }
    return entries;
}

}
