/*
 * Performs blocking HTTPS transfers with libcurl. HttpTransfer::perform checks the address, lets
 * performOnce make a single request, and decides itself whether a redirect is followed.
 * performOnce sets up a fresh handle per request and hands libcurl small state structs on its own
 * stack, through which the callbacks collect the answer, feed the upload and watch for
 * cancellation. The extra certificate authorities are the state shared between threads, and a
 * mutex guards them.
 */
#include "httptransfer.h"

#include <QCoreApplication>
#include <QFile>
#include <QMutex>
#include <QScopeGuard>
#include <QThread>
#include <QUrl>

#include <curl/curl.h>
#include <openssl/crypto.h>

#include <memory>

namespace {

QMutex &authorityLock()
{
    static QMutex lock;
    return lock;
}

// Hold authorityLock while using the returned reference. Both this and the lock are function-local
// statics, created on first use, so they do not depend on the initialisation order of other files.
QByteArray &extraAuthorities()
{
    static QByteArray pem;
    return pem;
}

// Returns a copy, so the lock is released before the transfer begins. An empty result means that
// no extra authorities are set and libcurl's usual choice applies.
QByteArray authorityBundle()
{
    QMutexLocker locker(&authorityLock());
    if (extraAuthorities().isEmpty())
        return {};
    // The system's authorities stay trusted beside the extra ones.
    QByteArray bundle;
    // When this file cannot be opened, the bundle holds the extra authorities alone. The added
    // newline keeps the last system certificate and the first extra one from running together on
    // one line.
    QFile system(QStringLiteral("/etc/ssl/certs/ca-certificates.crt"));
    if (system.open(QIODevice::ReadOnly))
        bundle = system.readAll() + '\n';
    return bundle + extraAuthorities();
}

struct AnswerBody
{
    QByteArray *body = nullptr;
    qint64 maxBytes = 0;
    bool exceeded = false;
};

// Appends a block to the answer unless the total would pass the limit; a limit of 0 turns the
// check off. With a limit of 1000 and 900 bytes stored, a block of 100 is taken and one of 101
// stops the transfer.
size_t collect(char *data, size_t size, size_t count, void *userData)
{
    auto *state = static_cast<AnswerBody *>(userData);
    const qint64 bytes = qint64(size * count);
    if (state->maxBytes > 0 && state->body->size() + bytes > state->maxBytes) {
        // Anything but the count handed in makes libcurl stop the transfer.
        state->exceeded = true;
        return 0;
    }
    state->body->append(data, qsizetype(bytes));
    return size * count;
}

struct UploadState
{
    QFile *file = nullptr;
    qint64 expected = 0;
    qint64 sent = 0;
    bool sizeChanged = false;
};

// Feeds libcurl at most the bytes still owed: with 1000 expected and 900 sent, a larger buffer
// still gets 100. Returning 0 ends the upload normally.
size_t readUpload(char *buffer, size_t size, size_t count, void *userData)
{
    auto *state = static_cast<UploadState *>(userData);
    const qint64 wanted = qMin(qint64(size * count), state->expected - state->sent);
    if (wanted <= 0)
        return 0;
    // Compares the whole file's size with the announced one before each read, so uploadSize must
    // be the full size of the file. A file that grows would otherwise be stored cut off.
    if (state->file->size() != state->expected) {
        state->sizeChanged = true;
        return CURL_READFUNC_ABORT;
    }
    const qint64 n = state->file->read(buffer, wanted);
    if (n <= 0) {
        // The file ended before the size announced: it shrank during the upload.
        state->sizeChanged = true;
        return CURL_READFUNC_ABORT;
    }
    state->sent += n;
    return size_t(n);
}

struct ProgressState
{
    const HttpCall *call = nullptr;
};

// libcurl calls this regularly on the transferring thread, even while no data moves. A non-zero
// return aborts the transfer, which is how the cancel flag takes effect. Progress is reported for
// sent data only, so a plain GET reports none.
int onProgress(void *userData, curl_off_t, curl_off_t, curl_off_t uploadTotal, curl_off_t uploaded)
{
    const HttpCall *call = static_cast<ProgressState *>(userData)->call;
    if (call->cancel && call->cancel->load())
        return 1;
    if (call->progress && uploadTotal > 0)
        call->progress(qint64(uploaded), qint64(uploadTotal));
    return 0;
}

HttpAnswer performOnce(const HttpCall &call, const QString &url, QString *redirect)
{
    HttpAnswer answer;
    std::unique_ptr<CURL, decltype(&curl_easy_cleanup)> curl(curl_easy_init(), curl_easy_cleanup);
    if (!curl) {
        answer.error = QStringLiteral("cannot start an HTTP transfer");
        return answer;
    }
    curl_slist *headers = nullptr;
    for (const QByteArray &header : call.headers)
        headers = curl_slist_append(headers, header.constData());
    // libcurl would otherwise wait for a "100 Continue" before each streamed body.
    headers = curl_slist_append(headers, "Expect:");
    // libcurl does not copy the header list, so it has to live until the transfer is over.
    std::unique_ptr<curl_slist, decltype(&curl_slist_free_all)> headerList(headers, curl_slist_free_all);

    const QByteArray address = url.toUtf8();
    CURL *handle = curl.get();
    curl_easy_setopt(handle, CURLOPT_URL, address.constData());
    curl_easy_setopt(handle, CURLOPT_HTTPHEADER, headerList.get());
    AnswerBody body{&answer.body, call.maxAnswerBytes, false};
    curl_easy_setopt(handle, CURLOPT_WRITEFUNCTION, collect);
    curl_easy_setopt(handle, CURLOPT_WRITEDATA, &body);
    // Refuses a too large answer as soon as the server announces its size. collect covers answers
    // that come without an announced size.
    if (call.maxAnswerBytes > 0)
        curl_easy_setopt(handle, CURLOPT_MAXFILESIZE_LARGE, curl_off_t(call.maxAnswerBytes));
    curl_easy_setopt(handle, CURLOPT_TIMEOUT_MS, long(call.timeoutMs));
    // Keeps libcurl from using signals for its timeouts, which does not suit a process where
    // transfers run on several threads.
    curl_easy_setopt(handle, CURLOPT_NOSIGNAL, 1L);
    if (call.stallTimeoutMs > 0) {
        curl_easy_setopt(handle, CURLOPT_LOW_SPEED_LIMIT, 1L);
        // libcurl counts this in whole seconds, and 0 would switch the check off: 60000 gives 60,
        // 1500 gives 1, and 500 is raised to 1.
        curl_easy_setopt(handle, CURLOPT_LOW_SPEED_TIME, long(qMax(1, call.stallTimeoutMs / 1000)));
    }
    curl_easy_setopt(handle, CURLOPT_PROTOCOLS_STR, "https");
    // perform must see each redirect to check its origin before the headers are sent there.
    curl_easy_setopt(handle, CURLOPT_FOLLOWLOCATION, 0L);
    // Object keys are text: "." and ".." segments reach the server as they are.
    curl_easy_setopt(handle, CURLOPT_PATH_AS_IS, 1L);
    const QByteArray bundle = authorityBundle();
    // The blob takes the place of libcurl's own authority file, which is why authorityBundle
    // includes the system's certificates. SSL_CERT_FILE is looked at only when there is no bundle.
    curl_blob blob{const_cast<char *>(bundle.constData()), size_t(bundle.size()), CURL_BLOB_COPY};
    if (!bundle.isEmpty())
        curl_easy_setopt(handle, CURLOPT_CAINFO_BLOB, &blob);
    else if (const QByteArray file = qgetenv("SSL_CERT_FILE"); !file.isEmpty())
        curl_easy_setopt(handle, CURLOPT_CAINFO, file.constData());

    // Stays without a file unless the method is PUT, and the size check after the transfer is then
    // skipped.
    UploadState upload;
    if (call.method == "PUT") {
        upload.file = call.upload;
        upload.expected = call.uploadSize;
        curl_easy_setopt(handle, CURLOPT_UPLOAD, 1L);
        curl_easy_setopt(handle, CURLOPT_READFUNCTION, readUpload);
        curl_easy_setopt(handle, CURLOPT_READDATA, &upload);
        curl_easy_setopt(handle, CURLOPT_INFILESIZE_LARGE, curl_off_t(call.uploadSize));
        curl_easy_setopt(handle, CURLOPT_UPLOAD_BUFFERSIZE, 512L * 1024L);
    } else if (call.method == "POST") {
        // libcurl keeps only the pointer, so call.body must stay unchanged during the transfer.
        // The explicit size lets the body hold zero bytes.
        curl_easy_setopt(handle, CURLOPT_POSTFIELDS, call.body.constData());
        curl_easy_setopt(handle, CURLOPT_POSTFIELDSIZE_LARGE, curl_off_t(call.body.size()));
    }
    ProgressState progress{&call};
    if (call.cancel || call.progress) {
        // Without this libcurl never calls the progress function, and the cancel flag would go
        // unnoticed.
        curl_easy_setopt(handle, CURLOPT_NOPROGRESS, 0L);
        curl_easy_setopt(handle, CURLOPT_XFERINFOFUNCTION, onProgress);
        curl_easy_setopt(handle, CURLOPT_XFERINFODATA, &progress);
    }

    const CURLcode result = curl_easy_perform(handle);
    // Tested before the result code: an abort from readUpload would otherwise read as "cancelled".
    // The second condition also catches a file that changed after its last byte was read, even
    // when the server accepted the upload.
    if (upload.sizeChanged || (upload.file && upload.file->size() != upload.expected)) {
        answer.error = QStringLiteral("the file changed size during the upload");
        answer.errorCode = CURLE_ABORTED_BY_CALLBACK;
        return answer;
    }
    // collect's refusal reaches here as a write error, so the flag is what identifies it. The
    // partial body is dropped.
    if (body.exceeded || result == CURLE_FILESIZE_EXCEEDED) {
        answer.body.clear();
        answer.errorCode = int(CURLE_FILESIZE_EXCEEDED);
        answer.error = AnswerLimit::refusal(call.maxAnswerBytes);
        return answer;
    }
    if (result != CURLE_OK) {
        answer.errorCode = int(result);
        answer.error = result == CURLE_ABORTED_BY_CALLBACK ? QStringLiteral("cancelled")
                                                           : QString::fromUtf8(curl_easy_strerror(result));
        return answer;
    }
    // Holds for each status, 404 and 500 included; HttpAnswer::ok tells success apart.
    answer.transferred = true;
    curl_easy_getinfo(handle, CURLINFO_RESPONSE_CODE, &answer.status);
    char *location = nullptr;
    // libcurl has already resolved the target to an absolute address. The string belongs to the
    // handle and is copied before the handle is cleaned up.
    if (answer.status >= 300 && answer.status < 400
        && curl_easy_getinfo(handle, CURLINFO_REDIRECT_URL, &location) == CURLE_OK && location)
        *redirect = QString::fromUtf8(location);
    return answer;
}

} // namespace

QString HttpAnswer::describe() const
{
    return transferred ? QStringLiteral("HTTP %1").arg(status) : error;
}

namespace HttpTransfer {

bool isHttps(const QString &url)
{
    const QUrl address(url);
    return address.isValid() && address.scheme() == QLatin1String("https") && !address.host().isEmpty();
}

// A missing port counts as 443, so an address without a port matches one with ":443" but not one
// with ":8443".
bool sameOrigin(const QString &a, const QString &b)
{
    const QUrl first(a), second(b);
    return first.scheme() == second.scheme() && first.host().compare(second.host(), Qt::CaseInsensitive) == 0
           && first.port(443) == second.port(443);
}

void setExtraCertificateAuthorities(const QByteArray &pem)
{
    QMutexLocker locker(&authorityLock());
    extraAuthorities() = pem;
}

HttpAnswer perform(const HttpCall &call)
{
    // A worker frees OpenSSL's state of its thread before it goes back to its pool. Left to the
    // thread's exit, that state is freed while the program's end frees OpenSSL itself (the
    // pools' threads end during exit), and the two free the same memory.
    const auto releaseThreadState = qScopeGuard([] {
        // The application's main thread keeps its state. The guard is declared first and so runs
        // last, after performOnce has cleaned up its handle.
        const QCoreApplication *application = QCoreApplication::instance();
        if (!application || QThread::currentThread() != application->thread())
            OPENSSL_thread_stop();
    });
    QString url = call.url;
    // Hop 0 is the original request. Five redirects may be followed, so a redirect answered to the
    // sixth request (hop 5) is refused. Each hop has the full timeoutMs to itself.
    for (int hop = 0;; ++hop) {
        if (!isHttps(url)) {
            HttpAnswer refused;
            refused.errorCode = CURLE_UNSUPPORTED_PROTOCOL;
            refused.error = QStringLiteral("refused an address that is not https");
            return refused;
        }
        QString redirect;
        HttpAnswer answer = performOnce(call, url, &redirect);
        // An upload is never repeated, since its file has already been read; the redirect answer
        // goes back to the caller, where ok() is false.
        if (redirect.isEmpty() || !call.followSameOriginRedirects || call.upload)
            return answer;
        if (!sameOrigin(url, redirect) || hop >= 5) {
            HttpAnswer refused;
            refused.errorCode = CURLE_TOO_MANY_REDIRECTS;
            refused.error = hop >= 5 ? QStringLiteral("too many redirects")
                                     : QStringLiteral("refused a redirect to another origin");
            return refused;
        }
        url = redirect;
    }
}

} // namespace HttpTransfer
