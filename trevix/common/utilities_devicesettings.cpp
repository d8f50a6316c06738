// Per-device records of the settings store. A device is named by its model key directly
// followed by its serial number.
#include "utilities.h"

#include <QCryptographicHash>
#include <QPoint>

#include "virtualtrevixconfig.h"

namespace {

// Model and serial are joined without a separator: "M1" and "0042" give "M10042". Getters and
// setters share this form, so changing it would leave values already stored under the old keys
// unread.
QString device(const QString &model, const QString &serial)
{
    return model + serial;
}

// A colour text that does not parse reads as opaque black.
QColor colourValue(const QString &key, const QString &defaultText)
{
    const QColor colour(Utilities::settingsValue(key, defaultText).toString());
    return colour.isValid() ? colour : QColor(Qt::black);
}

// The zero byte keeps the two parts distinct, so "AB" with "C" and "A" with "BC" get different
// keys, unlike in device(). Hashing gives a key of fixed length and plain hex digits, whatever
// characters the serial number holds.
QString displayNameKey(const QString &model, const QString &serial)
{
    QByteArray data = model.toUtf8();
    data.append('\0');
    data.append(serial.toUtf8());
    return QStringLiteral("DeviceDisplayName/")
        + QString::fromLatin1(QCryptographicHash::hash(data, QCryptographicHash::Sha256).toHex());
}

} // namespace

void Utilities::saveRotationAngleDevice(const QString &model, const QString &serial, qint64 angle)
{
    setSettingsValue(QStringLiteral("RotationAngle/%1").arg(device(model, serial)), angle);
}

int Utilities::defaultDeviceBrightness(const QString &edition, const QString &model)
{
    // No edition or model asks for another start value.
    Q_UNUSED(edition)
    Q_UNUSED(model)
    return 80;
}

// The default applies only while nothing is stored. A stored value is returned without a range
// check, and one that is no number reads as 0.
int Utilities::getDeviceBrightness(const QString &edition, const QString &model, const QString &serial)
{
    return settingsValue(QStringLiteral("DeviceBrightness/%1").arg(device(model, serial)),
                         defaultDeviceBrightness(edition, model))
        .toInt();
}

void Utilities::saveDeviceBrightness(const QString &model, int brightness, const QString &serial)
{
    setSettingsValue(QStringLiteral("DeviceBrightness/%1").arg(device(model, serial)), brightness);
}

// getDeviceLightBrightness is implemented beside the catalogue (devicemodels/utilities_devicemodels.cpp):
// its default is the model's.

void Utilities::saveDeviceLightBrightness(const QString &model, int brightness, const QString &serial)
{
    setSettingsValue(QStringLiteral("DeviceLightBrightness/%1").arg(device(model, serial)), brightness);
}

// The colour lies one level below the brightness: DeviceLightBrightness/<device> holds the
// brightness, DeviceLightBrightness/<device>/<position> the colour of one light. The text is
// returned as stored, without the validity check colourValue() makes.
QString Utilities::getLightColor(const QString &model, const QString &serial, int position)
{
    return settingsValue(QStringLiteral("DeviceLightBrightness/%1/%2").arg(device(model, serial)).arg(position),
                         QStringLiteral("#000000"))
        .toString();
}

void Utilities::setLightColor(const QString &model, const QString &serial, const QString &colour, int position)
{
    setSettingsValue(QStringLiteral("DeviceLightBrightness/%1/%2").arg(device(model, serial)).arg(position), colour);
}

bool Utilities::isTouchBarMode(const QString &model, const QString &serial)
{
    return settingsValue(QStringLiteral("%1/enableTouchBarMode").arg(device(model, serial)), false).toBool();
}

void Utilities::setTouchBarMode(const QString &model, const QString &serial, bool enabled)
{
    setSettingsValue(QStringLiteral("%1/enableTouchBarMode").arg(device(model, serial)), enabled);
}

// The mode is stored by serial number alone, so the model plays no part in finding it again.
int Utilities::getSlideSwitchMode(const QString &serial)
{
    return settingsValue(QStringLiteral("SlideSwitchMode/%1").arg(serial), 0).toInt();
}

void Utilities::setSlideSwitchMode(int mode, const QString &serial)
{
    setSettingsValue(QStringLiteral("SlideSwitchMode/%1").arg(serial), mode);
}

// An unknown device counts as connecting for the first time. Asking does not change that: the
// answer stays true until setFirstConnection() stores false.
bool Utilities::isFirstConnection(const QString &model, const QString &serial)
{
    return settingsValue(QStringLiteral("%1/FirstConnection").arg(device(model, serial)), true).toBool();
}

void Utilities::setFirstConnection(const QString &model, const QString &serial, bool first)
{
    setSettingsValue(QStringLiteral("%1/FirstConnection").arg(device(model, serial)), first);
}

bool Utilities::getTimeGradient(const QString &model, const QString &serial)
{
    return settingsValue(QStringLiteral("%1/TimeGradient").arg(device(model, serial)), false).toBool();
}

void Utilities::setTimeGradient(const QString &model, const QString &serial, bool enabled)
{
    setSettingsValue(QStringLiteral("%1/TimeGradient").arg(device(model, serial)), enabled);
}

int Utilities::getSensitivityValue(const QString &model, const QString &serial)
{
    return settingsValue(QStringLiteral("%1/SensitivityValue").arg(device(model, serial)), 0).toInt();
}

void Utilities::setSensitivityValue(const QString &model, const QString &serial, int value)
{
    setSettingsValue(QStringLiteral("%1/SensitivityValue").arg(device(model, serial)), value);
}

// Each knob has its own group of keys: knob 2 is read from DeviceRotaSensitivity_2/<device>, with
// 24 until a value is saved.
int Utilities::getDeviceRotaSensitivity(const QString &model, const QString &serial, int knob)
{
    return settingsValue(QStringLiteral("DeviceRotaSensitivity_%1/%2").arg(knob).arg(device(model, serial)), 24).toInt();
}

// The value stands between model and serial here, and knob comes last, unlike the order in the
// getter.
void Utilities::saveDeviceRotaSensitivity(const QString &model, int value, const QString &serial, int knob)
{
    setSettingsValue(QStringLiteral("DeviceRotaSensitivity_%1/%2").arg(knob).arg(device(model, serial)), value);
}

qint64 Utilities::getScreenOffTime(const QString &model, const QString &serial)
{
    // -1 marks a device without a time of its own, which then follows the shared
    // ScreenOffTime/time. A stored 0 is a value of its own and does not fall back.
    const qint64 own = settingsValue(QStringLiteral("ScreenOffTime/%1").arg(device(model, serial)), -1).toLongLong();
    if (own != -1)
        return own;
    return settingsValue(QStringLiteral("ScreenOffTime/time"), 0).toLongLong();
}

QPoint Utilities::getDevicePoint(const QString &model, const QString &serial)
{
    // A device without a stored point gives (0, 0), which callers cannot tell from a stored (0,
    // 0).
    return settingsValue(QStringLiteral("ActionRingShowPoint/%1").arg(device(model, serial)), QPoint(0, 0)).toPoint();
}

void Utilities::saveDevicePoint(const QString &model, const QString &serial, const QPoint &point)
{
    setSettingsValue(QStringLiteral("ActionRingShowPoint/%1").arg(device(model, serial)), point);
}

namespace {

// A device's own label, "<display name>_<last four of its serial number>", as the user reads
// it: display names that keep a model apart by a blank at an end ("VarnokPro ", " Varnok Pro ")
// are shown without it.
QString shownLabel(const QString &label)
{
    // In "VarnokPro _1234" the cut is at 10 and the suffix has 15 - 10 - 1 = 4 characters, so the
    // result is "VarnokPro_1234". "My_Device" has a suffix of 6 and is only trimmed as a whole, as
    // is a label without an underscore, where cut is -1.
    const qsizetype cut = label.lastIndexOf(QLatin1Char('_'));
    const qsizetype suffix = label.size() - cut - 1;
    if (cut > 0 && suffix > 0 && suffix <= 4)
        return label.left(cut).trimmed() + label.mid(cut);
    return label.trimmed();
}

} // namespace

// A name set by the user wins over the fallback and is shown as stored, apart from blanks at its
// ends. Without a model no record is looked up.
QString Utilities::getDeviceDisplayName(const QString &model, const QString &serial, const QString &fallback)
{
    if (model.isEmpty())
        return shownLabel(fallback);
    const QString name = settingsValue(displayNameKey(model, serial)).toString().trimmed();
    return name.isEmpty() ? shownLabel(fallback) : name;
}

void Utilities::setDeviceDisplayName(const QString &model, const QString &serial, const QString &name)
{
    if (model.isEmpty())
        return;
    const QString trimmed = name.trimmed();
    // A blank name deletes the record instead of storing an empty one, so getDeviceDisplayName()
    // goes back to the fallback label.
    if (trimmed.isEmpty())
        removeSettingsValue(displayNameKey(model, serial));
    else
        setSettingsValue(displayNameKey(model, serial), trimmed);
}

VirtualTrevixConfig Utilities::getVirtualTrevixConfig()
{
    const auto value = [](const char *name, const QVariant &defaultValue) {
        return settingsValue(QStringLiteral("VirtualTrevix/") + QLatin1String(name), defaultValue);
    };
    VirtualTrevixConfig config;
    config.added = value("Added", false).toBool();
    // Stored numbers are forced into their range: 0 rows become 1 and 20 become 8. Text that is no
    // number reads as 0 and ends at the lower limit, not at the default.
    config.rows = qBound(1, value("Rows", 2).toInt(), 8);
    config.columns = qBound(1, value("Columns", 2).toInt(), 8);
    config.hideUnusedKeys = value("HideUnusedKeys", true).toBool();
    config.movable = value("Movable", true).toBool();
    config.hotKey = value("HotKey", QStringLiteral("Ctrl+R")).toString();
    config.keySize = qBound(50, value("KeySize", 100).toInt(), 100);
    config.opacity = qBound(10, value("Opacity", 100).toInt(), 100);
    // colourValue() needs the full key, as the prefix is added only inside the lambda. Blue and
    // red stand in for missing values; a stored text that does not parse gives black instead.
    config.backgroundColor = colourValue(QStringLiteral("VirtualTrevix/BackgroundColor"), QStringLiteral("#0000ff"));
    config.borderColor = colourValue(QStringLiteral("VirtualTrevix/BorderColor"), QStringLiteral("#ff0000"));
    return config;
}
