// Purchased content: the product request of a link, one download per product on the store's
// Downloader, the install per kind, cancel.
#include "account/kxuser.h"

#include "account/kxhttprequest.h"
#include "common/languageutilities.h"
#include "common/utilities.h"
#include "kxlibrary/zipmanager.h"
#include "pluginmanager/kxpluginmanager.h"
#include "scenes/kxprofilemanager.h"
#include "store/kxstorecachehandler.h"
#include "store/download/downloader.h"
#include "store/storenames.h"

#include <QCryptographicHash>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QMetaMethod>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTimer>
#include <QUrl>
#include <QtDebug>

namespace {

enum class Kind { Plugin, IconPack, Scene, KeyPadPack, KeycapSkin, Background, Bundle };

struct ProductKind
{
    const char *tag;
    Kind kind;
    const char *suffix; // the installed folder's suffix, for packages
};

const ProductKind kKinds[] = {
    {"getTrevixPlugin", Kind::Plugin, ".doVideva"},
    {"getPolvekPlugin", Kind::Plugin, ".doVideva"},
    {"getTrevixIcon", Kind::IconPack, ".diRuduPack"},
    {"getPolvekIcon", Kind::IconPack, ".polvekicon"},
    {"getTrevixScene", Kind::Scene, ""},
    {"getPolvekScene", Kind::Scene, ""},
    {"getTrevixNumberKeycap", Kind::KeyPadPack, ""},
    {"getPolvekKeycapSkin", Kind::KeycapSkin, ""},
    {"getTrevixAnimatedBackground", Kind::Background, ""},
    {"getPolvekAnimatedBackground", Kind::Background, ""},
    {"getTrevixBundle", Kind::Bundle, ""},
};

const ProductKind *kindOf(const QString &tag)
{
    for (const ProductKind &entry : kKinds) {
        if (tag == QLatin1String(entry.tag))
            return &entry;
    }
    return nullptr;
}

// A keyboard-screen theme package, by its suffix as the theme import accepts it.
bool isThemeArchive(const QString &fileName)
{
    return QFileInfo(fileName).suffix().compare(QLatin1String("kxtheme"), Qt::CaseInsensitive) == 0;
}

QString tr2(const char *key, const QString &fallback)
{
    return LanguageUtilities::instance()->getTranslation(QString::fromLatin1(key), fallback);
}

// Where a package of the kind is installed, what its one folder must hold besides its
// manifest, and what it is called in a notice.
struct PackageTarget
{
    QString folder;
    QString requiredFolder;
    QString noun;
};

PackageTarget packageTarget(Kind kind)
{
    switch (kind) {
    case Kind::Plugin: return {Utilities::getTrevixPluginsPath(), QString(), QStringLiteral("plug-in")};
    case Kind::IconPack: return {Utilities::getTrevixIconsPath(), QString(), QStringLiteral("icon pack")};
    // A Lorva pad's key-pad pack: its pictures are in "Keycap Skin", where the key-style
    // panel reads them.
    case Kind::KeyPadPack:
        return {Utilities::getAppDataLocation() + QStringLiteral("/keycap"), QStringLiteral("Keycap Skin"),
                QStringLiteral("key-pad pack")};
    case Kind::KeycapSkin:
        return {Utilities::getAppDataLocation() + QStringLiteral("/varnokkeycap"), QString(),
                QStringLiteral("key-cap skin")};
    default: return {};
    }
}

} // namespace

struct KXUser::Job
{
    Downloader *downloader = nullptr;
    QTemporaryDir *folder = nullptr;
    QString title, fileName, target, tag, sha256;
    bool cancelled = false;
    bool installing = false;
};

bool KXUser::isValidProductId(const QString &productId)
{
    static const QRegularExpression allowed(QRegularExpression::anchoredPattern(QStringLiteral("[A-Za-z0-9_-]{1,128}")));
    return allowed.match(productId).hasMatch();
}

QString KXUser::downloadFolder()
{
    const QString folder = Utilities::getAppDataLocation() + QStringLiteral("/accountdownloads");
    QDir().mkpath(folder);
    QFile::setPermissions(folder, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    return folder;
}

void KXUser::setDownloadTimeouts(int connectMs, int inactivityMs)
{
    m_connectTimeoutMs = connectMs;
    m_inactivityTimeoutMs = inactivityMs;
}

void KXUser::onGetPlugin(const QString &token, const QString &id) { requestProduct(token, id, QStringLiteral("getTrevixPlugin")); }
void KXUser::onGetPolvekPlugin(const QString &token, const QString &id) { requestProduct(token, id, QStringLiteral("getPolvekPlugin")); }
void KXUser::onGetIconPack(const QString &token, const QString &id) { requestProduct(token, id, QStringLiteral("getTrevixIcon")); }
void KXUser::onGetPolvekIconPack(const QString &token, const QString &id) { requestProduct(token, id, QStringLiteral("getPolvekIcon")); }
void KXUser::onGetScene(const QString &token, const QString &id) { requestProduct(token, id, QStringLiteral("getTrevixScene")); }
void KXUser::onGetPolvekScene(const QString &token, const QString &id) { requestProduct(token, id, QStringLiteral("getPolvekScene")); }
void KXUser::onGetNumberKeycap(const QString &token, const QString &id) { requestProduct(token, id, QStringLiteral("getTrevixNumberKeycap")); }
void KXUser::onGetVarnokKeycap(const QString &token, const QString &id) { requestProduct(token, id, QStringLiteral("getPolvekKeycapSkin")); }
void KXUser::onGetAnimatedBackground(const QString &token, const QString &id) { requestProduct(token, id, QStringLiteral("getTrevixAnimatedBackground")); }
void KXUser::onGetVarnokAnimatedBackground(const QString &token, const QString &id) { requestProduct(token, id, QStringLiteral("getPolvekAnimatedBackground")); }
void KXUser::onGetKXbundle(const QString &token, const QString &id) { requestProduct(token, id, QStringLiteral("getTrevixBundle")); }

void KXUser::requestProduct(const QString &token, const QString &productId, const QString &tag)
{
    if (token.trimmed().isEmpty())
        return;
    // The id comes from a web link and becomes a path segment of the request.
    if (!isValidProductId(productId)) {
        failNotice(QStringLiteral("The link names no valid product; nothing was downloaded."));
        return;
    }
    if (!(m_loggedIn && token.trimmed() == m_token))
        loginWidthToken(token);
    auto *request = new KXHttpRequest(this);
    connect(request, &KXHttpRequest::onHttpRequestReturn, this,
            [this, request, productId](const QString &, const QString &replyTag, const QString &, const QString &body) {
                request->deleteLater();
                onProductReply(productId, replyTag, body);
            });
    request->getHttpRequest2(m_token, QStringLiteral("/user/productInfo/get/%1").arg(productId), tag, QString());
}

void KXUser::onProductReply(const QString &productId, const QString &tag, const QString &body)
{
    const QJsonObject data = QJsonDocument::fromJson(body.toUtf8()).object().value(QStringLiteral("data")).toObject();
    QString url = data.value(QStringLiteral("downloadUrl")).toString();
    if (url.isEmpty())
        url = data.value(QStringLiteral("url")).toString();
    const QString fileName = data.value(QStringLiteral("fileName")).toString();
    if (url.isEmpty() || fileName.isEmpty()) {
        failNotice(QStringLiteral("The account service sent no download for product %1.").arg(productId));
        return;
    }
    const QString title = data.value(QStringLiteral("title")).toString(fileName);
    startDownload(productId, title, fileName, url, true, tag, data.value(QStringLiteral("sha256")).toString());
}

void KXUser::startDownload(const QString &productId, const QString &title, QString fileName, const QString &url,
                           bool multiPart, const QString &tag, const QString &sha256)
{
    if (!kindOf(tag)) {
        failNotice(QStringLiteral("Unknown product kind %1.").arg(tag));
        return;
    }
    if (m_jobs.contains(productId)) {
        emit sigPrintLog(QStringLiteral("Account: product %1 is already downloading.").arg(productId));
        return;
    }
    // The service names the file and the address: one plain name, over TLS only.
    if (fileName.endsWith(QLatin1String(".tmp")))
        fileName.chop(4);
    if (!StoreNames::isPlainFileName(fileName)) {
        failNotice(QStringLiteral("Refused a download with the file name \"%1\".").arg(fileName));
        return;
    }
    const QUrl address(url);
    if (address.scheme() != QLatin1String("https") || address.host().isEmpty()) {
        failNotice(QStringLiteral("Refused a download that is not https."));
        return;
    }
    // A fresh folder per job: the file never lands over another one.
    auto *folder = new QTemporaryDir(downloadFolder() + QStringLiteral("/job-XXXXXX"));
    if (!folder->isValid()) {
        delete folder;
        failNotice(QStringLiteral("Cannot create a download folder."));
        return;
    }
    auto *job = new Job;
    job->folder = folder;
    job->title = title;
    job->fileName = fileName;
    job->target = folder->filePath(fileName);
    job->tag = tag;
    job->sha256 = sha256.toLower();
    job->downloader = new Downloader(this);
    if (m_connectTimeoutMs > 0)
        job->downloader->setTimeouts(m_connectTimeoutMs, m_inactivityTimeoutMs);
    // A purchased item is a package: no larger than a package may be.
    job->downloader->setMaximumBytes(ZipManager::archiveBytesFor(ZipManager::packageLimits()));
    m_jobs.insert(productId, job);
    connect(job->downloader, &Downloader::sigDownloadProgress, this,
            [this, productId](qint64 received, qint64 total) { emit sigUpdateDownloadProgress(productId, received, total); });
    connect(job->downloader, &Downloader::sigDownloadCompleted, this, [this, productId] { downloadFinished(productId); });
    connect(job->downloader, &Downloader::sigDownloadError, this, [this, productId](QNetworkReply::NetworkError, const QString &text) {
        Job *failed = m_jobs.value(productId);
        if (!failed)
            return;
        finishJob(productId, failed->cancelled ? QString() : QStringLiteral("The download of %1 failed: %2").arg(failed->title, text));
    });
    emit sigAddDownloadItem(productId, title, fileName);
    emit sigPrintLog(QStringLiteral("Account: downloading %1.").arg(fileName));
    if (!job->downloader->readyToDownload(url, job->target, 4, multiPart) && m_jobs.contains(productId))
        finishJob(productId, QStringLiteral("The download of %1 could not start.").arg(title));
}

void KXUser::downloadFinished(const QString &productId)
{
    Job *job = m_jobs.value(productId);
    if (!job)
        return;
    job->installing = true;
    if (!job->sha256.isEmpty()) {
        QFile file(job->target);
        QCryptographicHash hash(QCryptographicHash::Sha256);
        if (!file.open(QIODevice::ReadOnly) || !hash.addData(&file) || QString::fromLatin1(hash.result().toHex()) != job->sha256) {
            finishJob(productId, QStringLiteral("%1 did not arrive intact (checksum); nothing was installed.").arg(job->title));
            return;
        }
    }
    const ProductKind *kind = kindOf(job->tag);
    switch (kind->kind) {
    case Kind::Plugin:
        if (isThemeArchive(job->fileName)) {
            // A theme comes as a plug-in product; the action list's theme import installs it.
            // The download ends when that import reports back (onThemeInstallFinished), as
            // installed or with the reason, and the job folder goes with the archive either way.
            if (!isSignalConnected(QMetaMethod::fromSignal(&KXUser::sigLoadThemePlugin))) {
                finishJob(productId, QStringLiteral("Nothing here installs themes; %1 was not installed.").arg(job->title));
                return;
            }
            emit sigLoadThemePlugin(QDir::toNativeSeparators(job->target), true);
            return; // the job may be gone already: the import can answer before the emit returns
        }
        [[fallthrough]];
    case Kind::IconPack:
    case Kind::KeyPadPack:
    case Kind::KeycapSkin:
        installPackage(productId, job->target);
        return;
    case Kind::Scene: {
        KXProfileManager *profiles = KXProfileManager::instance();
        const bool imported = profiles && profiles->importProfile(job->target);
        finishJob(productId, imported ? QString() : QStringLiteral("The scene %1 could not be imported.").arg(job->title));
        return;
    }
    case Kind::Bundle:
        job->folder->setAutoRemove(false); // the bundle install removes the file when done
        emit sigInstallBundle(job->target);
        finishJob(productId, QString());
        return;
    case Kind::Background:
        // Animated backgrounds come enciphered with the maker's content key; without one set
        // nothing can open them.
        if (Utilities::settingsValue(QStringLiteral("Account/ContentKey")).toString().isEmpty())
            finishJob(productId, QStringLiteral("Animated backgrounds need a content key (setting Account/ContentKey); %1 was not installed.").arg(job->title));
        else
            finishJob(productId, QStringLiteral("Opening animated backgrounds is not built yet; %1 was not installed.").arg(job->title));
        return;
    }
}

void KXUser::onThemeInstallFinished(const QString &archivePath, const QString &installedFolder, const QString &failure)
{
    const QString archive = QDir::cleanPath(QDir::fromNativeSeparators(archivePath));
    QString productId;
    for (auto it = m_jobs.cbegin(); it != m_jobs.cend(); ++it) {
        if (it.value()->installing && isThemeArchive(it.value()->fileName)
            && QDir::cleanPath(QDir::fromNativeSeparators(it.value()->target)) == archive) {
            productId = it.key();
            break;
        }
    }
    if (productId.isEmpty())
        return;
    const QString title = m_jobs.value(productId)->title;
    if (!failure.isEmpty()) {
        finishJob(productId, QStringLiteral("The theme %1 was not installed: %2").arg(title, failure));
        return;
    }
    finishJob(productId, QString());
    emit sigProductInstalled(productId, installedFolder);
}

void KXUser::installPackage(const QString &productId, const QString &file)
{
    Job *job = m_jobs.value(productId);
    const QString staging = job->folder->filePath(QStringLiteral("staging"));
    QDir().mkpath(staging);
    auto *zip = new ZipManager(ZipManager::ZipLibrary, this);
    zip->setLimits(ZipManager::packageLimits());
    connect(zip, &ZipManager::unPackageFinish, this, [=](const QString &, const QString &) {
        zip->deleteLater();
        if (m_jobs.contains(productId))
            installFolder(productId, staging);
    });
    connect(zip, &ZipManager::unPackageError, this, [=](const QString &, const QString &reason, const QString &) {
        zip->deleteLater();
        if (m_jobs.contains(productId))
            finishJob(productId, QStringLiteral("The package %1 was refused: %2").arg(QFileInfo(file).fileName(), reason));
    });
    zip->unPackage(file, staging, QByteArray(), QString());
}

void KXUser::installFolder(const QString &productId, const QString &stagingFolder)
{
    Job *job = m_jobs.value(productId);
    const ProductKind *product = kindOf(job->tag);
    const Kind kind = product->kind;
    const QString suffix = QString::fromLatin1(product->suffix);
    const bool plugin = kind == Kind::Plugin;
    const PackageTarget place = packageTarget(kind);
    const QFileInfoList entries =
        QDir(stagingFolder).entryInfoList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    QString name = entries.size() == 1 ? entries.first().fileName() : QString();
    if (plugin)
        name.replace(QLatin1String("KXPlugin"), QLatin1String("doVideva"));
    const bool suffixMatches = plugin ? name.endsWith(suffix) : name.toLower().endsWith(suffix.toLower());
    const QString top = entries.size() == 1 ? entries.first().filePath() : QString();
    const QFileInfo required(top + QLatin1Char('/') + place.requiredFolder);
    if (entries.size() != 1 || !entries.first().isDir() || entries.first().isSymLink() || !StoreNames::isPlainFileName(name)
        || !suffixMatches || !QFileInfo(top + QStringLiteral("/manifest.json")).isFile()
        || (!place.requiredFolder.isEmpty() && (!required.isDir() || required.isSymLink()))) {
        const QString holds = place.requiredFolder.isEmpty()
                                  ? QStringLiteral("a manifest")
                                  : QStringLiteral("a manifest and \"%1\"").arg(place.requiredFolder);
        finishJob(productId, QStringLiteral("%1 is not one %2 folder with %3; nothing was installed.")
                                 .arg(job->title, place.noun, holds));
        return;
    }
    const QString folder = place.folder;
    QDir().mkpath(folder);
    const QString target = folder + QLatin1Char('/') + name;
    const QString old = target + QStringLiteral(".old-") + QString::number(QDateTime::currentMSecsSinceEpoch());
    const bool replacing = QFileInfo::exists(target);
    bool wasRunning = false;
    if (replacing) {
        if (plugin) {
            // A running plug-in stops before its files are replaced.
            KXPluginManager *manager = KXPluginManager::instance();
            wasRunning = !manager->getPluginCode(name, folder).pluginUUID.isEmpty();
            manager->onUninstallPlugin(name, folder);
        }
        if (!QFile::rename(target, old)) {
            finishJob(productId, QStringLiteral("Cannot replace ") + target);
            return;
        }
    }
    if (!QFile::rename(entries.first().filePath(), target)) {
        if (replacing)
            QFile::rename(old, target);
        finishJob(productId, QStringLiteral("Cannot move %1 into %2").arg(name, folder));
        return;
    }
    if (replacing)
        Utilities::deleteFileOrFolder(old);
    const QString nativeFolder = QDir::toNativeSeparators(folder);
    const QString title = job->title;
    finishJob(productId, QString());
    if (plugin) {
        if (!KXStoreCacheHandler::removePluginEntry(name))
            qWarning() << "Account: the store cache still lists" << name;
        const QString notice = tr2("PluginHasBeenInstalled", QStringLiteral("The plug-in has been installed."));
        emit sigCreateTmpNotification(title, notice, QPixmap(), kNoticeDisplayMs);
        saveLocalNotification(name, notice, QStringLiteral("unread"), QDateTime::currentMSecsSinceEpoch(), title,
                              QStringLiteral("plugin"));
        if (replacing) {
            emit sigUpdatePlugin(nativeFolder, name);
            if (wasRunning && KXPluginManager::instance()->getPluginCode(name, folder).pluginUUID.isEmpty())
                KXPluginManager::instance()->loadPlugin(target);
        } else {
            emit sigLoadPlugin(nativeFolder, name);
        }
    } else if (kind == Kind::KeyPadPack) {
        // The shown Lorva pad's view asks for the slot and sends the pack into it.
        emit sigAddKeyPadPack(name, title);
    } else if (kind == Kind::KeycapSkin) {
        emit sigAddKeycapSkin(name, title);
    } else if (replacing) {
        emit sigUpdateIconPack(nativeFolder, name);
    } else {
        emit sigLoadIconPack(nativeFolder, name);
    }
    emit sigProductInstalled(productId, target);
}

void KXUser::finishJob(const QString &productId, const QString &failure)
{
    Job *job = m_jobs.take(productId);
    if (!job)
        return;
    emit sigRemoveDownloadItem(productId);
    if (!failure.isEmpty()) {
        failNotice(failure);
        emit sigDownloadFailed(productId, failure);
    }
    job->downloader->disconnect(this);
    job->downloader->deleteLater();
    delete job->folder; // removes the download and its staging unless handed on
    delete job;
}

void KXUser::onCancelDownload(const QString &productId, const QString &file)
{
    Q_UNUSED(file) // the job knows its own file; a name from the list is not trusted as a path
    Job *job = m_jobs.value(productId);
    if (!job)
        return;
    job->cancelled = true;
    if (job->installing)
        return; // the install in progress completes or fails on its own
    // The downloader removes its partial file when it stops; the job folder goes with the job.
    if (job->downloader->isRunning())
        job->downloader->cancel();
    if (m_jobs.contains(productId))
        finishJob(productId, QString());
}

void KXUser::cancelAllDownloads()
{
    const QStringList ids = m_jobs.keys();
    for (const QString &id : ids)
        onCancelDownload(id, QString());
    // Installs still unpacking end with the object.
    for (Job *job : std::as_const(m_jobs)) {
        job->downloader->disconnect(this);
        delete job->folder;
        delete job;
    }
    m_jobs.clear();
}
