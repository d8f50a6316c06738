#pragma once

#include <QDialog>
#include <QList>
#include <QString>
#include <QStringList>

#include <functional>

struct ProfileData;
class QUrl;

enum ScenePluginStatus { ReadyToInstall = 0, PurchaseRequired = 1, UnknownPlugin = 2 };

// One row of the dialog: a store product that provides queried action types, or a queried
// action type no product provides.
struct ScenePluginMetadata
{
    QString actionUuid;
    QString productId;
    QString name;
    QString downloadUrl;
    QString productPageUrl;
    bool paid = false;
    bool owned = false;
    int status = UnknownPlugin;

    bool isInstallable() const
    {
        return !name.isEmpty() && (!productId.isEmpty() || !downloadUrl.isEmpty() || !productPageUrl.isEmpty());
    }
};

struct OnlinePluginQueryResult
{
    bool ok = false;
    QList<ScenePluginMetadata> plugins;
};

// After a scene import: finds the actions whose plug-ins are missing, asks the store which
// products provide them and offers to install them. Synchronous (a local loop for the query,
// modal dialogs); it never changes the import.
class SceneMissingPluginsDialog : public QDialog
{
    Q_OBJECT

public:
    // What the check needs of the account. The main window installs the account service's own
    // (accountService()); an unset member means nobody is signed in, no sign-in is offered,
    // nothing is handed over.
    struct Account
    {
        std::function<QString()> accessToken;             // empty: nobody is signed in
        std::function<QString()> downloadToken;           // for getPlugin
        // Hands a product to the account's downloads; false when there is no account to take
        // it (its download address opens instead).
        std::function<bool(const QString &token, const QString &productId)> getPlugin;
        // Starts the sign-in; `done` gets every sign-in state the account reports while
        // `context` lives. False when there is no account to sign in with (nothing happens).
        std::function<bool(QObject *context, std::function<void(bool signedIn)> done)> signIn;
    };
    static void setAccount(Account account);
    // The live account object's (KXUser::currentInstance): its token once someone signed in,
    // its sign-in page and its product downloads.
    static Account accountService();
    // Opens an address in the browser; only https (and http for the product name link).
    static void setUrlOpener(std::function<void(const QUrl &)> opener);
    // The product query's wait and the clock of the cool-down (ms since the epoch).
    static void setQueryTimeoutMs(int ms);
    static void setClock(std::function<qint64()> clock);
    // Forgets the pending ids and the cool-down.
    static void resetState();

    static void checkImportedScene(const ProfileData &scene, QWidget *parent);
    static void showPluginForActionUuid(const QString &actionUuid, const QString &modelKey, QWidget *parent);
    static bool queryPluginByActionUuid(const QString &actionUuid, const QString &token, const QString &modelKey,
                                        ScenePluginMetadata *metadata);
    static QList<ScenePluginMetadata> queryPluginsByActionUuids(const QStringList &actionUuids, const QString &token,
                                                                const QString &modelKey);
    // The reply of the product query, read against the queried ids.
    static OnlinePluginQueryResult parseOnlinePluginReply(const QByteArray &body, const QStringList &queried);

    SceneMissingPluginsDialog(const QList<ScenePluginMetadata> &plugins, bool installable, QWidget *parent,
                              bool followUp);
    ~SceneMissingPluginsDialog() override;

private:
    void installAll();
    QList<ScenePluginMetadata> m_plugins;
};
