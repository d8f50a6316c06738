#pragma once

#include <QObject>
#include <QString>

class KXPluginServer;
class PluginCanvasViews;

// What the canvas does when a plug-in or an inspector page registers: bring the plug-in up to
// date with the devices and keys that exist, hand the inspector its key's settings, and
// forward inspector visibility to the shown device view.
class KXPluginRegistrationHandler : public QObject
{
    Q_OBJECT
public:
    KXPluginRegistrationHandler(KXPluginServer *server, PluginCanvasViews *canvas, QObject *parent = nullptr);

    // Connects the server's three registration signals to the slots below.
    void connectToServer();

public slots:
    void onRegisterPlugin(const QString &registrationId);
    void onRegisterPropertyInspector(const QString &registrationId);
    void onPropertyInspectorDidDisappear(const QString &context);

private:
    KXPluginServer *m_server;
    PluginCanvasViews *m_canvas;
};
