#pragma once

#include <QJsonObject>
#include <QString>

class KXActionCanvasLabel;
class QUrl;

// What the property inspector needs to open a plug-in's own settings page and to hand it
// its registration: which file it is, whether a loaded address is still that page, and the
// call that makes the page connect to the plug-in server.
namespace InspectorPluginPage {

// The page a manifest names for an action: the matching action's "PropertyInspectorPath",
// else the manifest's own. Empty when there is none, when it does not end in ".html", when
// the file is missing, or when it lies outside the plug-in folder (a "../" or a link
// leading out); *refusal then says why.
QString pagePath(const QString &folderPath, const QJsonObject &manifest, const QString &actionUUID,
                 QString *refusal = nullptr);

// Whether a loaded address is the page of this plug-in folder (a local file inside it).
bool isPageOfFolder(const QString &folderPath, const QUrl &url);

// The action info a page receives: action, context, device and payload (controller,
// coordinates on the key's own device, isInMultiAction, settings, state).
QJsonObject actionInfo(KXActionCanvasLabel *key);

// The registration call: connectSocket for the vMix shortcut action, else
// connectBelmoraKXSocket for manifests with a non-empty string "APIVersion", else the page's
// own connect function (none called when the page has none). Each value is a JavaScript string literal holding exactly the text (the two JSON
// texts with every "'" written "\u0027").
QString registrationScript(const QJsonObject &manifest, const QString &actionUUID, quint16 port,
                           const QString &registrationId, const QJsonObject &info, const QJsonObject &actionInfo);

} // namespace InspectorPluginPage
