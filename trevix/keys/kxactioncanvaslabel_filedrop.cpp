// A file, folder or link dragged from the desktop onto a key pad key becomes an open action
// of that item: its icon the key image (saved into the scene), its base name the title, its
// path the action's "path" setting. The drag-enter step has stored the path in the key's
// FileInformation.
#include "keys/kxactioncanvaslabel.h"

#include "keys/keyactionsettings.h"
#include "keys/kxactioncanvaslabel_p.h"

#include <QDropEvent>

#include "common/utilities.h"
#include "devicemodels/devicedatasheet.h"
#include "scenes/kxprofilemanager.h"

namespace {

const QString kNoIconImage = QStringLiteral("Images/btn_launch");

} // namespace

KXActionCanvasLabel::DropOutcome KXActionCanvasLabel::dropFile(QDropEvent *event)
{
    const QString sourcePath = d->fileInformation.sourcePath;
    if (sourcePath.isEmpty()) {
        emit sigShowSelectActionTipsWidget();
        event->accept();
        return DropOutcome::Ended;
    }
    // The question is asked here even for a grey placeholder.
    if (!replaceHeldActionForDrop(false)) {
        event->accept();
        return DropOutcome::Ended;
    }
    const bool link = d->dropIsLink;
    const QString actionId = KXProfileManager::instance()->getTheUniqueActionID();
    d->fileInformation = getFileInformation(sourcePath);
    FileInformation &file = d->fileInformation;
    // A link opens the link itself, shown with the link's own icon: one image file, written
    // once.
    if (link)
        file.icon = Utilities::getApplicationIcon(sourcePath);

    QString image = kNoIconImage;
    if (!file.icon.isNull()) {
        const QString name = KXProfileManager::instance()->getCustomImagesName(d->profilePath, QStringLiteral("png"));
        const QString target = getCustomImagesAbsolutePath(name);
        // An icon that cannot be written leaves the built-in image, never a missing file.
        if (!target.isEmpty() && file.icon.save(target, "PNG", 100))
            image = name;
    }
    QJsonObject settings{{QStringLiteral("path"), link ? sourcePath : file.targetPath}};
    if (link)
        settings.insert(QStringLiteral("isCmd"), true);

    const DeviceOriginType family = DeviceDatasheet::getOriginType(getCurrentDeviceUUID());
    const int fontSize = family == DeviceOriginType::OriginPirrel || family == DeviceOriginType::OriginPirrelPro ? 13 : 8;
    const QJsonObject state{{"Image", image},
                            {"MultiActionImage", QString()},
                            {"Name", QString()},
                            {"Title", file.baseName},
                            {"ShowTitle", true},
                            {"TitleColor", "#ffffff"},
                            {"TitleAlignment", "bottom"},
                            {"FontFamily", Utilities::getSoftwareDefaultFontFamily()},
                            {"FontStyle", "Regular"},
                            {"FontSize", fontSize},
                            {"FontUnderline", false}};

    ActionData action = d->model.settings().action();
    action.ActionID = actionId;
    action.UUID = QStringLiteral("com.quenby.trevix.system.open");
    action.Name = QStringLiteral("Open");
    action.Icon = QStringLiteral("Images/launch_white");
    action.Tooltip = QStringLiteral("Open an app, file or folder");
    action.PropertyInspectorPath.clear();
    action.SupportedInMultiActions = true;
    action.DisableCaching = false;
    action.VisibleInActionsList = false;
    action.State = 0;
    action.Settings = settings;
    action.States = QJsonArray{state};
    setActionData(action, false);
    completeDrop();
    return DropOutcome::Completed;
}
