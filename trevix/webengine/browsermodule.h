#pragma once

#include "pluginmanager/webenginemodule.h"

// The browser module's implementation of WebEngineModule: Qt WebEngine views, the default
// profile (with the scheme of the pages Trevix serves itself, registered as the module is
// made), the release-notes view and the page watcher.
class BrowserModule : public WebEngineModule
{
public:
    BrowserModule();
    WebViewEngine *createViewEngine(QtCefViewWidget *owner, const QColor &background) override;
    void configureDefaultProfile() override;
    UpdateNotesView *createNotesView(QWidget *parent) override;
    void startHealthWatcher(QObject *parent) override;

    // The one instance, for the module's entry point and the programs that link it.
    static BrowserModule *implementation();
};
