// The settings and states of a new action before it is installed on the key: built-in
// types start from fixed settings, folders get a sub-scene, application launchers the list
// of installed applications, and manifest state keys are renamed to the keys the rest of
// Trevix reads.
#include "keys/kxactioncanvaslabel.h"

#include "keys/keyactionsettings.h"
#include "keys/kxactioncanvaslabel_p.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

#include "common/utilities.h"
#include "devicemodels/devicemodelrecord.h"
#include "edition/kxcoreconfiguration.h"
#include "scenes/kxprofilemanager.h"

namespace {

const QString kPrefix = QStringLiteral("com.quenby.trevix.");

QJsonArray threeDefaultHotkeys()
{
    const QJsonObject entry = KeyActionSettings::defaultHotkeyEntry();
    return QJsonArray{entry, entry, entry};
}

// The fixed initial settings of a built-in type; false when the type keeps the manifest's.
bool fixedSettingsFor(const QString &suffix, QJsonObject &settings)
{
    using Settings = QJsonObject;
    if (suffix == QLatin1String("profile.rotate"))
        settings = Settings{{"DeviceUUID", QString()}, {"ProfileUUID", QString()}};
    else if (suffix == QLatin1String("page.goto"))
        settings = Settings{{"PageIndex", 1}};
    else if (suffix == QLatin1String("device.brightness.doVideva") || suffix == QLatin1String("system.multimedia")
             || suffix == QLatin1String("system.volume"))
        settings = Settings{{"actionIdx", 0}};
    else if (suffix == QLatin1String("system.website"))
        settings = Settings{{"openInBrowser", true}, {"path", QString()}};
    else if (suffix == QLatin1String("multiactions.routine"))
        settings = Settings{{"enablingCycle", 0}, {"cycleNumber", 1}, {"cycleDelay", 100}, {"cycleMode", 0}};
    else if (suffix == QLatin1String("system.hotkey") || suffix == QLatin1String("system.super.hotkey")
             || suffix == QLatin1String("hardware.system.hotkey"))
        settings = Settings{{"Coalesce", true}, {"Hotkeys", threeDefaultHotkeys()}, {"hotkeyRadioButtonIndex", -1}};
    else if (suffix == QLatin1String("system.hotkeySwitch"))
        settings = Settings{{"Coalesce", true}, {"Index", 0}, {"Hotkeys", threeDefaultHotkeys()}};
    else if (suffix == QLatin1String("system.KnobOperatingGroup") || suffix == QLatin1String("multiactions.toggle")
             || suffix == QLatin1String("multiactions.ActionWheel"))
        settings = Settings{{"Index", -1}};
    else if (suffix == QLatin1String("system.open"))
        settings = Settings{{"path", QString()}};
    else if (suffix == QLatin1String("system.text") || suffix == QLatin1String("hardware.system.text")
             || suffix == QLatin1String("system.password") || suffix == QLatin1String("hardware.system.password"))
        settings = Settings{{"isSendingEnter", false}, {"pastedText", QString()}};
    else if (suffix == QLatin1String("soundboard.playaudio"))
        settings = Settings{{"actionType", 0}, {"fadeType", 0}, {"fadeDuration", 1}, {"outputType", QString()},
                            {"path", QString()}, {"volume", 50}};
    else if (suffix == QLatin1String("obsstudio.scene"))
        settings = Settings{{"sceneCollection", QString()}, {"scene", QString()}};
    else if (suffix == QLatin1String("obsstudio.source"))
        settings = Settings{{"sceneCollection", QString()}, {"sceneId", QString()}, {"sceneItemId", QString()},
                            {"sourceId", QString()}, {"groupSourceId", QString()}};
    else if (suffix == QLatin1String("obsstudio.mixeraudio"))
        settings = Settings{{"sceneCollection", QString()}, {"mixerSourceId", QString()}};
    else if (suffix == QLatin1String("vmix.shortcut"))
        settings = Settings{{"shortcutIdx", 0}};
    else if (suffix == QLatin1String("youtube.chatmessage"))
        settings = Settings{{"chatmessage", QString()}};
    else
        return false;
    return true;
}

bool pirrelKnobDefaultImageModel(const QString &model)
{
    static const QStringList models = DeviceModelRecords::keysListed(ModelList::PirrelKnobDefaultImages);
    return models.contains(model);
}

// Whether this run has written the greyscale application icons and the shared list yet.
bool s_applicationListMade = false;

} // namespace

void KXActionCanvasLabel::applyNewActionSettingsDefaults(ActionData &action)
{
    if (!action.UUID.startsWith(kPrefix))
        return;
    const QString suffix = action.UUID.mid(kPrefix.size());
    if (suffix == QLatin1String("profile.openchild") || suffix == QLatin1String("actionRing")) {
        createFolderSubScene(action);
    } else if (suffix == QLatin1String("multiactions.LunBo")) {
        PlayPerformMultiActionLunBo();
    } else if (suffix == QLatin1String("multiactions.ActionTrigger")) {
        action.Actions = QJsonArray{QJsonObject(), QJsonObject(), QJsonObject()};
    } else if (suffix == QLatin1String("system.openApps")) {
        buildApplicationList(action);
    } else {
        QJsonObject settings;
        if (fixedSettingsFor(suffix, settings))
            action.Settings = settings;
    }
}

void KXActionCanvasLabel::createFolderSubScene(ActionData &action)
{
    if (d->profilePath.isEmpty() || !QDir(d->profilePath).exists()) {
        qCritical("Error, can not find current profile!");
        return;
    }
    if (d->mainProfileName.isEmpty() || d->mainProfilePath.isEmpty())
        return;
    const ProfileData scene = KXProfileManager::instance()->getProfileData(d->profileName, d->profilePath);
    const QString model =
        KXCoreConfiguration::isSupportThisDevice(scene.DeviceUUID) ? scene.DeviceUUID : getCurrentDeviceUUID();
    const ProfileData folder =
        KXProfileManager::instance()->createFolderActionProfile(model, d->mainProfileName, QString());
    action.Settings = QJsonObject{{QStringLiteral("ProfileUUID"), folder.folderName}};
}

void KXActionCanvasLabel::buildApplicationList(ActionData &action)
{
    const QString folder = QDir::toNativeSeparators(
        QStandardPaths::writableLocation(QStandardPaths::AppDataLocation) + QStringLiteral("/images/appsImage"));
    if (!QDir(folder).exists())
        QDir().mkpath(folder);
    if (Utilities::pathList.isEmpty())
        Utilities::getApps();
    emit sigPrintLog(QString::fromUtf8("加载完成apps ，%1 ").arg(Utilities::pathList.size()));

    QJsonArray applications;
    QJsonArray greyApplications;
    for (int i = 0; i < Utilities::nameList.size(); ++i) {
        const QString path = Utilities::pathList.value(i);
        const QString digest =
            QString::fromLatin1(QCryptographicHash::hash(path.toUtf8(), QCryptographicHash::Md5).toHex());
        const QString image = folder + QLatin1Char('/') + digest + QStringLiteral(".jpg");
        const bool hasIcon = i < Utilities::imageList.size() && !Utilities::imageList.at(i).isNull();
        if (hasIcon)
            Utilities::imageList.at(i).save(image);
        applications.append(QJsonObject{{"name", Utilities::nameList.at(i)}, {"path", path}, {"image", image}});
        if (!s_applicationListMade) {
            const QString greyImage = folder + QLatin1Char('/') + digest + QStringLiteral("_grey.jpg");
            // The window's icon cache takes the icons read at start and leaves its files: the
            // grey copy is then made from the icon file it wrote.
            const QImage icon = hasIcon ? Utilities::imageList.at(i) : QImage(image);
            if (!icon.isNull())
                icon.convertToFormat(QImage::Format_Grayscale8).save(greyImage);
            greyApplications.append(
                QJsonObject{{"name", Utilities::nameList.at(i)}, {"path", path}, {"image", greyImage}});
        }
    }
    action.Settings = QJsonObject{{"appId", 0}, {"applications", applications}};
    if (!s_applicationListMade) {
        KXProfileManager::instance()->appListTemplate() = QJsonObject{{"appId", 0}, {"applications", greyApplications}};
        s_applicationListMade = true;
    }
}

void KXActionCanvasLabel::prepareNewActionStates(ActionData &action) const
{
    if (action.States.isEmpty())
        return;
    const bool knobDefaultImage =
        d->controller == QLatin1String("Knob") && pirrelKnobDefaultImageModel(getCurrentDeviceUUID());
    QString defaultImage;
    if (knobDefaultImage && action.UUID == QLatin1String("com.quenby.trevix.quickcontrol.microphone"))
        defaultImage = QStringLiteral("Images/Pirrel_micUnmuteDefaultAction.png");
    else if (knobDefaultImage && action.UUID == QLatin1String("com.quenby.trevix.system.hotkey"))
        defaultImage = QStringLiteral("Images/Pirrel_btn_custom_trigger_hotkey");

    QJsonArray states;
    for (const QJsonValue &value : action.States) {
        QJsonObject state = value.toObject();
        auto rename = [&state](const char *shortKey, const char *newKey,
                               const std::function<QJsonValue(const QJsonValue &)> &convert) {
            const auto it = state.constFind(QLatin1String(shortKey));
            if (it == state.constEnd())
                return;
            const QJsonValue converted = convert(*it);
            state.remove(QLatin1String(shortKey));
            state.insert(QLatin1String(newKey), converted);
        };
        auto asText = [](const QJsonValue &v) { return QJsonValue(v.toString()); };
        rename("TitleShow", "ShowTitle", asText);
        rename("FFamily", "FontFamily", asText);
        rename("FStyle", "FontStyle", asText);
        rename("FSize", "FontSize", [](const QJsonValue &v) {
            const QString text = v.toString();
            return QJsonValue(text.isEmpty() ? v.toInt() : text.toInt());
        });
        rename("FUnderline", "FontUnderline", [](const QJsonValue &v) { return QJsonValue(v.toBool()); });
        if (!defaultImage.isEmpty())
            state.insert(QStringLiteral("Image"), defaultImage);
        // An application launcher shows the icon of the application it starts.
        if (action.UUID == QLatin1String("com.quenby.trevix.system.openApps"))
            state.remove(QStringLiteral("Image"));
        states.append(state);
    }
    action.States = states;
}
