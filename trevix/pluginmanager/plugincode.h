#pragma once

#include <QPointer>
#include <QProcess>
#include <QString>
#include <QWebSocket>
#include <QWidget>

// One running plug-in or one registered property inspector, kept by the plug-in manager under
// its registration id. A record owns nothing: lookups hand out copies, and the page, the
// process and the socket are deleted only by the manager's stop sequence. Code on other
// threads reads copies only and never touches the page, the process or the socket.
struct PluginCode
{
    QString pluginUUID;   // registration id
    QString pluginName;   // folder name (last path component); empty for property inspectors
    QString pluginPath;   // folder path the launch was given
    QString codePath;     // the code file that was started
    QString manifestUUID; // the manifest's "UUID", or the folder name when it has none
    QString inspectedPluginName; // property inspectors: folder name of the plug-in whose page it is
    QPointer<QWidget> webView;         // hidden page (QtCefViewWidget) of an HTML plug-in
    QPointer<QProcess> process;        // process of a Node.js or native plug-in
    int pid = -1;
    QPointer<QWebSocket> webSocket;
    bool isCrashed = false;
    bool isConnected = false;
    bool isPropertyInspector = false;
    bool isWakeUp = false;
    int restartCount = 0;
};
