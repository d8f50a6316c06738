// Application-wide choices kept in the settings store.
#include "common/startupmarker.h"
#include "utilities.h"

#include <QDir>
#include <QStandardPaths>

namespace {

bool boolValue(const QString &key, bool defaultValue)
{
    return Utilities::settingsValue(key, defaultValue).toBool();
}

// A folder for a file dialog to start in: the stored one, else the fallback, with one
// trailing slash, in native separators.
QString dialogFolder(const QString &key, const QString &fallback)
{
    QString folder = Utilities::settingsValue(key).toString();
    if (folder.isEmpty())
        folder = fallback;
    QString clean = QDir::cleanPath(QDir::fromNativeSeparators(folder));
    if (!clean.endsWith(QLatin1Char('/'))) // the root folder already ends with one
        clean += QLatin1Char('/');
    return QDir::toNativeSeparators(clean);
}

void saveDialogFolder(const QString &key, const QString &folder)
{
    if (!folder.isEmpty())
        Utilities::setSettingsValue(key, folder);
}

QString desktopFolder()
{
    return QStandardPaths::writableLocation(QStandardPaths::DesktopLocation);
}

} // namespace

QString Utilities::getCurrentDevice()
{
    return settingsValue(QStringLiteral("TrevixCurrentDevice/Device"), QStringLiteral("UnknownDevice")).toString();
}

void Utilities::saveRotationAngle(int angle) { setSettingsValue(QStringLiteral("RotationAngle/angle"), angle); }
void Utilities::saveUseLargeIconFlags(bool flag) { setSettingsValue(QStringLiteral("TrevixIconMode/LargeIcon"), flag); }

QString Utilities::getOpenFilePath() { return dialogFolder(QStringLiteral("OpenFilePath/filePath"), desktopFolder()); }
void Utilities::saveOpenFilePath(const QString &folder) { saveDialogFolder(QStringLiteral("OpenFilePath/filePath"), folder); }
QString Utilities::getSaveFilePath() { return dialogFolder(QStringLiteral("SaveFilePath/filePath"), desktopFolder()); }
void Utilities::saveSaveFilePath(const QString &folder) { saveDialogFolder(QStringLiteral("SaveFilePath/filePath"), folder); }
QString Utilities::getSelectAudioFilePath() { return dialogFolder(QStringLiteral("SelectAudioFilePath/filePath"), getTrevixAudioPath()); }
void Utilities::saveSelectAudioFilePath(const QString &folder) { saveDialogFolder(QStringLiteral("SelectAudioFilePath/filePath"), folder); }

bool Utilities::getShowQueryMotionGraphTipsDialogFlag() { return boolValue(QStringLiteral("ShowQueryDialog/MotionGraphTips"), true); }
void Utilities::setShowQueryMotionGraphTipsDialogFlag(bool flag) { setSettingsValue(QStringLiteral("ShowQueryDialog/MotionGraphTips"), flag); }
bool Utilities::getShowQueryDeleteActionDialogFlag() { return boolValue(QStringLiteral("ShowQueryDialog/queryDeleteAction"), true); }
void Utilities::setShowQueryDeleteActionDialogFlag(bool flag) { setSettingsValue(QStringLiteral("ShowQueryDialog/queryDeleteAction"), flag); }
bool Utilities::getShowQueryReplaceActionDialogFlag() { return boolValue(QStringLiteral("ShowQueryDialog/queryReplaceAction"), true); }
void Utilities::setShowQueryReplaceActionDialogFlag(bool flag) { setSettingsValue(QStringLiteral("ShowQueryDialog/queryReplaceAction"), flag); }
bool Utilities::getShowQueryExitApplicationDialogFlag() { return boolValue(QStringLiteral("ShowQueryDialog/queryExitApplication"), true); }
void Utilities::setShowQueryExitApplicationDialogFlag(bool flag) { setSettingsValue(QStringLiteral("ShowQueryDialog/queryExitApplication"), flag); }
bool Utilities::getCloseToTrayNoticeShown() { return boolValue(QStringLiteral("ShowQueryDialog/closeToTrayNotice"), false); }
void Utilities::setCloseToTrayNoticeShown(bool shown) { setSettingsValue(QStringLiteral("ShowQueryDialog/closeToTrayNotice"), shown); }
bool Utilities::getOverwriteFilePromptDialogFlag() { return boolValue(QStringLiteral("OverwriteFilePrompt"), false); }
void Utilities::setOverwriteFilePromptDialogFlag(bool flag) { setSettingsValue(QStringLiteral("OverwriteFilePrompt"), flag); }

bool Utilities::isTouchSlide() { return boolValue(QStringLiteral("OrvoPirrel/enableTouchSlide"), true); }
void Utilities::setTouchSlide(bool enabled) { setSettingsValue(QStringLiteral("OrvoPirrel/enableTouchSlide"), enabled); }
bool Utilities::isTouchClick() { return boolValue(QStringLiteral("OrvoPirrel/enableTouchClick"), true); }
void Utilities::setTouchClick(bool enabled) { setSettingsValue(QStringLiteral("OrvoPirrel/enableTouchClick"), enabled); }
bool Utilities::getEnableVibration() { return boolValue(QStringLiteral("PirrelPro/enableVibration"), true); }
void Utilities::setEnableVibration(bool enabled) { setSettingsValue(QStringLiteral("PirrelPro/enableVibration"), enabled); }
int Utilities::getLightControlMode() { return settingsValue(QStringLiteral("PirrelPro/lightControlMode"), 1).toInt(); }
void Utilities::setLightControlMode(int mode) { setSettingsValue(QStringLiteral("PirrelPro/lightControlMode"), mode); }
bool Utilities::getTazmerToggleSwitch() { return boolValue(QStringLiteral("TazmerToggleSwitch"), false); }
void Utilities::setTazmerToggleSwitch(bool swapped) { setSettingsValue(QStringLiteral("TazmerToggleSwitch"), swapped); }

QString Utilities::getLoadingErrorInfo() { return StartupMarker::instance().text(); }
void Utilities::updateLoadingErrorInfo(const QString &text) { StartupMarker::instance().setText(text); }
int Utilities::getLoadingState() { return StartupMarker::instance().state(); }
void Utilities::updateLoadingState(int state) { StartupMarker::instance().setState(state); }

bool Utilities::getParnoxAskNoMoreStatement() { return boolValue(QStringLiteral("Parnox/AskNoMoreStatement"), false); }
void Utilities::setParnoxAskNoMoreStatement(bool askNoMore) { setSettingsValue(QStringLiteral("Parnox/AskNoMoreStatement"), askNoMore); }

QStringList Utilities::getResetCurrentDataPluginName() { return settingsValue(QStringLiteral("ResetCurrentDataState/pluginName")).toStringList(); }
void Utilities::updateResetCurrentDataPluginName(const QStringList &paths) { setSettingsValue(QStringLiteral("ResetCurrentDataState/pluginName"), paths); }
bool Utilities::isResetCurrentData() { return boolValue(QStringLiteral("ResetCurrentDataState/resetCurrentData"), false); }
void Utilities::updateResetCurrentDataState(bool reset) { setSettingsValue(QStringLiteral("ResetCurrentDataState/resetCurrentData"), reset); }
bool Utilities::isResetData() { return boolValue(QStringLiteral("ResetDataState/resetData"), false); }
void Utilities::updateResetDataState(bool reset) { setSettingsValue(QStringLiteral("ResetDataState/resetData"), reset); }

bool Utilities::isCopyDefaultProfile() { return boolValue(QStringLiteral("DefaultProfileCopyState/copyState"), false); }
void Utilities::alreadyCopyDefaultProfile() { setSettingsValue(QStringLiteral("DefaultProfileCopyState/copyState"), true); }
bool Utilities::isFirstRun() { return !boolValue(QStringLiteral("Application/HasRun"), false); }
void Utilities::setFirstRunFinished() { setSettingsValue(QStringLiteral("Application/HasRun"), true); }

bool Utilities::isPluginDebuggingEnabled() { return boolValue(QStringLiteral("Cef/PluginDebugging"), false); }
void Utilities::setPluginDebuggingEnabled(bool enabled)
{
    setSettingsValue(QStringLiteral("Cef/PluginDebugging"), enabled);
}

bool Utilities::isAutomaticallyDetect() { return boolValue(QStringLiteral("AutomaticallyDetect"), true); }
void Utilities::setAutomaticallyDetect(bool detect)
{
    // setSettingsValue writes the file out at once.
    setSettingsValue(QStringLiteral("AutomaticallyDetect"), detect);
}
