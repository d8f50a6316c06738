// Preconfigured scenes that plug-ins carry: one question per plug-in, then one import per
// missing scene and display device of its family (a model's connected pads, or the model
// itself while none of its pads was ever connected).
#include "mainwindow/trevix.h"
#include "mainwindow/trevix_p.h"

#include "common/languageutilities.h"
#include "devicemodels/devicedatasheet.h"
#include "edition/kxcoreconfiguration.h"
#include "mainwindow/pluginprofileresolver.h"
#include "pluginmanager/plugindata.h"
#include "scenes/kxprofilemanager.h"
#include "scenes/pluginscenefile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QJsonDocument>
#include <QMessageBox>
#include <QPushButton>
#include <QSet>

namespace {

const char *kTag = "installBundledPluginProfiles";

struct DisplayDevice
{
    QString modelKey;
    QString serialNumber;
    int originType = 0;
};

// Whether the device's scene list already holds that plug-in's scene (the marks its import
// writes into the manifest).
bool hasPluginProfile(const QString &pluginId, const QString &profileName, const QString &modelKey,
                      const QString &serialNumber)
{
    KXProfileManager *store = KXProfileManager::instance();
    for (const ProfileInformation &scene : store->getDeviceSerialNumberProfileNameList(modelKey, serialNumber)) {
        const QJsonObject root = store->getProfileData(scene.folderName, scene.folderPath).manifest.object();
        if (root.value(QLatin1String("InstalledByPluginUUID")).toString() == pluginId
            && root.value(QLatin1String("PreconfiguredName")).toString() == profileName)
            return true;
    }
    return false;
}

QList<DisplayDevice> displayDevices()
{
    QList<DisplayDevice> devices;
    const QList<QStringList> list = KXCoreConfiguration::getDisplayDeviceList();
    if (list.size() < 2 || list.at(0).size() != list.at(1).size()) {
        qWarning() << kTag << "invalid display device list";
        return devices;
    }
    QSet<QString> seen;
    for (int i = 0; i < list.at(0).size(); ++i) {
        const QString modelKey =
            KXCoreConfiguration::getDeviceByDeviceInfoName(KXCoreConfiguration::extractName(list.at(0).at(i)));
        const int origin = modelKey.isEmpty() ? 0 : int(DeviceDatasheet::getOriginType(modelKey));
        if (origin <= 0) {
            qWarning() << kTag << "unmapped display device" << list.at(0).at(i);
            continue;
        }
        const QString key = modelKey + QChar(0x1F) + list.at(1).at(i);
        if (seen.contains(key))
            continue;
        seen.insert(key);
        devices.append({modelKey, list.at(1).at(i), origin});
    }
    // The list names every supported model without a serial number beside the pads that
    // were connected: a model with a connected pad gets the scenes for its pads only, else
    // that pad would get a second copy of each once its row without a serial takes it over.
    QSet<QString> withSerial;
    for (const DisplayDevice &device : std::as_const(devices))
        if (!device.serialNumber.isEmpty())
            withSerial.insert(device.modelKey);
    devices.removeIf([&withSerial](const DisplayDevice &device) {
        return device.serialNumber.isEmpty() && withSerial.contains(device.modelKey);
    });
    return devices;
}

// The question's look, also that of the box saying what cannot be installed.
QString boxStyle()
{
    return QStringLiteral(
        "QMessageBox{background:#2d2d2d;}QLabel{background:transparent;color:#f2f2f2;font-size:14px;}"
        "QPushButton{min-width:88px;min-height:30px;padding:0 14px;"
        "background:#3a3a3a;color:#f2f2f2;border:1px solid #626262;border-radius:5px;font-size:13px;}"
        "QPushButton:hover{background:#474747;border-color:#7a7a7a;}QPushButton:pressed{background:#333333;}"
        "QPushButton#pluginProfileInstallButton{background:#5965f2;color:#ffffff;border:1px solid #7780ff;font-weight:600;}"
        "QPushButton#pluginProfileInstallButton:hover{background:#6873ff;border-color:#9299ff;}"
        "QPushButton#pluginProfileInstallButton:pressed{background:#4c57db;}");
}

} // namespace

void Trevix::installBundledPluginProfiles(const QString &pluginFolderName, const QString &pluginsPath)
{
    const QString folder = pluginsPath + QLatin1Char('/') + pluginFolderName;
    QFile file(folder + QStringLiteral("/manifest.json"));
    if (!file.open(QIODevice::ReadOnly))
        return;
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(file.readAll(), &error);
    if (error.error != QJsonParseError::NoError || !document.isObject()) {
        qWarning() << kTag << "invalid plugin manifest" << file.fileName() << error.errorString();
        return;
    }
    const QJsonObject manifest = document.object();
    QString pluginId = manifest.value(QLatin1String("UUID")).toString().trimmed();
    if (pluginId.isEmpty()) {
        pluginId = QFileInfo(folder).fileName();
        qWarning() << kTag << "plugin manifest UUID is empty, use plugin folder name instead:" << pluginId;
    }
    const PluginData plugin(manifest);
    const QString root = QFileInfo(folder).canonicalFilePath();
    if (pluginId.isEmpty() || plugin.Profiles.isEmpty() || root.isEmpty())
        return;
    const QList<DisplayDevice> devices = displayDevices();
    LanguageUtilities *texts = LanguageUtilities::instance();

    QList<PluginProfileImport> imports;
    QStringList refused; // what a device would get that cannot be installed, with the reason
    QHash<QString, QString> problems; // a shipped file read once, whichever entries name it
    for (const ProfilesData &entry : plugin.Profiles) {
        if (!entry.AutoInstall)
            continue;
        const QString profileName = QDir::fromNativeSeparators(entry.Name);
        // The devices of the entry's family that lack the scene.
        QList<DisplayDevice> wanting;
        for (const DisplayDevice &device : devices) {
            if (device.originType == entry.DeviceType
                && !hasPluginProfile(pluginId, profileName, device.modelKey, device.serialNumber))
                wanting.append(device);
        }
        QString path;
        for (const QString &candidate : PluginProfileResolver::candidates(profileName)) {
            path = PluginProfileResolver::resolve(root, candidate);
            if (!path.isEmpty())
                break;
        }
        if (path.isEmpty()) {
            qWarning() << kTag << "plugin profile not found" << pluginId << entry.Name;
            if (!wanting.isEmpty())
                refused.append(texts->getTranslation(QStringLiteral("PluginProfileNotFound"),
                                                     QStringLiteral("%1：在插件文件夹中找不到"))
                                   .arg(entry.Name));
            continue;
        }
        if (wanting.isEmpty())
            continue;
        // Each shipped scene is read before it is offered: a file that is no scene file, an
        // archive that cannot be opened or one that holds no scene is named with its reason.
        if (!problems.contains(path)) {
            if (!PluginSceneFile::isAccepted(path)) {
                qWarning() << kTag << "plugin profile is not a scene file" << pluginId << path;
                problems.insert(path, texts->getTranslation(QStringLiteral("PluginProfileNotASceneFile"),
                                                            QStringLiteral("%1：不是配置文件（只能安装 .kxprofile、.polvekprofile、"
                                                                           ".trevixprofile 和 .gravosdeckprofile 文件）"))
                                          .arg(QFileInfo(path).fileName()));
            } else if (const QString problem = KXProfileManager::instance()->pluginSceneProblem(path);
                       !problem.isEmpty()) {
                qWarning() << kTag << "plugin profile cannot be installed" << pluginId << path << problem;
                problems.insert(path, texts->getTranslation(QStringLiteral("PluginProfileCannotBeInstalled"),
                                                            QStringLiteral("%1：无法安装（%2）"))
                                          .arg(QFileInfo(path).fileName(), problem));
            } else {
                problems.insert(path, QString());
            }
        }
        if (!problems.value(path).isEmpty()) {
            refused.append(problems.value(path));
            continue;
        }
        for (const DisplayDevice &device : std::as_const(wanting))
            imports.append({path, pluginId, profileName, device.modelKey, device.serialNumber, entry.ReadOnly,
                            entry.DontAutoSwitchWhenInstalled});
    }
    refused.removeDuplicates(); // a file named by several entries is told once
    if (imports.isEmpty() && refused.isEmpty())
        return;

    const QJsonValue name = manifest.value(QLatin1String("Name"));
    const QString shownName = name.isString() ? name.toString() : pluginId;
    const QString refusal =
        refused.isEmpty() ? QString()
                          : texts->getTranslation(QStringLiteral("PluginProfilesRefused"),
                                                      QStringLiteral("插件“%1”的以下配置文件无法安装：\n%2"))
                                .arg(shownName, refused.join(QLatin1Char('\n')));
    QMessageBox box(this);
    box.setWindowTitle(KXCoreConfiguration::getSoftwareName());
    box.setWindowFlag(Qt::WindowContextHelpButtonHint, false);
    box.setModal(true);
    box.setTextFormat(Qt::PlainText);
    box.setMinimumSize(500, 190);
    if (!windowIcon().isNull()) {
        box.setWindowIcon(windowIcon());
        box.setIconPixmap(windowIcon().pixmap(52, 52));
    }
    if (imports.isEmpty()) {
        // Nothing can be installed: no offer, only what was refused and why.
        box.setObjectName(QStringLiteral("pluginProfilesRefusedBox"));
        box.setText(refusal);
        box.addButton(QMessageBox::Ok)->setCursor(Qt::PointingHandCursor);
        box.setStyleSheet(boxStyle());
        box.exec();
        return;
    }
    QString question = texts->getTranslation(QStringLiteral("PluginContainsPreconfiguredProfiles"),
                                             QStringLiteral("插件“%1”包含一个或多个预配置的配置文件。\n\n是否要在您的设备上安装此配置文件？"))
                           .arg(shownName);
    if (!refusal.isEmpty())
        question += QStringLiteral("\n\n") + refusal;
    box.setText(question);
    QPushButton *install = box.addButton(texts->getTranslation(QStringLiteral("InstallProfiles"), QStringLiteral("安装配置文件")),
                                         QMessageBox::AcceptRole);
    install->setObjectName(QStringLiteral("pluginProfileInstallButton"));
    QPushButton *cancel = box.addButton(texts->getTranslation(QStringLiteral("Cancel"), QStringLiteral("取消")),
                                        QMessageBox::RejectRole);
    install->setCursor(Qt::PointingHandCursor);
    cancel->setCursor(Qt::PointingHandCursor);
    box.setDefaultButton(install);
    // The message has no minimum width of its own: the box sizes itself by it, as if it were the
    // width of the text, and would cut a longer line off at its right edge instead of wrapping.
    box.setStyleSheet(boxStyle());
    box.exec();
    if (box.clickedButton() != install)
        return;
    for (const PluginProfileImport &import : std::as_const(imports)) {
        if (d->pluginProfileImporter) {
            d->pluginProfileImporter(import);
        } else {
            // The file was resolved inside the plug-in's folder (canonical path, no link out).
            KXProfileManager::instance()->importPluginProfile(import.filePath, import.pluginId, import.profileName,
                                                              import.modelKey, import.serialNumber, import.readOnly,
                                                              import.dontAutoSwitch);
        }
    }
}
