#pragma once

#include "pluginmanager/webenginemodule.h"

// The browser module's implementation of WebEngineModule: Qt WebEngine views, the default
// profile, the release-notes view and the page watcher.
class BrowserModule : public WebEngineModule
{
public:
    WebViewEngine *createViewEngine(QtCefViewWidget *owner, const QColor &background) override;
    void configureDefaultProfile() override;
    UpdateNotesView *createNotesView(QWidget *parent) override;
    void startHealthWatcher(QObject *parent) override;

    // The one instance, for the module's entry point and the programs that link it.
    static BrowserModule *implementation();
};
