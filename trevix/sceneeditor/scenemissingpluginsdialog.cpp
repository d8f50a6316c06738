/*
 * Finds the actions of a scene whose plugins are missing, asks the online store about them and
 * offers to install or buy them. checkImportedScene() handles a whole scene and
 * showPluginForActionUuid() one action; both loop over sign-in, query and retry until there is an
 * answer or the user gives up, then show a dialog and perhaps a follow-up for purchases. The query
 * and the dialogs run nested event loops, so other code of the program can run meanwhile. The
 * account functions, URL opener, timeout, clock, pending ids and cool-downs are shared by the
 * whole process, without locks.
 */
#include "sceneeditor/scenemissingpluginsdialog.h"

#include "account/kxhttprequest.h"
#include "account/kxuser.h"
#include "common/languageutilities.h"
#include "common/utilities.h"
#include "devicemodels/devicedatasheet.h"
#include "edition/kxcoreconfiguration.h"
#include "model/profiledata.h"
#include "pluginmanager/kxpluginmanager.h"

#include <QApplication>
#include <QDateTime>
#include <QDesktopServices>
#include <QDirIterator>
#include <QEventLoop>
#include <QFile>
#include <QHBoxLayout>
#include <QHash>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QSet>
#include <QTimer>
#include <QUrl>
#include <QVBoxLayout>

namespace {

SceneMissingPluginsDialog::Account &account()
{
    static SceneMissingPluginsDialog::Account value;
    return value;
}

std::function<void(const QUrl &)> &urlOpener()
{
    static std::function<void(const QUrl &)> opener = [](const QUrl &url) { QDesktopServices::openUrl(url); };
    return opener;
}

int &queryTimeoutMs()
{
    static int ms = 10000;
    return ms;
}

std::function<qint64()> &queryClock()
{
    static std::function<qint64()> now = [] { return QDateTime::currentMSecsSinceEpoch(); };
    return now;
}

// Ids that a running checkImportedScene() is asking about. A second check started from its event
// loops leaves them out; each id must be released when that check ends or goes on to the
// cool-down.
QSet<QString> s_pendingActionUuids;
// For each action id, the clock time up to which scene checks do not ask about it again.
QHash<QString, qint64> s_cooldownUntil;
QPointer<QTimer> s_cooldownTimer;

QString missingPluginsWindowTitle()
{
    return LanguageUtilities::text("InstallMissingPluginsTitle", QStringLiteral("安装缺少的插件 - %1")).arg(KXCoreConfiguration::getSoftwareName());
}

// Only web addresses leave the program; a reply or a label cannot open a file or a scheme
// handler.
void openWebAddress(const QString &address, bool allowPlainHttp)
{
    const QUrl url(address);
    const QString scheme = url.scheme().toLower();
    // A host is demanded as well as the scheme, so "https:abc" without one is refused. Plain http
    // passes only for the links in the dialog's titles; purchase pages and downloads opened by
    // installAll() need https.
    if (!url.isValid() || url.host().isEmpty() || !(scheme == QLatin1String("https") || (allowPlainHttp && scheme == QLatin1String("http")))) {
        qWarning() << "[ScenePluginUuidQuery] address refused:" << url.scheme();
        return;
    }
    urlOpener()(url);
}

QString storeSiteBase()
{
    QString base = Utilities::settingsValue(QStringLiteral("Store/ProductSiteUrl"), QStringLiteral("https://store.trevix.example")).toString();
    while (base.endsWith(QLatin1Char('/')))
        base.chop(1);
    return base;
}

// Reads a number that the store may send as text or as a JSON number: "200" and 200 both give 200.
// Whatever cannot be read, such as "abc", 1.5 or a missing value, gives 0, so callers cannot tell
// it from a real 0.
int readCode(const QJsonValue &value)
{
    if (value.isString()) {
        bool ok = false;
        const int code = value.toString().toInt(&ok);
        return ok ? code : 0;
    }
    if (value.isDouble()) {
        const double number = value.toDouble();
        if (number == double(qint64(number)) && number >= double(INT_MIN) && number <= double(INT_MAX))
            return int(number);
    }
    return 0;
}

// The key "id" is used only when "productId" is missing or null; an empty "productId" stays empty.
// A numeric id loses its fraction and becomes text, so 42 gives "42".
QString readProductId(const QJsonObject &element)
{
    QJsonValue value = element.value(QLatin1String("productId"));
    if (value.isUndefined() || value.isNull())
        value = element.value(QLatin1String("id"));
    if (value.isString())
        return value.toString();
    if (value.isDouble())
        return QString::number(qint64(value.toDouble()));
    return QString();
}

// Walks arrays and objects to any depth and collects each non-empty text under "UUID", then still
// looks inside the same object, so ids nested below an action are found too. Repeated ids are
// kept; the caller filters them.
void collectActionUuids(const QJsonValue &value, QStringList &ids)
{
    if (value.isArray()) {
        for (const QJsonValue &item : value.toArray())
            collectActionUuids(item, ids);
    } else if (value.isObject()) {
        const QJsonObject object = value.toObject();
        const QString uuid = object.value(QLatin1String("UUID")).toString();
        if (!uuid.isEmpty())
            ids.append(uuid);
        for (auto it = object.begin(); it != object.end(); ++it)
            collectActionUuids(it.value(), ids);
    }
}

// Posts the ids and waits in a local event loop, so the call returns only when a reply has been
// parsed or the timeout has passed. The result stays not ok for an empty list, an empty token, a
// timeout or a reply that cannot be used.
OnlinePluginQueryResult requestOnlinePluginInfo(const QStringList &ids, const QString &token, const QString &modelKey)
{
    OnlinePluginQueryResult result;
    if (ids.isEmpty())
        return result;
    if (token.isEmpty()) {
        qInfo() << "[ScenePluginUuidQuery] skipped: user is not logged in";
        return result;
    }
    const int family = int(DeviceDatasheet::getOriginType(modelKey));
    QJsonObject body{{"uuids", QJsonArray::fromStringList(ids)}, {"productType", (family == 9 || family == 14) ? 6 : 1}};
    const bool chinese = Utilities::getLanguageString(KXCoreConfiguration::getSoftwareUUID()).startsWith(QLatin1String("zh"), Qt::CaseInsensitive);
    QPointer<KXHttpRequest> request = new KXHttpRequest(qApp);
    QEventLoop loop;
    QTimer timer;
    timer.setSingleShot(true);
    QObject::connect(request.data(), &KXHttpRequest::onHttpRequestReturn, &loop,
                     [&](const QString &, const QString &, const QString &, const QString &reply) {
                         result = SceneMissingPluginsDialog::parseOnlinePluginReply(reply.toUtf8(), ids);
                         loop.quit();
                     });
    QObject::connect(request.data(), &KXHttpRequest::onHttpRequestReturnError, &loop,
                     [](const QString &path, int code, const QString &text) {
                         qWarning() << "[ScenePluginUuidQuery]" << path << "error:" << code << text;
                     });
    QObject::connect(&timer, &QTimer::timeout, &loop, &QEventLoop::quit);
    request->postHttpRequest2(token, QStringLiteral("/user/productInfo/uuid/query"), QStringLiteral("scenePluginUuidQuery"),
                              QString(), QJsonDocument(body).toJson(QJsonDocument::Compact), chinese);
    timer.start(queryTimeoutMs());
    loop.exec();
    timer.stop();
    if (request) {
        // The handlers write to locals of this function, so a reply arriving after the timeout
        // must not reach them. The request itself is deleted later, from the event loop.
        request->disconnect(&loop);
        request->deleteLater();
    }
    return result;
}

void purgeExpiredCooldowns()
{
    const qint64 now = queryClock()();
    for (auto it = s_cooldownUntil.begin(); it != s_cooldownUntil.end();)
        it = it.value() <= now ? s_cooldownUntil.erase(it) : std::next(it);
}

// Keeps one single-shot timer aimed at the earliest end. When it fires, this function runs again,
// drops what has expired and aims at the next end, or stops when nothing is left.
void scheduleCooldownExpiry()
{
    purgeExpiredCooldowns();
    if (s_cooldownUntil.isEmpty()) {
        if (s_cooldownTimer)
            s_cooldownTimer->stop();
        return;
    }
    if (!s_cooldownTimer) {
        s_cooldownTimer = new QTimer(qApp);
        s_cooldownTimer->setSingleShot(true);
        QObject::connect(s_cooldownTimer.data(), &QTimer::timeout, [] { scheduleCooldownExpiry(); });
    }
    qint64 earliest = std::numeric_limits<qint64>::max();
    for (qint64 until : std::as_const(s_cooldownUntil))
        earliest = qMin(earliest, until);
    // With the earliest end at 60000 and the clock at 15000 the timer runs 45000 ms. The clock may
    // have moved on since the purge, so the difference can reach 0 or less: it is raised to 1, and
    // limited to what the timer's int can hold.
    s_cooldownTimer->start(int(qBound<qint64>(1, earliest - queryClock()(), qint64(INT_MAX))));
}

const char *kButtonRules = "QPushButton{min-width:58px;min-height:22px;padding:0 8px;background:#292929;color:white;border:1px solid #858585;}"
                           "QPushButton:hover{background:#3b3b3b;}"
                           "QPushButton#primaryButton{background:#0878e8;border:1px solid #55aaff;}"
                           "QPushButton#primaryButton:hover{background:#1689f5;}";

// Returns true only after a successful sign-in; closing the prompt or declining gives false. The
// count appears only in the text for a scene, not in that for a single action.
bool showSignInPrompt(int count, QWidget *parent, bool actionMode)
{
    QDialog prompt(parent);
    prompt.setObjectName(QStringLiteral("missingPluginsSignIn"));
    prompt.setWindowTitle(missingPluginsWindowTitle());
    prompt.setWindowFlag(Qt::WindowContextHelpButtonHint, false);
    prompt.setFixedSize(382, 218);
    prompt.setStyleSheet(QStringLiteral("QDialog{background:#2d2d2d;color:#f2f2f2;}QLabel{color:#f2f2f2;background:transparent;}"
                                        "QLabel#loginHeading{color:#ffffff;font-size:14px;font-weight:600;}"
                                        "QWidget#loginInfoPanel{background:#383b40;border:1px solid #4a4f57;border-radius:6px;}"
                                        "QWidget#loginAccent{background:#1689f5;border-radius:1px;}"
                                        "QLabel#loginDescription{color:#c7cbd1;}")
                         + QString::fromLatin1(kButtonRules));
    auto *layout = new QVBoxLayout(&prompt);
    layout->setContentsMargins(13, 12, 13, 11);
    layout->setSpacing(10);
    auto *heading = new QLabel(actionMode ? LanguageUtilities::text("ActionMissingPlugin", QStringLiteral("此动作缺少插件"))
                                          : LanguageUtilities::text("SceneExtraPluginsRequired", QStringLiteral("此场景包含需要额外安装的插件")));
    heading->setObjectName(QStringLiteral("loginHeading"));
    layout->addWidget(heading);
    auto *panel = new QWidget;
    panel->setObjectName(QStringLiteral("loginInfoPanel"));
    panel->setAttribute(Qt::WA_StyledBackground);
    auto *panelLayout = new QHBoxLayout(panel);
    panelLayout->setContentsMargins(12, 11, 12, 11);
    panelLayout->setSpacing(11);
    auto *accent = new QWidget;
    accent->setObjectName(QStringLiteral("loginAccent"));
    accent->setAttribute(Qt::WA_StyledBackground);
    accent->setFixedWidth(3);
    panelLayout->addWidget(accent);
    auto *texts = new QVBoxLayout;
    texts->setContentsMargins(0, 0, 0, 0);
    texts->setSpacing(8);
    auto *description = new QLabel(actionMode ? LanguageUtilities::text("LoginToQueryRequiredPlugin", QStringLiteral("登录后可查询此动作所需的插件并继续安装。"))
                                              : LanguageUtilities::text("LoginToViewPluginDetails", QStringLiteral("登录后可查看插件信息、购买状态并继续安装。")));
    description->setObjectName(QStringLiteral("loginDescription"));
    description->setWordWrap(true);
    texts->addWidget(description);
    texts->addWidget(new QLabel(actionMode ? LanguageUtilities::text("PluginQueryAfterLogin", QStringLiteral("登录成功后将立即查询插件信息"))
                                           : LanguageUtilities::text("ActionsAwaitingPluginConfirmation",
                                                QStringLiteral("检测到 <span style='color:#54a8ff;font-weight:600;'>%1 个</span>需要确认的动作"))
                                                 .arg(count)));
    panelLayout->addLayout(texts, 1);
    layout->addWidget(panel, 1);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    auto *signIn = new QPushButton(LanguageUtilities::text("LoginAndCheck", QStringLiteral("登录并检查 ↗")));
    signIn->setObjectName(QStringLiteral("primaryButton"));
    auto *notNow = new QPushButton(LanguageUtilities::text("NotNow", QStringLiteral("现在不")));
    buttons->addWidget(signIn);
    buttons->addWidget(notNow);
    layout->addLayout(buttons);
    QObject::connect(notNow, &QPushButton::clicked, &prompt, &QDialog::reject);
    // The prompt lives on the stack, yet the sign-in outcome may arrive after it has closed; the
    // guard is null by then and the outcome is dropped.
    QPointer<QDialog> guard(&prompt);
    QObject::connect(signIn, &QPushButton::clicked, &prompt, [guard, signIn] {
        if (!account().signIn || !guard)
            return;
        const bool started = account().signIn(guard.data(), [guard, signIn](bool signedIn) {
            if (!guard)
                return;
            if (signedIn) {
                guard->accept();
                return;
            }
            // A failed sign-in leaves the prompt open and gives the button back for another try.
            signIn->setEnabled(true);
            signIn->setText(LanguageUtilities::text("LoginAndCheck", QStringLiteral("登录并检查 ↗")));
        });
        // The outcome may already have come before signIn returned: a prompt accepted that way is
        // hidden, and its button is left alone.
        if (started && guard && guard->isVisible()) {
            signIn->setEnabled(false);
            signIn->setText(LanguageUtilities::text("WaitingForLogin", QStringLiteral("等待登录...")));
        }
    });
    return prompt.exec() == QDialog::Accepted;
}

bool askRetryAfterQueryFailure(QWidget *parent)
{
    QMessageBox box(QMessageBox::Warning, LanguageUtilities::text("GetPluginInfoFailed", QStringLiteral("获取插件信息失败")),
                    LanguageUtilities::text("CheckNetworkAndRetryPluginInfo", QStringLiteral("暂时无法获取插件信息，请检查网络后重试。")),
                    QMessageBox::NoButton, parent);
    box.setObjectName(QStringLiteral("missingPluginsRetry"));
    QPushButton *retry = box.addButton(LanguageUtilities::text("Retry", QStringLiteral("重试")), QMessageBox::AcceptRole);
    box.addButton(LanguageUtilities::text("NotNow", QStringLiteral("现在不")), QMessageBox::RejectRole);
    box.exec();
    return box.clickedButton() == retry;
}

bool anyInstallable(const QList<ScenePluginMetadata> &rows)
{
    return std::any_of(rows.begin(), rows.end(), [](const ScenePluginMetadata &row) { return row.isInstallable(); });
}

} // namespace

void SceneMissingPluginsDialog::setAccount(Account value) { account() = std::move(value); }

// Builds the functions on top of the current KXUser. Where the user object itself is needed it is
// looked up at each call instead of being kept, because it may not exist at that moment; the
// answer is then an empty token or false.
SceneMissingPluginsDialog::Account SceneMissingPluginsDialog::accountService()
{
    Account service;
    service.accessToken = [] {
        const QPointer<KXUser> user = KXUser::currentInstance();
        return user && user->isLogin() ? KXUser::signedInToken() : QString();
    };
    service.downloadToken = [] { return KXUser::signedInToken(); };
    // True means that the request was handed to the user object, not that the plugin is installed;
    // false sends installAll() to the download address instead.
    service.getPlugin = [](const QString &token, const QString &productId) {
        const QPointer<KXUser> user = KXUser::currentInstance();
        if (!user)
            return false;
        user->onGetPlugin(token, productId); // fetched and installed in the background
        return true;
    };
    service.signIn = [](QObject *context, std::function<void(bool)> done) {
        const QPointer<KXUser> user = KXUser::currentInstance();
        if (!user)
            return false;
        // Connected before login() so that an outcome reported during that call is not missed. The
        // connection lasts as long as the context, here the prompt, so after a failure a later
        // sign-in still reaches done.
        QObject::connect(user.data(), &KXUser::sigUpdateLoginState, context,
                         [done](bool signedIn, const QJsonObject &) { done(signedIn); });
        user->login(); // the portal's sign-in page; the outcome comes through sigUpdateLoginState
        return true;
    };
    return service;
}

void SceneMissingPluginsDialog::setUrlOpener(std::function<void(const QUrl &)> opener) { urlOpener() = std::move(opener); }
void SceneMissingPluginsDialog::setQueryTimeoutMs(int ms) { queryTimeoutMs() = ms; }
void SceneMissingPluginsDialog::setClock(std::function<qint64()> now) { queryClock() = std::move(now); }

// Forgets pending ids and cool-downs only; the account, URL opener, timeout and clock stay as set.
void SceneMissingPluginsDialog::resetState()
{
    s_pendingActionUuids.clear();
    s_cooldownUntil.clear();
    // No cool-down is left to expire: the timer would only read the clock.
    if (s_cooldownTimer)
        s_cooldownTimer->stop();
}

// Turns a reply into rows in two passes: first one row per product that answers a queried id, then
// one row with nothing but the id for each id left unanswered. For queried A, B and C and one
// product listing A and B, the result is that product's row, carrying A, and a bare row for C.
OnlinePluginQueryResult SceneMissingPluginsDialog::parseOnlinePluginReply(const QByteArray &body, const QStringList &queried)
{
    OnlinePluginQueryResult result;
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(body, &error);
    if (error.error != QJsonParseError::NoError || !document.isObject())
        return result;
    const QJsonObject root = document.object();
    const int code = readCode(root.value(QLatin1String("code")));
    // A missing code reads as 0 and passes like 200; the reply must still have an array under
    // "data".
    if ((code != 200 && code != 0) || !root.value(QLatin1String("data")).isArray())
        return result;
    // From here on the query has succeeded, even with an empty array: every id then comes back as
    // a bare row.
    result.ok = true;
    QSet<QString> requested;
    for (const QString &id : queried) {
        if (!id.trimmed().isEmpty())
            requested.insert(id.trimmed());
    }
    QSet<QString> answered;
    QSet<QString> productKeys;
    const QString site = storeSiteBase();
    for (const QJsonValue &value : root.value(QLatin1String("data")).toArray()) {
        const QJsonObject element = value.toObject();
        QStringList matched;
        auto consider = [&](const QString &raw) {
            const QString id = raw.trimmed();
            // Ids that were not asked for are ignored, and an id given under both "uuids" and
            // "uuid" is matched once. Letter case must agree with the queried id.
            if (requested.contains(id) && !matched.contains(id)) {
                matched.append(id);
                answered.insert(id);
            }
        };
        for (const QJsonValue &uuid : element.value(QLatin1String("uuids")).toArray())
            consider(uuid.toString());
        consider(element.value(QLatin1String("uuid")).toString());
        if (matched.isEmpty())
            continue;
        ScenePluginMetadata row;
        row.actionUuid = matched.first();
        row.productId = readProductId(element);
        row.name = element.value(QLatin1String("name")).toString();
        row.downloadUrl = element.value(QLatin1String("download")).toString();
        // The id goes into the address as one encoded path segment.
        if (!row.productId.isEmpty())
            row.productPageUrl = site + QStringLiteral("/product/") + QString::fromLatin1(QUrl::toPercentEncoding(row.productId));
        row.owned = readCode(element.value(QLatin1String("owned"))) == 1;
        // The price may be text or a number: "12.50" counts as paid. A missing or unreadable price
        // gives 0, which means free.
        const QJsonValue price = element.value(QLatin1String("price"));
        const double amount = price.isString() ? price.toString().toDouble() : price.toDouble();
        row.paid = amount > 0.0;
        // Priced at 9.9 and not owned, a plugin needs a purchase; owned, or priced at 0, it is
        // ready to install.
        row.status = row.paid && !row.owned ? PurchaseRequired : ReadyToInstall;
        // Products are told apart by id, or by name and download address when there is no id,
        // ignoring letter case: "P12" and "p12" give one row.
        const QString key = (row.productId.isEmpty() ? row.name + QLatin1Char('|') + row.downloadUrl : row.productId)
                                .trimmed()
                                .toCaseFolded();
        // The ids of a repeated product were already marked as answered above, so they do not turn
        // up as unknown in the second pass.
        if (productKeys.contains(key))
            continue;
        productKeys.insert(key);
        result.plugins.append(row);
    }
    for (const QString &id : queried) {
        const QString trimmed = id.trimmed();
        if (trimmed.isEmpty() || answered.contains(trimmed))
            continue;
        answered.insert(trimmed);
        ScenePluginMetadata row;
        row.actionUuid = trimmed;
        result.plugins.append(row);
    }
    return result;
}

// The return value says whether the store answered, not whether it knows the plugin: an unknown id
// gives true and a row holding only the id. On failure the metadata also holds just the trimmed
// id.
bool SceneMissingPluginsDialog::queryPluginByActionUuid(const QString &actionUuid, const QString &token,
                                                        const QString &modelKey, ScenePluginMetadata *metadata)
{
    if (!metadata)
        return false;
    *metadata = ScenePluginMetadata();
    metadata->actionUuid = actionUuid.trimmed();
    if (metadata->actionUuid.isEmpty() || token.isEmpty())
        return false;
    const OnlinePluginQueryResult result = requestOnlinePluginInfo({metadata->actionUuid}, token, modelKey);
    if (result.ok && !result.plugins.isEmpty())
        *metadata = result.plugins.first();
    return result.ok;
}

// An empty list stands for a failed query. A successful one has at least one row as long as a
// non-blank id was asked for, because unknown ids get rows too; checkImportedScene() relies on
// that to decide about a retry.
QList<ScenePluginMetadata> SceneMissingPluginsDialog::queryPluginsByActionUuids(const QStringList &actionUuids,
                                                                                const QString &token,
                                                                                const QString &modelKey)
{
    const OnlinePluginQueryResult result = requestOnlinePluginInfo(actionUuids, token, modelKey);
    return result.ok ? result.plugins : QList<ScenePluginMetadata>();
}

// Runs in four steps: collect the action ids of the scene, keep those whose plugin is missing,
// leave out ids already being asked about or cooling down, then query and show the rest. It blocks
// until the last dialog closes and returns silently when a step leaves nothing to do.
void SceneMissingPluginsDialog::checkImportedScene(const ProfileData &scene, QWidget *parent)
{
    if (scene.folderPath.isEmpty())
        return;
    KXPluginManager *plugins = KXPluginManager::instance();
    if (!plugins)
        return;
    plugins->getPrivatePluginsData();
    plugins->getThirdPartyPluginsData();
    QStringList ids;
    if (scene.manifest.isObject())
        collectActionUuids(scene.manifest.object().value(QLatin1String("Actions")), ids);
    // Manifests in subfolders count too. A manifest already taken from memory may be read again
    // from disk, which only repeats ids that are dropped below. A file that cannot be opened or
    // parsed is passed over.
    QDirIterator manifests(scene.folderPath, {QStringLiteral("manifest.json")}, QDir::Files, QDirIterator::Subdirectories);
    while (manifests.hasNext()) {
        QFile file(manifests.next());
        if (!file.open(QIODevice::ReadOnly))
            continue;
        QJsonParseError error;
        const QJsonDocument document = QJsonDocument::fromJson(file.readAll(), &error);
        if (error.error == QJsonParseError::NoError && document.isObject())
            collectActionUuids(document.object().value(QLatin1String("Actions")), ids);
    }
    const QString modelKey = scene.DeviceUUID.trimmed();
    QStringList missing;
    QSet<QString> handled;
    for (const QString &raw : std::as_const(ids)) {
        const QString id = raw.trimmed();
        if (id.isEmpty() || id == QLatin1String("touchbar") || handled.contains(id))
            continue;
        handled.insert(id);
        const ActionPluginCheckResult check = plugins->checkActionPlugin(id, modelKey);
        // Only status 2 counts as missing and leads to a query; 3 and 4 are logged and the user
        // sees nothing of them.
        if (check.status == 2)
            missing.append(id);
        else if (check.status == 3)
            qWarning() << "[ScenePluginCheck] plugin does not support device" << modelKey << "for" << id;
        else if (check.status == 4)
            qWarning() << "[ScenePluginCheck] failed to update plugin cache for" << id << "device" << modelKey;
    }
    if (missing.isEmpty())
        return;
    purgeExpiredCooldowns();
    QStringList query;
    for (const QString &id : std::as_const(missing)) {
        if (query.contains(id) || s_pendingActionUuids.contains(id) || s_cooldownUntil.contains(id))
            continue;
        // Claimed before any dialog opens. If an import with A and B is waiting at its prompt and
        // another with B and C is checked, the second asks only about C.
        s_pendingActionUuids.insert(id);
        query.append(id);
    }
    if (query.isEmpty())
        return;
    QWidget *owner = parent ? parent : QApplication::activeWindow();
    // Takes query by reference and gives up the claims. Each way out of the loop below has to call
    // it, or these ids would stay left out until resetState().
    auto release = [&query] {
        for (const QString &id : std::as_const(query))
            s_pendingActionUuids.remove(id);
    };
    for (;;) {
        const QString token = account().accessToken ? account().accessToken() : QString();
        if (token.isEmpty()) {
            if (!showSignInPrompt(int(query.size()), owner, false)) {
                release();
                return;
            }
            continue;
        }
        const QList<ScenePluginMetadata> rows = queryPluginsByActionUuids(query, token, modelKey);
        if (rows.isEmpty()) {
            if (!askRetryAfterQueryFailure(owner)) {
                release();
                return;
            }
            continue;
        }
        // The claims become cool-downs before the dialog opens, so the 60 seconds run from the
        // store's answer: with the clock at 1000000 the ids stay quiet until 1060000, however soon
        // the user closes the dialog.
        release();
        const qint64 until = queryClock()() + 60000;
        for (const QString &id : std::as_const(query))
            s_cooldownUntil.insert(id, until);
        scheduleCooldownExpiry();
        const bool installable = anyInstallable(rows);
        SceneMissingPluginsDialog dialog(rows, installable, owner, false);
        // The plain OK button accepts as well, so installable is tested too: only the install
        // command leads to the follow-up.
        if (dialog.exec() == QDialog::Accepted && installable) {
            QList<ScenePluginMetadata> purchase;
            for (const ScenePluginMetadata &row : rows) {
                if (row.status == PurchaseRequired)
                    purchase.append(row);
            }
            if (!purchase.isEmpty()) {
                SceneMissingPluginsDialog followUp(purchase, true, owner, true);
                followUp.exec();
            }
        }
        return;
    }
}

// The request for a single action neither looks at nor sets claims and cool-downs, so it asks the
// store at each call. The rounds of sign-in and retry are those of a scene check.
void SceneMissingPluginsDialog::showPluginForActionUuid(const QString &actionUuid, const QString &modelKey, QWidget *parent)
{
    const QString id = actionUuid.trimmed();
    if (id.isEmpty() || id == QLatin1String("touchbar"))
        return;
    QWidget *owner = parent ? parent : QApplication::activeWindow();
    for (;;) {
        const QString token = account().accessToken ? account().accessToken() : QString();
        if (token.isEmpty()) {
            if (!showSignInPrompt(1, owner, true))
                return;
            continue;
        }
        ScenePluginMetadata row;
        if (!queryPluginByActionUuid(id, token, modelKey, &row)) {
            if (!askRetryAfterQueryFailure(owner))
                return;
            continue;
        }
        const bool installable = row.isInstallable();
        SceneMissingPluginsDialog dialog({row}, installable, owner, false);
        if (dialog.exec() == QDialog::Accepted && installable && row.status == PurchaseRequired) {
            SceneMissingPluginsDialog followUp({row}, true, owner, true);
            followUp.exec();
        }
        return;
    }
}

// Builds one row per plugin and then the buttons: installable with followUp gives a finish button,
// installable alone gives install all and not now, and anything else a plain OK. The plugins stay
// in m_plugins for installAll().
SceneMissingPluginsDialog::SceneMissingPluginsDialog(const QList<ScenePluginMetadata> &plugins, bool installable,
                                                     QWidget *parent, bool followUp)
    : QDialog(parent), m_plugins(plugins)
{
    setObjectName(followUp ? QStringLiteral("missingPluginsFollowUp") : QStringLiteral("missingPlugins"));
    setModal(true);
    setWindowTitle(missingPluginsWindowTitle());
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);
    setFixedWidth(382);
    setStyleSheet(QStringLiteral("QDialog{background:#2d2d2d;color:#f2f2f2;}QLabel{color:#f2f2f2;background:transparent;}"
                                 "QScrollArea{border:0;background:#3d3d3d;}QWidget#pluginList,QWidget#pluginItem{background:#3d3d3d;}"
                                 "QWidget#pluginItem QWidget,QWidget#pluginItem QLabel{background:transparent;}"
                                 "QWidget#pluginItem:hover{background:#555555;}"
                                 "QScrollArea QScrollBar:vertical{width:10px;margin:0;background:#2d2d2d;}"
                                 "QScrollArea QScrollBar::handle:vertical{min-height:30px;background:#505050;border-radius:3px;}"
                                 "QScrollArea QScrollBar::handle:vertical:hover{background:#646464;}"
                                 "QScrollArea QScrollBar::handle:vertical:pressed{background:#646464;}"
                                 "QScrollArea QScrollBar::add-line:vertical,QScrollArea QScrollBar::sub-line:vertical{height:0;background:transparent;}"
                                 "QScrollArea QScrollBar::add-page:vertical,QScrollArea QScrollBar::sub-page:vertical{background:#2d2d2d;}")
                  + QString::fromLatin1(kButtonRules));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(13, 12, 13, 11);
    layout->setSpacing(10);
    layout->addWidget(new QLabel(followUp ? LanguageUtilities::text("PluginActionsNeedAttention", QStringLiteral("以下插件已安装、更新、或需要更多操作"))
                                          : LanguageUtilities::text("ActionsRequireFollowingPlugins", QStringLiteral("一个或多个动作需要以下插件"))));
    auto *scroll = new QScrollArea;
    scroll->setWidgetResizable(true);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    // Exactly four rows fit without scrolling: 4 times 40 plus 3 gaps of 1 make 163. A change to
    // the row height or the spacing has to be carried over here.
    scroll->setFixedHeight(163);
    auto *list = new QWidget;
    list->setObjectName(QStringLiteral("pluginList"));
    auto *rows = new QVBoxLayout(list);
    rows->setContentsMargins(0, 0, 0, 0);
    rows->setSpacing(1);
    for (const ScenePluginMetadata &plugin : std::as_const(m_plugins)) {
        auto *item = new QWidget;
        item->setObjectName(QStringLiteral("pluginItem"));
        item->setAttribute(Qt::WA_Hover);
        item->setAttribute(Qt::WA_StyledBackground);
        item->setFixedHeight(40);
        auto *row = new QHBoxLayout(item);
        row->setContentsMargins(0, 2, 0, 2);
        row->setSpacing(5);
        row->addSpacing(5);
        const bool rowInstallable = plugin.isInstallable();
        // A plugin that is paid and owned gets the arrow, not the cart, because its status is
        // ready to install.
        const QString icon = !rowInstallable ? QStringLiteral("?") : (plugin.paid && plugin.status != ReadyToInstall ? QStringLiteral("🛒") : QStringLiteral("↓"));
        auto *iconLabel = new QLabel(icon);
        iconLabel->setObjectName(QStringLiteral("pluginIcon"));
        iconLabel->setFixedWidth(22);
        iconLabel->setAlignment(Qt::AlignCenter);
        iconLabel->setStyleSheet(QStringLiteral("color:%1;font-size:18px;background:transparent;")
                                     .arg(rowInstallable ? QStringLiteral("#dddddd") : QStringLiteral("#eeeeee")));
        row->addWidget(iconLabel);
        auto *column = new QVBoxLayout;
        column->setContentsMargins(0, 0, 0, 0);
        column->setSpacing(0);
        auto *title = new QLabel;
        title->setObjectName(QStringLiteral("pluginName"));
        if (!rowInstallable) {
            title->setText(plugin.actionUuid.toHtmlEscaped());
        } else if (!plugin.productPageUrl.isEmpty()) {
            // Both values go into one arg() call: an encoded product id can contain "%2F", and a
            // second call would put the name in place of its "%2" too.
            title->setText(QStringLiteral("<a style='color:#ffffff' href='%1'>%2</a>")
                               .arg(plugin.productPageUrl.toHtmlEscaped(), plugin.name.toHtmlEscaped()));
            // Opened by us, and only as a web address.
            connect(title, &QLabel::linkActivated, this, [](const QString &link) { openWebAddress(link, true); });
        } else {
            title->setText(QStringLiteral("<span style='color:#ffffff;text-decoration:underline'>%1</span>").arg(plugin.name.toHtmlEscaped()));
        }
        title->setTextFormat(Qt::RichText);
        column->addWidget(title);
        const int status = rowInstallable ? plugin.status : UnknownPlugin;
        auto *statusLabel = new QLabel(status == ReadyToInstall ? LanguageUtilities::text("ReadyToInstall", QStringLiteral("已准备好安装"))
                                       : status == PurchaseRequired ? LanguageUtilities::text("PurchaseRequired", QStringLiteral("需要购买"))
                                                                    : LanguageUtilities::text("UnknownPlugin", QStringLiteral("无法识别插件")));
        statusLabel->setObjectName(QStringLiteral("pluginStatus"));
        statusLabel->setStyleSheet(QStringLiteral("color:#a9a9a9;background:transparent;"));
        column->addWidget(statusLabel);
        row->addLayout(column, 1);
        rows->addWidget(item);
    }
    rows->addStretch();
    scroll->setWidget(list);
    layout->addWidget(scroll, 1);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    if (installable && followUp) {
        auto *finish = new QPushButton(LanguageUtilities::text("Finish", QStringLiteral("完成")));
        finish->setObjectName(QStringLiteral("primaryButton"));
        connect(finish, &QPushButton::clicked, this, &QDialog::accept);
        buttons->addWidget(finish);
    } else if (installable) {
        auto *all = new QPushButton(LanguageUtilities::text("InstallAll", QStringLiteral("安装全部")));
        all->setObjectName(QStringLiteral("primaryButton"));
        connect(all, &QPushButton::clicked, this, &SceneMissingPluginsDialog::installAll);
        auto *notNow = new QPushButton(LanguageUtilities::text("NotNow", QStringLiteral("现在不")));
        connect(notNow, &QPushButton::clicked, this, &QDialog::reject);
        buttons->addWidget(all);
        buttons->addWidget(notNow);
    } else {
        auto *ok = new QPushButton(LanguageUtilities::text("Ok", QStringLiteral("好")));
        ok->setObjectName(QStringLiteral("primaryButton"));
        connect(ok, &QPushButton::clicked, this, &QDialog::accept);
        buttons->addWidget(ok);
    }
    layout->addLayout(buttons);
    // The height is taken last, when all widgets are in the layout and the size hint is complete.
    setFixedSize(382, sizeHint().height());
}

SceneMissingPluginsDialog::~SceneMissingPluginsDialog() = default;

// Handles each row by its status: purchases open the product page, ready plugins go to the
// account's getPlugin, and other rows are passed over.
void SceneMissingPluginsDialog::installAll()
{
    for (const ScenePluginMetadata &plugin : std::as_const(m_plugins)) {
        if (plugin.status == PurchaseRequired) {
            if (!plugin.productPageUrl.isEmpty())
                openWebAddress(plugin.productPageUrl, false);
        } else if (plugin.status == ReadyToInstall) {
            // A row without a product id, a missing getPlugin or a false return falls back to the
            // download address.
            const bool handedOver = account().getPlugin && !plugin.productId.isEmpty()
                && account().getPlugin(account().downloadToken ? account().downloadToken() : QString(), plugin.productId);
            if (!handedOver && !plugin.downloadUrl.isEmpty())
                openWebAddress(plugin.downloadUrl, false); // https only: the reply names it
        }
    }
    // Accepted whatever the single rows came to; this result is what lets the caller show the
    // purchases again in the follow-up.
    accept();
}
