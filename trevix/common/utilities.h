#pragma once

#include <QJsonArray>
#include <QJsonObject>
#include <QString>
#include <QStringList>
#include <QVariant>

class QImage;
class QLabel;
class QPixmap;
class QSettings;
struct ActionData; // keys/actiondata.h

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

    // ---- Common helpers: paths, settings accessors, files, packages, images, processes,
    // ---- random values, versions, action records, display order.

    // Action records (ActionData in keys/actiondata.h). The stored form is what scene
    // manifests, copy data and exports hold: no coordinates, no manifest-only fields.
    static QJsonObject getActionDataObject(const ActionData &action);
    static ActionData QJsonObjectToActionData(const QJsonObject &object);
    // Multi-action, knob-group and touch-bar list kinds: their items are stored with them.
    static bool isMultiActionKind(const QString &uuid);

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

    // ---- end of languages

    // ---- Device model catalogue: geometry, image sizes, HID parameters, feature lists,
    // ---- per-device records.

    // ---- end of device model catalogue
};
