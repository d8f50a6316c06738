#include "qtcefviewwidget.h"

#include "common/utilities.h"
#include "pluginmanager/cefhealthwatcher.h"
#include "pluginmanager/qtcefdownloadmanager.h"
#include "pluginmanager/webenginestartup.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QMessageBox>
#include <QPainterPath>
#include <QResizeEvent>
#include <QScreen>
#include <QTimer>
#include <QWebEngineDownloadRequest>
#include <QWebEngineProfile>
#include <QWebEngineSettings>
#include <QWindow>

QtCefViewWidget::QtCefViewWidget(const QString &url, const QCefSetting *setting, QWidget *parent)
    : QWebEngineView(parent)
{
    // Before this view's page exists: the page takes the profile as it is then.
    WebEngineStartup::configureDefaultProfile();
    m_downloadManager = new QtCefDownloadManager;
    m_reloadTimer = new QTimer;
    setAcceptDrops(false);
    m_reloadTimer->setTimerType(Qt::PreciseTimer);
    m_reloadTimer->setInterval(1000);
    connect(m_reloadTimer, &QTimer::timeout, this, &QtCefViewWidget::onReloadTimeout);
    connect(this, &QWebEngineView::loadFinished, this, &QtCefViewWidget::onLoadEnd);

    QWebEngineSettings *pageSettings = settings();
    // Plug-in pages are local files that talk to their own services and read their own
    // files; the same-origin policy stays on for everything else.
    pageSettings->setAttribute(QWebEngineSettings::LocalContentCanAccessRemoteUrls, true);
    pageSettings->setAttribute(QWebEngineSettings::LocalContentCanAccessFileUrls, true);
    pageSettings->setAttribute(QWebEngineSettings::PlaybackRequiresUserGesture, false);
    pageSettings->setAttribute(QWebEngineSettings::ScreenCaptureEnabled, true);
    if (setting && setting->backgroundColor.isValid())
        page()->setBackgroundColor(setting->backgroundColor);
    connect(page(), &QWebEnginePage::featurePermissionRequested, this, &QtCefViewWidget::onFeaturePermissionRequested);
    connect(page()->profile(), &QWebEngineProfile::downloadRequested, this, &QtCefViewWidget::onNewDownloadItem);

    // A Qt WebEngine page exists as soon as the view does; the watchdog attaches it.
    onBrowserCreated();
    CefHealthWatcher::noteNewView();
    if (!url.isEmpty())
        load(QUrl::fromUserInput(url, QDir::currentPath(), QUrl::AssumeLocalFile));
}

QtCefViewWidget::~QtCefViewWidget()
{
    m_reloadTimer->stop();
    delete m_downloadManager.data();
    delete m_reloadTimer;
}

void QtCefViewWidget::setLoadStateChangedBeforeCefBrowserCreated(bool changed)
{
    m_earlyLoad = changed;
}

bool QtCefViewWidget::isLoadStateChangedBeforeCefBrowserCreated() const
{
    return m_earlyLoad;
}

bool QtCefViewWidget::isReloadTimerActive() const
{
    return m_reloadTimer->isActive();
}

void QtCefViewWidget::onLoadStateBeforeBrowserCreated()
{
    m_earlyLoad = true;
    if (m_browserCreated) {
        m_browserCreated = false;
        m_reloadTimer->start();
    }
}

void QtCefViewWidget::onBrowserCreated()
{
    m_browserCreated = true;
    if (isLoadStateChangedBeforeCefBrowserCreated())
        m_reloadTimer->start();
}

void QtCefViewWidget::onLoadEnd()
{
    m_reloadTimer->stop();
    m_browserCreated = false;
}

void QtCefViewWidget::onReloadTimeout()
{
    m_reloadTimer->stop();
    emit sigRecoveryReload();
    reload();
}

void QtCefViewWidget::updateMask()
{
    QPainterPath path;
    path.addRoundedRect(QRectF(0, 0, width(), height()), 1.0, 1.0, Qt::AbsoluteSize);
    setMask(QRegion(path.toFillPolygon(QTransform()).toPolygon(), Qt::OddEvenFill));
}

void QtCefViewWidget::resizeEvent(QResizeEvent *event)
{
    updateMask();
    QWebEngineView::resizeEvent(event);
}

void QtCefViewWidget::mousePressEvent(QMouseEvent *event)
{
    QWidget::mousePressEvent(event);
}

void QtCefViewWidget::onScreenChanged(QScreen *)
{
    if (m_nativeWindow)
        updateMask();
}

void QtCefViewWidget::onNativeBrowserWindowCreated(QWindow *window)
{
    m_nativeWindow = window;
    if (!m_nativeWindow)
        return;
    if (QWindow *handle = this->window()->windowHandle())
        connect(handle, &QWindow::screenChanged, this, &QtCefViewWidget::onScreenChanged);
    updateMask();
}

QWebEngineView *QtCefViewWidget::createWindow(QWebEnginePage::WebWindowType type)
{
    // A page-requested window or popup is an independent top-level view on the same profile.
    auto *view = new QWebEngineView;
    view->setPage(new QWebEnginePage(page()->profile(), view));
    view->setWindowIcon(windowIcon());
    QString title = windowTitle();
    if (type == QWebEnginePage::WebDialog) {
        const QString popupTitle = property("newPopupTitle").toString();
        if (!popupTitle.isEmpty())
            title = popupTitle;
    }
    view->setWindowTitle(title);
    view->setAttribute(Qt::WA_DeleteOnClose);
    connect(view->page(), &QWebEnginePage::geometryChangeRequested, view,
            [view](const QRect &geometry) { view->resize(geometry.size()); });
    connect(view->page(), &QWebEnginePage::windowCloseRequested, view, &QWidget::close);
    view->resize(800, 600);
    view->show();
    return view;
}

QString QtCefViewWidget::safeDownloadName(const QString &suggestedName)
{
    QString name = suggestedName;
    name.replace(QLatin1Char('\\'), QLatin1Char('/'));
    name = name.section(QLatin1Char('/'), -1);
    if (name.isEmpty() || name == QLatin1String(".") || name == QLatin1String(".."))
        return QString();
    return name;
}

QString QtCefViewWidget::downloadTargetFolder(const QString &name)
{
    if (name.endsWith(QLatin1String(".zip"))) {
        const QString stem = name.chopped(4);
        if (stem.endsWith(QLatin1String(".doVideva")))
            return QStringLiteral("plugins");
        if (stem.endsWith(QLatin1String(".diRuduPack")))
            return QStringLiteral("icons");
        if (stem.endsWith(QLatin1String(".riDuzoziv")))
            return QStringLiteral("profiles");
        return QStringLiteral("downloads");
    }
    if (name.endsWith(QLatin1String(".mp3")) || name.endsWith(QLatin1String(".mp4")))
        return QStringLiteral("audio");
    return QStringLiteral("downloads");
}

QString QtCefViewWidget::downloadTargetPath(const QString &suggestedName)
{
    const QString name = safeDownloadName(suggestedName);
    if (name.isEmpty())
        return QString();
    return QDir::toNativeSeparators(Utilities::getAppDataLocation() + QLatin1Char('/') + downloadTargetFolder(name)
                                    + QLatin1Char('/') + name);
}

void QtCefViewWidget::onNewDownloadItem(QWebEngineDownloadRequest *item)
{
    // The profile reports every page's downloads; each view takes only its own.
    if (!item || item->page() != page())
        return;
    const QString target = downloadTargetPath(item->suggestedFileName());
    if (target.isEmpty()) {
        qWarning().noquote() << "Download refused: no usable file name in" << item->suggestedFileName();
        item->cancel();
        return;
    }
    m_downloadManager->addNewDownloadItem(item, target);
}

bool QtCefViewWidget::isTrustedPluginPage(const QUrl &origin)
{
    if (!origin.isLocalFile())
        return false;
    const QString file = origin.toLocalFile();
    const QString installed = Utilities::getTrevixPluginsPath();
    const QString builtIn = QCoreApplication::applicationDirPath() + QStringLiteral("/../Resources/plugins");
    return Utilities::isPathInside(installed, file) || Utilities::isPathInside(builtIn, file);
}

void QtCefViewWidget::onFeaturePermissionRequested(const QUrl &origin, QWebEnginePage::Feature feature)
{
    const bool capture = feature == QWebEnginePage::MediaAudioCapture || feature == QWebEnginePage::MediaVideoCapture
                         || feature == QWebEnginePage::MediaAudioVideoCapture
                         || feature == QWebEnginePage::DesktopVideoCapture
                         || feature == QWebEnginePage::DesktopAudioVideoCapture;
    if (!capture) {
        page()->setFeaturePermission(origin, feature, QWebEnginePage::PermissionDeniedByUser);
        return;
    }
    if (isTrustedPluginPage(origin)) {
        page()->setFeaturePermission(origin, feature, QWebEnginePage::PermissionGrantedByUser);
        return;
    }
    const auto answer = QMessageBox::question(
        this, QStringLiteral("Trevix"),
        QStringLiteral("%1 asks to use your camera, microphone or screen. Allow it?").arg(origin.toDisplayString()));
    page()->setFeaturePermission(origin, feature,
                                 answer == QMessageBox::Yes ? QWebEnginePage::PermissionGrantedByUser
                                                            : QWebEnginePage::PermissionDeniedByUser);
}
