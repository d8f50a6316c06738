/*
 * Connects the program's browser interface to Qt WebEngine: it supplies views, sets up the default
 * profile, shows release notes and starts the page watcher. The custom scheme is registered in the
 * constructor, and its handler is installed on the default profile later, either with the
 * profile's setup or with a view. Both steps are needed before a page under that scheme can load.
 */
#include "webengine/browsermodule.h"

#include "common/utilities.h"
#include "os/certificatechain.h"
#include "pluginmanager/webenginestartup.h"
#include "store/download/downloader.h"
#include "store/updates/updater.h"
#include "webengine/cefhealthwatcher.h"
#include "webengine/hostedpageschemehandler.h"
#include "webengine/webengineview.h"

#include <QDir>
#include <QVBoxLayout>
#include <QWebEngineCertificateError>
#include <QWebEnginePage>
#include <QWebEngineProfile>
#include <QWebEngineView>

namespace {

// The release notes are fetched by the embedded browser, which verifies certificates on its
// own: an authority the downloads trust (Downloader::trustedAuthorities) is trusted there too.
class WebEngineNotesView : public UpdateNotesView
{
public:
    explicit WebEngineNotesView(QWidget *parent) : UpdateNotesView(parent), m_view(new QWebEngineView(this))
    {
        auto *layout = new QVBoxLayout(this);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->addWidget(m_view);
        connect(m_view->page(), &QWebEnginePage::certificateError, m_view, [](QWebEngineCertificateError error) {
            // Only an unknown authority gets a second check. Other certificate errors return here
            // without being accepted, so the page stays refused.
            if (error.type() != QWebEngineCertificateError::CertificateAuthorityInvalid)
                return;
            // The whole chain is checked together with the host name of the failing address, so
            // the result holds for that host and not for the certificate alone.
            if (CertificateChain::verifies(error.certificateChain(), Downloader::trustedAuthorities(), error.url().host()))
                error.acceptCertificate();
        });
    }

    void showNotes(const QUrl &address) override
    {
        // An empty address clears the view, so notes shown earlier do not remain.
        if (!address.isEmpty())
            m_view->load(address);
        else
            m_view->setHtml(QString());
    }

private:
    QWebEngineView *m_view;
};

} // namespace

BrowserModule::BrowserModule()
{
    // Qt WebEngine requires custom schemes to be registered before its profiles are used, so this
    // must stay ahead of every call that touches a profile.
    HostedPageSchemeHandler::registerScheme();
}

WebViewEngine *BrowserModule::createViewEngine(QtCefViewWidget *owner, const QColor &background)
{
    // Repeated for each view, so a view also works when configureDefaultProfile() has not run.
    // installOn() must therefore tolerate a profile it has already been given.
    HostedPageSchemeHandler::installOn(QWebEngineProfile::defaultProfile());
    return new WebEngineViewEngine(owner, background);
}

void BrowserModule::configureDefaultProfile()
{
    QWebEngineProfile *profile = QWebEngineProfile::defaultProfile();
    profile->setHttpUserAgent(WebEngineStartup::userAgent());
    const QString cache = QDir::toNativeSeparators(Utilities::getAppDataLocation() + QStringLiteral("/WebCache"));
    profile->setCachePath(cache);
    profile->setHttpCacheType(QWebEngineProfile::DiskHttpCache);
    HostedPageSchemeHandler::installOn(profile);
}

UpdateNotesView *BrowserModule::createNotesView(QWidget *parent)
{
    return new WebEngineNotesView(parent);
}

void BrowserModule::startHealthWatcher(QObject *parent)
{
    // The pointer is not kept: the parent owns the watcher and deletes it.
    new CefHealthWatcher(parent);
}

BrowserModule *BrowserModule::implementation()
{
    // Constructed at the first call, which is also when the scheme is registered, so that call has
    // to come before the browser is used.
    static BrowserModule module;
    return &module;
}
