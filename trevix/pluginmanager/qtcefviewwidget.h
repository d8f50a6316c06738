#pragma once

#include "pluginmanager/webenginemodule.h"

#include <QColor>
#include <QPointer>
#include <QRegion>
#include <QString>
#include <QUrl>
#include <QWidget>

#include <functional>
#include <memory>

class QLabel;
class QScreen;
class QTimer;
class QWindow;

// Settings a creator may give a view.
struct QCefSetting
{
    QColor backgroundColor;
};

// The one widget for every HTML page of Trevix (hidden plug-in pages, property inspectors,
// the store, the preload page, the keyboard page).
//
// The browser view itself comes from the browser module (WebEngineModule), which is loaded
// when the first such widget is made if it is not loaded yet; without the module the widget
// shows a plain message and its page calls do nothing. Besides the browser view it keeps a
// reload that recovers a page whose first load events were reported before its browser
// existed, routes a page's downloads into the folder their file name calls for, and cuts
// one-pixel rounded corners with a window mask. A page that asks for a window or popup gets
// one with this widget's icon and title, or its "newPopupTitle" property for dialogs.
class QtCefViewWidget : public QWidget
{
    Q_OBJECT
public:
    QtCefViewWidget(const QString &url, const QCefSetting *setting, QWidget *parent = nullptr);
    ~QtCefViewWidget() override;

    // The page.
    void load(const QUrl &url);
    void setUrl(const QUrl &url);
    QUrl url() const;
    void reload();
    void setPageAttribute(WebPageAttribute attribute, bool on);
    bool testPageAttribute(WebPageAttribute attribute) const;
    void runJavaScript(const QString &script, const std::function<void(const QVariant &)> &answer = {});
    void setBridgeObject(const QString &name, QObject *object);
    void addChannelScript();
    // A hidden page that runs as a program: its timers keep the rate it asks for.
    void keepRunningWhileHidden();
    // The browser's context menu (Back, Reload, ...), or none.
    void setBrowserContextMenuPolicy(Qt::ContextMenuPolicy policy);

    // The browser's own view (a QWebEngineView); nullptr without the browser module.
    QWidget *browserView() const;

    void setLoadStateChangedBeforeCefBrowserCreated(bool changed);
    bool isLoadStateChangedBeforeCefBrowserCreated() const;

    void updateMask();

    // Folder below the data location a download of this name goes to ("plugins", "icons",
    // "profiles", "audio" or "downloads").
    static QString downloadTargetFolder(const QString &suggestedName);
    // The file name a suggested name is saved under: its last path component; empty (the
    // download is refused) for "", "." and "..".
    static QString safeDownloadName(const QString &suggestedName);
    // Full target path of a download: <data>/<folder>/<name>; empty when refused.
    static QString downloadTargetPath(const QString &suggestedName);

    // Whether a page may capture camera, microphone or screen without asking: only the
    // pages of installed plug-ins (local files inside a plug-ins folder).
    static bool isTrustedPluginPage(const QUrl &origin);

    bool isReloadTimerActive() const;

public slots:
    // The recovery reload's state machine; the early-load reports never come from Qt
    // WebEngine, but creators and tests drive the same machine.
    void onLoadStateBeforeBrowserCreated();
    void onBrowserCreated();
    void onLoadEnd();
    void onReloadTimeout();

    void onScreenChanged(QScreen *screen);
    void onNativeBrowserWindowCreated(QWindow *window);

signals:
    // Emitted when the page is reloaded by the recovery timer.
    void sigRecoveryReload();
    // The browser view's reports.
    void sigLoadStarted();
    void sigLoadFinished(bool ok);
    void sigUrlChanged(const QUrl &url);
    void sigLoadingChanged(const WebLoading &loading);

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    QPointer<QWindow> m_nativeWindow;
    std::unique_ptr<WebViewEngine> m_engine;
    QLabel *m_unavailable = nullptr;
    bool m_earlyLoad = false;
    bool m_browserCreated = false;
    QTimer *m_reloadTimer = nullptr;
};
