#include "common/utilities.h"
#include "devicemodels/utilities_devicemodels.h"
#include "common/virtualtrevixconfig.h"
#include "devicemodels/devicefirmwareflags.h"

#include <QCryptographicHash>
#include <QDir>
#include <QPoint>
#include <QSettings>
#include <QStandardPaths>

#include <functional>

#include <gtest/gtest.h>

namespace {

// One accessor family: the raw key, what the getter gives with nothing stored, a stored
// value and what the getter gives for it, and the setter that must land on the key.
struct AccessorCase {
    const char *name;
    QString key;
    std::function<QVariant()> get;
    QVariant defaultValue;
    QVariant stored;
    QVariant readBack;
    std::function<void(const QVariant &)> set;
};

void expectFamily(const AccessorCase &c)
{
    Utilities::removeSettingsValue(c.key);
    EXPECT_EQ(c.get(), c.defaultValue) << c.name << ": default";
    Utilities::setSettingsValue(c.key, c.stored);
    EXPECT_EQ(c.get(), c.readBack) << c.name << ": stored";
    Utilities::removeSettingsValue(c.key);
    if (c.set) {
        c.set(c.stored);
        Utilities::flushSettings(); // the file is written in the background
        EXPECT_EQ(QSettings(Utilities::getTrevixConfigFilePath(), QSettings::IniFormat).value(c.key), c.stored)
            << c.name << ": setter key";
    }
}

#define BOOL_CASE(getter, setter, key, def)                                                        \
    AccessorCase{#getter, QStringLiteral(key), [] { return QVariant(Utilities::getter()); },        \
                 QVariant(def), QVariant(!(def)), QVariant(!(def)),                                 \
                 [](const QVariant &v) { Utilities::setter(v.toBool()); }}

} // namespace

TEST(UtilitiesSettings, ApplicationChoicesReadTheirKeysWithDefaults)
{
    const AccessorCase cases[] = {
        BOOL_CASE(getShowQueryMotionGraphTipsDialogFlag, setShowQueryMotionGraphTipsDialogFlag, "ShowQueryDialog/MotionGraphTips", true),
        BOOL_CASE(getShowQueryDeleteActionDialogFlag, setShowQueryDeleteActionDialogFlag, "ShowQueryDialog/queryDeleteAction", true),
        BOOL_CASE(getShowQueryReplaceActionDialogFlag, setShowQueryReplaceActionDialogFlag, "ShowQueryDialog/queryReplaceAction", true),
        BOOL_CASE(getShowQueryExitApplicationDialogFlag, setShowQueryExitApplicationDialogFlag, "ShowQueryDialog/queryExitApplication", true),
        BOOL_CASE(getOverwriteFilePromptDialogFlag, setOverwriteFilePromptDialogFlag, "OverwriteFilePrompt", false),
        BOOL_CASE(isTouchSlide, setTouchSlide, "OrvoPirrel/enableTouchSlide", true),
        BOOL_CASE(isTouchClick, setTouchClick, "OrvoPirrel/enableTouchClick", true),
        BOOL_CASE(getEnableVibration, setEnableVibration, "PirrelPro/enableVibration", true),
        BOOL_CASE(getTazmerToggleSwitch, setTazmerToggleSwitch, "TazmerToggleSwitch", false),
        BOOL_CASE(getParnoxAskNoMoreStatement, setParnoxAskNoMoreStatement, "Parnox/AskNoMoreStatement", false),
        BOOL_CASE(isResetCurrentData, updateResetCurrentDataState, "ResetCurrentDataState/resetCurrentData", false),
        BOOL_CASE(isResetData, updateResetDataState, "ResetDataState/resetData", false),
        BOOL_CASE(isAutomaticallyDetect, setAutomaticallyDetect, "AutomaticallyDetect", true),
        {"getCurrentDevice", QStringLiteral("TrevixCurrentDevice/Device"), [] { return QVariant(Utilities::getCurrentDevice()); },
         QStringLiteral("UnknownDevice"), QStringLiteral("Trevix[Velkor]"), QStringLiteral("Trevix[Velkor]"), nullptr},
        {"getLightControlMode", QStringLiteral("PirrelPro/lightControlMode"), [] { return QVariant(Utilities::getLightControlMode()); },
         1, 0, 0, [](const QVariant &v) { Utilities::setLightControlMode(v.toInt()); }},
        {"getResetCurrentDataPluginName", QStringLiteral("ResetCurrentDataState/pluginName"),
         [] { return QVariant(Utilities::getResetCurrentDataPluginName()); }, QStringList(),
         QStringList{QStringLiteral("/a"), QStringLiteral("/b")}, QStringList{QStringLiteral("/a"), QStringLiteral("/b")},
         [](const QVariant &v) { Utilities::updateResetCurrentDataPluginName(v.toStringList()); }},
        {"saveRotationAngle", QStringLiteral("RotationAngle/angle"), [] { return Utilities::settingsValue(QStringLiteral("RotationAngle/angle")); },
         QVariant(), 90, 90, [](const QVariant &v) { Utilities::saveRotationAngle(v.toInt()); }},
        {"saveUseLargeIconFlags", QStringLiteral("TrevixIconMode/LargeIcon"), [] { return Utilities::settingsValue(QStringLiteral("TrevixIconMode/LargeIcon")); },
         QVariant(), true, true, [](const QVariant &v) { Utilities::saveUseLargeIconFlags(v.toBool()); }},
    };
    for (const AccessorCase &c : cases)
        expectFamily(c);
}

TEST(UtilitiesSettings, FirstRunAndDefaultScenesAreOneWayFlags)
{
    EXPECT_TRUE(Utilities::isFirstRun());
    EXPECT_FALSE(Utilities::isCopyDefaultProfile());
    Utilities::setFirstRunFinished();
    Utilities::alreadyCopyDefaultProfile();
    EXPECT_FALSE(Utilities::isFirstRun());
    EXPECT_TRUE(Utilities::isCopyDefaultProfile());
    Utilities::setSettingsValue(QStringLiteral("Application/HasRun"), false);
    EXPECT_TRUE(Utilities::isFirstRun());
}

TEST(UtilitiesSettings, DialogFoldersFallBackAndEndWithOneSlash)
{
    const QString desktop = QStandardPaths::writableLocation(QStandardPaths::DesktopLocation);
    const struct {
        std::function<QString()> get;
        std::function<void(const QString &)> save;
        QString fallback;
    } families[] = {
        {Utilities::getOpenFilePath, Utilities::saveOpenFilePath, desktop},
        {Utilities::getSaveFilePath, Utilities::saveSaveFilePath, desktop},
        {Utilities::getSelectAudioFilePath, Utilities::saveSelectAudioFilePath, Utilities::getTrevixAudioPath()},
    };
    for (const auto &f : families) {
        EXPECT_EQ(f.get(), QDir::toNativeSeparators(f.fallback + QLatin1Char('/')));
        f.save(QStringLiteral("/srv/media/"));
        EXPECT_EQ(f.get(), QStringLiteral("/srv/media/"));
        f.save(QString()); // an empty folder is not stored
        EXPECT_EQ(f.get(), QStringLiteral("/srv/media/"));
        f.save(QStringLiteral("/"));
        EXPECT_EQ(f.get(), QStringLiteral("/"));
    }
}

TEST(UtilitiesSettings, PerDeviceRecordsUseModelAndSerialTogether)
{
    const QString m = QStringLiteral("Trevix[Velkor]");
    const QString s = QStringLiteral("SN01");

    EXPECT_EQ(Utilities::getDeviceBrightness(QStringLiteral("Quenby"), m, s), Utilities::defaultDeviceBrightness(QStringLiteral("Quenby"), m));
    Utilities::saveDeviceBrightness(m, 35, s);
    EXPECT_EQ(Utilities::settingsValue(QStringLiteral("DeviceBrightness/Trevix[Velkor]SN01")).toInt(), 35);
    EXPECT_EQ(Utilities::getDeviceBrightness(QStringLiteral("Quenby"), m, s), 35);
    EXPECT_NE(Utilities::getDeviceBrightness(QStringLiteral("Quenby"), m, QStringLiteral("SN02")), 35);

    EXPECT_EQ(Utilities::getDeviceLightBrightness(QString(), m, s), 60);
    EXPECT_EQ(Utilities::getDeviceLightBrightness(QString(), QStringLiteral("Sepper"), s), 0);
    Utilities::saveDeviceLightBrightness(m, 20, s);
    EXPECT_EQ(Utilities::getDeviceLightBrightness(QString(), m, s), 20);

    EXPECT_EQ(Utilities::getLightColor(m, s, 3), QStringLiteral("#000000"));
    Utilities::setLightColor(m, s, QStringLiteral("#12ab34"), 3);
    EXPECT_EQ(Utilities::settingsValue(QStringLiteral("DeviceLightBrightness/Trevix[Velkor]SN01/3")).toString(), QStringLiteral("#12ab34"));
    EXPECT_EQ(Utilities::getLightColor(m, s, 3), QStringLiteral("#12ab34"));
    EXPECT_EQ(Utilities::getDeviceLightBrightness(QString(), m, s), 20) << "a colour beside the brightness";

    const struct {
        const char *key;
        std::function<QVariant()> get;
        QVariant defaultValue;
        std::function<void()> set;
        QVariant afterSet;
    } cases[] = {
        {"Trevix[Velkor]SN01/enableTouchBarMode", [&] { return QVariant(Utilities::isTouchBarMode(m, s)); }, false,
         [&] { Utilities::setTouchBarMode(m, s, true); }, true},
        {"Trevix[Velkor]SN01/FirstConnection", [&] { return QVariant(Utilities::isFirstConnection(m, s)); }, true,
         [&] { Utilities::setFirstConnection(m, s, false); }, false},
        {"Trevix[Velkor]SN01/TimeGradient", [&] { return QVariant(Utilities::getTimeGradient(m, s)); }, false,
         [&] { Utilities::setTimeGradient(m, s, true); }, true},
        {"Trevix[Velkor]SN01/SensitivityValue", [&] { return QVariant(Utilities::getSensitivityValue(m, s)); }, 0,
         [&] { Utilities::setSensitivityValue(m, s, 3); }, 3},
        {"DeviceRotaSensitivity_2/Trevix[Velkor]SN01", [&] { return QVariant(Utilities::getDeviceRotaSensitivity(m, s, 2)); }, 24,
         [&] { Utilities::saveDeviceRotaSensitivity(m, 12, s, 2); }, 12},
        {"RotationAngle/Trevix[Velkor]SN01", [&] { return Utilities::settingsValue(QStringLiteral("RotationAngle/Trevix[Velkor]SN01")); }, QVariant(),
         [&] { Utilities::saveRotationAngleDevice(m, s, 270); }, 270},
        {"SlideSwitchMode/SN01", [&] { return QVariant(Utilities::getSlideSwitchMode(s)); }, 0,
         [&] { Utilities::setSlideSwitchMode(1, s); }, 1},
        {"ActionRingShowPoint/Trevix[Velkor]SN01", [&] { return QVariant(Utilities::getDevicePoint(m, s)); }, QPoint(0, 0),
         [&] { Utilities::saveDevicePoint(m, s, QPoint(-1, -1)); }, QPoint(-1, -1)},
    };
    for (const auto &c : cases) {
        EXPECT_EQ(c.get(), c.defaultValue) << c.key;
        c.set();
        EXPECT_EQ(c.get(), c.afterSet) << c.key;
        EXPECT_TRUE(Utilities::containsSettingsValue(QString::fromLatin1(c.key))) << c.key;
    }
    EXPECT_EQ(Utilities::getDeviceRotaSensitivity(m, s, 1), 24) << "the wheel keeps its own value";
}

TEST(UtilitiesSettings, ScreenOffTimeFallsBackToTheGlobalValue)
{
    const QString m = QStringLiteral("M"), s = QStringLiteral("S");
    EXPECT_EQ(Utilities::getScreenOffTime(m, s), 0);
    Utilities::setSettingsValue(QStringLiteral("ScreenOffTime/time"), 300000);
    EXPECT_EQ(Utilities::getScreenOffTime(m, s), 300000);
    Utilities::setSettingsValue(QStringLiteral("ScreenOffTime/MS"), -10087);
    EXPECT_EQ(Utilities::getScreenOffTime(m, s), -10087);
    Utilities::setSettingsValue(QStringLiteral("ScreenOffTime/MS"), 0);
    EXPECT_EQ(Utilities::getScreenOffTime(m, s), 0);
    Utilities::setSettingsValue(QStringLiteral("ScreenOffTime/MS"), -1);
    EXPECT_EQ(Utilities::getScreenOffTime(m, s), 300000);
}

TEST(UtilitiesSettings, DeviceDisplayNameIsKeyedByAHashAndTrimmed)
{
    const QString m = QStringLiteral("Jorsk"), s = QStringLiteral("A1");
    EXPECT_EQ(Utilities::getDeviceDisplayName(m, s, QStringLiteral("fallback")), QStringLiteral("fallback"));
    Utilities::setDeviceDisplayName(m, s, QStringLiteral("  Desk pad  "));
    EXPECT_EQ(Utilities::getDeviceDisplayName(m, s, QStringLiteral("fallback")), QStringLiteral("Desk pad"));

    const QByteArray hash = QCryptographicHash::hash(QByteArray("Jorsk\0A1", 8), QCryptographicHash::Sha256).toHex();
    EXPECT_EQ(Utilities::settingsValue(QStringLiteral("DeviceDisplayName/") + QString::fromLatin1(hash)).toString(),
              QStringLiteral("Desk pad"));
    // The NUL keeps "Jorsk"+"A1" apart from "JorskA"+"1".
    EXPECT_EQ(Utilities::getDeviceDisplayName(QStringLiteral("JorskA"), QStringLiteral("1"), QStringLiteral("f")), QStringLiteral("f"));
    EXPECT_EQ(Utilities::getDeviceDisplayName(QString(), s, QStringLiteral("f")), QStringLiteral("f"));

    Utilities::setDeviceDisplayName(m, s, QStringLiteral("   "));
    EXPECT_FALSE(Utilities::containsSettingsValue(QStringLiteral("DeviceDisplayName/") + QString::fromLatin1(hash)));
    Utilities::setDeviceDisplayName(QString(), s, QStringLiteral("x"));
    EXPECT_EQ(Utilities::getDeviceDisplayName(QString(), s, QStringLiteral("f")), QStringLiteral("f"));
}

TEST(UtilitiesSettings, VirtualDeviceConfigClampsAndChecksColours)
{
    VirtualTrevixConfig config = Utilities::getVirtualTrevixConfig();
    EXPECT_FALSE(config.added);
    EXPECT_EQ(config.rows, 2);
    EXPECT_EQ(config.columns, 2);
    EXPECT_TRUE(config.hideUnusedKeys);
    EXPECT_TRUE(config.movable);
    EXPECT_EQ(config.hotKey, QStringLiteral("Ctrl+R"));
    EXPECT_EQ(config.keySize, 100);
    EXPECT_EQ(config.opacity, 100);
    EXPECT_EQ(config.backgroundColor, QColor(QStringLiteral("#0000ff")));
    EXPECT_EQ(config.borderColor, QColor(QStringLiteral("#ff0000")));

    const struct {
        const char *key;
        QVariant stored;
        std::function<QVariant(const VirtualTrevixConfig &)> field;
        QVariant expected;
    } cases[] = {
        {"Rows", 0, [](const VirtualTrevixConfig &c) { return QVariant(c.rows); }, 1},
        {"Rows", 12, [](const VirtualTrevixConfig &c) { return QVariant(c.rows); }, 8},
        {"Columns", 5, [](const VirtualTrevixConfig &c) { return QVariant(c.columns); }, 5},
        {"KeySize", 10, [](const VirtualTrevixConfig &c) { return QVariant(c.keySize); }, 50},
        {"KeySize", 75, [](const VirtualTrevixConfig &c) { return QVariant(c.keySize); }, 75},
        {"Opacity", 0, [](const VirtualTrevixConfig &c) { return QVariant(c.opacity); }, 10},
        {"Opacity", 300, [](const VirtualTrevixConfig &c) { return QVariant(c.opacity); }, 100},
        {"Added", true, [](const VirtualTrevixConfig &c) { return QVariant(c.added); }, true},
        {"HotKey", QStringLiteral("Ctrl+Shift+V"), [](const VirtualTrevixConfig &c) { return QVariant(c.hotKey); }, QStringLiteral("Ctrl+Shift+V")},
        {"BackgroundColor", QStringLiteral("not a colour"), [](const VirtualTrevixConfig &c) { return QVariant(c.backgroundColor); }, QColor(Qt::black)},
        {"BorderColor", QStringLiteral("#00ff00"), [](const VirtualTrevixConfig &c) { return QVariant(c.borderColor); }, QColor(0, 255, 0)},
    };
    for (const auto &c : cases) {
        Utilities::setSettingsValue(QStringLiteral("VirtualTrevix/") + QLatin1String(c.key), c.stored);
        EXPECT_EQ(c.field(Utilities::getVirtualTrevixConfig()), c.expected) << c.key << " " << c.stored.toString().toStdString();
    }
}

TEST(UtilitiesPaths, DefaultProfilesRootKeepsItsSeparator)
{
    EXPECT_EQ(Utilities::defaultProfilesRoot(), Utilities::getAppDataLocation() + QStringLiteral("/defaultData/defaultProfiles/"));
}

TEST(UtilitiesFirmwareFlags, TableFrontsTheLockedStore)
{
    Utilities::deviceFirmwareFlags().clear();
    EXPECT_FALSE(Utilities::Dev_firmware_Ver[QStringLiteral("Trevix[Mundrik]")]);
    Utilities::Dev_firmware_Ver[QStringLiteral("Trevix[Mundrik]")] = true;
    EXPECT_TRUE(Utilities::Dev_firmware_Ver[QStringLiteral("Trevix[Mundrik]")]);
    EXPECT_TRUE(Utilities::deviceFirmwareFlags().isNewFirmware(QStringLiteral("Trevix[Mundrik]")));
    Utilities::Dev_firmware_Ver[QStringLiteral("Trevix[Mundrik]")] = false;
    EXPECT_FALSE(Utilities::deviceFirmwareFlags().isNewFirmware());
    Utilities::deviceFirmwareFlags().clear();
}
