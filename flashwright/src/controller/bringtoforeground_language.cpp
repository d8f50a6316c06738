// The window's language box and its re-translation; the controller keeps the choice.
#include "bringtoforeground.h"

#include <QApplication>
#include <QCheckBox>
#include <QLayout>
#include <QDebug>
#include <QLabel>
#include <QListView>
#include <QLocale>
#include <QTabWidget>

#include "language/languageutilities.h"
#include "widgets/customcombobox.h"
#include "widgets/customtabwidget.h"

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
    connect(languageBox, &QComboBox::currentIndexChanged, this,
            [this](int index) { m_controller.setLanguage(languageBox->itemData(index).toString()); });
}

void bringToForeground::applyLayoutDirection()
{
    const Qt::LayoutDirection direction = QLocale(LanguageUtilities::instance()->languageString()).textDirection();
    QApplication::setLayoutDirection(direction);
    // Box layouts put their items in the mirrored order but keep a margin on the side it was
    // given for: each layout's left and right margins change sides with the direction.
    const bool rightToLeft = direction == Qt::RightToLeft;
    for (QLayout *layout : findChildren<QLayout *>()) {
        if (layout->property("marginsMirrored").toBool() == rightToLeft)
            continue;
        const QMargins margins = layout->contentsMargins();
        layout->setContentsMargins(margins.right(), margins.top(), margins.left(), margins.bottom());
        layout->setProperty("marginsMirrored", rightToLeft);
    }
}

void bringToForeground::RefreshLanguageUI()
{
    applyLayoutDirection();
    if (tabWidget)
        tabWidget->setTabText(0, flashwrightText("Flash the image", QStringLiteral("Flash Image")));
    if (connectTypeLabel)
        connectTypeLabel->setText(flashwrightText("ConnectType", QStringLiteral("Connect:")));
    if (languageLabel)
        languageLabel->setText(flashwrightText("Language", QStringLiteral("Language:")));
    if (deviceLabel)
        deviceLabel->setText(flashwrightText("Device", QStringLiteral("Device:")));
    const DeviceSelection &selection = m_controller.selection();
    const VPID &selectedProfile = selection.selectedProfile;
    if (deviceSelector && selection.detectedDevices.isEmpty() && deviceSelector->count() > 0)
        deviceSelector->setItemText(0, flashwrightText("No device", QStringLiteral("No device found")));
    if (partitionCheckBox)
        partitionCheckBox->setText(flashwrightText("Select partition and flash", QStringLiteral("Flash selected partitions")));
    if (noticeLabel && isLaunchMode())
        refreshLaunchNotice();
    else if (noticeLabel)
        noticeLabel->setText(noticeText());
    // The caption names the method the connection box holds; refreshUpgradeMethodUi below
    // writes the one a device's profile chose.
    if (upgradeMethodLabel)
        upgradeMethodLabel->setText(flashwrightText("UpgradeMethod", QStringLiteral("    Upgrade method:"))
                                    + (writeTypeBox ? QLatin1Char(' ') + writeTypeBox->currentText() : QString()));
    if (deviceStatusLabel) {
        if (selection.bootloaderFound)
            deviceStatusLabel->setText(flashwrightText("FindBootloader", QStringLiteral("Bootloader found")));
        else if (!selectedProfile.name.isEmpty() && selectedProfile.method == VPID::Iap)
            deviceStatusLabel->setText(flashwrightText("IAP Device Detected", QStringLiteral("IAP device found")));
        else if (!selectedProfile.name.isEmpty())
            deviceStatusLabel->setText(flashwrightText("Device Detected", QStringLiteral("Device found")));
        else
            deviceStatusLabel->setText(flashwrightText("Device not detected", QStringLiteral("No device found")));
    }
    if (restartCheckBox)
        restartCheckBox->setText(
            flashwrightText("Restart the device after a successful flash", QStringLiteral("Restart after flash")));
    if (iapCheckBox)
        iapCheckBox->setText(flashwrightText("IAPSet", QStringLiteral("IAP upgrade")));
    if (modelLabel) {
        const QString model = selectedProfile.name == QLatin1String("QARNVarnokPro") ? QStringLiteral("VarnokPro")
                                                                                    : selectedProfile.name;
        modelLabel->setText(flashwrightText("Device Model", QStringLiteral("Model: ")) + model);
    }
    if (serverVersionLabel)
        serverVersionLabel->setText(flashwrightText("Server Firmware Version", QStringLiteral("Server firmware: ")));
    if (logCheckBox)
        logCheckBox->setText(flashwrightText("Log", QStringLiteral("Log")));
    if (statusTitle) {
        const QString key = statusTitle->property("statusTranslationKey").toString();
        if (!key.isEmpty())
            onSetStateTitle(LanguageUtilities::instance()->getTranslation(key, statusTitle->text()));
    }
    ApplyStartButtonStyle();
    refreshUpgradeMethodUi();
}
