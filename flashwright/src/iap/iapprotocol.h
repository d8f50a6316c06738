#pragma once

#include "deviceaccess/deviceaccess.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

#include <array>
#include <memory>

// The native USB HID IAP protocol: 64-byte 0x5A commands and answers (big-endian), their
// framing into HID reports, the block CRC, and which interface may be opened for what.
namespace Iap {

constexpr int kAnswerTimeoutMs = 5000;
constexpr int kBootloaderVendorId = 0x5548;
constexpr int kBootloaderProductId = 0x1019;
constexpr int kBootloaderRelease = 0x0200;

struct HidDeviceId
{
    int vendorId = 0;
    int productId = 0;
    bool operator==(const HidDeviceId &other) const { return vendorId == other.vendorId && productId == other.productId; }
    bool isValid() const { return vendorId > 0 && productId > 0; }
};

enum class HidOpenPurpose { NormalInterface, Bootloader };

using HidHandle = std::unique_ptr<HidDeviceHandle>;

QByteArray simpleCommand(quint8 code);
void putBe32(QByteArray &command, int position, quint32 value);
void putBe16(QByteArray &command, int position, quint16 value);
// An accepted answer: 5A, the command's code, FF, 00.
bool isAccepted(const QByteArray &answer, quint8 code);
quint32 answerValue(const QByteArray &answer);

bool writeHidReport(HidDeviceHandle &handle, const QByteArray &command, QString *errorText);
// On success the answer is replaced by the 64 normalised bytes; on failure it is left alone.
bool readHidReport(HidDeviceHandle &handle, QByteArray &answer, QString *errorText);
bool sendAndRead(HidDeviceHandle &handle, const QByteArray &command, QByteArray &answer, QString *errorText);
// A report id byte in front of the answer is dropped; the result is always 64 bytes.
QByteArray normaliseAnswer(const QByteArray &received);

const std::array<quint32, 256> &crc32Table();
quint32 calculateAt32Crc(const QByteArray &bytes);

QString hidDeviceIdText(const HidDeviceId &id);
void appendUniqueHidDeviceId(QList<HidDeviceId> &list, const HidDeviceId &id);
bool isBootloaderInterface(const HidDeviceEntry &info);
bool isNormalIapHidInterface(const HidDeviceEntry &info);
HidHandle openIapHidDevice(DeviceAccess &access, const HidDeviceId &id, const QString &matchText, QString *errorText,
                           HidOpenPurpose purpose);
// One entry per IAP-capable interface: its serial number, or its path without one.
QStringList enumerateUsbDevices(DeviceAccess &access, int vendorId, int productId);

}
