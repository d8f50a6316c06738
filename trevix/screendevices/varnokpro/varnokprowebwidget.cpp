#include "screendevices/varnokpro/varnokprowebwidget.h"

#include "common/languageutilities.h"
#include "common/utilities.h"
#include "deviceview/kxdevicedisplaywidget.h"
#include "edition/kxcoreconfiguration.h"
#include "pluginmanager/hostedpages.h"
#include "pluginmanager/qtceftestwidget.h"
#include "pluginmanager/qtcefviewwidget.h"
#include "pluginmanager/webenginestartup.h"
#include "screendevices/varnokpro/varnokwebupdatejob.h"

#include <QDebug>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QMutex>
#include <QPainter>
#include <QStyleOption>
#include <QTimer>
#include <QUrlQuery>
#include <QVBoxLayout>

#include <utility>

namespace {

struct Overrides
{
    QMutex mutex;
    QString informationAddress;
    QString shippedCopy;
};

Overrides &overrides()
{
    static Overrides values;
    return values;
}

bool isHttps(const QString &address)
{
    const QUrl url(address);
    return url.isValid() && url.scheme() == QLatin1String("https") && !url.host().isEmpty();
}

} // namespace

QString VarnokproWebWidget::webRoot()
{
    return QDir::fromNativeSeparators(Utilities::getAppDataLocation()) + QStringLiteral("/keyboardWeb");
}

void VarnokproWebWidget::setUpdateInformationAddress(const QString &address)
{
    QMutexLocker locker(&overrides().mutex);
    overrides().informationAddress = address;
}

void VarnokproWebWidget::setShippedCopyFolder(const QString &folder)
{
    QMutexLocker locker(&overrides().mutex);
    overrides().shippedCopy = folder;
}

VarnokproWebWidget::VarnokproWebWidget(const QString &deviceUUID, const QString &serialNumber, QWidget *parent)
    : QWidget(parent), m_deviceUUID(deviceUUID), m_serialNumber(serialNumber)
{
    setStyleSheet(QStringLiteral("  background-color: #232323;"));
    m_layout = new QVBoxLayout(this);
    m_layout->setContentsMargins(0, 0, 0, 0);
    m_unavailable = new QLabel(LanguageUtilities::text("KeyboardWebPageUnavailable",
                                                       QStringLiteral("键盘设置页面暂不可用。更新后即可在此处设置键盘。")),
                               this);
    m_unavailable->setObjectName(QStringLiteral("keyboardWebUnavailable"));
    m_unavailable->setAlignment(Qt::AlignCenter);
    m_unavailable->setWordWrap(true);
    m_unavailable->setMinimumHeight(175);
    m_unavailable->setStyleSheet(QStringLiteral("color: rgb(150, 150, 150); font-size: 14px;"));
    m_unavailable->hide();
    m_layout->addWidget(m_unavailable);
    prepareLocalWebFiles();
    QTimer::singleShot(0, this, &VarnokproWebWidget::updateWebFile);
    m_idleTimer = new QTimer(this);
    m_idleTimer->setSingleShot(true);
    connect(m_idleTimer, &QTimer::timeout, this, &VarnokproWebWidget::releaseWebView);
    QTimer::singleShot(kFirstLoadMs, this, [this] {
        if (!m_hidden && !m_webView)
            init(m_deviceUUID, m_serialNumber);
    });
}

VarnokproWebWidget::~VarnokproWebWidget() = default;

QWidget *VarnokproWebWidget::createForView(KXDeviceDisplayWidget *view, const QString &modelKey,
                                           const QString &serialNumber)
{
    return new VarnokproWebWidget(modelKey, serialNumber, view);
}

QtCefViewWidget *VarnokproWebWidget::webView() const
{
    return m_webView.data();
}

VarnokWebUpdateJob *VarnokproWebWidget::updateJob() const
{
    return m_updateJob.data();
}

void VarnokproWebWidget::prepareLocalWebFiles()
{
    if (!VarnokWebUpdateJob::pageVersion(pageFolder()).isEmpty())
        return;
    QString shipped;
    {
        QMutexLocker locker(&overrides().mutex);
        shipped = overrides().shippedCopy;
    }
    if (shipped.isEmpty())
        shipped = Utilities::installedDataPath(QStringLiteral("keyboardWeb"));
    Utilities::copyDirectoryFiles(shipped, webRoot(), true);
}

void VarnokproWebWidget::updateWebFile()
{
    if (m_updateJob)
        return;
    QString address;
    {
        QMutexLocker locker(&overrides().mutex);
        address = overrides().informationAddress;
    }
    if (address.isEmpty())
        address = KXCoreConfiguration::getUpdateInformationUrl_Mac();
    if (!isHttps(address) || !QDir().mkpath(webRoot()))
        return;
    auto *job = new VarnokWebUpdateJob(webRoot(), this);
    if (!job->isReady()) {
        delete job;
        return;
    }
    m_updateJob = job;
    connect(job, &VarnokWebUpdateJob::sigInstalled, this, [this] {
        if (m_webView)
            m_webView->reload();
        else if (!m_hidden && m_unavailable->isVisibleTo(this))
            init(m_deviceUUID, m_serialNumber);
    });
    if (!job->start(address))
        job->deleteLater();
}

QUrl VarnokproWebWidget::pageAddress() const
{
    // Served by the program under an origin of its own, which the plug-in server admits to
    // the keyboard's commands; a file address is refused them, as every local page is.
    QUrl url = HostedPages::addressOf(QFileInfo(pageFolder() + QStringLiteral("/index.html")).absoluteFilePath());
    QUrlQuery query;
    query.addQueryItem(QStringLiteral("serialNumber"), m_serialNumber);
    query.addQueryItem(QStringLiteral("deviceUUID"), m_deviceUUID);
    url.setQuery(query.query(QUrl::FullyEncoded), QUrl::StrictMode);
    return url;
}

void VarnokproWebWidget::init(const QString &deviceUUID, const QString &serialNumber)
{
    m_deviceUUID = deviceUUID;
    m_serialNumber = serialNumber;
    if (VarnokWebUpdateJob::pageVersion(pageFolder()).isEmpty()) {
        qWarning().noquote() << "Varnok web page not shown: no valid page in" << pageFolder();
        showUnavailable();
        return;
    }
    m_unavailable->hide();
    QCefSetting settings;
    settings.backgroundColor = QColor(WebEngineStartup::cefBackgroundColor());
    auto *view = new QtCefViewWidget(QString(), &settings, this);
    view->setPageAttribute(WebPageAttribute::JavascriptEnabled, true);
    view->setPageAttribute(WebPageAttribute::JavascriptCanAccessClipboard, true);
    // The page is the device's configuration; it has no business on other hosts. (Served under
    // the program's own address it is no local page; the browser's same-origin rules hold.)
    view->setPageAttribute(WebPageAttribute::LocalContentCanAccessRemoteUrls, false);
    // A page that fails shows the widget's own message, never the engine's error page.
    view->setPageAttribute(WebPageAttribute::ErrorPageEnabled, false);
    if (!m_bridge) {
        m_bridge = new CallBridge(this);
        connect(m_bridge, &CallBridge::sigQuery, this, [this](int queryId, const QString &request) {
            emit m_bridge->sigQueryResponse(queryId, true, request.toUpper(), 0);
        });
    }
    // The page reaches the bridge as "CallBridge" over the web channel; the channel's script
    // is put into the page before its own scripts run.
    view->setBridgeObject(QStringLiteral("CallBridge"), m_bridge);
    view->addChannelScript();
    connect(view, &QtCefViewWidget::sigLoadStarted, view, [view] { view->setLoadStateChangedBeforeCefBrowserCreated(false); });
    connect(view, &QtCefViewWidget::sigLoadFinished, this, [this, view](bool ok) {
        if (!ok)
            qCritical().noquote() << QStringLiteral(
                                         "QCefView::loadError, browserId = %1, frameId = %2, isMainFrame = %3, errorCode = "
                                         "%4, errorMsg = %5, failedUrl = %6, %7")
                                         .arg(0)
                                         .arg(0)
                                         .arg(1)
                                         .arg(-1)
                                         .arg(QStringLiteral("load failed"), HostedPages::shownAddress(view->url()),
                                              m_webView ? QStringLiteral("StoreWebView is not null")
                                                        : QStringLiteral("StoreWebView is null"));
        if (!ok && view == m_webView.data())
            showUnavailable();
    });
    m_webView = view;
    view->setMinimumHeight(175);
    view->setBrowserContextMenuPolicy(Qt::NoContextMenu);
    m_layout->addWidget(view);
    view->setUrl(pageAddress());
}

// The device view holds the page as a plain widget and shows it with QWidget::show, which
// comes here: a reaction in a show() of this class alone would be passed by, leaving the idle
// timer to take the browser away from a page on screen.
void VarnokproWebWidget::setVisible(bool visible)
{
    if (visible && m_idleTimer) {
        m_idleTimer->stop();
        const bool wasHidden = std::exchange(m_hidden, false);
        if (wasHidden && !m_webView)
            init(m_deviceUUID, m_serialNumber);
    }
    QWidget::setVisible(visible);
}

void VarnokproWebWidget::hideWidget()
{
    m_hidden = true;
    hide();
    if (m_webView)
        m_idleTimer->start(m_releaseDelayMs);
}

void VarnokproWebWidget::showUnavailable()
{
    if (m_webView) {
        m_webView->hide();
        m_webView->deleteLater();
        m_webView.clear();
    }
    m_unavailable->show();
}

void VarnokproWebWidget::releaseWebView()
{
    if (m_hidden && m_webView)
        m_webView->deleteLater();
}

void VarnokproWebWidget::paintEvent(QPaintEvent *event)
{
    QStyleOption option;
    option.initFrom(this);
    QPainter painter(this);
    style()->drawPrimitive(QStyle::PE_Widget, &option, &painter, this);
    QWidget::paintEvent(event);
}

void VarnokproWebWidget::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
}
