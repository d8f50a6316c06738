/*
 * Runs the store window: an embedded page sends JSON messages over a loopback WebSocket, and the
 * window downloads, installs and uninstalls items for it. loadStore has to run before the page can
 * connect, since it sets the accepted origin and puts the port into the address. An install goes
 * from handleDownload through the downloader's signals to downloadFinished, and for packages on
 * through ZipManager to unPackageFinished. Results go back through reply or failed to the
 * connected sockets. m_downloads holds the running downloads, and an entry is taken out before its
 * result is handled.
 */
#include "storewindow/kxstore.h"

#include "common/languageutilities.h"
#include "common/utilities.h"
#include "edition/kxcoreconfiguration.h"
#include "kxlibrary/zipmanager.h"
#include "pluginmanager/kxpluginmanager.h"
#include "pluginmanager/qtcefviewwidget.h"
#include "scenes/kxprofilemanager.h"
#include "store/download/downloader.h"
#include "store/kxstorecachehandler.h"
#include "store/storenames.h"
#include "storewindow/storeunreachablenotice.h"

#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QHostAddress>
#include <QJsonArray>
#include <QJsonDocument>
#include <QMessageBox>
#include <QTemporaryDir>
#include <QUrlQuery>
#include <QVBoxLayout>
#include <QWebSocket>
#include <QWebSocketServer>
#include <QtDebug>

#include <cstdio>

namespace {

const QString kModule = QStringLiteral("trevixStoreModule");
const QString kEvent = QStringLiteral("trevixStoreEvent");
const QString kPayload = QStringLiteral("payload");

bool isLoopbackHost(const QString &host)
{
    const QHostAddress address(host);
    return host == QLatin1String("localhost") || (!address.isNull() && address.isLoopback());
}

// Folder where store downloads and their staging folders live until they are moved in.
QString storeWorkFolder()
{
    const QString folder = Utilities::getTrevixStoreCachePath() + QStringLiteral("/downloads");
    QDir().mkpath(folder);
    return folder;
}

} // namespace

KXStore::KXStore(QWidget *parent) : QWidget(parent)
{
    setWindowTitle(LanguageUtilities::text("Store", QStringLiteral("Store")));
    resize(1100, 760);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    m_unreachable = new StoreUnreachableNotice(this);
    m_unreachable->hide();
    layout->addWidget(m_unreachable);
    connect(m_unreachable, &StoreUnreachableNotice::sigRetry, this, [this] {
        // After releaseWebView the guarded pointer is null and there is nothing to retry with.
        if (!m_view || m_storeUrl.isEmpty())
            return;
        m_unreachable->hide();
        m_view->show();
        m_view->setUrl(m_storeUrl);
    });
    // Started before any page is loaded, because loadStore writes the bridge's port into the page
    // address.
    startBridge();
}

KXStore::~KXStore()
{
    // The map is swapped out first, so a slot reached while a downloader is being deleted finds it
    // empty and not half walked.
    const auto downloads = std::exchange(m_downloads, {});
    for (const Running &running : downloads)
        delete running.downloader;
    // The sockets are the window's children, which the widget base deletes after this
    // object's members are gone: their close must not reach the socket list then.
    for (const QPointer<QWebSocket> &socket : std::exchange(m_sockets, {})) {
        if (socket)
            disconnect(socket, nullptr, this, nullptr);
    }
    // Deleted here and not left to the widget base, so the port closes while this object's members
    // still exist.
    delete m_server;
}

QUrl KXStore::storePageAddress()
{
    QString address = Utilities::settingsValue(QStringLiteral("Store/PageUrl")).toString();
    if (address.isEmpty())
        address = KXCoreConfiguration::getStoreUrl();
    const QUrl url(address);
    const QString scheme = url.scheme().toLower();
    if (!url.isValid() || url.host().isEmpty())
        return {};
    // The bridge installs code for this page: it must come over TLS, or from this machine.
    if (scheme == QLatin1String("https") || (scheme == QLatin1String("http") && isLoopbackHost(url.host())))
        return url;
    qWarning().noquote() << "Store page refused (https, or http on loopback only):" << address;
    return {};
}

// The result must match the Origin header character for character, and browsers leave the default
// port out of it: for https, port 443 is dropped while 8443 is kept as ":8443". An address without
// a host gives an empty string, which onNewConnection treats as "accept nobody".
QString KXStore::originOf(const QUrl &url)
{
    if (!url.isValid() || url.host().isEmpty())
        return {};
    const QString scheme = url.scheme().toLower();
    // Another scheme has no default here, so an explicit port is kept.
    const int defaultPort = scheme == QLatin1String("https") ? 443 : scheme == QLatin1String("http") ? 80 : -1;
    QString origin = scheme + QStringLiteral("://") + url.host().toLower();
    if (url.port() != -1 && url.port() != defaultPort)
        origin += QLatin1Char(':') + QString::number(url.port());
    return origin;
}

bool KXStore::isPlainFileName(const QString &name) { return StoreNames::isPlainFileName(name); }

QtCefViewWidget *KXStore::webView() const { return m_view; }

// Also 0 when the server exists but could not listen on any port.
quint16 KXStore::bridgePort() const { return m_server ? m_server->serverPort() : 0; }

// Affects downloads started afterwards. A connect time of 0 or less leaves both of the
// downloader's own time-outs in place, so the inactivity value counts only together with a
// positive connect time.
void KXStore::setDownloadTimeouts(int connectMs, int inactivityMs)
{
    m_connectTimeoutMs = connectMs;
    m_inactivityTimeoutMs = inactivityMs;
}

// The fixed port is tried first; port 0 then lets the system pick a free one, which the page
// learns from its address. If both attempts fail the window still shows the page, only without a
// bridge.
void KXStore::startBridge()
{
    m_server = new QWebSocketServer(QStringLiteral("TrevixStoreWebSocketServer"), QWebSocketServer::NonSecureMode, this);
    if (!m_server->listen(QHostAddress::LocalHost, kBridgePort)) {
        qWarning().noquote() << "Store bridge port" << kBridgePort << "is taken:" << m_server->errorString();
        if (!m_server->listen(QHostAddress::LocalHost, 0))
            qCritical().noquote() << "Store bridge cannot listen:" << m_server->errorString();
    }
    connect(m_server, &QWebSocketServer::newConnection, this, &KXStore::onNewConnection);
}

void KXStore::onNewConnection()
{
    // One newConnection signal may stand for several waiting sockets, so the queue is drained.
    while (QWebSocket *socket = m_server->nextPendingConnection()) {
        // The server hands each connection over: the window keeps it.
        socket->setParent(this);
        // Taken from the address loaded last. Before the first load it is empty, and then each
        // socket is refused.
        const QString expected = originOf(m_storeUrl);
        // Any page in any browser, and any local program, could reach this port: only the
        // store page this window loaded may use it.
        if (expected.isEmpty() || socket->origin() != expected) {
            qWarning().noquote() << "Store bridge refused a connection from origin" << (socket->origin().isEmpty() ? QStringLiteral("(none)") : socket->origin());
            socket->close(QWebSocketProtocol::CloseCodePolicyViolated, QStringLiteral("Origin not allowed"));
            socket->deleteLater();
            continue;
        }
        // A reload opens a new socket before the old one closes: both are the store's page.
        m_sockets.append(socket);
        connect(socket, &QWebSocket::textMessageReceived, this, &KXStore::onMessageReceived);
        // Runs inside the socket's own signal, hence deleteLater and not delete.
        connect(socket, &QWebSocket::disconnected, this, [this, socket] {
            m_sockets.removeAll(socket);
            socket->deleteLater();
        });
    }
}

void KXStore::loadStore(const QString &page)
{
    m_page = page;
    QUrl url = storePageAddress();
    if (url.isEmpty())
        return;
    // Existing page and port items go first, so a configured address that has them does not end up
    // with two of each; other items stay. Page "icons" on port 56018 turns "lang=en" into
    // "lang=en&page=icons&port=56018".
    QUrlQuery query(url);
    query.removeAllQueryItems(QStringLiteral("page"));
    query.removeAllQueryItems(QStringLiteral("port"));
    query.addQueryItem(QStringLiteral("page"), page);
    query.addQueryItem(QStringLiteral("port"), QString::number(bridgePort()));
    url.setQuery(query);
    // Stored before the view gets the address, because the socket check and both view handlers
    // compare against it as soon as the page starts to load.
    m_storeUrl = url;
    if (!m_view) {
        QCefSetting setting;
        m_view = new QtCefViewWidget(url.toString(QUrl::FullyEncoded), &setting, this);
        connect(m_view, &QtCefViewWidget::sigUrlChanged, this, &KXStore::onViewUrlChanged);
        connect(m_view, &QtCefViewWidget::sigLoadingChanged, this, &KXStore::onViewLoading);
        layout()->addWidget(m_view);
    } else {
        m_view->setUrl(url);
    }
}

void KXStore::onViewLoading(const WebLoading &loading)
{
    // A report for another origin, such as a page onViewUrlChanged is turning away, changes
    // neither the view nor the notice.
    if (!m_view || originOf(loading.url) != originOf(m_storeUrl))
        return;
    // The store and the tutorials the "?" opens are pages on the internet: without them the
    // window says so in the user's language, not with the browser's own error page.
    if (loading.status == WebLoading::Failed) {
        qWarning().noquote() << "Store page could not be loaded:" << loading.errorString;
        m_view->hide();
        m_unreachable->showReason(loading.errorString);
    } else if (loading.status == WebLoading::Succeeded) {
        m_unreachable->hide();
        m_view->show();
    }
}

// Compares origins and not whole addresses, so the page may move within the store; a change of
// scheme, host or port sends the view back to the address loadStore set.
void KXStore::onViewUrlChanged(const QUrl &url)
{
    // The bridge trusts the store's origin; the view that holds it stays there.
    if (!m_storeUrl.isEmpty() && originOf(url) != originOf(m_storeUrl)) {
        qWarning().noquote() << "Store view kept on its page instead of" << url.toDisplayString();
        m_view->setUrl(m_storeUrl);
    }
}

// Asking again for the page in use only raises the window, so what the user did on it is kept.
// After releaseWebView there is no view, and the page is loaded anew.
void KXStore::showPage(const QString &page)
{
    if (!m_view || page != m_page)
        loadStore(page);
    show();
    raise();
    activateWindow();
}

void KXStore::reloadStore()
{
    if (m_view)
        m_view->reload();
}

// Drops the page but not the bridge: the server keeps listening, so a later loadStore can use the
// same port. The socket list is swapped out before the loop because closing a socket may emit
// disconnected, whose handler removes entries from m_sockets.
void KXStore::releaseWebView()
{
    for (const QPointer<QWebSocket> &socket : std::exchange(m_sockets, {})) {
        if (socket) {
            socket->close();
            socket->deleteLater();
        }
    }
    if (m_view) {
        // Without this a last address change from the closing view could reach onViewUrlChanged,
        // which would load the store page again.
        disconnect(m_view, nullptr, this, nullptr);
        m_view->close();
        // The guarded pointer turns null with the deletion, which tells loadStore to build a new
        // view.
        delete m_view;
    }
}

// Sends to each listed socket: while a reload has two open, both get the message. With none open
// the message is dropped, not queued.
void KXStore::sendMessage(const QJsonObject &message)
{
    const QString text = QString::fromUtf8(QJsonDocument(message).toJson(QJsonDocument::Compact));
    for (const QPointer<QWebSocket> &socket : std::as_const(m_sockets)) {
        if (socket)
            socket->sendTextMessage(text);
    }
}

void KXStore::reply(const QString &kind, const QString &event, const QJsonObject &payload)
{
    sendMessage(QJsonObject{{kModule, kind}, {kEvent, event}, {kPayload, payload}});
}

// Text that is not a JSON object parses to an empty one, so its event is empty and it ends in the
// unknown-event branch. Missing fields arrive in the handlers as empty strings. The kind is passed
// on as the page wrote it, so a handler has to check it before using it for a folder or a lookup.
void KXStore::onMessageReceived(const QString &message)
{
    const QJsonObject object = QJsonDocument::fromJson(message.toUtf8()).object();
    const QString kind = object.value(kModule).toString();
    const QString event = object.value(kEvent).toString();
    const QJsonObject payload = object.value(kPayload).toObject();
    if (event == QLatin1String("download"))
        handleDownload(kind, payload);
    else if (event == QLatin1String("uninstall"))
        handleUninstall(kind, payload);
    else if (event == QLatin1String("showTrevix"))
        emit sigShowTrevix();
    else if (event == QLatin1String("redownloadedPlugin"))
        handleRedownloaded(payload);
    else if (event == QLatin1String("installedList"))
        sendInstalledList(kind);
    else
        qInfo().noquote() << "Store bridge: unknown event" << event;
}

// Doubles as the list of accepted kinds: handleDownload and handleUninstall refuse a kind whose
// folder is empty. Music and sounds share one folder, so the same file name in both kinds means
// the same file.
QString KXStore::kindFolder(const QString &kind)
{
    if (kind == QLatin1String("plugins"))
        return Utilities::getTrevixPluginsPath();
    if (kind == QLatin1String("icons"))
        return Utilities::getTrevixIconsPath();
    if (kind == QLatin1String("music") || kind == QLatin1String("sounds"))
        return Utilities::getTrevixAudioPath();
    if (kind == QLatin1String("scenes"))
        return Utilities::getTrevixProfilePath();
    return {};
}

// False for scenes, music and sounds. handleUninstall lets music and sounds through by kind, so a
// scene is refused there. Only the second icon suffix is compared without regard to case.
bool KXStore::hasKindSuffix(const QString &kind, const QString &name)
{
    if (kind == QLatin1String("plugins"))
        return name.endsWith(QLatin1String(".doVideva"));
    if (kind == QLatin1String("icons"))
        return name.endsWith(QLatin1String(".diRuduPack")) || name.toLower().endsWith(QLatin1String(".polvekicon"));
    return false;
}

// The log and the page get the reason in any case, the user only while the window is visible. The
// box is not modal and deletes itself, so no nested event loop runs inside the download or
// unpacking signal that led here.
void KXStore::failed(const QString &kind, const QString &fileName, const QString &reason, bool tellUser)
{
    qWarning().noquote() << "Store:" << reason;
    reply(kind, QStringLiteral("downloadFailed"), QJsonObject{{QStringLiteral("fileName"), fileName}, {QStringLiteral("error"), reason}});
    if (tellUser && isVisible()) {
        auto *box = new QMessageBox(QMessageBox::Warning, windowTitle(), reason, QMessageBox::Ok, this);
        box->setAttribute(Qt::WA_DeleteOnClose);
        box->setModal(false);
        box->show();
    }
}

// The checks come before any change, so a refused request leaves no map entry, list row or file
// behind.
void KXStore::handleDownload(const QString &kind, const QJsonObject &payload)
{
    const QString fileName = payload.value(QStringLiteral("fileName")).toString();
    const QString title = payload.value(QStringLiteral("title")).toString();
    const QUrl url(payload.value(QStringLiteral("url")).toString());
    if (kindFolder(kind).isEmpty() || !isPlainFileName(fileName)) {
        failed(kind, fileName, QStringLiteral("Refused download: kind \"%1\", file name \"%2\"").arg(kind, fileName));
        return;
    }
    if (url.scheme() != QLatin1String("https") || url.host().isEmpty()) {
        failed(kind, fileName, QStringLiteral("Refused download of %1: not an https address").arg(fileName));
        return;
    }
    // The file name is the map key and also the name in the work folder, so a second download
    // would write to the same file. This holds across kinds: an icon pack and a plug-in with equal
    // file names cannot run at once.
    if (m_downloads.contains(fileName)) {
        failed(kind, fileName, QStringLiteral("%1 is being downloaded already").arg(fileName));
        return;
    }
    const QString target = storeWorkFolder() + QLatin1Char('/') + fileName;
    auto *downloader = new Downloader(this);
    if (m_connectTimeoutMs > 0)
        downloader->setTimeouts(m_connectTimeoutMs, m_inactivityTimeoutMs);
    // No store item may be larger than a package may be: the rest would be refused anyway.
    downloader->setMaximumBytes(ZipManager::archiveBytesFor(ZipManager::packageLimits()));
    // Entered before the start, because an error may be signalled from inside readyToDownload and
    // its handler takes this entry.
    m_downloads.insert(fileName, Running{downloader, kind, title, fileName, url.toString(), target});
    // A negative total reaches the list as 0 but the page unchanged. 1,536,000 of 3,072,000 bytes
    // shows as 1500 of 3000 in the list, while the page gets the byte counts.
    connect(downloader, &Downloader::sigDownloadProgress, this, [this, fileName, kind](qint64 received, qint64 total) {
        // The list's bars count KiB, so files past 2 GiB still fit an int.
        emit sigUpdateDownloadProgress(fileName, int(received / 1024), int(qMax<qint64>(total, 0) / 1024));
        reply(kind, QStringLiteral("downloadProgress"),
              QJsonObject{{QStringLiteral("fileName"), fileName}, {QStringLiteral("received"), double(received)},
                          {QStringLiteral("total"), double(total)}});
    });
    connect(downloader, &Downloader::sigDownloadCompleted, this, [this, fileName](const QString &path) {
        // Taken out before the result is handled: from here on cancelDownload no longer finds the
        // file, and the page may request the same name again.
        const Running running = m_downloads.take(fileName);
        emit sigRemoveDownloadItem(fileName);
        if (running.downloader)
            running.downloader->deleteLater();
        downloadFinished(running.kind, running.title, running.fileName, path, running.url);
    });
    connect(downloader, &Downloader::sigDownloadError, this, [this, fileName](QNetworkReply::NetworkError error, const QString &reason) {
        const Running running = m_downloads.take(fileName);
        emit sigRemoveDownloadItem(fileName);
        if (running.downloader)
            running.downloader->deleteLater();
        // The user's own cancel needs no message box; the page still hears of it.
        failed(running.kind, fileName, QStringLiteral("Download of %1 failed: %2").arg(fileName, reason),
               error != QNetworkReply::OperationCanceledError);
    });
    // Announced before the start, so an immediate error has a row to remove. The file name serves
    // as the product id and, when there is no title, as the shown name.
    emit sigAddDownloadItem(fileName, title.isEmpty() ? fileName : title, fileName);
    if (!downloader->readyToDownload(url.toString(), target, 4, true)) {
        // The error signal has run and cleaned up already.
        return;
    }
}

// Only asks the downloader to stop; the entry and the row go in the error handler set up by
// handleDownload. That handler may run inside cancel(), so the iterator must not be used after the
// call. An id that has ended meanwhile is ignored.
void KXStore::cancelDownload(const QString &productId, const QString &)
{
    const auto found = m_downloads.constFind(productId);
    if (found != m_downloads.cend() && found->downloader)
        found->downloader->cancel();
}

// Chooses by file suffix first and by kind second, so a scene file is imported whatever kind the
// page named. The downloaded file does not stay in the work folder: it is moved into place, or
// removed once its import, unpacking or refusal is settled.
void KXStore::downloadFinished(const QString &kind, const QString &title, const QString &fileName, const QString &localFile,
                               const QString &serverFile)
{
    if (localFile.endsWith(QLatin1String(".trevixProfile")) || localFile.endsWith(QLatin1String(".polvekProfile"))) {
        // The scene importer checks, copies and lists the scene; the download goes once the
        // import has ended either way.
        KXProfileManager *scenes = KXProfileManager::instance();
        // Its lifetime bounds the two connections below: deleting it drops both. The profile
        // manager is shared and may report other imports as well, so the handlers compare the
        // archive path before they act.
        auto *done = new QObject(this);
        const auto removeDownload = [done, localFile](const QString &archive) {
            if (archive != localFile)
                return;
            QFile::remove(localFile);
            done->deleteLater();
        };
        connect(scenes, &KXProfileManager::sigImportProgress, done, [removeDownload](const QString &archive, int percent) {
            if (percent >= 100)
                removeDownload(archive);
        });
        connect(scenes, &KXProfileManager::sigImportRefused, done, [removeDownload](const QString &archive, const QString &) {
            removeDownload(archive);
        });
        // Called after the connections are made, so an import that ends within the call is not
        // missed. If a refusal signal has already cleaned up, the second remove and deleteLater do
        // no harm.
        if (!scenes->importProfile(localFile)) {
            QFile::remove(localFile);
            done->deleteLater();
            failed(kind, fileName, QStringLiteral("The scene %1 cannot be imported").arg(fileName));
            return;
        }
        // Tells the page that the file arrived and its import was accepted; the import itself may
        // still be running.
        reply(kind, QStringLiteral("downloadFinished"), QJsonObject{{QStringLiteral("fileName"), fileName}});
        return;
    }
    if (kind == QLatin1String("music") || kind == QLatin1String("sounds")) {
        const QString target = kindFolder(kind) + QLatin1Char('/') + fileName;
        QDir().mkpath(kindFolder(kind));
        // On POSIX systems std::rename replaces an existing target in one step, where
        // QFile::rename would refuse it, so downloading a track again updates it. A target on
        // another file system makes the call fail, and the download is then dropped.
        if (std::rename(QFile::encodeName(localFile).constData(), QFile::encodeName(target).constData()) != 0) {
            QFile::remove(localFile);
            failed(kind, fileName, QStringLiteral("Cannot move %1 into %2").arg(fileName, kindFolder(kind)));
            return;
        }
        KXStoreCacheHandler::updateStoreCacheData(kind, title, fileName, target, serverFile, QStringLiteral("install"));
        reply(kind, QStringLiteral("downloadFinished"), QJsonObject{{QStringLiteral("fileName"), fileName}});
        return;
    }
    // Kind "scenes" passes handleDownload, so a scene download without a scene suffix ends here.
    if (kind != QLatin1String("plugins") && kind != QLatin1String("icons")) {
        QFile::remove(localFile);
        failed(kind, fileName, QStringLiteral("%1 is not a package this store installs").arg(fileName));
        return;
    }
    // QTemporaryDir deletes the folder and its content when it is destroyed, so the object has to
    // outlive the unpacking. It is on the heap for that reason, and whichever of the two handlers
    // below runs deletes it.
    auto *staging = new QTemporaryDir(storeWorkFolder() + QStringLiteral("/staging-XXXXXX"));
    if (!staging->isValid()) {
        delete staging;
        QFile::remove(localFile);
        failed(kind, fileName, QStringLiteral("Cannot make a staging folder for ") + fileName);
        return;
    }
    auto *zip = new ZipManager(ZipManager::ZipLibrary, this);
    zip->setLimits(ZipManager::packageLimits());
    const QString stagingPath = staging->path();
    connect(zip, &ZipManager::unPackageFinish, this, [=](const QString &, const QString &) {
        zip->deleteLater();
        QFile::remove(localFile);
        // Has to run before staging is deleted, because it moves the package folder out of it.
        unPackageFinished(kind, title, fileName, stagingPath, serverFile);
        delete staging;
    });
    connect(zip, &ZipManager::unPackageError, this, [=](const QString &, const QString &reason, const QString &detail) {
        zip->deleteLater();
        QFile::remove(localFile);
        delete staging;
        failed(kind, fileName, QStringLiteral("%1 cannot be unpacked: %2 %3").arg(fileName, reason, detail));
    });
    zip->unPackage(localFile, stagingPath, QByteArray(), QString());
}

void KXStore::unPackageFinished(const QString &kind, const QString &title, const QString &fileName,
                                const QString &stagingFolder, const QString &serverFile)
{
    // Hidden and system entries count too: a stray dot file beside the package folder makes two
    // entries, and the package is refused.
    const QFileInfoList entries =
        QDir(stagingFolder).entryInfoList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    const QString name = entries.size() == 1 ? entries.first().fileName() : QString();
    // The folder's name comes from the archive and becomes part of the target path, so it has to
    // pass the same test as a name sent by the page. Symbolic links need their own test because
    // isDir() follows them.
    if (entries.size() != 1 || !entries.first().isDir() || entries.first().isSymLink() || !isPlainFileName(name)
        || !hasKindSuffix(kind, name) || !QFileInfo(entries.first().filePath() + QStringLiteral("/manifest.json")).isFile()) {
        failed(kind, fileName, QStringLiteral("The package is not one %1 folder with a manifest").arg(kind == QLatin1String("plugins") ? QStringLiteral("plug-in") : QStringLiteral("icon pack")));
        return;
    }
    const QString folder = kindFolder(kind);
    QDir().mkpath(folder);
    const QString target = folder + QLatin1Char('/') + name;
    // QFile::rename refuses an existing target, so the time in milliseconds keeps a leftover of an
    // earlier update from blocking this one. The name also no longer ends in the kind's suffix.
    const QString old = target + QStringLiteral(".old-") + QString::number(QDateTime::currentMSecsSinceEpoch());
    bool wasRunning = false;
    if (QFileInfo::exists(target)) {
        if (kind == QLatin1String("plugins")) {
            // A running plug-in stops before its files are replaced.
            KXPluginManager *manager = KXPluginManager::instance();
            // Has to be read before the next call stops the plug-in; it decides about the restart
            // at the end.
            wasRunning = !manager->getPluginCode(name, folder).pluginUUID.isEmpty();
            manager->onUninstallPlugin(name, folder);
        }
        // The installed version is set aside and not deleted, so it can be put back if moving in
        // the new one fails.
        if (!QFile::rename(target, old)) {
            failed(kind, fileName, QStringLiteral("Cannot replace ") + target);
            return;
        }
    }
    if (!QFile::rename(entries.first().filePath(), target)) {
        // On a first install there is nothing under the old name, and this rename simply fails.
        QFile::rename(old, target);
        failed(kind, fileName, QStringLiteral("Cannot move %1 into %2").arg(name, folder));
        return;
    }
    if (QFileInfo::exists(old))
        Utilities::deleteFileOrFolder(old);
    // Recorded under the folder name, not the downloaded file's name. The reply carries both:
    // fileName matches the page's request, and installedName is what a later uninstall message has
    // to send.
    KXStoreCacheHandler::updateStoreCacheData(kind, title, name, target, serverFile, QStringLiteral("install"));
    reply(kind, QStringLiteral("downloadFinished"), QJsonObject{{QStringLiteral("fileName"), fileName},
                                                             {QStringLiteral("installedName"), name},
                                                             {QStringLiteral("title"), title}});
    if (kind == QLatin1String("plugins")) {
        // Emitted before the check below: if a receiver has started the plug-in by then, it has a
        // UUID and is not loaded a second time.
        emit sigLoadPlugin(folder, name);
        // The action list starts a plug-in it did not list yet; one it lists already and that
        // was stopped for the update is started again here, once.
        if (wasRunning && KXPluginManager::instance()->getPluginCode(name, folder).pluginUUID.isEmpty())
            KXPluginManager::instance()->loadPlugin(target);
    } else {
        emit sigLoadIconPack(folder, name);
    }
}

void KXStore::handleUninstall(const QString &kind, const QJsonObject &payload)
{
    const QString name = payload.value(QStringLiteral("fileName")).toString();
    const QString title = payload.value(QStringLiteral("title")).toString();
    const QString folder = kindFolder(kind);
    // Only what the user installed: a plain name of the kind, inside its folder. Built-in
    // plug-ins live with the program, never in the data folder.
    const QString path = folder + QLatin1Char('/') + name;
    // The folder test stands first because for an unknown kind the path would be "/" plus the
    // name; the chain stops before that path is looked up.
    const bool installed = !folder.isEmpty() && isPlainFileName(name) && QFileInfo::exists(path)
                           && (kind == QLatin1String("music") || kind == QLatin1String("sounds") || hasKindSuffix(kind, name));
    if (!installed) {
        qWarning().noquote() << "Store: refused to uninstall" << kind << name;
        reply(kind, QStringLiteral("uninstallRefused"), QJsonObject{{QStringLiteral("fileName"), name}});
        return;
    }
    QMessageBox question(QMessageBox::Question, windowTitle(),
                         LanguageUtilities::text("StoreUninstallQuestion", QStringLiteral("Uninstall \"%1\"?")).arg(title.isEmpty() ? name : title),
                         QMessageBox::Yes | QMessageBox::No, isVisible() ? this : nullptr);
    question.setObjectName(QStringLiteral("storeUninstallQuestion"));
    question.setDefaultButton(QMessageBox::No);
    // exec() runs an event loop of its own, so downloads and bridge messages go on while the
    // question is open.
    if (question.exec() != QMessageBox::Yes)
        return;
    // Only music and sounds are deleted here; for plug-ins and icon packs the receivers of the
    // signals act. The two signals take folder and name in opposite order, and as both are strings
    // the compiler would not notice a swap.
    if (kind == QLatin1String("plugins")) {
        emit sigUninstallPlugin(folder, name);
    } else if (kind == QLatin1String("icons")) {
        KXStoreCacheHandler::updateStoreCacheData(kind, title, name, path, QString(), QStringLiteral("uninstall"));
        emit sigUninstallIconPack(name, folder);
    } else {
        KXStoreCacheHandler::updateStoreCacheData(kind, title, name, path, QString(), QStringLiteral("uninstall"));
        Utilities::deleteFileOrFolder(path);
    }
    reply(kind, QStringLiteral("uninstalled"), QJsonObject{{QStringLiteral("fileName"), name}, {QStringLiteral("title"), title}});
}

// Downloads nothing: the plug-in folder must exist already, and it is recorded as installed and
// announced again. The kind is fixed to plug-ins whatever the message named, and a refusal uses
// the same event as a refused uninstall.
void KXStore::handleRedownloaded(const QJsonObject &payload)
{
    const QString name = payload.value(QStringLiteral("fileName")).toString();
    const QString folder = Utilities::getTrevixPluginsPath();
    if (!isPlainFileName(name) || !hasKindSuffix(QStringLiteral("plugins"), name) || !QFileInfo(folder + QLatin1Char('/') + name).isDir()) {
        reply(QStringLiteral("plugins"), QStringLiteral("uninstallRefused"), QJsonObject{{QStringLiteral("fileName"), name}});
        return;
    }
    KXStoreCacheHandler::updateStoreCacheData(QStringLiteral("plugins"), payload.value(QStringLiteral("title")).toString(), name,
                                              folder + QLatin1Char('/') + name, QString(), QStringLiteral("install"));
    emit sigShowRedownloadedPlugin(name, folder);
}

// A kind the cache handler does not list gets no answer. Only the plug-in query names the current
// device.
void KXStore::sendInstalledList(const QString &kind)
{
    if (!KXStoreCacheHandler::kinds().contains(kind))
        return;
    const QJsonArray items =
        KXStoreCacheHandler::getDownloadedData(kind, kind == QLatin1String("plugins") ? Utilities::getCurrentDevice() : QString());
    reply(kind, QStringLiteral("installedList"), QJsonObject{{QStringLiteral("items"), items}});
}
