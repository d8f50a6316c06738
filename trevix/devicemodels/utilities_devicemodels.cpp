// The device model catalogue's operations on Utilities, kept beside the catalogue so that
// common/ depends on nothing of ours; each delegates to its class here.
#include "devicemodels/utilities_devicemodels.h"

#include "devicemodels/backgroundmediarecords.h"
#include "devicemodels/deviceconfigrecords.h"
#include "devicemodels/devicemodelrecord.h"
#include "devicemodels/devicefirmwareflags.h"
#include "devicemodels/devicesettingsrecords.h"
#include "devicemodels/firmwaretoolnames.h"
#include "devicemodels/hidtransport.h"
#include "devicemodels/keyimageencoder.h"
#include "devicemodels/keyimagesize.h"
#include "devicemodels/keylocationmap.h"
#include "devicemodels/modelfeatures.h"
#include "devicemodels/plugindevicedescriptions.h"
#include "devicemodels/pluginregistrationinfo.h"
#include "devicemodels/supporteddevices.h"

#include <QImage>
#include <QPixmap>

// A namespace-scope object, constructed in no fixed order relative to such objects in other source
// files, so their initialisers must not rely on it.
FirmwareFlagTable Utilities::Dev_firmware_Ver;

// Hands out a reference to the one shared instance, so what a caller changes through it is seen by
// every other user of the store.
DeviceFirmwareFlags &Utilities::deviceFirmwareFlags() { return DeviceFirmwareFlags::instance(); }

// The view index counts from 0 and the result for an unknown model from 1: index 4 then gives
// location 5.
int Utilities::mapToDeviceLocation(const QString &modelKey, int viewIndex)
{
    return KeyLocationMap::mapToDeviceLocation(modelKey, viewIndex);
}

// Works from the code the device reports, not from a view index. For an unknown model nothing is
// shifted, so code 5 stays 5.
int Utilities::mapToSoftwareLocation(const QString &modelKey, int reportedCode)
{
    return KeyLocationMap::mapToSoftwareLocation(modelKey, reportedCode);
}

int Utilities::getLocationByCoordinates(const QString &modelKey, int column, int row)
{
    return KeyLocationMap::getLocationByCoordinates(modelKey, column, row);
}

// x is the column and y the row, so QPoint(2, 1) means column 2, row 1. Swapping them would
// address the transposed key.
int Utilities::getLocationByCoordinates(const QString &modelKey, const QPoint &coordinates)
{
    return KeyLocationMap::getLocationByCoordinates(modelKey, coordinates.x(), coordinates.y());
}

// Takes the text form used in scenes, where "2,1" is column 2, row 1; splitting the text is left
// to the map.
int Utilities::getLocationByCoordinates(const QString &modelKey, const QString &coordinates)
{
    return KeyLocationMap::getLocationByCoordinates(modelKey, coordinates);
}

// An unknown model yields (-1, -1), so test the result before using it as a grid index.
QPoint Utilities::getCoordinatesByLocation(const QString &modelKey, int location)
{
    return KeyLocationMap::getCoordinatesByLocation(modelKey, location);
}

QSize Utilities::getDeviceSize(const QString &modelKey, const QString &controller, const QSize &widgetSize,
                               int stripFlag, const QString &serialNumber)
{
    return KeyImageSize::forKey(modelKey, controller, widgetSize, stripFlag, serialNumber);
}

// Only the bytes of the encoder's result are passed on. An empty array means the picture did not
// fit the budget, so check for it before sending. The image is a non-const reference: pass a copy
// if the picture must stay as it is.
QByteArray Utilities::getImageByteArrayData(const QString &modelKey, const QString &serialNumber, QImage &image,
                                            qint32 budget)
{
    return KeyImageEncoder().encode(modelKey, serialNumber, image, budget).bytes;
}

// The caller gives the turn itself. No serial number is taken, so an angle stored for one device
// has to be read first, with getRotationAngleDevice, and passed in as the direction if it is to
// count.
QByteArray Utilities::getImageByteArrayDataFormat(const QString &modelKey, QImage &image, int direction, int budget)
{
    return KeyImageEncoder::encodeTurned(modelKey, image, direction, budget);
}

// The general angle, under a key that names no device; 0 when none is stored.
int Utilities::getRotationAngle() { return settingsValue(QStringLiteral("RotationAngle/angle"), 0).toInt(); }

// Model key and serial number are joined without a separator, so VENTIK-TWO with serial 77 reads
// "RotationAngle/VENTIK-TWO77". Whatever writes the angle must build the same text. A device
// without a record gets 0, not the general angle above.
int Utilities::getRotationAngleDevice(const QString &modelKey, const QString &serialNumber)
{
    return settingsValue(QStringLiteral("RotationAngle/") + modelKey + serialNumber, 0).toInt();
}

bool Utilities::useLargeIcon() { return settingsValue(QStringLiteral("TrevixIconMode/LargeIcon"), false).toBool(); }

// Both sizes come back through the references. They keep their old values on false, so test the
// result or initialise them before the call.
bool Utilities::getDevicePacketSize(const QString &modelKey, int &packetSize, int &packetSizePlusOne)
{
    return HidTransport::packetSize(modelKey, packetSize, packetSizePlusOne);
}

// The model key comes last here but first in HidTransport. The three outputs are all int
// references, so swapping two of them would compile without a warning.
bool Utilities::get_usagePage_usage_reportId(int &usagePage, int &usage, int &reportId, QString modelKey)
{
    return HidTransport::usagePageUsageReportId(modelKey, usagePage, usage, reportId);
}

QJsonObject Utilities::getDeviceInfo(const QString &modelKey, const QString &serialNumber)
{
    return PluginDeviceDescriptions::instance().describe(modelKey, serialNumber);
}

// For callers that hold only the USB ids of a device; the overload above starts from the model
// key.
QJsonObject Utilities::getDeviceInfo(int vendorId, int productId, const QString &serialNumber)
{
    return PluginDeviceDescriptions::instance().describeHidDevice(vendorId, productId, serialNumber);
}

// Takes a manifest that is already loaded, together with the plug-in's folder name.
QJsonObject Utilities::prepareInfo(const QString &editionId, const QString &pluginFolderName,
                                   const QJsonObject &manifest, const QList<QPair<QString, QString>> &devices)
{
    return PluginRegistrationInfo::build(editionId, pluginFolderName, manifest, devices);
}

// Here the second text is a folder path, not a name, and no manifest is passed. Both are plain
// QString, so the compiler does not notice when one is given for the other.
QJsonObject Utilities::prepareInfo(const QString &editionId, const QString &pluginFolderPath,
                                   const QList<QPair<QString, QString>> &devices)
{
    return PluginRegistrationInfo::buildForFolder(editionId, pluginFolderPath, devices);
}

bool Utilities::isSupportDisplayLogoAfterUpload(const QString &modelKey)
{
    return ModelFeatures::isSupportDisplayLogoAfterUpload(modelKey);
}

QStringList Utilities::getSupportAdjustLED() { return ModelFeatures::supportAdjustLED(); }
QStringList Utilities::getSupportAdjustBrightnessDevices() { return ModelFeatures::supportAdjustBrightnessDevices(); }
QStringList Utilities::getSupportGetDeviceVersionDevices() { return ModelFeatures::supportGetDeviceVersionDevices(); }
QStringList Utilities::getSupportPagesDevices() { return ModelFeatures::supportPagesDevices(); }
QStringList Utilities::getUnsupportedPagesDevices() { return ModelFeatures::unsupportedPagesDevices(); }

bool Utilities::isSupportMotionGraphDevices(const QString &modelKey, const QString &firmwareVersion,
                                            const QString &serialNumber)
{
    return ModelFeatures::isSupportMotionGraphDevices(modelKey, firmwareVersion, serialNumber);
}

bool Utilities::isSoftwareSupportDevice(const QString &modelKey) { return SupportedDevices::isSupportedModel(modelKey); }

bool Utilities::isSoftwareSupportDevice(int vendorId, int productId)
{
    return SupportedDevices::isSupportedUsbDevice(vendorId, productId);
}

bool Utilities::isLampControlDevice(int vendorId, int productId)
{
    return SupportedDevices::isLampControlDevice(vendorId, productId);
}

// Both arguments are ignored: every action is accepted on every model, even an empty action
// object. They stay unnamed so that no unused-parameter warning appears.
bool Utilities::isDeviceSupportCard(const QString &, const QJsonObject &) { return true; }

int Utilities::getSkinCap() { return DeviceSettingsRecords::skinCap(); }
void Utilities::saveSkinCap(int index) { DeviceSettingsRecords::saveSkinCap(index); }
// Takes the model key alone; the serial number of the current device goes through
// saveCurrentSerialNumber.
void Utilities::saveCurrentDevice(const QString &modelKey) { DeviceSettingsRecords::saveCurrentDevice(modelKey); }
QString Utilities::getDeviceSerialNumber(QString modelKey) { return DeviceSettingsRecords::deviceSerialNumber(modelKey); }
QString Utilities::getCurrentSerialNumber() { return DeviceSettingsRecords::currentSerialNumber(); }

void Utilities::saveCurrentSerialNumber(const QString &serialNumber)
{
    DeviceSettingsRecords::saveCurrentSerialNumber(serialNumber);
}

// No serial number is passed along, so a caller cannot address one of two connected units of the
// same model.
void Utilities::saveCurrentActionState(QString modelKey, QMap<QString, QMap<QString, int>> states)
{
    DeviceSettingsRecords::saveActionStates(modelKey, states);
}

// Returns the same nested shape that saveCurrentActionState takes, as a copy the caller may change
// freely; changes last only once they are saved again.
QMap<QString, QMap<QString, int>> Utilities::loadCurrentActionState(QString modelKey)
{
    return DeviceSettingsRecords::loadActionStates(modelKey);
}

// The model key is dropped here and in the load below, so the flag cannot be kept per model:
// whichever key is passed makes no difference.
void Utilities::saveScreenDeviceState(QString, bool state) { DeviceSettingsRecords::saveScreenDeviceState(state); }
bool Utilities::loadScreenDeviceState(QString) { return DeviceSettingsRecords::screenDeviceState(); }

// Profile name and path are outputs and are left as they were on false, so a caller must not take
// old contents for a stored scene.
bool Utilities::getDeviceConfig(const QString &modelKey, QString &profileName, QString &profilePath,
                                QString serialNumber)
{
    return DeviceConfigRecords::read(modelKey, profileName, profilePath, serialNumber);
}

// The scene kind is only written here; getDeviceConfig has no output that would hand it back.
bool Utilities::saveDeviceConfig(const QString &modelKey, const QString &profileName, const QString &profilePath,
                                 QString serialNumber, QString sceneKind)
{
    return DeviceConfigRecords::save(modelKey, profileName, profilePath, serialNumber, sceneKind);
}

// Shares one saver with SaveVedioJson; the area value alone tells a full-screen video from one
// that covers a part.
QString Utilities::SaveVedioJson_FullScreen(const QString &modelKey, const QString &serialNumber,
                                            VedioFloatPair placement, QString videoPath, QString name)
{
    return BackgroundMediaRecords::saveVideo(modelKey, serialNumber, placement, videoPath, name,
                                             BackgroundMediaRecords::Area::Full);
}

// The flag picks one of two areas: true stores the video for the top, false for the bottom. The
// full area cannot be reached from here.
QString Utilities::SaveVedioJson(const QString &modelKey, const QString &serialNumber, VedioFloatPair placement,
                                 QString videoPath, QString name, bool top)
{
    return BackgroundMediaRecords::saveVideo(modelKey, serialNumber, placement, videoPath, name,
                                             top ? BackgroundMediaRecords::Area::Top
                                                 : BackgroundMediaRecords::Area::Bottom);
}

// The two unnamed flags have no effect. Each area comes twice, as a pixmap for the editor and as
// an image for the device, and all four are passed on in one call, so there is no way to save just
// one area through a flag.
void Utilities::SaveVedioJson_Image(const QString &modelKey, const QString &serialNumber,
                                    VedioFloatPair_IMAGE position, QPixmap topEditor, QPixmap bottomEditor,
                                    QImage topDevice, QImage bottomDevice, QString name, bool, bool)
{
    BackgroundMediaRecords::saveImages(modelKey, serialNumber, position, topEditor, bottomEditor, topDevice,
                                       bottomDevice, name);
}

// Despite its name it is limited to the one device given by model key and serial number.
void Utilities::clearAllBackGround(const QString &modelKey, const QString &serialNumber)
{
    BackgroundMediaRecords::clearAll(modelKey, serialNumber);
}

QString Utilities::GetDevNameFromUpdateTool(QString modelKey) { return FirmwareToolNames::plainToolName(modelKey); }
bool Utilities::GetDevUpdateToolCanUpdate_dev(QString modelKey) { return FirmwareToolNames::canUpdateWithTool(modelKey); }

// The key is built from model and serial number, so VENTIK-TWO with serial 77 reads
// "DeviceLightBrightness/VENTIK-TWO77". The fallback is not a fixed number but the default of the
// model's own record.
int Utilities::getDeviceLightBrightness(const QString &edition, const QString &model, const QString &serial)
{
    // The edition plays no part in the key, so the same device reads the same record under each
    // edition id.
    Q_UNUSED(edition)
    return settingsValue(QStringLiteral("DeviceLightBrightness/%1").arg(model + serial),
                         DeviceModelRecords::of(model).defaultLightBrightness())
        .toInt();
}
