#pragma once

#include <QPointer>
#include <QRegion>
#include <QString>
#include <QUrl>
#include <QWebEnginePage>
#include <QWebEngineView>

class QScreen;
class QTimer;
class QWebEngineDownloadRequest;
class QtCefDownloadManager;

// Settings a creator may give a view.
struct QCefSetting
{
    QColor backgroundColor;
};

// The one widget for every HTML page of Trevix (hidden plug-in pages, property inspectors,
// the store, release notes, the assistant page).
//
// Besides the browser view it keeps a reload that recovers a page whose first load events
// were reported before its browser existed, opens the windows and popups a page asks for,
// routes a page's downloads into the folder their file name calls for, and cuts one-pixel
// rounded corners with a window mask.
class QtCefViewWidget : public QWebEngineView
{
    Q_OBJECT
public:
    QtCefViewWidget(const QString &url, const QCefSetting *setting, QWidget *parent = nullptr);
    ~QtCefViewWidget() override;

    QPointer<QtCefDownloadManager> getCefDownloadManager() const { return m_downloadManager; }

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

protected:
    QWebEngineView *createWindow(QWebEnginePage::WebWindowType type) override;
    void mousePressEvent(QMouseEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

    // The download the profile reports for this view's page.
    void onNewDownloadItem(QWebEngineDownloadRequest *item);

private:
    void onFeaturePermissionRequested(const QUrl &origin, QWebEnginePage::Feature feature);

    QPointer<QWindow> m_nativeWindow;
    QPointer<QtCefDownloadManager> m_downloadManager;
    bool m_earlyLoad = false;
    bool m_browserCreated = false;
    QTimer *m_reloadTimer = nullptr;
};
