#pragma once

#include <QJsonArray>
#include <QJsonObject>
#include <QPixmap>
#include <QString>

// One action placed on a key, knob or touch-bar slot, or one item inside a multi-action.
// A plain value made of implicitly shared Qt values: copies are cheap and independent.
// A record holds an action when UUID (the action type id) is not empty; the default
// constructed record stands for an empty key.
struct ActionData
{
    QString coordinates;               // "column,row"; also the record's key in a scene's "Actions"
    QString ActionID;                  // unique id of this placed instance
    QJsonArray Actions;                // items of a multi-action kind
    QString Icon;
    QString Name;
    QString PropertyInspectorPath;
    QJsonObject Settings;
    qint32 Width = 0;                  // touch-bar item size; 0 = not set
    qint32 Height = 0;
    QJsonObject SoftwareSettings;      // kept by the application for the slot itself
    qint32 State = 0;                  // index into States
    QJsonArray States;
    QString Controller;                // "Keypad", "Knob", "SecondaryScreen", "Information", "btn"
    QJsonArray Controllers;
    bool SupportedInMultiActions = true;
    bool OnlySupportedInMultiActions = false;
    QString Tooltip;
    QString UUID;                      // the action type id
    bool DisableCaching = false;
    bool VisibleInActionsList = true;
    bool UserTitleEnabled = true;
    QString setTitleString;            // title a plug-in last set at run time
    QString setImageString;            // image a plug-in last set at run time

    // The empty record: coordinates "-1,-1", the three "true" flags set, all else empty.
    ActionData();

    ActionData(qint32 column, qint32 row, const QString &actionID, const QJsonArray &actions,
               const QString &icon, const QString &name, const QString &propertyInspectorPath,
               qint32 state, const QJsonArray &states, const QJsonArray &controllers,
               bool supportedInMultiActions, bool onlySupportedInMultiActions,
               const QString &tooltip, const QString &uuid, bool disableCaching,
               bool visibleInActionsList, bool userTitleEnabled);

    // The one parser for action objects from plug-in manifests, drag-and-drop and clipboard
    // data, multi-action items and touch-bar item lists. "State" is not read (always 0);
    // a touch-bar size ends up both in Width/Height and in Settings' touchbarWidth/Height.
    explicit ActionData(const QJsonObject &object);

    bool hasAction() const { return !UUID.isEmpty(); }

    static QString coordinatesText(qint32 column, qint32 row);
};

// One visual state of an action; each field is one key of a state object.
struct StatesData
{
    QString Image;
    QString MultiActionImage;
    QString Name;
    QString Title;
    bool ShowTitle = true;
    QString TitleColor;        // "#rrggbb"
    QString TitleAlignment;    // "top", "middle" or "bottom"
    QString FontFamily;
    QString FontStyle;         // "Regular", "Bold", "Italic" or "Bold Italic"
    QString FontSize;          // point size in decimal digits
    bool FontUnderline = false;

    StatesData() = default;
    StatesData(const QString &image, const QString &multiActionImage, const QString &name,
               const QString &title, bool showTitle, const QString &titleColor,
               const QString &titleAlignment, const QString &fontFamily, const QString &fontStyle,
               qint32 fontSize, bool fontUnderline);

    // The state of a new empty key: shown white title at the bottom, regular 8 pt in the
    // application's default font family.
    static StatesData defaultState();

    // The JSON form of a state object. "FontSize" is read as a number or as its decimal text;
    // missing keys take the values of defaultState().
    static StatesData fromJsonObject(const QJsonObject &object);
    QJsonObject toJsonObject() const;
};

// The file or application an "open" action targets, with its icon.
struct FileInformation
{
    QString baseName;      // used as the key title of an open action
    QString displayName;
    QString sourcePath;    // the path as chosen or dropped
    QString path;          // the path as chosen or dropped
    QString targetPath;    // what the open action runs
    QString folder;
    QPixmap icon;

    FileInformation() = default;
    FileInformation(const QString &baseName, const QString &displayName, const QString &sourcePath,
                    const QString &path, const QString &targetPath, const QString &folder,
                    const QPixmap &icon);

    // Resolves a chosen path: executables and symbolic links run their canonical target when
    // it exists; an application (a .desktop entry or an .app folder) is named by its own name.
    static FileInformation getFileInformation(const QString &path);
};
