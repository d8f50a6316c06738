#pragma once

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

#include <QImage>

#include "common/firmwareflagtable.h"

class QJsonDocument;
class QLabel;
class QPixmap;
class QSettings;
struct VirtualTrevixConfig; // common/virtualtrevixconfig.h
struct ActionData; // keys/actiondata.h
class DeviceFirmwareFlags; // devicemodels/devicefirmwareflags.h
struct VedioFloatPair; // devicemodels/backgroundmediarecords.h
struct VedioFloatPair_IMAGE;

// Static helpers used across the program. The implementation is split by concern into
// utilities_<concern>.cpp files; every settings accessor goes through settingsValue() and
// setSettingsValue() so the store's location and format live in one place.
class Utilities
{
public:
    Utilities() = delete;

    // Paths below the application data location (native separators, no trailing
    // separator). None of them creates a folder.
    static QString getAppDataLocation();
    static QString getTrevixConfigPath();
    static QString getTrevixConfigFilePath();
    static QString getTrevixProfilePath();
    static QString getTrevixPluginsPath();
    static QString getTrevixIconsPath();
    static QString getTrevixImagesPath();
    static QString getTrevixAudioPath();
    static QString getTrevixStoreCachePath();

    // The settings store (TrevixConfig.plist, INI format). Keys have the form "Group/name".
    static QVariant settingsValue(const QString &key, const QVariant &defaultValue = QVariant());
    static void setSettingsValue(const QString &key, const QVariant &value);
    static void removeSettingsValue(const QString &key);
    static bool containsSettingsValue(const QString &key);
    // Every key below the group, without the group part.
    static QStringList settingsKeysIn(const QString &group);
    // Writes pending settings changes now and returns when they are on disk. Changes are
    // otherwise written in the background, at most every 500 ms; code that opens the settings
    // file itself calls this first.
    static void flushSettings();

    // ---- Common helpers: paths, settings accessors, files, packages, images, processes,
    // ---- random values, versions, action records, display order.

    static QString defaultProfilesRoot(); // keeps its trailing separator

    // Application-wide choices (keys and defaults: docs/common.md).
    static QString getCurrentDevice();
    static void saveRotationAngle(int angle);
    static void saveRotationAngleDevice(const QString &model, const QString &serial, qint64 angle);
    static void saveUseLargeIconFlags(bool flag);
    // File dialog folders: the stored folder, else the fallback, with a trailing slash.
    static QString getOpenFilePath();
    static void saveOpenFilePath(const QString &folder);
    static QString getSaveFilePath();
    static void saveSaveFilePath(const QString &folder);
    static QString getSelectAudioFilePath();
    static void saveSelectAudioFilePath(const QString &folder);
    static bool getShowQueryMotionGraphTipsDialogFlag();
    static void setShowQueryMotionGraphTipsDialogFlag(bool flag);
    static bool getShowQueryDeleteActionDialogFlag();
    static void setShowQueryDeleteActionDialogFlag(bool flag);
    static bool getShowQueryReplaceActionDialogFlag();
    static void setShowQueryReplaceActionDialogFlag(bool flag);
    static bool getShowQueryExitApplicationDialogFlag();
    static void setShowQueryExitApplicationDialogFlag(bool flag);
    // Whether the notice that closing keeps Trevix running in the tray was shown once.
    static bool getCloseToTrayNoticeShown();
    static void setCloseToTrayNoticeShown(bool shown);
    static bool getOverwriteFilePromptDialogFlag();
    static void setOverwriteFilePromptDialogFlag(bool flag);
    static bool isTouchSlide();
    static void setTouchSlide(bool enabled);
    static bool isTouchClick();
    static void setTouchClick(bool enabled);
    static bool getEnableVibration();
    static void setEnableVibration(bool enabled);
    static int getLightControlMode();
    static void setLightControlMode(int mode);
    static bool getTazmerToggleSwitch();
    static void setTazmerToggleSwitch(bool swapped);
    static QString getLoadingErrorInfo();
    static void updateLoadingErrorInfo(const QString &text);
    static int getLoadingState();
    static void updateLoadingState(int state);
    static bool getParnoxAskNoMoreStatement();
    static void setParnoxAskNoMoreStatement(bool askNoMore);
    static QStringList getResetCurrentDataPluginName();
    static void updateResetCurrentDataPluginName(const QStringList &paths);
    static bool isResetCurrentData();
    static void updateResetCurrentDataState(bool reset);
    static bool isResetData();
    static void updateResetDataState(bool reset);
    static bool isCopyDefaultProfile();
    static void alreadyCopyDefaultProfile();
    static bool isFirstRun();
    static void setFirstRunFinished();
    static bool isAutomaticallyDetect();
    static void setAutomaticallyDetect(bool detect);
    // Plug-in debugging: Chromium's remote-debugging port for the embedded pages, opened at
    // the next start only while this is on (off by default).
    static bool isPluginDebuggingEnabled();
    static void setPluginDebuggingEnabled(bool enabled);

    // Per-device records: the device part of a key is the model key directly followed by
    // the serial number.
    static int defaultDeviceBrightness(const QString &edition, const QString &model);
    static int getDeviceBrightness(const QString &edition, const QString &model, const QString &serial);
    static void saveDeviceBrightness(const QString &model, int brightness, const QString &serial);
    static int getDeviceLightBrightness(const QString &edition, const QString &model, const QString &serial);
    static void saveDeviceLightBrightness(const QString &model, int brightness, const QString &serial);
    static QString getLightColor(const QString &model, const QString &serial, int position);
    static void setLightColor(const QString &model, const QString &serial, const QString &colour, int position);
    static bool isTouchBarMode(const QString &model, const QString &serial);
    static void setTouchBarMode(const QString &model, const QString &serial, bool enabled);
    static int getSlideSwitchMode(const QString &serial); // 0 scenes, 1 pages
    static void setSlideSwitchMode(int mode, const QString &serial);
    static bool isFirstConnection(const QString &model, const QString &serial);
    static void setFirstConnection(const QString &model, const QString &serial, bool first);
    static bool getTimeGradient(const QString &model, const QString &serial);
    static void setTimeGradient(const QString &model, const QString &serial, bool enabled);
    static int getSensitivityValue(const QString &model, const QString &serial);
    static void setSensitivityValue(const QString &model, const QString &serial, int value);
    // knob: 2 the dial, 1 the wheel
    static int getDeviceRotaSensitivity(const QString &model, const QString &serial, int knob);
    static void saveDeviceRotaSensitivity(const QString &model, int value, const QString &serial, int knob);
    // Milliseconds; 0 never, -10087 follow the system. The device's own value, else the global one.
    static qint64 getScreenOffTime(const QString &model, const QString &serial);
    static QPoint getDevicePoint(const QString &model, const QString &serial);
    static void saveDevicePoint(const QString &model, const QString &serial, const QPoint &point);
    static QString getDeviceDisplayName(const QString &model, const QString &serial, const QString &fallback);
    static void setDeviceDisplayName(const QString &model, const QString &serial, const QString &name);
    static VirtualTrevixConfig getVirtualTrevixConfig();

    // The firmware-generation flags by model key (the Mundrik entry: V25/V3 firmware), a front
    // over the locked per-device store deviceFirmwareFlags() of the catalogue section.
    static FirmwareFlagTable Dev_firmware_Ver;

    // Files and folders. Nothing here follows a symbolic link when deleting.
    // True when path (relative paths count from root) resolves, links and ".." included,
    // to root or below it. Paths that do not exist yet are judged by their nearest existing
    // folder. Use it before deleting or writing any path taken from a file, a scene or a peer.
    static bool isPathInside(const QString &root, const QString &path);
    // Inside root and not root itself.
    static bool isPathStrictlyInside(const QString &root, const QString &path);
    // Through a save file: the target is complete or untouched.
    static bool copyFileToPath(QString source, QString target, bool overwrite);
    static bool copyDirectoryFiles(const QString &sourceFolder, const QString &targetFolder, bool overwrite);
    // Moves every entry of sourceFolder into targetFolder (same file system), merging folders
    // and replacing files of the same name; false when any entry could not be moved.
    static bool moveDirectoryContents(const QString &sourceFolder, const QString &targetFolder);
    static bool deleteFile(const QString &path);          // regular files (or links to them) only
    static bool deleteFileOrFolder(const QString &path);
    static bool deleteFolder(const QString &path);
    static void deleteDir(const QString &folder);         // the folder and its contents, nothing above
    static bool deleteFolderContentsExcept(const QString &folder, const QStringList &names);
    // The "<base>.mbg" or "<base>.gif" beside the path, else the path itself.
    static QString getMatchingFileName(const QString &pathWithoutExtension);

    // Packages (plug-ins, scenes, themes, icon packs). Enciphered files use the container
    // of common/packagecipher.h.
    static bool isEncryptedPackage(const QString &folder); // holds manifest.loadingPackage
    // The enciphered manifest, else manifest.json (tried through the cipher when it does not
    // parse); an empty object when nothing can be read.
    static QJsonObject getManifestJsonData(const QString &folder);
    static bool createLoadingPackageFile(const QJsonDocument &document, const QString &path);
    // icons.loadingPackage (cached per file version), else icons.json; [{path, name, tags}].
    static QJsonArray getIconsJsonData(const QString &packFolder);
    static bool createIconsPackageFile(const QJsonArray &icons, const QString &path);
    // The GIF bytes held in an .mbg file; empty when it cannot be read or deciphered.
    static QByteArray decryptImageGif(const QString &mbgPath);
    static bool createMbgFile(const QByteArray &gif, const QString &mbgPath);

    // Images. A null image gives empty bytes. With rotate, the angle is rounded modulo 360;
    // 180 mirrors both ways, other angles turn smoothly (the second form turns 90 and 270
    // fast and leaves 0 alone). Then the mirrors, then QImage::save with format and quality.
    static QByteArray QImageToQByteArray(const QImage &image, const char *format, qint32 quality, bool rotate,
                                         qreal angle, bool mirrorHorizontal, bool mirrorVertical);
    static QByteArray QImageToQByteArray2(const QImage &image, const char *format, int quality, bool rotate,
                                          double angle, bool mirrorHorizontal, bool mirrorVertical);
    // The payload of "data:image/<png|jpg|jpeg|bmp|svg+xml|webp|gif|x-icon>;[charset=..;]"
    // followed by "base64,<data>" or percent-encoded data; empty for anything else.
    static QByteArray getImageFromDataURIScheme(const QString &uri);

    // Random values and versions.
    static QString getRandomString(uint length, bool upperCase, bool lowerCase);
    static quint16 getsARandomServerPort(); // 1024..65535
    static bool isVersionInRange(const QString &version, const QString &lower, const QString &upper,
                                 bool lowerInclusive, bool upperInclusive);
    // True when candidate is newer than current (dotted fields compared from the left).
    static bool haveNewVersion(const QString &current, const QString &candidate);
    static QString getSoftwareVersion();
    static void setSoftwareVersionRecord(); // once per process
    static bool softwareVersionDifferent(int fieldCount);

    // System descriptions for support reports.
    static QString getSysInfo();
    static QString getChipInfo();
    static QString getMotherboardInfo();

    // Expanding size policy and word wrap; false for a null label.
    static bool QLabelDisplaysTextAdaptively(QLabel *label);

    // Display order of a device's scenes in config/DataCache.db: one table per model key
    // (model + "Device" when the model key equals the edition id), column Profile.
    static QString displayProfileTableName(const QString &edition, const QString &model);
    // The stored order without duplicates; when nothing is stored, the given names are
    // stored and returned.
    static QList<QString> getDisplayProfileList(const QString &edition, const QString &model, const QList<QString> &names);
    static bool updateDisplayProfileList(const QString &edition, const QString &model, const QList<QString> &names);
    static bool insertDisplayProfileItem(const QString &edition, const QString &model, const QString &name);
    static bool deleteDisplayProfileItem(const QString &edition, const QString &model, const QString &name);
    static bool updateDisplayProfileItem(const QString &edition, const QString &model, const QString &oldName,
                                         const QString &newName);

    // Desktop and processes (common/desktoplauncher.h starts everything, without a shell).
    // Addresses and applications open on a thread of their own; the caller gets no result.
    // Without a browser the address goes to the desktop's handler (https, then http, when it
    // has no scheme); a browser is a .desktop entry or an executable.
    static void openWebUrl(const QString &url, const QString &browserPath = QString());
    static void openFileUrl(const QString &path);
    // No arguments: the default handler; else the application at path with the arguments.
    static void openFile(const QString &path, bool unused1, const QStringList &arguments, bool unused2);
    static void OpenApp(const QString &path);
    // Splits at blanks; double-quoted text stays one argument (quotes removed).
    static QStringList splitCommandLineArguments(const QString &commandLine);
    // Ends every process of the application (a .desktop entry, a program path or a process
    // name) that belongs to this user; SIGKILL when forced, else SIGTERM. Returns how many
    // were signalled.
    static int closeApplication(const QString &nameOrPath, bool force);
    static int killProcessByPID(qint64 pid); // exit code of "kill"; -1 for ids below 1
    // method: 1 POST, 3 PUT, 4 DELETE, anything else GET. The url is trimmed in place.
    static void sendHttpReqult(QString &url, int method);
    // Installed applications (.desktop entries), sorted by name; index-aligned lists.
    static void getApps();
    static QStringList nameList;
    static QStringList pathList;
    static QList<QImage> imageList;
    // Web browsers: desktop entry path -> name. Kept once found.
    static QMap<QString, QString> getBrowsersFromStartMenuInternet();
    static QString getDefaultBrowserPath();

    // The signed-in user's account token, kept through QtAESHandler (the keyring, or sealed
    // under a key of this installation). getUserToken gives the stored form, which callers
    // open with QtAESHandler::decryptECB; getUserTokenDecryptECB gives the token itself.
    // Both are empty when none is stored or it cannot be unsealed.
    static bool saveUserToken(const QString &token); // an empty token removes it
    static void removeUserToken();
    static QString getUserToken();
    static QString getUserTokenDecryptECB();

    // Action records (ActionData in keys/actiondata.h). The stored form is what scene
    // manifests, copy data and exports hold: no coordinates, no manifest-only fields.
    static QJsonObject getActionDataObject(const ActionData &action);
    static ActionData QJsonObjectToActionData(const QJsonObject &object);

    // Applications and file icons. On Linux an application is a .desktop entry (or an
    // .app folder); its name is the entry's Name.
    static bool isApplicationBundle(const QString &path);
    static QString getApplicationFileName(const QString &path);
    static QPixmap getApplicationIcon(const QString &path);

    static QString getSoftwareDefaultFontFamily();

    // ---- end of common helpers (the language getters follow)

    // ---- Languages: the user's language, language codes per edition, translated files.

    // The user's language as an index into the edition's own language list
    // (EditionLanguageOrder). The stored "TrevixLanguage/language" is read once per process;
    // when none is stored (-1) the index comes from the edition and the system locale.
    static int getLanguage(const QString &edition);
    // Stores the index and the process copy; the UI texts follow at the next start.
    static void saveLanguage(int index);
    // Makes the next getLanguage read the store again (after the store was replaced).
    static void forgetCachedLanguage();
    // The UI language code of the stored index in the edition's order; "en" when the index
    // names no language of the edition.
    static QString getLanguageString(const QString &edition);
    // Indexes of one language in the edition's list, -1 when the edition does not offer it.
    static int getEnglishCode(const QString &edition);
    static int getRussianCode(const QString &edition);
    static int getSimplifiedChineseCode(const QString &edition);
    static int getTraditionalChinesesCode(const QString &edition);

    // The code under which translated files (plug-in language files, device web pages,
    // plug-in registration info) name the current language: getLanguageString limited to
    // the codes those files use, "en" otherwise.
    static QString getTranslatedFileName(const QString &edition);
    // <folder>/<code>.json for the current language when it exists, else <folder>/en.json
    // (native separators). The three-argument form looks in <root>/<name>.
    static QString getTranslatedFilePath(const QString &edition, const QString &folder);
    static QString getTranslatedFilePath(const QString &edition, const QString &root, const QString &name);
    // The string under key inside the object stored under the action type id; empty when
    // the file, the object or the key is missing.
    static QString getActionTranslatedText(const QString &languageFile, const QString &actionUuid,
                                           const QString &key);
    // The string under a top-level key of the file's JSON object; empty when missing.
    static QString getPluginOrLocalizationTranslatedText(const QString &file, const QString &key);

    // Built-in scene names follow the UI language (see LanguageUtilities).
    static bool isSceneNameExist(const QString &key, const QString &text);
    static QString getCurrentLanguageSceneName(const QString &key, const QString &defaultText);

    // The category a plug-in is listed under. Built-in plug-in folders
    // ("com.quenby.trevix.<name>.doVideva") have fixed, translated categories; any other
    // plug-in gives the "Category" of its language file, else of its manifest, else the
    // translated "Custom" (empty when the plug-ins root is empty). In place of the root the
    // plug-in manager passes the category from the manifest (any text that is not an absolute
    // path): a plug-in that is not built in then gets that text.
    static QString getPluginCategory(const QString &folderName, const QString &pluginsRoot,
                                     const QString &editionCategory, const QString &edition);
    // The category shown before an action's name: that of its plug-in folder (a full path,
    // may be empty); a built-in action without a folder gets its built-in category.
    static QString getActionCategory(const QString &actionUuid, const QString &pluginFolder,
                                     const QString &editionCategory, const QString &edition);

    // ---- end of languages

    // ---- Device model catalogue: geometry, image sizes, HID parameters, feature lists,
    // ---- per-device records.

    // Key numberings per model: view index, key location, reported key code, coordinates
    // ("column,row" in scenes). Unknown models: index + 1, the code itself, -1, (-1, -1).
    static int mapToDeviceLocation(const QString &modelKey, int viewIndex);
    static int mapToSoftwareLocation(const QString &modelKey, int reportedCode);
    static int getLocationByCoordinates(const QString &modelKey, int column, int row);
    static int getLocationByCoordinates(const QString &modelKey, const QPoint &coordinates);
    static int getLocationByCoordinates(const QString &modelKey, const QString &coordinates);
    static QPoint getCoordinatesByLocation(const QString &modelKey, int location);

    // Pixel size of a key's picture. serialNumber picks the device whose firmware decides
    // for the Dunvel line (empty: the device connected last).
    static QSize getDeviceSize(const QString &modelKey, const QString &controller, const QSize &widgetSize,
                               int stripFlag, const QString &serialNumber = QString());

    // The payload of a key image, turned, mirrored and encoded within the byte budget.
    // Never larger than the budget: empty when even reduced detail does not fit.
    static QByteArray getImageByteArrayData(const QString &modelKey, const QString &serialNumber, QImage &image,
                                            qint32 budget);
    static QByteArray getImageByteArrayDataFormat(const QString &modelKey, QImage &image, int direction, int budget);
    static int getRotationAngle();
    static int getRotationAngleDevice(const QString &modelKey, const QString &serialNumber);
    static bool useLargeIcon();

    // Per device, under a lock: whether it runs the newer firmware (version text with "V25"
    // or "V3"). The catalogue's size, orientation and animation answers read this store.
    static DeviceFirmwareFlags &deviceFirmwareFlags();

    // HID interface, report id and packet size; false (outputs untouched) for unknown models.
    static bool getDevicePacketSize(const QString &modelKey, int &packetSize, int &packetSizePlusOne);
    static bool get_usagePage_usage_reportId(int &usagePage, int &usage, int &reportId, QString modelKey);

    // Device descriptions for plug-ins, one stable id per device for the whole run.
    static QJsonObject getDeviceInfo(const QString &modelKey, const QString &serialNumber);
    static QJsonObject getDeviceInfo(int vendorId, int productId, const QString &serialNumber);

    // Registration info handed to a plug-in or its property inspector at start.
    static QJsonObject prepareInfo(const QString &editionId, const QString &pluginFolderName,
                                   const QJsonObject &manifest, const QList<QPair<QString, QString>> &devices);
    static QJsonObject prepareInfo(const QString &editionId, const QString &pluginFolderPath,
                                   const QList<QPair<QString, QString>> &devices);

    // Feature lists (fresh lists; callers test membership).
    static bool isSupportDisplayLogoAfterUpload(const QString &modelKey);
    static QStringList getSupportAdjustLED();
    static QStringList getSupportAdjustBrightnessDevices();
    static QStringList getSupportGetDeviceVersionDevices();
    static QStringList getSupportPagesDevices();
    static QStringList getUnsupportedPagesDevices();
    static bool isSupportMotionGraphDevices(const QString &modelKey, const QString &firmwareVersion,
                                            const QString &serialNumber = QString());

    // Whether the program drives a model or handles a USB device.
    static bool isSoftwareSupportDevice(const QString &modelKey);
    static bool isSoftwareSupportDevice(int vendorId, int productId);
    static bool isLampControlDevice(int vendorId, int productId);
    static bool isDeviceSupportCard(const QString &modelKey, const QJsonObject &action);

    // Per-device settings records.
    static int getSkinCap();
    static void saveSkinCap(int index);
    static void saveCurrentDevice(const QString &modelKey);
    static QString getDeviceSerialNumber(QString modelKey);
    static QString getCurrentSerialNumber();
    static void saveCurrentSerialNumber(const QString &serialNumber);
    static void saveCurrentActionState(QString modelKey, QMap<QString, QMap<QString, int>> states);
    static QMap<QString, QMap<QString, int>> loadCurrentActionState(QString modelKey);
    static void saveScreenDeviceState(QString modelKey, bool state);
    static bool loadScreenDeviceState(QString modelKey);

    // The scene each device shows (false, nothing touched, for models without records).
    static bool getDeviceConfig(const QString &modelKey, QString &profileName, QString &profilePath,
                                QString serialNumber);
    static bool saveDeviceConfig(const QString &modelKey, const QString &profileName, const QString &profilePath,
                                 QString serialNumber, QString sceneKind);

    // Background pictures and videos of screen devices.
    static QString SaveVedioJson_FullScreen(const QString &modelKey, const QString &serialNumber,
                                            VedioFloatPair placement, QString videoPath, QString name);
    static QString SaveVedioJson(const QString &modelKey, const QString &serialNumber, VedioFloatPair placement,
                                 QString videoPath, QString name, bool top);
    static void SaveVedioJson_Image(const QString &modelKey, const QString &serialNumber,
                                    VedioFloatPair_IMAGE position, QPixmap topEditor, QPixmap bottomEditor,
                                    QImage topDevice, QImage bottomDevice, QString name, bool, bool);
    static void clearAllBackGround(const QString &modelKey, const QString &serialNumber);

    // Firmware-tool names without the display-name fallback, and who the tool can upgrade.
    static QString GetDevNameFromUpdateTool(QString modelKey);
    static bool GetDevUpdateToolCanUpdate_dev(QString modelKey);

    // ---- end of device model catalogue
};
