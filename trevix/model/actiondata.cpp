#include "model/actiondata.h"

#include <QFileInfo>

#include "common/utilities.h"

namespace {

const QString kTouchbarWidth = QStringLiteral("touchbarWidth");
const QString kTouchbarHeight = QStringLiteral("touchbarHeight");

// A present key is converted with the JSON value's own conversion (wrong type gives that
// conversion's default); an absent key keeps the field's default.
void readString(const QJsonObject &object, const QString &key, QString &field)
{
    const auto it = object.constFind(key);
    if (it != object.constEnd())
        field = it->toString();
}

void readBool(const QJsonObject &object, const QString &key, bool &field)
{
    const auto it = object.constFind(key);
    if (it != object.constEnd())
        field = it->toBool();
}

void readArray(const QJsonObject &object, const QString &key, QJsonArray &field)
{
    const auto it = object.constFind(key);
    if (it != object.constEnd())
        field = it->toArray();
}

void readObject(const QJsonObject &object, const QString &key, QJsonObject &field)
{
    const auto it = object.constFind(key);
    if (it != object.constEnd())
        field = it->toObject();
}

} // namespace

QString ActionData::coordinatesText(qint32 column, qint32 row)
{
    return QStringLiteral("%1,%2").arg(column).arg(row);
}

ActionData::ActionData()
    : ActionData(-1, -1, QString(), QJsonArray(), QString(), QString(), QString(), 0, QJsonArray(),
                 QJsonArray(), true, false, QString(), QString(), false, true, true)
{
}

ActionData::ActionData(qint32 column, qint32 row, const QString &actionID, const QJsonArray &actions,
                       const QString &icon, const QString &name, const QString &propertyInspectorPath,
                       qint32 state, const QJsonArray &states, const QJsonArray &controllers,
                       bool supportedInMultiActions, bool onlySupportedInMultiActions,
                       const QString &tooltip, const QString &uuid, bool disableCaching,
                       bool visibleInActionsList, bool userTitleEnabled)
    : coordinates(coordinatesText(column, row))
    , ActionID(actionID)
    , Actions(actions)
    , Icon(icon)
    , Name(name)
    , PropertyInspectorPath(propertyInspectorPath)
    , State(state)
    , States(states)
    , Controllers(controllers)
    , SupportedInMultiActions(supportedInMultiActions)
    , OnlySupportedInMultiActions(onlySupportedInMultiActions)
    , Tooltip(tooltip)
    , UUID(uuid)
    , DisableCaching(disableCaching)
    , VisibleInActionsList(visibleInActionsList)
    , UserTitleEnabled(userTitleEnabled)
{
}

ActionData::ActionData(const QJsonObject &object)
    : ActionData()
{
    readString(object, QStringLiteral("coordinates"), coordinates);
    readString(object, QStringLiteral("ActionID"), ActionID);
    readArray(object, QStringLiteral("Actions"), Actions);
    readString(object, QStringLiteral("Icon"), Icon);
    readString(object, QStringLiteral("Name"), Name);
    readObject(object, QStringLiteral("Settings"), Settings);

    // Settings are read first: a size missing at the top level comes from them.
    Width = object.value(QStringLiteral("Width")).toInt();
    if (Width < 1)
        Width = Settings.value(kTouchbarWidth).toInt();
    Height = object.value(QStringLiteral("Height")).toInt();
    if (Height < 1)
        Height = Settings.value(kTouchbarHeight).toInt();

    readObject(object, QStringLiteral("SoftwareSettings"), SoftwareSettings);
    readString(object, QStringLiteral("PropertyInspectorPath"), PropertyInspectorPath);
    readArray(object, QStringLiteral("States"), States);
    readArray(object, QStringLiteral("Controllers"), Controllers);
    readString(object, QStringLiteral("Controller"), Controller);
    readBool(object, QStringLiteral("SupportedInMultiActions"), SupportedInMultiActions);
    readBool(object, QStringLiteral("OnlySupportedInMultiActions"), OnlySupportedInMultiActions);
    readString(object, QStringLiteral("Tooltip"), Tooltip);
    readString(object, QStringLiteral("UUID"), UUID);
    readBool(object, QStringLiteral("DisableCaching"), DisableCaching);
    readBool(object, QStringLiteral("VisibleInActionsList"), VisibleInActionsList);
    readBool(object, QStringLiteral("UserTitleEnabled"), UserTitleEnabled);
    readString(object, QStringLiteral("setTitleString"), setTitleString);
    readString(object, QStringLiteral("setImageString"), setImageString);

    if (Width > 0)
        Settings.insert(kTouchbarWidth, Width);
    if (Height > 0)
        Settings.insert(kTouchbarHeight, Height);
}

StatesData::StatesData(const QString &image, const QString &multiActionImage, const QString &name,
                       const QString &title, bool showTitle, const QString &titleColor,
                       const QString &titleAlignment, const QString &fontFamily,
                       const QString &fontStyle, qint32 fontSize, bool fontUnderline)
    : Image(image)
    , MultiActionImage(multiActionImage)
    , Name(name)
    , Title(title)
    , ShowTitle(showTitle)
    , TitleColor(titleColor)
    , TitleAlignment(titleAlignment)
    , FontFamily(fontFamily)
    , FontStyle(fontStyle)
    , FontSize(QString::number(fontSize))
    , FontUnderline(fontUnderline)
{
}

StatesData StatesData::defaultState()
{
    return StatesData(QString(), QString(), QString(), QString(), true, QStringLiteral("#ffffff"),
                      QStringLiteral("bottom"), Utilities::getSoftwareDefaultFontFamily(),
                      QStringLiteral("Regular"), 8, false);
}

StatesData StatesData::fromJsonObject(const QJsonObject &object)
{
    StatesData state = defaultState();
    readString(object, QStringLiteral("Image"), state.Image);
    readString(object, QStringLiteral("MultiActionImage"), state.MultiActionImage);
    readString(object, QStringLiteral("Name"), state.Name);
    readString(object, QStringLiteral("Title"), state.Title);
    readBool(object, QStringLiteral("ShowTitle"), state.ShowTitle);
    readString(object, QStringLiteral("TitleColor"), state.TitleColor);
    readString(object, QStringLiteral("TitleAlignment"), state.TitleAlignment);
    readString(object, QStringLiteral("FontFamily"), state.FontFamily);
    readString(object, QStringLiteral("FontStyle"), state.FontStyle);
    const QJsonValue size = object.value(QStringLiteral("FontSize"));
    if (size.isDouble())
        state.FontSize = QString::number(size.toInt());
    else if (size.isString())
        state.FontSize = size.toString();
    readBool(object, QStringLiteral("FontUnderline"), state.FontUnderline);
    return state;
}

QJsonObject StatesData::toJsonObject() const
{
    QJsonObject object;
    object.insert(QStringLiteral("Image"), Image);
    object.insert(QStringLiteral("MultiActionImage"), MultiActionImage);
    object.insert(QStringLiteral("Name"), Name);
    object.insert(QStringLiteral("Title"), Title);
    object.insert(QStringLiteral("ShowTitle"), ShowTitle);
    object.insert(QStringLiteral("TitleColor"), TitleColor);
    object.insert(QStringLiteral("TitleAlignment"), TitleAlignment);
    object.insert(QStringLiteral("FontFamily"), FontFamily);
    object.insert(QStringLiteral("FontStyle"), FontStyle);
    object.insert(QStringLiteral("FontSize"), FontSize);
    object.insert(QStringLiteral("FontUnderline"), FontUnderline);
    return object;
}

FileInformation::FileInformation(const QString &baseName, const QString &displayName,
                                 const QString &sourcePath, const QString &path,
                                 const QString &targetPath, const QString &folder, const QPixmap &icon)
    : baseName(baseName)
    , displayName(displayName)
    , sourcePath(sourcePath)
    , path(path)
    , targetPath(targetPath)
    , folder(folder)
    , icon(icon)
{
}

FileInformation FileInformation::getFileInformation(const QString &path)
{
    FileInformation info;
    const QFileInfo file(path);
    info.baseName = file.baseName();
    info.displayName = file.fileName();
    info.sourcePath = path;
    info.path = path;
    info.targetPath = path;
    info.folder = file.absolutePath();

    if (file.isExecutable() || file.isSymLink()) {
        const QString canonical = file.canonicalFilePath();
        info.targetPath = (!canonical.isEmpty() && QFileInfo::exists(canonical)) ? canonical : path;
        info.displayName = QFileInfo(info.targetPath).fileName();
    }

    info.icon = Utilities::getApplicationIcon(info.targetPath);

    if (Utilities::isApplicationBundle(path)) {
        info.baseName = Utilities::getApplicationFileName(path);
        info.displayName = info.baseName;
    }
    return info;
}
