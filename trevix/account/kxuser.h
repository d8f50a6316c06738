#pragma once

#include <QHash>
#include <QJsonObject>
#include <QObject>
#include <QPixmap>
#include <QPointer>

#include <functional>

class QWebSocket;
class Downloader;
class KXHttpRequest;

// The user account: sign-in with a token from the portal page or a link of our scheme, the
// user's information, sign-out, purchased content (download and install per product kind) and
// the local notification file.
class KXUser : public QObject
{
    Q_OBJECT

public:
    // How long the floating tip shows one of the account's notices: long enough to read it.
    static constexpr int kNoticeDisplayMs = 3000;

    explicit KXUser(QObject *parent = nullptr);
    ~KXUser() override;

    // The live account object, null when there is none.
    static QPointer<KXUser> currentInstance();

    bool isLogin() const { return m_loggedIn; }
    bool hasToken() const { return !m_token.isEmpty(); }
    // The token the cloud service takes in its "Authorization" and "satoken" headers: the live
    // account's (empty until someone signs in), the stored one where no account object lives.
    // It is a secret: callers send it and never log or show it.
    static QString signedInToken();

    // Opens the portal's sign-in page in the browser; the outcome comes through
    // sigUpdateLoginState once the page hands over a token.
    void login();
    // Forgets the token (its keyring entry too) and the user's information.
    void signOut();

    // Whether a product id from a link may be sent: one path segment of [A-Za-z0-9_-].
    static bool isValidProductId(const QString &productId);
    // The folder downloads are written to until they are installed (private to this user).
    static QString downloadFolder();
    // Tests answer the network state and see the portal address instead of a browser.
    static void setOnlineProbe(std::function<bool()> probe);
    static void setBrowserOpener(std::function<void(const QString &)> opener);
    // Applied to every download the account starts (both in ms).
    void setDownloadTimeouts(int connectMs, int inactivityMs);

public slots:
    // A page delivered a token with its socket; it is kept, never logged or echoed.
    void setToken(const QPointer<QWebSocket> &socket, const QString &token);
    // A token from a link of our scheme ("event=login&token=...").
    void loginWidthToken(const QString &token);

    // Purchased content from links of our scheme: (token, product id).
    void onGetPlugin(const QString &token, const QString &productId);
    void onGetPolvekPlugin(const QString &token, const QString &productId);
    void onGetIconPack(const QString &token, const QString &productId);
    void onGetPolvekIconPack(const QString &token, const QString &productId);
    void onGetScene(const QString &token, const QString &productId);
    void onGetPolvekScene(const QString &token, const QString &productId);
    void onGetNumberKeycap(const QString &token, const QString &productId);
    void onGetVarnokKeycap(const QString &token, const QString &productId);
    void onGetAnimatedBackground(const QString &token, const QString &productId);
    void onGetVarnokAnimatedBackground(const QString &token, const QString &productId);
    void onGetKXbundle(const QString &token, const QString &productId);

    // The theme import's answer for a theme this account handed on (sigLoadThemePlugin): the
    // download ends as installed (empty failure) or with the reason, and its folder goes.
    void onThemeInstallFinished(const QString &archivePath, const QString &installedFolder, const QString &failure);

    // Cancels the download of that product; its partial file is removed once it stopped.
    void onCancelDownload(const QString &productId, const QString &file);
    void cancelAllDownloads();

    // Prepends a notification to "application_cache.json" and tells the bell.
    void saveLocalNotification(const QString &data, const QString &message, const QString &status, qint64 timestamp,
                               const QString &title, const QString &type);

    // Starts the download of one product into the download folder; the tag names its kind.
    void startDownload(const QString &productId, const QString &title, QString fileName, const QString &url,
                       bool multiPart, const QString &tag, const QString &sha256 = QString());

signals:
    void sigUpdateLoginState(bool loggedIn, QJsonObject userInfo);
    void sigLoadPlugin(const QString &path, const QString &name);
    void sigUpdatePlugin(const QString &path, const QString &name);
    void sigLoadIconPack(const QString &path, const QString &name);
    void sigUpdateIconPack(const QString &path, const QString &name);
    // A downloaded theme archive for the theme import, which answers onThemeInstallFinished.
    void sigLoadThemePlugin(const QString &path, bool flag);
    void sigPrintLog(QString text);
    void sigUpdateNotificationButtonState(bool unread);
    void sigLoadingMessageNotification(QJsonObject message);
    // A notice for the main window's floating tip, shown for displayMs milliseconds.
    void sigCreateNotification(const QString &title, const QString &text, const QPixmap &pixmap, int displayMs);
    void sigCreateTmpNotification(const QString &title, const QString &text, const QPixmap &pixmap, int displayMs);
    void sigInstallBundle(QString path);
    // An installed pack: its folder name (under "keycap" / "varnokkeycap") and its title.
    void sigAddKeyPadPack(QString folder, QString name);
    void sigAddKeycapSkin(const QString &folder, const QString &name);
    // The download list: a row per running download.
    void sigAddDownloadItem(const QString &productId, const QString &name, const QString &file);
    void sigUpdateDownloadProgress(const QString &productId, qint64 received, qint64 total);
    void sigRemoveDownloadItem(const QString &productId);
    // A download or install that did not complete (not after the user's own cancel).
    void sigDownloadFailed(const QString &productId, const QString &reason);
    void sigProductInstalled(const QString &productId, const QString &path);

private:
    struct Job;
    void requestAccountData();
    void onAccountReply(const QString &path, const QString &tag, const QString &body);
    void requestProduct(const QString &token, const QString &productId, const QString &tag);
    void onProductReply(const QString &productId, const QString &tag, const QString &body);
    void downloadFinished(const QString &productId);
    void finishJob(const QString &productId, const QString &failure);
    // A package of the job's kind: unpacked, checked and moved to where its kind lives.
    void installPackage(const QString &productId, const QString &file);
    void installFolder(const QString &productId, const QString &stagingFolder);
    void failNotice(const QString &text);
    bool isOnline() const;

    QString m_token;
    bool m_loggedIn = false;
    bool m_tokenNew = false;
    QJsonObject m_userInfo;
    QJsonObject m_products;
    QPointer<QWebSocket> m_pageSocket;
    QHash<QString, Job *> m_jobs;
    int m_connectTimeoutMs = 0;
    int m_inactivityTimeoutMs = 0;
};
