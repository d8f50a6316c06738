#include "settings/kxsetting.h"

#include "common/languageutilities.h"
#include "common/utilities.h"
#include "kxlibrary/kxdevice.h"
#include "edition/kxcoreconfiguration.h"
#include "pluginmanager/webenginestartup.h"
#include "store/updates/kxupdatecheckversion.h"
#include "store/updates/updater.h"
#include "store/updates/updaterfirmware.h"

#include <QCheckBox>
#include <QComboBox>
#include <QPointer>
#include <QSettings>
#include <QVBoxLayout>

namespace {

QPointer<KXSetting> &currentSettingWindow()
{
    static QPointer<KXSetting> window;
    return window;
}

} // namespace

KXSetting *KXSetting::GetInstance() { return currentSettingWindow(); }

namespace {

KXSetting::StylePageFactory &stylePageFactory()
{
    static KXSetting::StylePageFactory factory;
    return factory;
}

} // namespace

void KXSetting::setStylePageFactory(StylePageFactory factory) { stylePageFactory() = std::move(factory); }

KXSetting::KXSetting(QWidget *parent) : QWidget(parent)
{
    LanguageUtilities *texts = LanguageUtilities::instance();
    setWindowTitle(texts->getTranslation(QStringLiteral("Setting"), QStringLiteral("设置")));
    m_osCombo = new QComboBox(this);
    m_osCombo->setObjectName(QStringLiteral("osCombox"));
    m_osCombo->addItems({QStringLiteral("Windows"), QStringLiteral("Mac")});
    // The check boxes show their labels; their object names stay the settings' keys.
    m_touchSlide = new QCheckBox(texts->getTranslation(QStringLiteral("TouchSlide"), QStringLiteral("触摸滑动")), this);
    m_touchSlide->setObjectName(QStringLiteral("TouchSlide"));
    m_touchClick = new QCheckBox(texts->getTranslation(QStringLiteral("TouchClick"), QStringLiteral("触摸点击")), this);
    m_touchClick->setObjectName(QStringLiteral("TouchClick"));
    m_pluginDebugging = new QCheckBox(
        LanguageUtilities::instance()
            ->getTranslation(QStringLiteral("EnablePluginDebugging"),
                             QStringLiteral("Plug-in debugging: let debuggers reach plug-in pages on 127.0.0.1:%1 (after a restart)"))
            .arg(WebEngineStartup::kRemoteDebuggingPort),
        this);
    m_pluginDebugging->setObjectName(QStringLiteral("PluginDebugging"));
    m_pluginDebugging->setChecked(Utilities::isPluginDebuggingEnabled());
    connect(m_pluginDebugging, &QCheckBox::toggled, this, [](bool on) { Utilities::setPluginDebuggingEnabled(on); });
    // The Style page: the global title style of the current device.
    if (const StylePageFactory &make = stylePageFactory()) {
        m_fontStyleGlobal = make(this);
        if (m_fontStyleGlobal) {
            m_fontStyleGlobal->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
            m_fontStyleGlobal->setStyleSheet(QStringLiteral("QWidget { background-color: rgb(48, 48, 48); }"));
        }
    }
    m_proportionalScaling = new QCheckBox(texts->getTranslation(QStringLiteral("Proportional_scaling"), QStringLiteral("等比缩放: ")), this);
    m_proportionalScaling->setObjectName(QStringLiteral("Proportional_scaling"));
    m_roundedCorners = new QCheckBox(texts->getTranslation(QStringLiteral("Rounded_corners_screenshot"), QStringLiteral("圆角截图: ")), this);
    m_roundedCorners->setObjectName(QStringLiteral("Rounded_corners_screenshot"));
    m_circularScreenshot = new QCheckBox(texts->getTranslation(QStringLiteral("Circular_screenshots"), QStringLiteral("圆形截图: ")), this);
    m_circularScreenshot->setObjectName(QStringLiteral("Circular_screenshots"));
    currentSettingWindow() = this;
    auto *layout = new QVBoxLayout(this);
    if (m_fontStyleGlobal)
        layout->addWidget(m_fontStyleGlobal);
    layout->addWidget(m_osCombo);
    layout->addWidget(m_touchSlide);
    layout->addWidget(m_touchClick);
    layout->addWidget(m_pluginDebugging);
    layout->addWidget(m_proportionalScaling);
    layout->addWidget(m_roundedCorners);
    layout->addWidget(m_circularScreenshot);
    layout->addStretch(1);
    resize(900, 640);

    m_updater = new Updater(nullptr);
    connect(m_updater, &Updater::sigStartInstallNewVersion, this, &KXSetting::sigStartInstallNewVersion);
    m_updaterFirmware = new UpdaterFirmware(nullptr);
    m_updateCheckVersion = new kxUpdateCheckVersion(this);
    connect(m_updaterFirmware, &UpdaterFirmware::sigStartTheFirmwareUpgrade, this, [this](const QString &name) {
        m_updateCheckVersion->setDevice(m_firmwareCheckDevices.value(name));
        m_updateCheckVersion->runUpgradeFirmware(name);
    });
}

KXSetting::~KXSetting()
{
    delete m_updater;
    delete m_updaterFirmware;
}

void KXSetting::checkForUpdatesInBackground()
{
    if (m_updater)
        m_updater->checkForUpdates(true, 1);
}

void KXSetting::checkForUpdatesInBackground2(int mode)
{
    if (m_updater)
        m_updater->checkForUpdates(true, mode);
}

void KXSetting::setCurrentDevice(KXDevice *device) { m_device = device; }

void KXSetting::updateDisplay(const QString &modelKey, const QString &serialNumber)
{
    m_model = modelKey;
    m_serialNumber = serialNumber;
    if (m_fontStyleGlobal)
        QMetaObject::invokeMethod(m_fontStyleGlobal, "getFontStyleGlobal");
}

void KXSetting::checkForUpdaterFirmwaresInBackground(const QString &modelKey, const QString &firmwareVersion,
                                                     int vendorId, int productId, KXDevice *device)
{
    m_firmwareChecks.append(QStringLiteral("%1;%2;%3;%4").arg(modelKey, firmwareVersion).arg(vendorId).arg(productId));
    if (!m_updaterFirmware)
        return;
    // Remembered for the upgrade's hold. (Which models may be offered the tool is the
    // firmware row's table, still to come.)
    if (device)
        m_firmwareCheckDevices.insert(KXCoreConfiguration::GetDevNameFromUpdateTool(modelKey), device);
    m_updaterFirmware->checkForUpdates(true, 1, modelKey, firmwareVersion, vendorId, productId);
}

void KXSetting::initEditProfileWidget(const QString &modelKey, const QString &serialNumber)
{
    Q_UNUSED(modelKey)
    Q_UNUSED(serialNumber)
}

void KXSetting::onVarnokProOsComboChanged(int index)
{
    m_osChoice = index;
    Utilities::flushSettings();
    QSettings settings(Utilities::getTrevixConfigFilePath(), QSettings::IniFormat);
    settings.setValue(QStringLiteral("varnok/osCombox"), m_osCombo->currentIndex());
    emit sigVarnokProOsChanged(index);
}

void KXSetting::updateProfileEditWidgetDisplay(const ProfileInformation &profile, bool removed)
{
    m_editedProfile = profile;
    m_editedProfileRemoved = removed;
}

void KXSetting::openEditProfileWidget()
{
    m_editProfileOpen = true;
    show();
    raise();
    activateWindow();
}

void KXSetting::shareProfile(const ProfileInformation &profile) { m_sharedProfile = profile; }

void KXSetting::updateDeviceBrightDisplay(QString modelKey, QString serialNumber)
{
    m_brightnessDevice = modelKey + QLatin1Char(';') + serialNumber;
}
