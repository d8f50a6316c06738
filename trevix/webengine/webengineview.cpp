/*
 * Puts a Qt WebEngine view behind the browser-neutral interface of QtCefViewWidget.
 * WebEngineViewEngine receives the widget's calls and passes them to its TrevixWebEngineView,
 * doing nothing or returning an empty result once that view is gone. In the other direction the
 * view forwards load and URL reports to the widget's signals, and handles downloads, new windows
 * and permission requests itself. The static lookups at the end lead from a widget back to its
 * view, page or download manager.
 */
#include "webengine/webengineview.h"

#include "common/languageutilities.h"
#include "pluginmanager/qtcefviewwidget.h"
#include "webengine/cefhealthwatcher.h"
#include "webengine/qtcefdownloadmanager.h"

#include <QFile>
#include <QMessageBox>
#include <QWebChannel>
#include <QWebEngineDownloadRequest>
#include <QWebEngineLoadingInfo>
#include <QWebEngineProfile>
#include <QWebEngineScript>
#include <QWebEngineScriptCollection>
#include <QWebEngineSettings>

namespace {

// The switch has no default, so compilers that check enum switches can warn when a
// WebPageAttribute is added without a case here. The return after it serves values outside the
// enumerators.
QWebEngineSettings::WebAttribute engineAttribute(WebPageAttribute attribute)
{
    switch (attribute) {
    case WebPageAttribute::JavascriptEnabled: return QWebEngineSettings::JavascriptEnabled;
    case WebPageAttribute::JavascriptCanAccessClipboard: return QWebEngineSettings::JavascriptCanAccessClipboard;
    case WebPageAttribute::JavascriptCanPaste: return QWebEngineSettings::JavascriptCanPaste;
    case WebPageAttribute::LocalContentCanAccessRemoteUrls: return QWebEngineSettings::LocalContentCanAccessRemoteUrls;
    case WebPageAttribute::LocalContentCanAccessFileUrls: return QWebEngineSettings::LocalContentCanAccessFileUrls;
    case WebPageAttribute::PlaybackRequiresUserGesture: return QWebEngineSettings::PlaybackRequiresUserGesture;
    case WebPageAttribute::ScreenCaptureEnabled: return QWebEngineSettings::ScreenCaptureEnabled;
    case WebPageAttribute::ErrorPageEnabled: return QWebEngineSettings::ErrorPageEnabled;
    }
    return QWebEngineSettings::JavascriptEnabled;
}

WebLoading::Status loadingStatus(QWebEngineLoadingInfo::LoadStatus status)
{
    switch (status) {
    case QWebEngineLoadingInfo::LoadStartedStatus: return WebLoading::Started;
    case QWebEngineLoadingInfo::LoadStoppedStatus: return WebLoading::Stopped;
    case QWebEngineLoadingInfo::LoadSucceededStatus: return WebLoading::Succeeded;
    case QWebEngineLoadingInfo::LoadFailedStatus: return WebLoading::Failed;
    }
    // A status that matches none of the four cases counts as a failed load.
    return WebLoading::Failed;
}

} // namespace

TrevixWebEngineView::TrevixWebEngineView(QtCefViewWidget *owner, const QColor &background)
    : QWebEngineView(owner), m_owner(owner)
{
    // Created without a parent, so the destructor has to delete it.
    m_downloadManager = new QtCefDownloadManager;
    setAcceptDrops(false);
    QWebEngineSettings *pageSettings = settings();
    // Plug-in pages are local files that talk to their own services and read their own
    // files; the same-origin policy stays on for everything else.
    pageSettings->setAttribute(QWebEngineSettings::LocalContentCanAccessRemoteUrls, true);
    pageSettings->setAttribute(QWebEngineSettings::LocalContentCanAccessFileUrls, true);
    // Lets audio and video start without a click or key press in the page.
    pageSettings->setAttribute(QWebEngineSettings::PlaybackRequiresUserGesture, false);
    pageSettings->setAttribute(QWebEngineSettings::ScreenCaptureEnabled, true);
    // An invalid colour means none was chosen, and the page keeps the engine's own background.
    if (background.isValid())
        page()->setBackgroundColor(background);
    connect(page(), &QWebEnginePage::featurePermissionRequested, this, &TrevixWebEngineView::onFeaturePermissionRequested);
    connect(page()->profile(), &QWebEngineProfile::downloadRequested, this, &TrevixWebEngineView::onNewDownloadItem);

    connect(this, &QWebEngineView::loadStarted, owner, &QtCefViewWidget::sigLoadStarted);
    connect(this, &QWebEngineView::loadFinished, owner, &QtCefViewWidget::sigLoadFinished);
    connect(this, &QWebEngineView::urlChanged, owner, &QtCefViewWidget::sigUrlChanged);
    // The engine's load report is copied into a WebLoading, so receivers of the widget's signal
    // need no WebEngine type. With owner as the context object, the connection ends when the
    // widget does.
    connect(page(), &QWebEnginePage::loadingChanged, owner, [owner](const QWebEngineLoadingInfo &info) {
        WebLoading loading;
        loading.status = loadingStatus(info.status());
        loading.url = info.url();
        loading.errorCode = info.errorCode();
        loading.errorString = info.errorString();
        emit owner->sigLoadingChanged(loading);
    });
    // The watcher attaches the page at the next turn of the event loop, when this constructor has
    // returned.
    CefHealthWatcher::noteNewView();
}

void TrevixWebEngineView::keepRunningWhileHidden()
{
    // A second call would connect the same handlers again.
    if (m_keepRunningWhileHidden)
        return;
    m_keepRunningWhileHidden = true;
    // A page made hidden is slowed by the browser (its timers fire once a second at most). The
    // browser takes the page's visibility when a load starts and from the view's show and
    // hide: the page is made visible again each time, as long as the view is not shown.
    connect(this, &QWebEngineView::loadStarted, this, &TrevixWebEngineView::showPageWhileHidden);
    // Queued, so that the hide in progress finishes first and isVisible() gives the view's new
    // state. Making the page visible again reports true, which is ignored here, so the two do not
    // chase each other.
    connect(page(), &QWebEnginePage::visibleChanged, this, [this](bool visible) {
        if (!visible)
            QMetaObject::invokeMethod(this, &TrevixWebEngineView::showPageWhileHidden, Qt::QueuedConnection);
    });
    // Covers a view that is already hidden now, for which no hide would be reported.
    showPageWhileHidden();
}

void TrevixWebEngineView::showPageWhileHidden()
{
    // Asked again even when the page says it is visible: before the page's first load that is
    // not yet what the browser was told.
    if (m_keepRunningWhileHidden && !isVisible())
        page()->setVisible(true);
}

TrevixWebEngineView::~TrevixWebEngineView()
{
    // This runs before the base class destructor, so downloads still running are cancelled before
    // the view is torn down.
    delete m_downloadManager;
}

void TrevixWebEngineView::mousePressEvent(QMouseEvent *event)
{
    // Calls QWidget's handler and passes over QWebEngineView's. QWidget's leaves the event
    // unaccepted, so it goes on to the parent widget.
    QWidget::mousePressEvent(event);
}

// The engine loads the requested content into the view returned here. That view has no parent: it
// is freed when it closes, and its page goes with it as its child.
QWebEngineView *TrevixWebEngineView::createWindow(QWebEnginePage::WebWindowType type)
{
    // A page-requested window or popup is an independent top-level view on the same profile.
    auto *view = new QWebEngineView;
    // Sharing the profile gives the new window the same cookies and cache as the page that opened
    // it.
    view->setPage(new QWebEnginePage(page()->profile(), view));
    QWidget *owner = m_owner ? static_cast<QWidget *>(m_owner.data()) : this;
    view->setWindowIcon(owner->windowIcon());
    QString title = owner->windowTitle();
    // The owner's newPopupTitle property applies to dialogs alone; tabs and ordinary windows keep
    // the owner's title, as does a dialog when the property is unset or empty.
    if (type == QWebEnginePage::WebDialog) {
        const QString popupTitle = owner->property("newPopupTitle").toString();
        if (!popupTitle.isEmpty())
            title = popupTitle;
    }
    view->setWindowTitle(title);
    view->setAttribute(Qt::WA_DeleteOnClose);
    // Only the requested size is used; the position is left to the window system.
    connect(view->page(), &QWebEnginePage::geometryChangeRequested, view,
            [view](const QRect &geometry) { view->resize(geometry.size()); });
    // A script's window.close() closes the view, which WA_DeleteOnClose then deletes.
    connect(view->page(), &QWebEnginePage::windowCloseRequested, view, &QWidget::close);
    view->resize(800, 600);
    view->show();
    return view;
}

void TrevixWebEngineView::onNewDownloadItem(QWebEngineDownloadRequest *item)
{
    // The profile reports every page's downloads; each view takes only its own.
    if (!item || item->page() != page())
        return;
    const QString target = QtCefViewWidget::downloadTargetPath(item->suggestedFileName());
    if (target.isEmpty()) {
        qWarning().noquote() << "Download refused: no usable file name in" << item->suggestedFileName();
        item->cancel();
        return;
    }
    m_downloadManager->addNewDownloadItem(item, target);
}

// Decides in three steps: anything but audio, video or screen capture is denied, a capture request
// from an origin that isTrustedPluginPage accepts is granted, and for other origins the user is
// asked.
void TrevixWebEngineView::onFeaturePermissionRequested(const QUrl &origin, QWebEnginePage::Feature feature)
{
    const bool capture = feature == QWebEnginePage::MediaAudioCapture || feature == QWebEnginePage::MediaVideoCapture
                         || feature == QWebEnginePage::MediaAudioVideoCapture
                         || feature == QWebEnginePage::DesktopVideoCapture
                         || feature == QWebEnginePage::DesktopAudioVideoCapture;
    // Geolocation or notifications, for example, end here without a question to the user.
    if (!capture) {
        page()->setFeaturePermission(origin, feature, QWebEnginePage::PermissionDeniedByUser);
        return;
    }
    if (QtCefViewWidget::isTrustedPluginPage(origin)) {
        page()->setFeaturePermission(origin, feature, QWebEnginePage::PermissionGrantedByUser);
        return;
    }
    // The question runs its own event loop, and the page's request stays open until it returns.
    const auto answer = QMessageBox::question(
        this, QStringLiteral("Trevix"),
        LanguageUtilities::text("PageAsksForCapture",
                                QStringLiteral("%1 asks to use your camera, microphone or screen. Allow it?"))
            .arg(origin.toDisplayString()));
    // Anything but Yes denies, including closing the box with Escape.
    page()->setFeaturePermission(origin, feature,
                                 answer == QMessageBox::Yes ? QWebEnginePage::PermissionGrantedByUser
                                                            : QWebEnginePage::PermissionDeniedByUser);
}

WebEngineViewEngine::WebEngineViewEngine(QtCefViewWidget *owner, const QColor &background)
    : m_view(new TrevixWebEngineView(owner, background))
{
}

WebEngineViewEngine::~WebEngineViewEngine()
{
    // The view is a child of the owner widget, so it may already have been deleted with it.
    if (m_view) {
        // Its reports stop here: the widget that receives them is going.
        m_view->disconnect();
        // The view's disconnect does not cover signals the page sends itself, such as
        // loadingChanged, so the page is disconnected separately.
        m_view->page()->disconnect();
        delete m_view.data();
    }
    // The channel has no parent and is freed here, after the page that uses it. It is still null
    // when setBridgeObject was never called.
    delete m_channel;
}

void WebEngineViewEngine::load(const QUrl &url)
{
    if (m_view)
        m_view->load(url);
}

void WebEngineViewEngine::setUrl(const QUrl &url)
{
    if (m_view)
        m_view->setUrl(url);
}

QUrl WebEngineViewEngine::url() const
{
    return m_view ? m_view->url() : QUrl();
}

void WebEngineViewEngine::reload()
{
    if (m_view)
        m_view->reload();
}

void WebEngineViewEngine::setAttribute(WebPageAttribute attribute, bool on)
{
    // These settings belong to the page, so other views keep theirs.
    if (m_view)
        m_view->settings()->setAttribute(engineAttribute(attribute), on);
}

bool WebEngineViewEngine::testAttribute(WebPageAttribute attribute) const
{
    return m_view && m_view->settings()->testAttribute(engineAttribute(attribute));
}

// The script runs asynchronously and answer is called later with its result. Without a view,
// answer is not called at all.
void WebEngineViewEngine::runJavaScript(const QString &script, const std::function<void(const QVariant &)> &answer)
{
    if (!m_view)
        return;
    if (answer)
        m_view->page()->runJavaScript(script, answer);
    else
        m_view->page()->runJavaScript(script);
}

void WebEngineViewEngine::setBridgeObject(const QString &name, QObject *object)
{
    if (!m_view)
        return;
    // The first object creates the channel and later ones join it. Register objects before the
    // page's script connects, since a connected client does not learn of later ones. The channel
    // does not take ownership of the object.
    if (!m_channel) {
        m_channel = new QWebChannel;
        m_view->page()->setWebChannel(m_channel);
    }
    m_channel->registerObject(name, object);
}

void WebEngineViewEngine::addChannelScript()
{
    if (!m_view)
        return;
    QFile source(QStringLiteral(":/qtwebchannel/qwebchannel.js"));
    source.open(QIODevice::ReadOnly);
    QWebEngineScript script;
    script.setName(QStringLiteral("qwebchannel"));
    script.setSourceCode(QString::fromUtf8(source.readAll()));
    // Runs before the page's own scripts, which can then use QWebChannel from their first line.
    // Documents already loaded are not changed, so this has to be called before the load.
    script.setInjectionPoint(QWebEngineScript::DocumentCreation);
    // The main world is the one the page's scripts run in; in an isolated world they would not see
    // QWebChannel.
    script.setWorldId(QWebEngineScript::MainWorld);
    script.setRunsOnSubFrames(false);
    m_view->page()->scripts().insert(script);
}

void WebEngineViewEngine::keepRunningWhileHidden()
{
    if (m_view)
        m_view->keepRunningWhileHidden();
}

TrevixWebEngineView *WebEngineViewEngine::viewOf(const QtCefViewWidget *widget)
{
    // The cast gives null when the widget has no browser view or one of another class; pageOf and
    // downloadsOf pass that null on to their callers.
    return widget ? qobject_cast<TrevixWebEngineView *>(widget->browserView()) : nullptr;
}

QWebEnginePage *WebEngineViewEngine::pageOf(const QtCefViewWidget *widget)
{
    TrevixWebEngineView *view = viewOf(widget);
    return view ? view->page() : nullptr;
}

QtCefDownloadManager *WebEngineViewEngine::downloadsOf(const QtCefViewWidget *widget)
{
    TrevixWebEngineView *view = viewOf(widget);
    return view ? view->downloadManager() : nullptr;
}
