// The UI language: its start-up choice, the language box and the re-translation.
#include "bringtoforeground.h"

#include <QCheckBox>
#include <QDebug>
#include <QLabel>
#include <QListView>
#include <QSettings>
#include <QSslSocket>
#include <QTabWidget>

#include "language/languageutilities.h"
#include "widgets/customcombobox.h"
#include "widgets/customtabwidget.h"

namespace {

QSettings languageSettings()
{
    return QSettings(QStringLiteral("RuRoziZuderUv"), QStringLiteral("Flashwright"));
}

} // namespace

void bringToForeground::InitLanguage()
{
    LanguageUtilities *texts = LanguageUtilities::instance();
    texts->initLanguage();
    const QString saved = languageSettings().value(QStringLiteral("language")).toString();
    texts->setLanguageString(LanguageUtilities::chooseStartupLanguage(trevixMode, language, saved, env.systemLocaleName,
                                                                      texts->languageCodes()));
}

void bringToForeground::InitOpenSSL()
{
    qDebug() << "QSslSocket=" << QSslSocket::sslLibraryBuildVersionString();
    qDebug() << QSslSocket::supportsSsl() << QSslSocket::sslLibraryBuildVersionString()
             << QSslSocket::sslLibraryVersionString();
    if (QSslSocket::supportsSsl())
        qDebug() << "SSL is supported!";
    else
        qCritical() << "SSL is not supported!";
}

void bringToForeground::InitLanguageComboBoxUI()
{
    LanguageUtilities *texts = LanguageUtilities::instance();
    const QStringList codes = texts->languageCodes();
    for (const QString &code : codes)
        languageBox->addItem(LanguageUtilities::nativeName(code), code);
    languageBox->setPopupListHeight(static_cast<int>(codes.size()) * CustomComboBox::RowHeight);
    const int current = languageBox->findData(texts->languageString());
    if (current >= 0)
        languageBox->setCurrentIndex(current);
    connect(languageBox, &QComboBox::currentIndexChanged, this, [this](int index) {
        LanguageUtilities *table = LanguageUtilities::instance();
        const QString code = languageBox->itemData(index).toString();
        if (code.isEmpty() || code == table->languageString())
            return;
        table->setLanguageString(code);
        languageSettings().setValue(QStringLiteral("language"), code);
        RefreshLanguageUI();
    });
}

void bringToForeground::RefreshLanguageUI()
{
    if (tabWidget)
        tabWidget->setTabText(0, flashwrightText("Flash the image", QStringLiteral("烧写镜像")));
    if (connectTypeLabel)
        connectTypeLabel->setText(flashwrightText("ConnectType", QStringLiteral("连接方式:")));
    if (languageLabel)
        languageLabel->setText(flashwrightText("Language", QStringLiteral("语言:")));
    if (deviceLabel)
        deviceLabel->setText(flashwrightText("Device", QStringLiteral("设备:")));
    if (deviceSelector && detectedDevices.isEmpty() && deviceSelector->count() > 0)
        deviceSelector->setItemText(0, flashwrightText("No device", QStringLiteral("未检测到")));
    if (partitionCheckBox)
        partitionCheckBox->setText(flashwrightText("Select partition and flash", QStringLiteral("选择分区烧写")));
    if (noticeLabel)
        noticeLabel->setText(noticeText());
    if (upgradeMethodLabel)
        upgradeMethodLabel->setText(flashwrightText("UpgradeMethod", QStringLiteral("    升级方式:")));
    if (deviceStatusLabel) {
        if (bootloaderFound)
            deviceStatusLabel->setText(flashwrightText("FindBootloader", QStringLiteral("发现bootloader设备")));
        else if (!selectedProfile.name.isEmpty() && selectedProfile.method == VPID::Iap)
            deviceStatusLabel->setText(flashwrightText("IAP Device Detected", QStringLiteral("发现IAP设备")));
        else if (!selectedProfile.name.isEmpty())
            deviceStatusLabel->setText(flashwrightText("Device Detected", QStringLiteral("发现设备")));
        else
            deviceStatusLabel->setText(flashwrightText("Device not detected", QStringLiteral("未发现设备")));
    }
    if (restartCheckBox)
        restartCheckBox->setText(
            flashwrightText("Restart the device after a successful flash", QStringLiteral("烧写成功后重启设备")));
    if (iapCheckBox)
        iapCheckBox->setText(flashwrightText("IAPSet", QStringLiteral("IAPSet")));
    if (modelLabel) {
        const QString model = selectedProfile.name == QLatin1String("QARNVarnokPro") ? QStringLiteral("VarnokPro")
                                                                                    : selectedProfile.name;
        modelLabel->setText(flashwrightText("Device Model", QStringLiteral("设备型号: ")) + model);
    }
    if (serverVersionLabel)
        serverVersionLabel->setText(flashwrightText("Server Firmware Version", QStringLiteral("服务器固件版本号: ")));
    if (logCheckBox)
        logCheckBox->setText(flashwrightText("Log", QStringLiteral("日志")));
    if (statusTitle) {
        const QString key = statusTitle->property("statusTranslationKey").toString();
        if (!key.isEmpty())
            onSetStateTitle(LanguageUtilities::instance()->getTranslation(key, statusTitle->text()));
    }
    ApplyStartButtonStyle();
    refreshUpgradeMethodUi();
}
