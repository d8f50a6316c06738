// What the General page's buttons do: update checks, the language, the device's name,
// forgetting it, start at login, the resets and the application folder.
#include "settings/kxsetting_p.h"

#include "common/editionlanguageorder.h"
#include "common/languageutilities.h"
#include "common/utilities.h"
#include "devicemodels/utilities_devicemodels.h"
#include "edition/kxcoreconfiguration.h"
#include "kxlibrary/custommessagebox.h"
#include "devicecontrol/devicecontroller.h"
#include "settings/settingswindowservices.h"
#include "store/updates/kxupdatecheckversion.h"
#include "store/updates/updater.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QLineEdit>
#include <QMessageBox>
#include <QSignalBlocker>
#include <QStandardPaths>
#include <QTreeWidgetItem>
#include <QtDebug>

namespace {

// The title is fixed and ends in "because", so the text passed in has to read as the reason. The
// fallback is the wording handed along with the key.
void cannotUpdate(const char *textKey, const QString &fallback)
{
    CustomMessageBox::showInformation(LanguageUtilities::instance(), nullptr,
                                      LanguageUtilities::text("CanNotUpDate_Title", QStringLiteral("无法更新，因为")),
                                      LanguageUtilities::text(textKey, fallback), QMessageBox::Ok);
}

} // namespace

// Without an updater object the click does nothing and shows no message.
void KXSetting::checkForUpdates()
{
    if (d->m_updater)
        d->m_updater->checkForUpdates(false, 1);
}

// Runs its checks from the broadest to the narrowest: a device is present, its model has a tool
// name, the model can be upgraded here, its firmware version qualifies. The first check that fails
// shows its reason and ends the attempt, so the version checker is reached after all four have
// passed.
void KXSetting::updateFirmware()
{
    qInfo().noquote() << "updateFirmware" << "Update firmware clicked";
    if (!d->m_currentDevice) {
        cannotUpdate("UnKnowDevice", QStringLiteral("未知的设备"));
        return;
    }
    // The version comes from the device object, but the model key comes from Utilities. Both have
    // to describe the same device, or the version is judged by another model's rules.
    const QString version = d->m_currentDevice->firmwareVersion();
    const QString modelKey = Utilities::getCurrentDevice();
    const QString toolName = KXCoreConfiguration::GetDevNameFromUpdateTool(modelKey);
    // The lookup reports a model without a tool by this exact spelling, so the literal has to stay
    // in step with KXCoreConfiguration.
    if (toolName == QLatin1String("UnKnow")) {
        cannotUpdate("UnKnowDevice", QStringLiteral("未知的设备"));
    } else if (!KXCoreConfiguration::canUpgradeFirmwareHere(modelKey)) {
        // The upgrader would refuse the model: nothing is started, and the device stays free.
        cannotUpdate("FirmwareNotUpdatableHere", QStringLiteral("此型号的固件无法在此更新。"));
    } else if (GetDevUpdateToolCanUpdate_Version(modelKey, version)) {
        // The checker gets its device before the check starts, since checkVersion is passed names
        // and a version but no device.
        d->m_updateChecker->setDevice(d->m_currentDevice);
        d->m_updateChecker->checkVersion(toolName, version, KXCoreConfiguration::firmwareUpgraderName(modelKey));
    } else {
        cannotUpdate("NotSupportDevice", QStringLiteral("当前设备固件版本不支持在线升级"));
    }
}

void KXSetting::switchLanguage(int index)
{
    // The list shows native names; the edition's entry of that name gives the table.
    const QString chosenName = d->m_languageComboBox->itemText(index);
    // Stays empty when no entry carries the chosen name; the table check below is then skipped and
    // the index is stored as it is. If two entries shared a name, the later one would win, as the
    // loop runs to its end.
    QString code;
    for (const EditionLanguageOrder::Entry &entry : EditionLanguageOrder::entries(d->m_edition)) {
        if (entry.nativeName == chosenName)
            code = entry.code;
    }
    LanguageUtilities *texts = LanguageUtilities::instance();
    if (!code.isEmpty() && !texts->hasTable(code)) {
        CustomMessageBox::showInformation(
            texts, nullptr, LanguageUtilities::text("Tips", QStringLiteral("提示")),
            LanguageUtilities::text("LanguageNotTranslatedYet", QStringLiteral("%1 的界面文字尚未翻译，语言保持不变。")).arg(chosenName),
            QMessageBox::Ok);
        // The box already shows the refused language, so it is put back to the one in use.
        showLanguageInUse();
        return;
    }
    storeLanguageAndRestart(index);
}

// Relies on m_languageIndex still holding the earlier choice: storeLanguageAndRestart changes it
// just when a new index is saved.
void KXSetting::showLanguageInUse()
{
    // Setting the index from code would otherwise emit the box's change signals, as if the user
    // had picked a language again.
    const QSignalBlocker blocker(d->m_languageComboBox);
    d->m_languageComboBox->setCurrentIndex(d->m_languageIndex);
}

// One edition asks first and saves on OK; the others save at once and merely inform.
void KXSetting::storeLanguageAndRestart(int index)
{
    const QString title = LanguageUtilities::text("Tips", QStringLiteral("提示"));
    // The name is read from the box, not from the index parameter, so the box must still show the
    // new choice here.
    const QString text = LanguageUtilities::text("SwitchLanguageToolTips",
                                                 QStringLiteral("应用语言已经切换到%1，程序会在当前窗口关闭后自动重启！"))
                             .arg(d->m_languageComboBox->currentText());
    LanguageUtilities *texts = LanguageUtilities::instance();
    if (KXCoreConfiguration::getSoftwareUUID() == QLatin1String("VENTIK-ONE")) {
        if (CustomMessageBox::showInformation(texts, nullptr, title, text, QMessageBox::Ok | QMessageBox::Cancel)
            == QMessageBox::Ok) {
            qInfo().noquote() << "switchLanguage: saving the chosen language";
            // What is saved is the position in the list, not a language code, so reordering the
            // list changes what a stored number means.
            Utilities::saveLanguage(index);
            d->m_languageIndex = index;
            emit sigRestartApplication();
            return;
        }
        showLanguageInUse();
        return;
    }
    // Saved before the message appears: however the user closes it, the choice stands and the
    // restart follows.
    Utilities::saveLanguage(index);
    d->m_languageIndex = index;
    CustomMessageBox::showInformation(texts, nullptr, title, text, QMessageBox::Ok);
    emit sigRestartApplication();
}

// A name equal to the model's default is stored as empty, meaning no custom name. With the default
// "Pad", typing " Pad " is trimmed to "Pad", matches, and stores an empty string; "Desk" is stored
// as typed.
void KXSetting::saveCurrentDeviceDisplayName()
{
    if (d->m_currentModelKey.isEmpty())
        return;
    const QString fallback = KXCoreConfiguration::getDeviceInfoName(d->m_currentModelKey);
    const QString name = d->m_deviceNameEdit->text().trimmed();
    Utilities::setDeviceDisplayName(d->m_currentModelKey, d->m_currentSerialNumber, name == fallback ? QString() : name);
    // Read back rather than left as typed, so the field shows the name now in effect, including
    // the default after an empty entry.
    d->m_deviceNameEdit->setText(Utilities::getDeviceDisplayName(d->m_currentModelKey, d->m_currentSerialNumber, fallback));
    emit sigDeviceDisplayNameChanged(d->m_currentModelKey, d->m_currentSerialNumber);
}

void KXSetting::resetCurrentDeviceDisplayName()
{
    if (d->m_currentModelKey.isEmpty())
        return;
    Utilities::setDeviceDisplayName(d->m_currentModelKey, d->m_currentSerialNumber, QString());
    d->m_deviceNameEdit->setText(KXCoreConfiguration::getDeviceInfoName(d->m_currentModelKey));
    emit sigDeviceDisplayNameChanged(d->m_currentModelKey, d->m_currentSerialNumber);
}

// Clears the custom name itself and leaves the rest, such as the scenes the question mentions, to
// the receivers of sigForgetDeviceRequested. No is the default answer.
void KXSetting::forgetCurrentDevice()
{
    if (d->m_currentModelKey.isEmpty())
        return;
    const QMessageBox::StandardButton answer = CustomMessageBox::showQuestion(
        LanguageUtilities::instance(), nullptr, LanguageUtilities::text("ForgetDevice", QStringLiteral("忘记设备")),
        LanguageUtilities::text("ForgetDeviceConfirmation",
                                QStringLiteral("确定要忘记此设备吗？该设备对应的所有场景将被删除，设备重新连接后会再次出现在列表中。")),
        QMessageBox::Yes | QMessageBox::No, QMessageBox::No);
    if (answer != QMessageBox::Yes)
        return;
    Utilities::setDeviceDisplayName(d->m_currentModelKey, d->m_currentSerialNumber, QString());
    emit sigDeviceDisplayNameChanged(d->m_currentModelKey, d->m_currentSerialNumber);
    // Sent last, so its receivers find the custom name already cleared.
    emit sigForgetDeviceRequested(d->m_currentModelKey, d->m_currentSerialNumber);
}

// Keeps the autostart entry in step with two check boxes, where the minimize box counts only while
// start at login is ticked. Unticking start at login with both ticked removes the entry, then
// disables and unticks minimize, and the last block writes nothing.
void KXSetting::bootUpItemClicked(QTreeWidgetItem *item, int column)
{
    Q_UNUSED(column)
    const QString name = QCoreApplication::applicationName();
    auto checked = [](QTreeWidgetItem *of) { return of->checkState(0) == Qt::Checked; };
    if (item == d->m_powerOnItem) {
        if (checked(d->m_powerOnItem)) {
            setAppAutoLaunch(name);
            d->m_minimizeItem->setFlags(d->m_minimizeItem->flags() | Qt::ItemIsEnabled);
        } else {
            removeAppAutoLaunch(name);
            d->m_minimizeItem->setFlags(d->m_minimizeItem->flags() & ~Qt::ItemIsEnabled);
            d->m_minimizeItem->setCheckState(0, Qt::Unchecked);
        }
    }
    if (item != d->m_powerOnItem && item != d->m_minimizeItem)
        return;
    // Both variants write the same file whole, so the last call decides whether the hidden switch
    // is in it. A click that changed no check state just writes the same entry again.
    if (checked(d->m_powerOnItem)) {
        if (checked(d->m_minimizeItem))
            setAppAutoMinimize(name);
        else
            setAppAutoLaunch(name);
    }
}

namespace {

// A reset deletes what the user made: only OK goes on; Cancel, Escape and the close button
// (the escape button's answer) change nothing, and Cancel is the default.
bool confirmReset(const QString &text)
{
    return CustomMessageBox::showWarning(LanguageUtilities::instance(), nullptr,
                                         LanguageUtilities::text("Warning", QStringLiteral("警告")), text,
                                         QMessageBox::Ok | QMessageBox::Cancel, QMessageBox::Cancel)
        == QMessageBox::Ok;
}

} // namespace

void KXSetting::ResetCurrentDev()
{
    if (!confirmReset(LanguageUtilities::text("ResetCurrentDataToolTips",
                                              QStringLiteral("当前操作会删除当前设备的全部场景（含按键、页面和图片）并重新启动程序，之后设备使用默认场景。此操作无法撤销！"))))
        return;
    qInfo().noquote() << "ResetCurrentDev: resetting the current device's data";
    const QString folder = QDir::toNativeSeparators(
        QStandardPaths::writableLocation(QStandardPaths::AppDataLocation) + QStringLiteral("/profiles"));
    // Only the scene folders directly inside "profiles" whose manifest names this device.
    const QStringList scenes =
        CheckManifestFilesAndDelete(folder, Utilities::getCurrentDevice(), Utilities::getCurrentSerialNumber());
    // The reset state and the list of deleted scenes are stored and flushed before the restart, so
    // that the next start can read them.
    Utilities::updateResetCurrentDataState(true);
    Utilities::updateResetCurrentDataPluginName(scenes);
    Utilities::flushSettings();
    // The restart is a hook that may be unset; the scenes are then gone but the program keeps
    // running.
    if (const auto &restart = SettingsWindowServices::instance().restartApplication)
        restart();
}

// Opens the application data folder, the parent of the "profiles" folder that ResetCurrentDev
// searches.
void KXSetting::openCacheFolder()
{
    Utilities::openFileUrl(QStandardPaths::writableLocation(QStandardPaths::AppDataLocation));
}

// Deletes nothing here: after OK the signal's receiver has to do the deletion and the restart that
// the warning announces.
void KXSetting::resetApplicationData()
{
    if (!confirmReset(LanguageUtilities::text("ResetDataToolTips", QStringLiteral("当前操作会删除所有数据并重新启动程序：所有设备的全部场景（含按键、页面和图片）、场景备份、已安装的插件和全部设置。此操作无法撤销！"))))
        return;
    qInfo().noquote() << "resetApplicationData: resetting all data";
    emit sigResetApplicationData();
}
