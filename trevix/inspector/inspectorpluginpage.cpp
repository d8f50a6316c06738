/*
 * Finds the settings page a plug-in's manifest names, checks that an address lies inside the
 * plug-in's folder, and builds the data and the script that register the page with the plug-in
 * server. The path lookup runs the same folder check that can be applied again to an address once
 * it is loaded. The action info built for a key is one of the inputs of the registration script.
 */
#include "inspector/inspectorpluginpage.h"

#include "common/utilities.h"
#include "devicemodels/utilities_devicemodels.h"
#include "keys/kxactioncanvaslabel.h"
#include "pluginmanager/pluginlaunchcontract.h"
#include "pluginserver/kxpluginserver.h"

#include <QDir>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QUrl>

namespace InspectorPluginPage {

QString pagePath(const QString &folderPath, const QJsonObject &manifest, const QString &actionUUID, QString *refusal)
{
    // Every refusal returns an empty path. The reason is written only when the caller passed a
    // pointer, and a successful lookup leaves it untouched.
    auto refuse = [refusal](const QString &why) {
        if (refusal)
            *refusal = why;
        return QString();
    };
    if (manifest.isEmpty())
        return refuse(QStringLiteral("no manifest"));
    QString relative;
    const QJsonArray actions = manifest.value(QStringLiteral("Actions")).toArray();
    for (const QJsonValue &value : actions) {
        const QJsonObject action = value.toObject();
        // The first entry with this id decides, even when it names no page; the manifest's common
        // page is then tried.
        if (action.value(QStringLiteral("UUID")).toString() == actionUUID) {
            relative = action.value(QStringLiteral("PropertyInspectorPath")).toString();
            break;
        }
    }
    if (relative.isEmpty())
        relative = manifest.value(QStringLiteral("PropertyInspectorPath")).toString();
    if (relative.isEmpty())
        return refuse(QStringLiteral("the manifest names no page"));
    const QString path = QDir::toNativeSeparators(folderPath + QLatin1Char('/') + relative);
    // Case matters here: a page named "index.HTML" is refused.
    if (!path.endsWith(QLatin1String(".html")))
        return refuse(QStringLiteral("not an .html page: %1").arg(relative));
    const QFileInfo file(path);
    if (!file.isFile())
        return refuse(QStringLiteral("no such page: %1").arg(relative));
    // The manifest comes with the plug-in: a "../" or a link must not open a file of
    // another plug-in or of the user with the rights of an inspector page.
    if (!isPageOfFolder(folderPath, QUrl::fromLocalFile(file.absoluteFilePath())))
        return refuse(QStringLiteral("the page lies outside the plug-in folder: %1").arg(relative));
    return file.absoluteFilePath();
}

// Compares canonical paths, in which links and ".." are already resolved, so the text comparison
// sees the real location.
bool isPageOfFolder(const QString &folderPath, const QUrl &url)
{
    if (!url.isLocalFile())
        return false;
    const QString folder = QFileInfo(folderPath).canonicalFilePath();
    const QString file = QFileInfo(url.toLocalFile()).canonicalFilePath();
    // canonicalFilePath is empty for something that does not exist, so a missing folder or file
    // gives false. The added slash keeps a sibling out: for folder "/p/abc", the file
    // "/p/abcd/x.html" does not match.
    return !folder.isEmpty() && file.startsWith(folder + QLatin1Char('/'));
}

// The key must not be null, as it is read at once.
QJsonObject actionInfo(KXActionCanvasLabel *key)
{
    const QString modelKey = key->getCurrentDeviceUUID();
    // The key's own device: the grid of the device the canvas shows may differ.
    const QPoint position = Utilities::getCoordinatesByLocation(modelKey, key->getLocation());
    QJsonObject payload{
        {QStringLiteral("controller"), key->getController()},
        {QStringLiteral("coordinates"),
         QJsonObject{{QStringLiteral("column"), position.x()}, {QStringLiteral("row"), position.y()}}},
        {QStringLiteral("isInMultiAction"), static_cast<const PluginEventKey &>(*key).isInMultiAction()},
        {QStringLiteral("state"), key->getState(-2)},
    };
    // Works on the payload in place, so it has to run before the payload is copied into the result
    // below.
    KXPluginServer::insertActionPayloadSettings(payload, key->getActionUUID(), key->getSettings(-2),
                                                static_cast<const PluginEventKey &>(*key).getTouchbarWidth(), static_cast<const PluginEventKey &>(*key).getTouchbarHeight());
    return QJsonObject{
        {QStringLiteral("action"), key->getActionUUID()},
        {QStringLiteral("context"), key->getContext()},
        {QStringLiteral("device"), KXPluginServer::deviceMember(modelKey, static_cast<const PluginEventKey &>(*key).getThisSerialNumber())},
        {QStringLiteral("payload"), payload},
    };
}

QString registrationScript(const QJsonObject &manifest, const QString &actionUUID, quint16 port,
                           const QString &registrationId, const QJsonObject &info, const QJsonObject &actionInfo)
{
    using namespace PluginLaunchContract;
    // The connect function takes these by position: port, registration id, event name, general
    // info, action info. All three variants below receive the same list.
    const QStringList arguments{QString::number(port), registrationId, QStringLiteral("registerPropertyInspector"),
                                escapedInfoText(info), escapedInfoText(actionInfo)};
    // Tested first, so this action id uses connectSocket whatever its manifest says about the API
    // version.
    if (actionUUID == QLatin1String("com.vmix.shortcuts.shortcut"))
        return callScript(QStringLiteral("connectSocket"), arguments);
    if (usesBelmoraConnect(manifest))
        return callScript(QStringLiteral("connectBelmoraKXSocket"), arguments);
    return ownConnectScript(arguments);
}

} // namespace InspectorPluginPage
