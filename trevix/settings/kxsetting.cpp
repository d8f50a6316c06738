#include "settings/kxsetting.h"

#include "common/languageutilities.h"
#include "common/utilities.h"
#include "kxlibrary/kxdevice.h"
#include "pluginmanager/webenginestartup.h"

#include <QCheckBox>
#include <QComboBox>
#include <QSettings>
#include <QVBoxLayout>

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
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_osCombo);
    layout->addWidget(m_touchSlide);
    layout->addWidget(m_touchClick);
    layout->addWidget(m_pluginDebugging);
    layout->addStretch(1);
    resize(900, 640);
}

void KXSetting::setCurrentDevice(KXDevice *device) { m_device = device; }

void KXSetting::updateDisplay(const QString &modelKey, const QString &serialNumber)
{
    m_model = modelKey;
    m_serialNumber = serialNumber;
}

void KXSetting::checkForUpdaterFirmwaresInBackground(const QString &modelKey, const QString &firmwareVersion,
                                                     int vendorId, int productId)
{
    m_firmwareChecks.append(QStringLiteral("%1;%2;%3;%4").arg(modelKey, firmwareVersion).arg(vendorId).arg(productId));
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
