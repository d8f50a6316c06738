#pragma once

#include <QHash>
#include <QList>
#include <QJsonObject>
#include <QPointer>
#include <QString>
#include <QUrl>
#include <QWidget>

#include <functional>

class Downloader;
class QtCefViewWidget;
class StoreUnreachableNotice;
struct WebLoading;
class QWebSocket;
class QWebSocketServer;

// The store window: the edition's store page in an embedded browser view, and the local
// WebSocket bridge "TrevixStoreWebSocketServer" (127.0.0.1:56018, another free port when that
// one is taken) through which that page installs and removes plug-ins, icon packs, scenes,
// music and sounds. Messages both ways are {"trevixStoreModule", "trevixStoreEvent",
// "payload"}; docs/store.md lists the events.
//
// Only a socket whose Origin is the loaded store page's own is served, and the view never
// leaves that origin. Downloads named by the page must be https with a one-component file
// name; packages unpack into a staging folder, must hold one top folder of their kind with a
// manifest, and only then replace what was installed. A page that cannot be reached (no
// network) is replaced by a notice saying so, with a button to try again.
class KXStore : public QWidget
{
    Q_OBJECT

public:
    static constexpr quint16 kBridgePort = 56018;

    explicit KXStore(QWidget *parent = nullptr);
    ~KXStore() override;

    // The store page: the setting "Store/PageUrl" when set, else the edition configuration's
    // "StoreUrl". Empty when neither is an https page (or an http page on a loopback host).
    static QUrl storePageAddress();
    // scheme://host[:port] of an address, as browsers send it in Origin.
    static QString originOf(const QUrl &url);
    // Whether a page-named file name is one plain component: no "/", "\", "..", no leading ".".
    static bool isPlainFileName(const QString &name);

    QString requestedPage() const { return m_page; }
    quint16 bridgePort() const;
    QUrl loadedStoreUrl() const { return m_storeUrl; }
    QtCefViewWidget *webView() const;
    int downloadsRunning() const { return int(m_downloads.size()); }
    // Time-outs of the store's downloads (connect, inactivity; milliseconds).
    void setDownloadTimeouts(int connectMs, int inactivityMs);

    // Loads the store page with the page and the bridge port in its query.
    void loadStore(const QString &page);

public slots:
    // Loads the page when it is not the one shown and brings the window up.
    void showPage(const QString &page);
    void reloadStore();
    void releaseWebView();
    void sendMessage(const QJsonObject &message);
    // A download ended: scenes are imported, packages unpacked, music and sounds recorded.
    void downloadFinished(const QString &kind, const QString &title, const QString &fileName, const QString &localFile,
                          const QString &serverFile);
    // A package was unpacked into its staging folder: checked, moved in, announced.
    void unPackageFinished(const QString &kind, const QString &title, const QString &fileName,
                           const QString &stagingFolder, const QString &serverFile);
    // The download list's cancel button.
    void cancelDownload(const QString &productId, const QString &file);

signals:
    void sigPrintLog(const QString &text);
    void sigShowTrevix();
    void sigLoadPlugin(const QString &path, const QString &name);
    void sigUninstallPlugin(const QString &path, const QString &name);
    void sigLoadIconPack(const QString &path, const QString &name);
    void sigUninstallIconPack(const QString &name, const QString &folder);
    void sigUninstallScenes(const QString &path, const QString &name);
    // A plug-in downloaded again, or hidden again, in the store: the action list follows.
    void sigShowRedownloadedPlugin(const QString &kxPluginName, const QString &kxPluginPath);
    void sigHideRedownloadedPlugin(const QString &kxPluginName, const QString &kxPluginPath);
    // The download list: a row per running download (id and file: the page's file name).
    void sigAddDownloadItem(const QString &productId, const QString &name, const QString &file);
    void sigUpdateDownloadProgress(const QString &productId, int received, int total);
    void sigRemoveDownloadItem(const QString &productId);

private:
    struct Running
    {
        QPointer<Downloader> downloader;
        QString kind, title, fileName, url, target;
    };

    void startBridge();
    void onNewConnection();
    void onMessageReceived(const QString &message);
    void handleDownload(const QString &kind, const QJsonObject &payload);
    void handleUninstall(const QString &kind, const QJsonObject &payload);
    void handleRedownloaded(const QJsonObject &payload);
    void sendInstalledList(const QString &kind);
    void reply(const QString &kind, const QString &event, const QJsonObject &payload);
    void failed(const QString &kind, const QString &fileName, const QString &text, bool tellUser = true);
    // The folder of a kind's installed items; empty for an unknown kind.
    static QString kindFolder(const QString &kind);
    static bool hasKindSuffix(const QString &kind, const QString &name);
    void onViewUrlChanged(const QUrl &url);
    void onViewLoading(const WebLoading &loading);

    QPointer<QtCefViewWidget> m_view;
    StoreUnreachableNotice *m_unreachable = nullptr;
    QWebSocketServer *m_server = nullptr;
    QList<QPointer<QWebSocket>> m_sockets;
    QString m_page;
    QUrl m_storeUrl;
    QHash<QString, Running> m_downloads; // by file name
    int m_connectTimeoutMs = 0;
    int m_inactivityTimeoutMs = 0;
};
