#pragma once

#include "pluginmanager/webenginemodule.h"

#include <QPointer>
#include <QWebEnginePage>
#include <QWebEngineView>

class QWebChannel;
class QWebEngineDownloadRequest;
class QtCefDownloadManager;
class QtCefViewWidget;

// The Qt WebEngine view inside a QtCefViewWidget: it opens the windows and popups a page asks
// for, grants capture only to installed plug-ins' pages (asking for any other page) and hands
// its page's downloads to its download manager.
class TrevixWebEngineView : public QWebEngineView
{
    Q_OBJECT
public:
    TrevixWebEngineView(QtCefViewWidget *owner, const QColor &background);
    ~TrevixWebEngineView() override;

    QtCefDownloadManager *downloadManager() const { return m_downloadManager; }
    // While this view is not shown, its page counts as visible (see WebViewEngine).
    void keepRunningWhileHidden();

protected:
    QWebEngineView *createWindow(QWebEnginePage::WebWindowType type) override;
    void mousePressEvent(QMouseEvent *event) override;

private:
    void onNewDownloadItem(QWebEngineDownloadRequest *item);
    void onFeaturePermissionRequested(const QUrl &origin, QWebEnginePage::Feature feature);

    void showPageWhileHidden();

    QPointer<QtCefViewWidget> m_owner;
    bool m_keepRunningWhileHidden = false;
    QtCefDownloadManager *m_downloadManager = nullptr;
};

// WebViewEngine over a TrevixWebEngineView.
class WebEngineViewEngine : public WebViewEngine
{
public:
    WebEngineViewEngine(QtCefViewWidget *owner, const QColor &background);
    ~WebEngineViewEngine() override;

    QWidget *widget() const override { return m_view; }
    void load(const QUrl &url) override;
    void setUrl(const QUrl &url) override;
    QUrl url() const override;
    void reload() override;
    void setAttribute(WebPageAttribute attribute, bool on) override;
    bool testAttribute(WebPageAttribute attribute) const override;
    void runJavaScript(const QString &script, const std::function<void(const QVariant &)> &answer) override;
    void setBridgeObject(const QString &name, QObject *object) override;
    void addChannelScript() override;
    void keepRunningWhileHidden() override;

    // The browser parts of a widget (nullptr without a browser), for the code of this module
    // and tests that link it.
    static TrevixWebEngineView *viewOf(const QtCefViewWidget *widget);
    static QWebEnginePage *pageOf(const QtCefViewWidget *widget);
    static QtCefDownloadManager *downloadsOf(const QtCefViewWidget *widget);

private:
    QPointer<TrevixWebEngineView> m_view;
    QWebChannel *m_channel = nullptr;
};
