#pragma once

#include "common/utilities.h"
#include "devicemodels/firmwareflagtable.h"

#include <QByteArray>
#include <QImage>
#include <QJsonObject>
#include <QMap>
#include <QPoint>
#include <QSize>
#include <QString>
#include <QStringList>

class DeviceFirmwareFlags; // devicemodels/devicefirmwareflags.h
class QPixmap;
struct VedioFloatPair; // devicemodels/backgroundmediarecords.h
struct VedioFloatPair_IMAGE;

// The helpers of Utilities that the device model catalogue answers (defined in
// utilities_devicemodels.cpp over the catalogue's own classes).
namespace Utilities {

// The firmware-generation flags by model key (the Mundrik entry: V25/V3 firmware), a front
// over the locked per-device store deviceFirmwareFlags() of the catalogue section.
extern FirmwareFlagTable Dev_firmware_Ver;

// ---- Device model catalogue: geometry, image sizes, HID parameters, feature lists,
// ---- per-device records.

// Key numberings per model: view index, key location, reported key code, coordinates
// ("column,row" in scenes). Unknown models: index + 1, the code itself, -1, (-1, -1).
int mapToDeviceLocation(const QString &modelKey, int viewIndex);
int mapToSoftwareLocation(const QString &modelKey, int reportedCode);
int getLocationByCoordinates(const QString &modelKey, int column, int row);
int getLocationByCoordinates(const QString &modelKey, const QPoint &coordinates);
int getLocationByCoordinates(const QString &modelKey, const QString &coordinates);
QPoint getCoordinatesByLocation(const QString &modelKey, int location);

// Pixel size of a key's picture. serialNumber picks the device whose firmware decides
// for the Dunvel line (empty: the device connected last).
QSize getDeviceSize(const QString &modelKey, const QString &controller, const QSize &widgetSize,
                           int stripFlag, const QString &serialNumber = QString());

// The payload of a key image, turned, mirrored and encoded within the byte budget.
// Never larger than the budget: empty when even reduced detail does not fit.
QByteArray getImageByteArrayData(const QString &modelKey, const QString &serialNumber, QImage &image,
                                        qint32 budget);
QByteArray getImageByteArrayDataFormat(const QString &modelKey, QImage &image, int direction, int budget);
int getRotationAngle();
int getRotationAngleDevice(const QString &modelKey, const QString &serialNumber);
bool useLargeIcon();

// Per device, under a lock: whether it runs the newer firmware (version text with "V25"
// or "V3"). The catalogue's size, orientation and animation answers read this store.
DeviceFirmwareFlags &deviceFirmwareFlags();

// HID interface, report id and packet size; false (outputs untouched) for unknown models.
bool getDevicePacketSize(const QString &modelKey, int &packetSize, int &packetSizePlusOne);
bool get_usagePage_usage_reportId(int &usagePage, int &usage, int &reportId, QString modelKey);

// Device descriptions for plug-ins, one stable id per device for the whole run.
QJsonObject getDeviceInfo(const QString &modelKey, const QString &serialNumber);
QJsonObject getDeviceInfo(int vendorId, int productId, const QString &serialNumber);

// Registration info handed to a plug-in or its property inspector at start.
QJsonObject prepareInfo(const QString &editionId, const QString &pluginFolderName,
                               const QJsonObject &manifest, const QList<QPair<QString, QString>> &devices);
QJsonObject prepareInfo(const QString &editionId, const QString &pluginFolderPath,
                               const QList<QPair<QString, QString>> &devices);

// Feature lists (fresh lists; callers test membership).
bool isSupportDisplayLogoAfterUpload(const QString &modelKey);
QStringList getSupportAdjustLED();
QStringList getSupportAdjustBrightnessDevices();
QStringList getSupportGetDeviceVersionDevices();
QStringList getSupportPagesDevices();
QStringList getUnsupportedPagesDevices();
bool isSupportMotionGraphDevices(const QString &modelKey, const QString &firmwareVersion,
                                        const QString &serialNumber = QString());

// Whether the program drives a model or handles a USB device.
bool isSoftwareSupportDevice(const QString &modelKey);
bool isSoftwareSupportDevice(int vendorId, int productId);
bool isLampControlDevice(int vendorId, int productId);
bool isDeviceSupportCard(const QString &modelKey, const QJsonObject &action);

// Per-device settings records.
int getSkinCap();
void saveSkinCap(int index);
void saveCurrentDevice(const QString &modelKey);
QString getDeviceSerialNumber(QString modelKey);
QString getCurrentSerialNumber();
void saveCurrentSerialNumber(const QString &serialNumber);
void saveCurrentActionState(QString modelKey, QMap<QString, QMap<QString, int>> states);
QMap<QString, QMap<QString, int>> loadCurrentActionState(QString modelKey);
void saveScreenDeviceState(QString modelKey, bool state);
bool loadScreenDeviceState(QString modelKey);

// The scene each device shows (false, nothing touched, for models without records).
bool getDeviceConfig(const QString &modelKey, QString &profileName, QString &profilePath,
                            QString serialNumber);
bool saveDeviceConfig(const QString &modelKey, const QString &profileName, const QString &profilePath,
                             QString serialNumber, QString sceneKind);

// Background pictures and videos of screen devices.
QString SaveVedioJson_FullScreen(const QString &modelKey, const QString &serialNumber,
                                        VedioFloatPair placement, QString videoPath, QString name);
QString SaveVedioJson(const QString &modelKey, const QString &serialNumber, VedioFloatPair placement,
                             QString videoPath, QString name, bool top);
void SaveVedioJson_Image(const QString &modelKey, const QString &serialNumber,
                                VedioFloatPair_IMAGE position, QPixmap topEditor, QPixmap bottomEditor,
                                QImage topDevice, QImage bottomDevice, QString name, bool, bool);
void clearAllBackGround(const QString &modelKey, const QString &serialNumber);

// Firmware-tool names without the display-name fallback, and who the tool can upgrade.
QString GetDevNameFromUpdateTool(QString modelKey);
bool GetDevUpdateToolCanUpdate_dev(QString modelKey);

// ---- end of device model catalogue

} // namespace Utilities
