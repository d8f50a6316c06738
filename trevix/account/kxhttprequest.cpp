/*
 * Carries the account service's requests and the file uploads to object storage. Token requests
 * and asynchronous uploads run on a small thread pool and post their results back through deliver,
 * so signals are emitted on the request object's thread; the other transfers block their caller.
 * An upload first fetches temporary credentials and then puts the file with them. Workers hold
 * shared pointers to the Delivery and the cancel flag, never the bare object, so it may be
 * destroyed while they run.
 */
#include "kxhttprequest.h"

#include "account/httptransfer.h"
#include "account/objectstorageclient.h"
#include "common/utilities.h"
#include "edition/kxcoreconfiguration.h"

#include <QFile>
#include <QJsonDocument>
#include <QMutex>
#include <QNetworkReply>
#include <QThreadPool>
#include <QUrl>
#include <QtDebug>

#include <curl/curl.h>

#include <future>
#include <thread>

namespace {

const QString kServiceUrlKey = QStringLiteral("Account/ServiceUrl");
const QString kCrashTokenKey = QStringLiteral("Account/CrashUploadToken");

// Account transfers get their own pool, so a slow service never starves Qt's global one.
QThreadPool &accountPool()
{
    static QThreadPool pool;
    // Initialised once even when several threads arrive together, so the limit is set a single
    // time. A fifth transfer waits in the pool's queue until one of the four threads is free.
    static const bool configured = [] {
        pool.setMaxThreadCount(4);
        return true;
    }();
    Q_UNUSED(configured)
    return pool;
}

QList<QByteArray> tokenHeaders(const QString &token)
{
    return {"Authorization: " + token.toUtf8(), "satoken: " + token.toUtf8()};
}

// The error codes of Qt's network stack, so both request forms report alike.
int networkErrorCode(const HttpAnswer &answer)
{
    // Meant for answers that are not ok(). Statuses without a case of their own fall into two
    // groups: 502 becomes UnknownServerError, 429 or an unfollowed 302 UnknownContentError.
    if (answer.transferred) {
        switch (answer.status) {
        case 401: return QNetworkReply::AuthenticationRequiredError;
        case 403: return QNetworkReply::ContentAccessDenied;
        case 404: return QNetworkReply::ContentNotFoundError;
        case 500: return QNetworkReply::InternalServerError;
        case 503: return QNetworkReply::ServiceUnavailableError;
        default: return answer.status >= 500 ? QNetworkReply::UnknownServerError : QNetworkReply::UnknownContentError;
        }
    }
    switch (answer.errorCode) {
    case CURLE_COULDNT_CONNECT: return QNetworkReply::ConnectionRefusedError;
    case CURLE_COULDNT_RESOLVE_HOST: return QNetworkReply::HostNotFoundError;
    case CURLE_OPERATION_TIMEDOUT: return QNetworkReply::TimeoutError;
    case CURLE_ABORTED_BY_CALLBACK: return QNetworkReply::OperationCanceledError;
    case CURLE_SSL_CONNECT_ERROR:
    case CURLE_PEER_FAILED_VERIFICATION: return QNetworkReply::SslHandshakeFailedError;
    case CURLE_UNSUPPORTED_PROTOCOL: return QNetworkReply::ProtocolUnknownError;
    case CURLE_TOO_MANY_REDIRECTS: return QNetworkReply::InsecureRedirectError;
    // An answer over the size limit ends up here too, since CURLE_FILESIZE_EXCEEDED has no case
    // above.
    default: return QNetworkReply::UnknownNetworkError;
    }
}

// The "data" object of a JSON answer; false (with a warning) when the body is no JSON object.
bool dataOf(const HttpAnswer &answer, const char *what, QJsonObject *data)
{
    QJsonParseError parseError;
    const QJsonDocument document = QJsonDocument::fromJson(answer.body, &parseError);
    // Only the outer object is required. A missing "data", or one that is not an object, gives an
    // empty object and true, which leaves the refusal to the caller's completeness check.
    if (!document.isObject()) {
        qWarning().noquote() << what << "answer is no JSON object";
        return false;
    }
    *data = document.object().value(QStringLiteral("data")).toObject();
    return true;
}

// Fetches temporary storage credentials and refuses incomplete or expired ones; each refusal
// is logged as a warning.
bool fetchCredentials(HttpCall request, const QDateTime &now, StorageCredentials *credentials)
{
    // The request was passed by value, so the caller's own copy does not get this header.
    request.headers << "Content-Type: application/json";
    const HttpAnswer answer = HttpTransfer::perform(request);
    if (!answer.ok()) {
        qWarning().noquote() << "Storage credentials not received:" << answer.describe();
        return false;
    }
    QJsonObject data;
    if (!dataOf(answer, "Storage credentials", &data))
        return false;
    *credentials = StorageCredentials::fromJson(data);
    // The output is already filled at this point, so callers may use the credentials only when the
    // function returns true.
    if (!credentials->isComplete()) {
        qWarning() << "Storage credentials refused: incomplete";
        return false;
    }
    if (credentials->isExpired(now)) {
        qWarning() << "Storage credentials refused: expired";
        return false;
    }
    return true;
}

} // namespace

// Where a worker's answer goes: the request object while it lives. Its destructor empties
// the target under the lock, so a worker never posts to a destroyed object.
struct KXHttpRequest::Delivery
{
    QMutex lock;
    KXHttpRequest *target = nullptr;
};

// Holds copies of what an upload needs, so that runUpload can work on a pool thread without
// touching the request object. The shared cancel flag outlives that object, and an uploadTimeoutMs
// of 0 sets no total limit.
struct KXHttpRequest::UploadJob
{
    QString token, bucket, key, filePath, stsUrl;
    int credentialsTimeoutMs = 10000;
    int uploadTimeoutMs = 0;
    QDateTime now;
    std::shared_ptr<std::atomic_bool> cancel;
    std::function<void(qint64, qint64)> progress;
};

KXHttpRequest::KXHttpRequest(QObject *parent)
    : QObject(parent), m_delivery(std::make_shared<Delivery>()), m_cancel(std::make_shared<std::atomic_bool>(false))
{
    m_delivery->target = this;
}

KXHttpRequest::~KXHttpRequest()
{
    // The flag goes first so that running transfers stop early. Taking the lock then waits for a
    // deliver in progress; later ones find no target, and Qt discards calls already queued for a
    // destroyed object.
    m_cancel->store(true);
    QMutexLocker locker(&m_delivery->lock);
    m_delivery->target = nullptr;
}

QString KXHttpRequest::serviceUrl()
{
    return Utilities::settingsValue(kServiceUrlKey, KXCoreConfiguration::getAccountServiceUrl()).toString();
}

void KXHttpRequest::setServiceUrl(const QString &url)
{
    Utilities::setSettingsValue(kServiceUrlKey, url);
}

QString KXHttpRequest::endpoint(const QString &path)
{
    // Leaves exactly one slash at each joint: a base ending in "//" with the path "user/oss/sts"
    // gives the host followed by "/interface/user/oss/sts".
    QString base = serviceUrl();
    while (base.endsWith(QLatin1Char('/')))
        base.chop(1);
    return base + QStringLiteral("/interface") + (path.startsWith(QLatin1Char('/')) ? path : QLatin1Char('/') + path);
}

QString KXHttpRequest::crashUploadToken()
{
    return Utilities::settingsValue(kCrashTokenKey).toString();
}

void KXHttpRequest::setCrashUploadToken(const QString &token)
{
    Utilities::setSettingsValue(kCrashTokenKey, token);
}

// Called from workers. The lock is held while the call is queued, so the target cannot be
// destroyed between the test and the post. The answer itself runs later in the target's event
// loop, without the lock; with no target left it is dropped.
void KXHttpRequest::deliver(const std::shared_ptr<Delivery> &delivery, std::function<void(KXHttpRequest *)> answer)
{
    QMutexLocker locker(&delivery->lock);
    if (KXHttpRequest *target = delivery->target)
        QMetaObject::invokeMethod(
            target, [target, answer = std::move(answer)] { answer(target); }, Qt::QueuedConnection);
}

void KXHttpRequest::postHttpRequest2(const QString &token, const QString &path, const QString &tag,
                                     const QString &tag2, const QByteArray &body, bool zhFlag)
{
    sendTokenRequest("POST", token, path, tag, tag2, body, zhFlag);
}

void KXHttpRequest::getHttpRequest2(const QString &token, const QString &path, const QString &tag,
                                    const QString &tag2, bool zhFlag)
{
    sendTokenRequest("GET", token, path, tag, tag2, QByteArray(), zhFlag);
}

void KXHttpRequest::sendTokenRequest(const QByteArray &method, const QString &token, const QString &path,
                                     const QString &tag, const QString &tag2, const QByteArray &body, bool zhFlag)
{
    m_path = path;
    m_tag = tag;
    m_tag2 = tag2;
    HttpCall call;
    call.method = method;
    call.url = endpoint(path);
    call.headers = tokenHeaders(token);
    // "Lang;" is libcurl's form for a header sent with an empty value. Written as "Lang:" it would
    // not be sent at all.
    call.headers << "Content-Type: application/json" << (zhFlag ? QByteArray("Lang: zh-CN") : QByteArray("Lang;"));
    call.body = body;
    call.timeoutMs = m_requestTimeoutMs;
    const std::shared_ptr<Delivery> delivery = m_delivery;
    const std::shared_ptr<std::atomic_bool> cancel = m_cancel;
    accountPool().start([call, delivery, cancel]() mutable {
        // The call holds a bare pointer; the captured shared pointer keeps the flag alive until
        // the transfer ends, even if the request object is gone by then.
        call.cancel = cancel.get();
        const HttpAnswer answer = HttpTransfer::perform(call);
        deliver(delivery, [answer](KXHttpRequest *request) {
            const QString body = QString::fromUtf8(answer.body);
            if (!answer.ok()) {
                // Logs the path alone, so a query string does not reach the log.
                qWarning().noquote() << "Request" << QUrl(request->m_path).path() << "failed:" << answer.describe();
                // The text is the server's body when a status came back, and the transfer's error
                // otherwise.
                emit request->onHttpRequestReturnError(request->m_path, networkErrorCode(answer),
                                                       answer.transferred ? body : answer.error);
            }
            // Emitted after a failure as well, so a listener to both signals gets two calls for
            // one failed request. AIServiceTokenLogin relies on this order.
            emit request->onHttpRequestReturn(request->m_path, request->m_tag, request->m_tag2, body);
        });
    });
}

QByteArray KXHttpRequest::blockingGetWithTimeout(const QString &url, int timeoutMs)
{
    // Used for the warnings: the query, fragment and user info may hold secrets and are cut off.
    const QString shown = QUrl(url).adjusted(QUrl::RemoveQuery | QUrl::RemoveFragment | QUrl::RemoveUserInfo).toString();
    if (!HttpTransfer::isHttps(url)) {
        qWarning().noquote() << "Blocking GET refused, not an https address:" << shown;
        return {};
    }
    std::atomic_bool abort{false};
    HttpCall call;
    call.url = url;
    call.headers << "Content-Type: application/json";
    call.timeoutMs = timeoutMs;
    call.cancel = &abort;
    // Runs on a thread of its own, so it does not wait for a free place in accountPool. The future
    // is taken before the task is moved into the thread.
    std::packaged_task<HttpAnswer()> task([&call] { return HttpTransfer::perform(call); });
    std::future<HttpAnswer> result = task.get_future();
    std::thread worker(std::move(task));
    // The call's timeout applies to each redirect hop separately; this wait bounds the whole
    // chain. Setting the flag makes the transfer stop at its next progress call.
    if (result.wait_for(std::chrono::milliseconds(timeoutMs)) != std::future_status::ready)
        abort = true;
    // Must come before the return on every path: the worker uses call and abort, which live on
    // this stack frame. The real wait can therefore last slightly longer than timeoutMs.
    worker.join();
    const HttpAnswer answer = result.get();
    if (!answer.ok()) {
        qWarning().noquote() << "Blocking GET of" << shown << "failed:"
                             << (abort ? QStringLiteral("no answer within %1 ms").arg(timeoutMs) : answer.describe());
        return {};
    }
    return answer.body;
}

KXHttpRequest::UploadJob KXHttpRequest::uploadJob(const QString &token, const QString &bucket, const QString &key,
                                                  const QString &filePath) const
{
    UploadJob job;
    job.token = token;
    job.bucket = bucket;
    job.key = key;
    job.filePath = filePath;
    job.stsUrl = endpoint(QStringLiteral("/user/oss/sts"));
    job.credentialsTimeoutMs = m_credentialsTimeoutMs;
    job.uploadTimeoutMs = 0;
    // The settings and the clock are read here, on the calling thread, so the worker has no need
    // of the object.
    job.now = m_clock ? m_clock() : QDateTime::currentDateTimeUtc();
    job.cancel = m_cancel;
    return job;
}

// Returns 1 when the file is stored and 0 otherwise, with a warning for each failure. Checks that
// need no network come first, so a missing token or an unreadable file costs no request.
int KXHttpRequest::runUpload(const UploadJob &job, QString *address)
{
    if (job.token.isEmpty() || job.bucket.isEmpty() || job.key.isEmpty()) {
        qWarning() << "Upload refused: token, bucket or object key is empty";
        return 0;
    }
    // Only tests that the file can be read; this temporary closes it again at once, and putFile
    // gets the path.
    if (!QFile(job.filePath).open(QIODevice::ReadOnly)) {
        qWarning().noquote() << "Upload refused: cannot read" << job.filePath;
        return 0;
    }
    HttpCall sts;
    sts.url = job.stsUrl;
    sts.headers = tokenHeaders(job.token);
    sts.timeoutMs = job.credentialsTimeoutMs;
    sts.cancel = job.cancel.get();
    StorageCredentials credentials;
    if (!fetchCredentials(sts, job.now, &credentials))
        return 0;
    // The storage client is built from the credentials alone and never sees job.bucket. Without
    // this comparison the file could land in a bucket the caller did not ask for.
    if (credentials.bucket != job.bucket) {
        qWarning().noquote() << "Storage credentials refused: they are for another bucket than" << job.bucket;
        return 0;
    }
    ObjectStorageClient::PutOptions options;
    // Shared files can be large: no total limit, but a store that takes nothing for a minute fails it.
    options.timeoutMs = job.uploadTimeoutMs;
    options.stallTimeoutMs = 60000;
    options.cancel = job.cancel.get();
    options.progress = job.progress;
    const ObjectStorageClient storage(credentials);
    QString error;
    if (!storage.putFile(job.key, job.filePath, options, &error)) {
        qWarning().noquote() << "Upload of" << job.key << "failed:" << error;
        return 0;
    }
    // Written on success only; a caller that does not need the address passes null.
    if (address)
        *address = storage.objectAddress(job.key);
    return 1;
}

// Runs both steps on the calling thread, which blocks until the upload ends, and reports no
// progress.
int KXHttpRequest::uploadFileToALiYunOSS(const QString &token, const QString &bucket, const QString &key,
                                         const QString &filePath)
{
    return runUpload(uploadJob(token, bucket, key, filePath), nullptr);
}

void KXHttpRequest::uploadFileToALiYunOSSAsync(const QString &token, const QString &bucket, const QString &key,
                                               const QString &filePath)
{
    // A cancelled upload leaves the flag set, and it would abort this one at its first progress
    // call.
    m_cancel->store(false);
    UploadJob job = uploadJob(token, bucket, key, filePath);
    const std::shared_ptr<Delivery> delivery = m_delivery;
    // Progress reaches the object's thread in steps of a percent, not per network write.
    auto lastPercent = std::make_shared<int>(-1);
    // Runs on the worker. The last percentage sits behind a shared pointer so that copies of the
    // function share one counter. It starts at -1, so 0 percent is reported as well. With a total
    // of 1000000, values from 10000 to 19999 all give 1 and cause one signal. The lower bound of 1
    // prevents a division by zero.
    job.progress = [delivery, lastPercent](qint64 sent, qint64 total) {
        const int percent = int(sent * 100 / qMax<qint64>(total, 1));
        if (percent == *lastPercent)
            return;
        *lastPercent = percent;
        deliver(delivery, [sent, total](KXHttpRequest *request) { emit request->sigUploadProgress(sent, total); });
    };
    accountPool().start([job, delivery] {
        QString address;
        const int result = runUpload(job, &address);
        // Queued after the progress calls of this upload, so the finish signal arrives last. It
        // comes for failed and cancelled uploads too, with 0 and an empty address.
        deliver(delivery, [result, address](KXHttpRequest *request) { emit request->sigUploadFinished(result, address); });
    });
}

// Returns at once without waiting. The worker notices the flag at a later progress call, and
// sigUploadFinished still follows.
void KXHttpRequest::cancelUpload()
{
    m_cancel->store(true);
}

// Blocks the calling thread and uses the crash-report token from the settings, not a user's.
// Neither transfer is tied to the cancel flag, so cancelUpload does not stop it.
bool KXHttpRequest::uploadCrashFile(const QString &key, const QString &filePath, QString *address)
{
    // Cleared first, so that after a failure the caller does not read an address from an earlier
    // upload.
    if (address)
        address->clear();
    const QString token = crashUploadToken();
    if (token.isEmpty()) {
        qWarning() << "Crash upload skipped: no crash-report credential is configured (Account/CrashUploadToken)";
        return false;
    }
    HttpCall request;
    request.url = endpoint(QStringLiteral("/api/v1/oss/credentials"));
    request.headers << "token: " + token.toUtf8();
    request.timeoutMs = m_requestTimeoutMs;
    StorageCredentials credentials;
    if (!fetchCredentials(request, m_clock ? m_clock() : QDateTime::currentDateTimeUtc(), &credentials))
        return false;
    // The bucket is the one the credentials name; unlike runUpload, there is no requested bucket
    // to compare it with.
    const ObjectStorageClient storage(credentials);
    QString error;
    // Here the whole upload has a time limit, m_uploadTimeoutMs, where runUpload sets only a stall
    // limit.
    if (!storage.putFile(key, filePath, m_uploadTimeoutMs, &error)) {
        qWarning().noquote() << "Upload of" << key << "failed:" << error;
        return false;
    }
    if (address)
        *address = storage.objectAddress(key);
    return true;
}

// Sends the report as one compact JSON object and blocks until the service answers. The dump and
// log files themselves are not sent, only the addresses passed in.
bool KXHttpRequest::postAddErrorLogRequest(const QString &description, const QString &deviceName,
                                           const QString &softName, const QString &dumpAddress,
                                           const QString &logAddress, const QString &version, int logFileCount)
{
    const QJsonObject record{
        {QStringLiteral("describe"), description},
        {QStringLiteral("version"), version},
        {QStringLiteral("platform"), QStringLiteral("linux")},
        {QStringLiteral("deviceName"), deviceName},
        {QStringLiteral("softName"), softName},
        {QStringLiteral("errorDmp"), dumpAddress},
        {QStringLiteral("errorTxt"), logAddress},
        {QStringLiteral("errorTxtCount"), logFileCount},
    };
    const QString token = crashUploadToken();
    if (token.isEmpty()) {
        qWarning() << "Error report skipped: no crash-report credential is configured (Account/CrashUploadToken)";
        return false;
    }
    HttpCall request;
    request.method = "POST";
    request.url = endpoint(QStringLiteral("/api/v1/errorLog/add"));
    request.headers << "Content-Type: application/json" << "token: " + token.toUtf8();
    request.body = QJsonDocument(record).toJson(QJsonDocument::Compact);
    request.timeoutMs = m_requestTimeoutMs;
    const HttpAnswer answer = HttpTransfer::perform(request);
    // Acceptance is judged by the HTTP status alone: a 2xx gives true, and the answer's body is
    // not looked at.
    if (!answer.ok()) {
        qWarning().noquote() << "Error report not accepted:" << answer.describe();
        return false;
    }
    return true;
}
