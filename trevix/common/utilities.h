#pragma once

#include <functional>
#include <memory>

#include <QJsonArray>
#include <QJsonObject>
#include <QList>
#include <QMap>
#include <QPair>
#include <QPoint>
#include <QSize>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <utility>

#include <QImage>

class QJsonDocument;
class QLabel;
class QPixmap;
class QSettings;
struct VirtualTrevixConfig; // common/virtualtrevixconfig.h

// Helpers used across the program. Utilities is a namespace that each area extends with its
// own helpers in its own header: these are the common ones (paths, the settings store,
// files, packages, images, processes, languages); the catalogue-backed ones are declared in
// devicemodels/utilities_devicemodels.h and the action-record ones in
// model/utilities_actions.h. The implementation is split by concern into
// utilities_<concern>.cpp files; every settings accessor goes through settingsValue() and
// setSettingsValue() so the store's location and format live in one place.
namespace Utilities {

// Paths below the application data location (native separators, no trailing
// separator). None of them creates a folder.
QString getAppDataLocation();
QString getTrevixConfigPath();
QString getTrevixConfigFilePath();
QString getTrevixProfilePath();
QString getTrevixPluginsPath();
QString getTrevixIconsPath();
QString getTrevixImagesPath();
QString getTrevixAudioPath();
QString getTrevixStoreCachePath();
// The data folder installed with the program (application folder + "/../Resources",
// canonical when it exists), or below it; what comes with the program (built-in
// backgrounds, effects, icon packs) is read from there and never deleted. Tests point it
// elsewhere with setInstalledDataPath (empty: the default again).
QString getInstalledDataPath();
QString installedDataPath(const QString &relative);
void setInstalledDataPath(const QString &folder);

// The settings store (TrevixConfig.plist, INI format). Keys have the form "Group/name".
QVariant settingsValue(const QString &key, const QVariant &defaultValue = QVariant());
void setSettingsValue(const QString &key, const QVariant &value);
void removeSettingsValue(const QString &key);
// Several changes as one: they reach the file in the same write (removals first).
void updateSettingsValues(const QStringList &removals, const QList<std::pair<QString, QVariant>> &values);
bool containsSettingsValue(const QString &key);
// Every key below the group, without the group part.
QStringList settingsKeysIn(const QString &group);
// Writes pending settings changes now and returns when they are on disk; false when the file
// could not be written (the changes stay pending). Changes are otherwise written in the
// background, at most every 500 ms. A file a setting names is deleted only after the setting
// that dropped it was written (this returned true).
bool flushSettings();

// ---- Common helpers: paths, settings accessors, files, packages, images, processes,
// ---- random values, versions, action records, display order.

QString defaultProfilesRoot(); // keeps its trailing separator

// Application-wide choices (keys and defaults: docs/common.md).
QString getCurrentDevice();
void saveRotationAngle(int angle);
void saveRotationAngleDevice(const QString &model, const QString &serial, qint64 angle);
void saveUseLargeIconFlags(bool flag);
// File dialog folders: the stored folder, else the fallback, with a trailing slash.
QString getOpenFilePath();
void saveOpenFilePath(const QString &folder);
QString getSaveFilePath();
void saveSaveFilePath(const QString &folder);
QString getSelectAudioFilePath();
void saveSelectAudioFilePath(const QString &folder);
bool getShowQueryMotionGraphTipsDialogFlag();
void setShowQueryMotionGraphTipsDialogFlag(bool flag);
bool getShowQueryDeleteActionDialogFlag();
void setShowQueryDeleteActionDialogFlag(bool flag);
bool getShowQueryReplaceActionDialogFlag();
void setShowQueryReplaceActionDialogFlag(bool flag);
bool getShowQueryExitApplicationDialogFlag();
void setShowQueryExitApplicationDialogFlag(bool flag);
// Whether the notice that closing keeps Trevix running in the tray was shown once.
bool getCloseToTrayNoticeShown();
void setCloseToTrayNoticeShown(bool shown);
bool getOverwriteFilePromptDialogFlag();
void setOverwriteFilePromptDialogFlag(bool flag);
bool isTouchSlide();
void setTouchSlide(bool enabled);
bool isTouchClick();
void setTouchClick(bool enabled);
bool getEnableVibration();
void setEnableVibration(bool enabled);
int getLightControlMode();
void setLightControlMode(int mode);
bool getTazmerToggleSwitch();
void setTazmerToggleSwitch(bool swapped);
QString getLoadingErrorInfo();
void updateLoadingErrorInfo(const QString &text);
int getLoadingState();
void updateLoadingState(int state);
bool getParnoxAskNoMoreStatement();
void setParnoxAskNoMoreStatement(bool askNoMore);
QStringList getResetCurrentDataPluginName();
void updateResetCurrentDataPluginName(const QStringList &paths);
bool isResetCurrentData();
void updateResetCurrentDataState(bool reset);
bool isResetData();
void updateResetDataState(bool reset);
bool isCopyDefaultProfile();
void alreadyCopyDefaultProfile();
bool isFirstRun();
void setFirstRunFinished();
bool isAutomaticallyDetect();
void setAutomaticallyDetect(bool detect);
// Plug-in debugging: Chromium's remote-debugging port for the embedded pages, opened at
// the next start only while this is on (off by default).
bool isPluginDebuggingEnabled();
void setPluginDebuggingEnabled(bool enabled);

// Per-device records: the device part of a key is the model key directly followed by
// the serial number.
int defaultDeviceBrightness(const QString &edition, const QString &model);
int getDeviceBrightness(const QString &edition, const QString &model, const QString &serial);
void saveDeviceBrightness(const QString &model, int brightness, const QString &serial);
int getDeviceLightBrightness(const QString &edition, const QString &model, const QString &serial);
void saveDeviceLightBrightness(const QString &model, int brightness, const QString &serial);
QString getLightColor(const QString &model, const QString &serial, int position);
void setLightColor(const QString &model, const QString &serial, const QString &colour, int position);
bool isTouchBarMode(const QString &model, const QString &serial);
void setTouchBarMode(const QString &model, const QString &serial, bool enabled);
int getSlideSwitchMode(const QString &serial); // 0 scenes, 1 pages
void setSlideSwitchMode(int mode, const QString &serial);
bool isFirstConnection(const QString &model, const QString &serial);
void setFirstConnection(const QString &model, const QString &serial, bool first);
bool getTimeGradient(const QString &model, const QString &serial);
void setTimeGradient(const QString &model, const QString &serial, bool enabled);
int getSensitivityValue(const QString &model, const QString &serial);
void setSensitivityValue(const QString &model, const QString &serial, int value);
// knob: 2 the dial, 1 the wheel
int getDeviceRotaSensitivity(const QString &model, const QString &serial, int knob);
void saveDeviceRotaSensitivity(const QString &model, int value, const QString &serial, int knob);
// Milliseconds; 0 never, -10087 follow the system. The device's own value, else the global one.
qint64 getScreenOffTime(const QString &model, const QString &serial);
QPoint getDevicePoint(const QString &model, const QString &serial);
void saveDevicePoint(const QString &model, const QString &serial, const QPoint &point);
QString getDeviceDisplayName(const QString &model, const QString &serial, const QString &fallback);
void setDeviceDisplayName(const QString &model, const QString &serial, const QString &name);
VirtualTrevixConfig getVirtualTrevixConfig();

// Files and folders. Nothing here follows a symbolic link when deleting.
// True when path (relative paths count from root) resolves, links and ".." included,
// to root or below it. Paths that do not exist yet are judged by their nearest existing
// folder. Use it before deleting or writing any path taken from a file, a scene or a peer.
bool isPathInside(const QString &root, const QString &path);
// Inside root and not root itself.
bool isPathStrictlyInside(const QString &root, const QString &path);
// Through a save file: the target is complete or untouched.
bool copyFileToPath(QString source, QString target, bool overwrite);
bool copyDirectoryFiles(const QString &sourceFolder, const QString &targetFolder, bool overwrite);
// Moves every entry of sourceFolder into targetFolder (same file system), merging folders
// and replacing files of the same name; false when any entry could not be moved.
bool moveDirectoryContents(const QString &sourceFolder, const QString &targetFolder);
bool deleteFile(const QString &path);          // regular files (or links to them) only
bool deleteFileOrFolder(const QString &path);
bool deleteFolder(const QString &path);
void deleteDir(const QString &folder);         // the folder and its contents, nothing above
// Moves a file or folder to the desktop's trash, from where the user can restore it; inTrash
// gets where it went. False, with the reason in why and the entry left in place, when the
// trash cannot take it.
bool moveToTrash(const QString &path, QString *inTrash, QString *why);
bool deleteFolderContentsExcept(const QString &folder, const QStringList &names);
// The "<base>.mbg" or "<base>.gif" beside the path, else the path itself.
QString getMatchingFileName(const QString &pathWithoutExtension);

// Packages (plug-ins, scenes, themes, icon packs). Enciphered files use the container
// of common/packagecipher.h.
bool isEncryptedPackage(const QString &folder); // holds manifest.loadingPackage
// The enciphered manifest, else manifest.json (tried through the cipher when it does not
// parse); an empty object when nothing can be read.
QJsonObject getManifestJsonData(const QString &folder);
bool createLoadingPackageFile(const QJsonDocument &document, const QString &path);
// icons.loadingPackage (cached per file version), else icons.json; [{path, name, tags}].
QJsonArray getIconsJsonData(const QString &packFolder);
bool createIconsPackageFile(const QJsonArray &icons, const QString &path);
// The GIF bytes held in an .mbg file; empty when it cannot be read or deciphered.
QByteArray decryptImageGif(const QString &mbgPath);
bool createMbgFile(const QByteArray &gif, const QString &mbgPath);

// Images. A null image gives empty bytes. With rotate, the angle is rounded modulo 360;
// 180 mirrors both ways, other angles turn smoothly (the second form turns 90 and 270
// fast and leaves 0 alone). Then the mirrors, then QImage::save with format and quality.
QByteArray QImageToQByteArray(const QImage &image, const char *format, qint32 quality, bool rotate,
                                     qreal angle, bool mirrorHorizontal, bool mirrorVertical);
QByteArray QImageToQByteArray2(const QImage &image, const char *format, int quality, bool rotate,
                                      double angle, bool mirrorHorizontal, bool mirrorVertical);
// The payload of "data:image/<png|jpg|jpeg|bmp|svg+xml|webp|gif|x-icon>;[charset=..;]"
// followed by "base64,<data>" or percent-encoded data; empty for anything else.
QByteArray getImageFromDataURIScheme(const QString &uri);

// Random values and versions.
QString getRandomString(uint length, bool upperCase, bool lowerCase);
quint16 getsARandomServerPort(); // 1024..65535
bool isVersionInRange(const QString &version, const QString &lower, const QString &upper,
                             bool lowerInclusive, bool upperInclusive);
// True when candidate is newer than current (dotted fields compared from the left).
bool haveNewVersion(const QString &current, const QString &candidate);
QString getSoftwareVersion();
void setSoftwareVersionRecord(); // once per process
bool softwareVersionDifferent(int fieldCount);

// System descriptions for support reports.
QString getSysInfo();
QString getChipInfo();
QString getMotherboardInfo();

// Expanding size policy and word wrap; false for a null label.
bool QLabelDisplaysTextAdaptively(QLabel *label);

// Display order of a device's scenes in config/DataCache.db: one table per model key
// (model + "Device" when the model key equals the edition id), column Profile.
QString displayProfileTableName(const QString &edition, const QString &model);
// The stored order without duplicates; when nothing is stored, the given names are
// stored and returned.
QList<QString> getDisplayProfileList(const QString &edition, const QString &model, const QList<QString> &names);
bool updateDisplayProfileList(const QString &edition, const QString &model, const QList<QString> &names);
bool insertDisplayProfileItem(const QString &edition, const QString &model, const QString &name);
bool deleteDisplayProfileItem(const QString &edition, const QString &model, const QString &name);
bool updateDisplayProfileItem(const QString &edition, const QString &model, const QString &oldName,
                                     const QString &newName);

// Desktop and processes (common/desktoplauncher.h starts everything, without a shell).
// Addresses and applications open on a thread of their own; the caller gets no result.
// Without a browser the address goes to the desktop's handler (https, then http, when it
// has no scheme); a browser is a .desktop entry or an executable.
void openWebUrl(const QString &url, const QString &browserPath = QString());
// Told, on the thread that tried, each address no browser could open (a window installs one
// that tells the user); none by default.
using WebUrlFailureHandler = std::function<void(const QString &address)>;
void setWebUrlFailureHandler(WebUrlFailureHandler handler);
void openFileUrl(const QString &path);
// A program file or an application entry starts, detached, with the arguments (never
// through a shell); anything else opens in its default handler when there are no arguments.
// A path that is not there is refused with a warning.
void openFile(const QString &path, bool unused1, const QStringList &arguments, bool unused2);
void OpenApp(const QString &path);
// Splits at blanks; double-quoted text stays one argument (quotes removed).
QStringList splitCommandLineArguments(const QString &commandLine);
// Ends every process of the application (a .desktop entry, a program path or a process
// name) that belongs to this user; SIGKILL when forced, else SIGTERM. Returns how many
// were signalled.
int closeApplication(const QString &nameOrPath, bool force);
int killProcessByPID(qint64 pid); // exit code of "kill"; -1 for ids below 1
// method: 1 POST, 3 PUT, 4 DELETE, anything else GET. The url is trimmed in place.
void sendHttpReqult(QString &url, int method);
// Installed applications (.desktop entries), sorted by name; index-aligned lists.
void getApps();
// getApps in steps, for a caller that must not hold its thread long: the entries are read on
// any thread (readApplications), their icons drawn on the GUI thread for about budgetMs a call
// (drawApplicationIcons: true once every icon is drawn and the lists below are filled as
// getApps fills them).
struct ApplicationScan;
std::shared_ptr<ApplicationScan> readApplications();
bool drawApplicationIcons(ApplicationScan &scan, int budgetMs);
extern QStringList nameList;
extern QStringList pathList;
extern QList<QImage> imageList;
// Web browsers: desktop entry path -> name. Kept once found.
QMap<QString, QString> getBrowsersFromStartMenuInternet();
QString getDefaultBrowserPath();

// The signed-in user's account token, kept through QtAESHandler (the keyring, or sealed
// under a key of this installation). getUserToken gives the stored form, which callers
// open with QtAESHandler::decryptECB; getUserTokenDecryptECB gives the token itself.
// Both are empty when none is stored or it cannot be unsealed.
bool saveUserToken(const QString &token); // an empty token removes it
void removeUserToken();
QString getUserToken();
QString getUserTokenDecryptECB();

// Applications and file icons. On Linux an application is a .desktop entry (or an
// .app folder); its name is the entry's Name.
bool isApplicationBundle(const QString &path);
QString getApplicationFileName(const QString &path);
// An entry's icon, else the icon the icon theme gives the file's type (a folder's for a
// folder); null when there is none.
QPixmap getApplicationIcon(const QString &path);

QString getSoftwareDefaultFontFamily();

// ---- end of common helpers (the language getters follow)

// ---- Languages: the user's language, language codes per edition, translated files.

// The user's language as an index into the edition's own language list
// (EditionLanguageOrder). The stored "TrevixLanguage/language" is read once per process;
// when none is stored (-1) the index comes from the edition and the system locale.
int getLanguage(const QString &edition);
// Stores the index and the process copy; the UI texts follow at the next start.
void saveLanguage(int index);
// Makes the next getLanguage read the store again (after the store was replaced).
void forgetCachedLanguage();
// The UI language code of the stored index in the edition's order; "en" when the index
// names no language of the edition.
QString getLanguageString(const QString &edition);
// Indexes of one language in the edition's list, -1 when the edition does not offer it.
int getEnglishCode(const QString &edition);
int getRussianCode(const QString &edition);
int getSimplifiedChineseCode(const QString &edition);
int getTraditionalChinesesCode(const QString &edition);

// The code under which translated files (plug-in language files, device web pages,
// plug-in registration info) name the current language: getLanguageString limited to
// the codes those files use, "en" otherwise.
QString getTranslatedFileName(const QString &edition);
// <folder>/<code>.json for the current language when it exists, else <folder>/en.json
// (native separators). The three-argument form looks in <root>/<name>.
QString getTranslatedFilePath(const QString &edition, const QString &folder);
QString getTranslatedFilePath(const QString &edition, const QString &root, const QString &name);
// The string under key inside the object stored under the action type id; empty when
// the file, the object or the key is missing.
QString getActionTranslatedText(const QString &languageFile, const QString &actionUuid,
                                       const QString &key);
// The string under a top-level key of the file's JSON object; empty when missing.
QString getPluginOrLocalizationTranslatedText(const QString &file, const QString &key);

// Built-in scene names follow the UI language (see LanguageUtilities).
bool isSceneNameExist(const QString &key, const QString &text);
QString getCurrentLanguageSceneName(const QString &key, const QString &defaultText);

// The category a plug-in is listed under. Built-in plug-in folders
// ("com.quenby.trevix.<name>.doVideva") have fixed, translated categories; any other
// plug-in gives the "Category" of its language file, else of its manifest, else the
// translated "Custom" (empty when the plug-ins root is empty). In place of the root the
// plug-in manager passes the category from the manifest (any text that is not an absolute
// path): a plug-in that is not built in then gets that text.
QString getPluginCategory(const QString &folderName, const QString &pluginsRoot,
                                 const QString &editionCategory, const QString &edition);
// The category shown before an action's name: that of its plug-in folder (a full path,
// may be empty); a built-in action without a folder gets its built-in category.
QString getActionCategory(const QString &actionUuid, const QString &pluginFolder,
                                 const QString &editionCategory, const QString &edition);

// ---- end of languages
} // namespace Utilities
