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

    // ---- end of languages

    // ---- Device model catalogue: geometry, image sizes, HID parameters, feature lists,
    // ---- per-device records.

    // ---- end of device model catalogue
};
