#pragma once

#include <QWebEngineUrlSchemeHandler>

class QWebEngineProfile;

// Serves the pages Trevix shows itself (HostedPages) to the embedded browser: the files of the
// served folders, read-only, and nothing outside them.
class HostedPageSchemeHandler : public QWebEngineUrlSchemeHandler
{
    Q_OBJECT
public:
    using QWebEngineUrlSchemeHandler::QWebEngineUrlSchemeHandler;

    // Makes the scheme known to the browser engine; it takes schemes only before its first
    // profile, so the module does it when it is loaded.
    static void registerScheme();
    // Installs a handler on the profile once.
    static void installOn(QWebEngineProfile *profile);

    void requestStarted(QWebEngineUrlRequestJob *job) override;
};
