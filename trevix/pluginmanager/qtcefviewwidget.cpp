/*
 * Forwards page calls to a browser view made by the loaded module; if the constructor gets no
 * view, it shows a label instead and m_engine stays null for the widget's life. Two flags and a
 * one-second timer form a small state machine that reloads the page when early load reports are
 * not followed by a finished load in time. The static functions turn a suggested download name
 * into a target path and decide whether a page lies in a plug-ins folder. The window mask follows
 * the widget's size.
 */
#include "qtcefviewwidget.h"

#include "common/languageutilities.h"
#include "common/utilities.h"
#include "pluginmanager/webenginestartup.h"

#include <QCoreApplication>
#include <QDir>
#include <QLabel>
#include <QPainterPath>
#include <QResizeEvent>
#include <QScreen>
#include <QTimer>
#include <QVBoxLayout>
#include <QWindow>

QtCefViewWidget::QtCefViewWidget(const QString &url, const QCefSetting *setting, QWidget *parent) : QWidget(parent)
{
    // Before this view's page exists: the page takes the profile as it is then.
    WebEngineStartup::configureDefaultProfile();
    m_reloadTimer = new QTimer(this);
    setAcceptDrops(false);
    m_reloadTimer->setTimerType(Qt::PreciseTimer);
    m_reloadTimer->setInterval(1000);
    connect(m_reloadTimer, &QTimer::timeout, this, &QtCefViewWidget::onReloadTimeout);
    // The ok argument is dropped, so a failed load ends the recovery just as a successful one
    // does.
    connect(this, &QtCefViewWidget::sigLoadFinished, this, &QtCefViewWidget::onLoadEnd);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    const QColor background = setting ? setting->backgroundColor : QColor();
    if (WebEngineModule *module = WebEngineModule::instance())
        m_engine.reset(module->createViewEngine(this, background));
    if (m_engine) {
        layout->addWidget(m_engine->widget());
        setFocusProxy(m_engine->widget());
        // A Qt WebEngine page exists as soon as the view does.
        onBrowserCreated();
        // Comes after onBrowserCreated(), so that the end of this load clears the flag set there.
        // An input without a scheme, such as "page.html", becomes a file URL below the current
        // directory, even if no such file exists.
        if (!url.isEmpty())
            load(QUrl::fromUserInput(url, QDir::currentPath(), QUrl::AssumeLocalFile));
        return;
    }
    m_unavailable = new QLabel(LanguageUtilities::text("BrowserModuleMissing",
                                                       QStringLiteral("This page cannot be shown: the browser module of "
                                                                      "Trevix is missing.")),
                               this);
    m_unavailable->setObjectName(QStringLiteral("webPageUnavailable"));
    m_unavailable->setAlignment(Qt::AlignCenter);
    m_unavailable->setWordWrap(true);
    layout->addWidget(m_unavailable);
}

QtCefViewWidget::~QtCefViewWidget()
{
    m_reloadTimer->stop();
    // The browser view goes first, without reporting to this half-destroyed widget.
    m_engine.reset();
}

void QtCefViewWidget::load(const QUrl &url)
{
    if (m_engine)
        m_engine->load(url);
}

void QtCefViewWidget::setUrl(const QUrl &url)
{
    if (m_engine)
        m_engine->setUrl(url);
}

QUrl QtCefViewWidget::url() const
{
    return m_engine ? m_engine->url() : QUrl();
}

void QtCefViewWidget::reload()
{
    if (m_engine)
        m_engine->reload();
}

void QtCefViewWidget::setPageAttribute(WebPageAttribute attribute, bool on)
{
    if (m_engine)
        m_engine->setAttribute(attribute, on);
}

bool QtCefViewWidget::testPageAttribute(WebPageAttribute attribute) const
{
    return m_engine && m_engine->testAttribute(attribute);
}

void QtCefViewWidget::runJavaScript(const QString &script, const std::function<void(const QVariant &)> &answer)
{
    // Without a browser view the answer function is never called, so a caller must not depend on
    // it.
    if (m_engine)
        m_engine->runJavaScript(script, answer);
}

void QtCefViewWidget::setBridgeObject(const QString &name, QObject *object)
{
    if (m_engine)
        m_engine->setBridgeObject(name, object);
}

void QtCefViewWidget::addChannelScript()
{
    if (m_engine)
        m_engine->addChannelScript();
}

void QtCefViewWidget::keepRunningWhileHidden()
{
    if (m_engine)
        m_engine->keepRunningWhileHidden();
}

void QtCefViewWidget::setBrowserContextMenuPolicy(Qt::ContextMenuPolicy policy)
{
    // The browser view is a widget with a policy of its own, so both have to be set.
    setContextMenuPolicy(policy);
    if (m_engine)
        m_engine->widget()->setContextMenuPolicy(policy);
}

QWidget *QtCefViewWidget::browserView() const
{
    return m_engine ? m_engine->widget() : nullptr;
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

// Works with onBrowserCreated() in either order: whichever comes second starts the timer. Clearing
// m_browserCreated keeps further reports from restarting the running second; m_earlyLoad stays set
// until its setter clears it.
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

// With the flag cleared, a later early-load report only sets m_earlyLoad; no timer starts until
// onBrowserCreated() runs again.
void QtCefViewWidget::onLoadEnd()
{
    m_reloadTimer->stop();
    m_browserCreated = false;
}

void QtCefViewWidget::onReloadTimeout()
{
    // A QTimer repeats by default; stopping it here makes each start give one reload.
    m_reloadTimer->stop();
    emit sigRecoveryReload();
    reload();
}

void QtCefViewWidget::updateMask()
{
    // A mask does not grow or shrink with its widget, so it has to be rebuilt for every new size
    // or the old outline would clip the view.
    QPainterPath path;
    path.addRoundedRect(QRectF(0, 0, width(), height()), 1.0, 1.0, Qt::AbsoluteSize);
    setMask(QRegion(path.toFillPolygon(QTransform()).toPolygon(), Qt::OddEvenFill));
}

void QtCefViewWidget::resizeEvent(QResizeEvent *event)
{
    updateMask();
    QWidget::resizeEvent(event);
}

void QtCefViewWidget::onScreenChanged(QScreen *)
{
    // The QPointer turns null when the native window is destroyed; screen changes then leave the
    // mask alone.
    if (m_nativeWindow)
        updateMask();
}

void QtCefViewWidget::onNativeBrowserWindowCreated(QWindow *window)
{
    m_nativeWindow = window;
    if (!m_nativeWindow)
        return;
    // windowHandle() is null while the top-level widget has no native window; the mask is then set
    // without following screen changes.
    if (QWindow *handle = this->window()->windowHandle())
        connect(handle, &QWindow::screenChanged, this, &QtCefViewWidget::onScreenChanged);
    updateMask();
}

QString QtCefViewWidget::safeDownloadName(const QString &suggestedName)
{
    QString name = suggestedName;
    // Backslashes count as separators too: "C:\tmp\a.zip" gives "a.zip", and "dir/" gives an empty
    // name, which is refused.
    name.replace(QLatin1Char('\\'), QLatin1Char('/'));
    name = name.section(QLatin1Char('/'), -1);
    if (name.isEmpty() || name == QLatin1String(".") || name == QLatin1String(".."))
        return QString();
    return name;
}

QString QtCefViewWidget::downloadTargetFolder(const QString &name)
{
    if (name.endsWith(QLatin1String(".zip"))) {
        // Chopping the four characters of ".zip" exposes the inner extension: "x.doVideva.zip"
        // leaves "x.doVideva" and goes to "plugins", while "x.zip" goes to "downloads". The
        // comparisons are case-sensitive.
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
    // The name is cut to its last component before the folder is chosen and the path joined, so
    // separators in the suggestion cannot lead out of that folder. Only the path is built; the
    // folder is not created here.
    const QString name = safeDownloadName(suggestedName);
    if (name.isEmpty())
        return QString();
    return QDir::toNativeSeparators(Utilities::getAppDataLocation() + QLatin1Char('/') + downloadTargetFolder(name)
                                    + QLatin1Char('/') + name);
}

bool QtCefViewWidget::isTrustedPluginPage(const QUrl &origin)
{
    if (!origin.isLocalFile())
        return false;
    const QString file = origin.toLocalFile();
    const QString installed = Utilities::getTrevixPluginsPath();
    // Relative to the program's own folder: a program in /opt/app/bin looks in
    // /opt/app/Resources/plugins. The ".." is still in the string handed to isPathInside().
    const QString builtIn = QCoreApplication::applicationDirPath() + QStringLiteral("/../Resources/plugins");
    return Utilities::isPathInside(installed, file) || Utilities::isPathInside(builtIn, file);
}
