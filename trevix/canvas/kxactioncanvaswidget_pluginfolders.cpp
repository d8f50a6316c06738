// Folder scenes and touch-strip menus a plug-in opens on one of its keys: the canvas finds
// the key and emits the key's own signal, the one a double-click emits, marked as asked by
// a plug-in.
#include "canvas/kxactioncanvaswidget.h"

#include "common/utilities.h"
#include "keys/kxactioncanvaslabel.h"
#include "pluginmanager/kxpluginmanager.h"
#include "scenes/kxprofilemanager.h"
#include "scenes/scenefolders.h"

#include <QDir>
#include <QFile>
#include <QJsonDocument>

namespace {

// The folder scene a key's "ProfileUUID" names: one plain folder name inside the plug-in's
// folder, never a path that leads out of it. Empty when the name is refused.
QString folderScenePath(const QString &pluginFolder, const QString &sceneName)
{
    if (sceneName.isEmpty() || sceneName == QLatin1String(".") || sceneName == QLatin1String("..")
        || sceneName.contains(QLatin1Char('/')) || sceneName.contains(QLatin1Char('\\')))
        return QString();
    const QString path = QDir::cleanPath(pluginFolder + QLatin1Char('/') + sceneName);
    return Utilities::isPathStrictlyInside(QDir::cleanPath(pluginFolder), path) ? path : QString();
}

} // namespace

void KXActionCanvasWidget::onSwitchFolderProfile(const QString &context, const QString &action, const QString &,
                                                 const QJsonObject &settings)
{
    KXActionCanvasLabel *key = firstKeyWithContext(context, true);
    if (!key)
        return;
    // The folder of the key's own plug-in: the command's "action" is the sender's word only.
    const QString pluginFolder = KXPluginManager::instance()->findPluginPathByUUID(key->getActionUUID());
    const QString sceneName = key->getSettings(-2).value(QStringLiteral("ProfileUUID")).toString();
    if (sceneName.isEmpty() || pluginFolder.isEmpty()) {
        qInfo("onSwitchFolderProfile profileName is empty ");
        return;
    }
    const QString scenePath = folderScenePath(pluginFolder, sceneName);
    if (scenePath.isEmpty()) {
        const QString reason =
            QStringLiteral("onSwitchFolderProfile: folder scene \"%1\" is not a folder of the plug-in; ignored")
                .arg(sceneName);
        qWarning("%s", qPrintable(reason));
        emit sigPluginCommandRefused(reason);
        return;
    }
    // A folder the scene store would not open as a scene is refused before its manifest is
    // touched: a refused command changes nothing.
    if (!KXProfileManager::instance()->acceptsPluginFolderScene(scenePath)) {
        const QString reason =
            QStringLiteral("onSwitchFolderProfile: \"%1\" is no folder scene (its name must end with \"%2\"); ignored")
                .arg(sceneName, QString::fromLatin1(SceneFolders::sceneSuffix));
        qWarning("%s", qPrintable(reason));
        emit sigPluginCommandRefused(reason);
        return;
    }
    const QString manifestPath = scenePath + QStringLiteral("/manifest.json");
    QFile file(manifestPath);
    if (!file.open(QIODevice::ReadOnly))
        return;
    const QJsonDocument document = QJsonDocument::fromJson(file.readAll());
    file.close();
    if (!document.isObject())
        return;
    QJsonObject manifest = document.object();
    QJsonObject actions = manifest.value(QStringLiteral("Actions")).toObject();
    for (auto it = actions.begin(); it != actions.end(); ++it) {
        QJsonObject record = it.value().toObject();
        if (record.value(QStringLiteral("UUID")).toString() != action)
            continue;
        record.insert(QStringLiteral("Settings"), settings);
        it.value() = record;
    }
    manifest.insert(QStringLiteral("Actions"), actions);
    if (!KXProfileManager::saveJsonSafely(manifestPath, manifest))
        return;
    KXProfileManager::instance()->loadPluginFolderActionProfile(sceneName, scenePath);
    emit key->doubleClickedFolderAction(key->getActionData(), true);
}

void KXActionCanvasWidget::onSwitchFromFolderProfile(const QString &context, const QString &, const QString &)
{
    if (KXActionCanvasLabel *key = firstKeyWithContext(context, true))
        emit key->doubleClickedReturnAction(key->getActionData(), true);
}

void KXActionCanvasWidget::onTouchbarFolderProfile(const QString &context, const QString &, const QString &,
                                                   const QJsonArray &actions)
{
    if (KXActionCanvasLabel *key = firstKeyWithContext(context, true))
        emit key->doubleClickedFolderTouchbarAction(actions, true);
}

void KXActionCanvasWidget::onTouchbarFromFolderProfile(const QString &context, const QString &, const QString &)
{
    if (KXActionCanvasLabel *key = firstKeyWithContext(context, true))
        emit key->doubleClickedReturnTouchbarAction(key->getActionData(), true);
}

void KXActionCanvasWidget::onTouchbarEnterGatheringEvent(const QString &context, const QString &action,
                                                         const QString &)
{
    for (KXActionCanvasLabel *key : getAllActionCanvasLabel()) {
        if (key->haveAction() && key->getActionUUID() == action && key->getContext() == context) {
            emit key->sigTouchbarEnterGatheringEvent(key);
            return;
        }
    }
}
