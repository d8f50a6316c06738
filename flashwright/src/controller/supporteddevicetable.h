#pragma once

#include <QString>
#include <QStringList>
#include <QVector>

#include "hidota/hidotaupgrader.h"

// The HID interface a HID OTA profile speaks on.
using ProfileEndpoint = HidOtaUpgrader::Endpoint;

// One model Flashwright can upgrade: the ids its application firmware enumerates with and
// the upgrade method its profile prescribes.
struct SupportedDeviceRow
{
    enum Method { Burn = 0, Iap = 1, HidOta = 2 };

    QString name;
    qint32 vid = 0;
    qint32 pid = 0;
    qint32 method = Burn;
    ProfileEndpoint endpoint;
};

// The boot loaders the burn protocol switches devices into.
namespace BootloaderIds {
constexpr qint32 HidVid = 0x33C3;
constexpr qint32 HidPid = 0x8899;
constexpr qint32 UsbVid = 0x33C3;
constexpr qint32 UsbPid = 0x6677;
} // namespace BootloaderIds

// The built-in, ordered table of supported models; lookups take the first admitted row.
namespace SupportedDeviceTable {

QVector<SupportedDeviceRow> rows();

// Distinct model names of the rows with these ids, in locale-aware order.
QStringList modelNamesFor(const QVector<SupportedDeviceRow> &rows, qint32 pid, qint32 vid);

// The device name that decimal launch ids stand for, or the configuration error that
// start-up reports on the first device check.
struct Resolution
{
    QString deviceName;
    QString errorCode;
    QString errorMessage;
};
Resolution resolve(const QVector<SupportedDeviceRow> &rows, qint32 pid, qint32 vid);

// Whether the model named at launch (TrevixUpDate) is the row's; the Varnok names stand for
// both keyboard rows.
bool launchNameAdmits(const QString &requestedModel, const QString &rowName);
// The launch name itself when a row admits it, otherwise UNSUPPORTED_DEVICE.
Resolution resolveName(const QVector<SupportedDeviceRow> &rows, const QString &requestedModel);

} // namespace SupportedDeviceTable
