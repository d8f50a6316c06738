#include "store/download/downloader.h"

#include "common/languageutilities.h"
#include "os/answerlimit.h"
#include "os/httpranges.h"

#include <QDir>
#include <QEventLoop>
#include <QFileInfo>
#include <QNetworkAccessManager>
#include <QNetworkInformation>
#include <QNetworkRequest>
#include <QSslConfiguration>
#include <QThread>
#include <QTimer>
#include <QtDebug>

#include <cstdio>
#include <mutex>

namespace {

std::mutex g_staticsMutex;
QList<QSslCertificate> g_trusted;
Downloader::OnlineProbe g_onlineProbe;

// Progress is told at most once per this many bytes (and at the end).
constexpr qint64 kProgressStep = 256 * 1024;

QList<QSslCertificate> extraAuthorities()
{
    std::lock_guard locker(g_staticsMutex);
    if (!g_trusted.isEmpty())
        return g_trusted;
    const QString file = qEnvironmentVariable("SSL_CERT_FILE");
    return file.isEmpty() ? QList<QSslCertificate>() : QSslCertificate::fromPath(file);
}

std::optional<bool> systemOnline()
{
    if (!QNetworkInformation::instance()) {
#if QT_VERSION >= QT_VERSION_CHECK(6, 4, 0)
        QNetworkInformation::loadBackendByName(QStringLiteral("networkmanager"));
#else
        QNetworkInformation::load(QStringLiteral("networkmanager"));
#endif
    }
    const QNetworkInformation *information = QNetworkInformation::instance();
    if (!information)
        return std::nullopt;
    switch (information->reachability()) {
    case QNetworkInformation::Reachability::Online:
        return true;
    case QNetworkInformation::Reachability::Unknown:
        return std::nullopt;
    default:
        return false;
    }
}

int httpStatus(const QNetworkReply *reply)
{
    return reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
}

} // namespace

Downloader::Downloader(QObject *parent) : QObject(parent) {}

Downloader::~Downloader()
{
    if (m_running) {
        dropParts();
        if (m_file) {
            m_file->close();
            m_file->remove();
        }
    }
}

bool Downloader::checkIsNetworkOnline() const
{
    OnlineProbe probe;
    {
        std::lock_guard locker(g_staticsMutex);
        probe = g_onlineProbe;
    }
    const std::optional<bool> answer = probe ? probe() : systemOnline();
    return answer.value_or(true);
}

void Downloader::setOnlineProbe(OnlineProbe probe)
{
    std::lock_guard locker(g_staticsMutex);
    g_onlineProbe = std::move(probe);
}

void Downloader::setTrustedCertificates(const QList<QSslCertificate> &certificates)
{
    std::lock_guard locker(g_staticsMutex);
    g_trusted = certificates;
}

QList<QSslCertificate> Downloader::trustedAuthorities()
{
    return extraAuthorities();
}

bool Downloader::isDownloadableAddress(const QUrl &url)
{
    const QString scheme = url.scheme().toLower();
    return url.isValid() && (scheme == QLatin1String("http") || scheme == QLatin1String("https"))
           && !url.host().isEmpty();
}

void Downloader::setTimeouts(int connectTimeoutMs, int inactivityTimeoutMs)
{
    if (m_running || connectTimeoutMs <= 0 || inactivityTimeoutMs <= 0)
        return;
    m_connectTimeoutMs = connectTimeoutMs;
    m_inactivityTimeoutMs = inactivityTimeoutMs;
}

void Downloader::setMaximumBytes(qint64 bytes)
{
    if (!m_running && bytes >= 0)
        m_maxBytes = bytes;
}

bool Downloader::refuseOverLimit(qint64 bytes)
{
    if (m_maxBytes <= 0 || bytes <= m_maxBytes)
        return false;
    fail(QNetworkReply::UnknownContentError, AnswerLimit::refusal(m_maxBytes));
    return true;
}

QNetworkAccessManager *Downloader::manager()
{
    if (!m_manager)
        m_manager = new QNetworkAccessManager(this);
    return m_manager;
}

QNetworkRequest Downloader::makeRequest(const QUrl &url, bool followRedirects) const
{
    QNetworkRequest request(url);
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute,
                         followRedirects ? QNetworkRequest::NoLessSafeRedirectPolicy : QNetworkRequest::ManualRedirectPolicy);
    request.setMaximumRedirectsAllowed(5);
    // The bytes counted are the file's bytes: no transfer compression.
    request.setRawHeader("Accept-Encoding", "identity");
    request.setHeader(QNetworkRequest::UserAgentHeader, QByteArrayLiteral("Trevix-Downloader/1.0"));
    if (url.scheme().compare(QLatin1String("https"), Qt::CaseInsensitive) == 0) {
        const QList<QSslCertificate> extra = extraAuthorities();
        if (!extra.isEmpty()) {
            QSslConfiguration configuration = QSslConfiguration::defaultConfiguration();
            configuration.addCaCertificates(extra);
            request.setSslConfiguration(configuration);
        }
    }
    return request;
}

QByteArray Downloader::downloadAppInformation(const QString &address, bool followRedirects)
{
    const QUrl url(address);
    if (!isDownloadableAddress(url)) {
        emit sigDownloadError(QNetworkReply::ProtocolUnknownError, LanguageUtilities::text("DownloaderInvalidParameters", QStringLiteral("Invalid download parameters")));
        return {};
    }
    const QNetworkRequest request = makeRequest(url, followRedirects);
    const int connectMs = m_connectTimeoutMs;
    const int inactivityMs = m_inactivityTimeoutMs;
    const qint64 maxBytes = m_maxBytes > 0 ? m_maxBytes : AnswerLimit::kDocumentBytes;
    QByteArray body;
    QNetworkReply::NetworkError error = QNetworkReply::NoError;
    QString errorText;
    std::unique_ptr<QThread> worker(QThread::create([&] {
        QNetworkAccessManager network;
        QEventLoop loop;
        QTimer timer;
        timer.setSingleShot(true);
        bool timedOut = false;
        QNetworkReply *reply = network.get(request);
        AnswerLimit::watch(reply, maxBytes);
        QObject::connect(&timer, &QTimer::timeout, &loop, [&] {
            timedOut = true;
            reply->abort();
        });
        QObject::connect(reply, &QNetworkReply::metaDataChanged, &loop, [&] { timer.start(inactivityMs); });
        QObject::connect(reply, &QNetworkReply::readyRead, &loop, [&] { timer.start(inactivityMs); });
        QObject::connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
        timer.start(connectMs);
        loop.exec();
        const int status = httpStatus(reply);
        if (AnswerLimit::exceeded(reply)) {
            error = QNetworkReply::UnknownContentError;
            errorText = AnswerLimit::refusal(maxBytes);
        } else if (timedOut) {
            error = QNetworkReply::TimeoutError;
            errorText = LanguageUtilities::text("DownloaderRequestTimedOut", QStringLiteral("Request timed out: ")) + url.toDisplayString();
        } else if (reply->error() != QNetworkReply::NoError) {
            error = reply->error();
            errorText = reply->errorString();
        } else if (status != 0 && (status < 200 || status > 299)) {
            error = QNetworkReply::UnknownContentError;
            errorText = LanguageUtilities::text("DownloaderHttpStatus", QStringLiteral("HTTP status %1 for %2")).arg(status).arg(url.toDisplayString());
        } else {
            body = reply->readAll();
        }
        delete reply;
    }));
    worker->start();
    worker->wait();
    if (error != QNetworkReply::NoError) {
        qWarning().noquote() << "downloadAppInformation failed:" << errorText;
        emit sigDownloadError(error, errorText);
        return {};
    }
    return body;
}

bool Downloader::begin(const QString &address, const QString &targetPath)
{
    const QUrl url(address);
    if (m_running) {
        emit sigDownloadError(QNetworkReply::OperationNotImplementedError, LanguageUtilities::text("DownloaderAlreadyRunning", QStringLiteral("A download is running already")));
        return false;
    }
    if (!isDownloadableAddress(url) || targetPath.isEmpty()) {
        emit sigDownloadError(QNetworkReply::ProtocolUnknownError, LanguageUtilities::text("DownloaderInvalidParameters", QStringLiteral("Invalid download parameters")));
        return false;
    }
    const QFileInfo target(targetPath);
    if (target.isDir() || !QDir().mkpath(target.absolutePath())) {
        emit sigDownloadError(QNetworkReply::UnknownContentError, LanguageUtilities::text("DownloaderCannotWriteTarget", QStringLiteral("Cannot write ")) + targetPath);
        return false;
    }
    m_file = std::make_unique<QFile>(partPath(target.absoluteFilePath()));
    if (!m_file->open(QIODevice::ReadWrite | QIODevice::Truncate)) {
        const QString text = LanguageUtilities::text("DownloaderCannotOpen", QStringLiteral("Cannot open %1: %2")).arg(m_file->fileName(), m_file->errorString());
        m_file.reset();
        emit sigDownloadError(QNetworkReply::UnknownContentError, text);
        return false;
    }
    m_url = url;
    m_target = target.absoluteFilePath();
    m_running = true;
    m_ranged = false;
    m_total = -1;
    m_lastTold = -1;
    return true;
}

bool Downloader::downloadAsync(const QString &address, const QString &targetPath, bool followRedirects)
{
    if (!begin(address, targetPath))
        return false;
    m_followRedirects = followRedirects;
    startSingle(m_url);
    return true;
}

bool Downloader::readyToDownload(const QString &address, const QString &targetPath, int parts, bool multiPart)
{
    if (!begin(address, targetPath))
        return false;
    m_followRedirects = true;
    if (multiPart && parts > 1)
        startProbe(m_url, parts);
    else
        startSingle(m_url);
    return true;
}

void Downloader::startProbe(const QUrl &url, int parts)
{
    QNetworkReply *reply = manager()->head(makeRequest(url, m_followRedirects));
    m_probe = reply;
    m_probeTimer = new QTimer(this);
    m_probeTimer->setSingleShot(true);
    connect(m_probeTimer, &QTimer::timeout, this, [this] { fail(QNetworkReply::TimeoutError, LanguageUtilities::text("DownloaderTimedOut", QStringLiteral("Download timed out"))); });
    m_probeTimer->start(m_connectTimeoutMs);
    connect(reply, &QNetworkReply::finished, this, [this, reply, parts] {
        if (reply != m_probe)
            return;
        m_probe = nullptr;
        delete std::exchange(m_probeTimer, nullptr);
        reply->deleteLater();
        const qint64 size = reply->header(QNetworkRequest::ContentLengthHeader).toLongLong();
        const bool ranges = reply->rawHeader("Accept-Ranges").toLower().contains("bytes");
        const int status = httpStatus(reply);
        const QUrl finalUrl = reply->url().isValid() ? reply->url() : m_url;
        if (reply->error() == QNetworkReply::NoError && status == 200 && refuseOverLimit(size))
            return;
        if (reply->error() == QNetworkReply::NoError && status == 200 && ranges && size >= parts)
            startRanged(finalUrl, size, parts);
        else
            // No size, no ranges or HEAD not served: the plain GET says what is wrong, if anything.
            startSingle(reply->error() == QNetworkReply::NoError ? finalUrl : m_url);
    });
}

void Downloader::watch(Part &part)
{
    const int index = int(m_parts.size()) - 1;
    part.timer = new QTimer(this);
    part.timer->setSingleShot(true);
    connect(part.timer, &QTimer::timeout, this, [this, index] { onPartTimeout(index); });
    QNetworkReply *reply = part.reply;
    // The reply's buffer is drained at every readyRead, so a slow disk never holds more than
    // what one read brought.
    connect(reply, &QNetworkReply::metaDataChanged, this, [this, index] { onPartHeaders(index); });
    connect(reply, &QNetworkReply::readyRead, this, [this, index] { onPartData(index); });
    connect(reply, &QNetworkReply::finished, this, [this, index] { onPartFinished(index); });
    part.timer->start(m_connectTimeoutMs);
}

void Downloader::startSingle(const QUrl &url)
{
    dropParts();
    m_ranged = false;
    m_total = -1;
    m_file->resize(0);
    m_file->seek(0);
    m_parts.append(Part());
    Part &part = m_parts.last();
    part.reply = manager()->get(makeRequest(url, m_followRedirects));
    watch(part);
}

void Downloader::startRanged(const QUrl &url, qint64 size, int parts)
{
    dropParts();
    m_ranged = true;
    m_total = size;
    if (!m_file->resize(size)) {
        fail(QNetworkReply::UnknownContentError, LanguageUtilities::text("DownloaderNoRoom", QStringLiteral("Cannot make room for ")) + m_target);
        return;
    }
    for (const auto &range : HttpRanges::split(size, parts)) {
        QNetworkRequest request = makeRequest(url, m_followRedirects);
        request.setRawHeader("Range", HttpRanges::requestValue(range.first, range.second));
        m_parts.append(Part());
        Part &part = m_parts.last();
        part.start = range.first;
        part.end = range.second;
        part.reply = manager()->get(request);
        watch(part);
    }
}

void Downloader::onPartHeaders(int index)
{
    if (index >= m_parts.size() || !m_parts[index].reply)
        return;
    Part &part = m_parts[index];
    QNetworkReply *reply = part.reply;
    const int status = httpStatus(reply);
    if (status >= 300 && status < 400)
        return; // a redirect being followed; the next answer's headers come later
    if (part.headersSeen)
        return;
    part.headersSeen = true;
    part.timer->start(m_inactivityTimeoutMs);
    if (!m_ranged) {
        if (status == 200) {
            const QVariant length = reply->header(QNetworkRequest::ContentLengthHeader);
            m_total = length.isValid() ? length.toLongLong() : -1;
            refuseOverLimit(m_total);
        }
        return;
    }
    // A server that ignores Range would send the whole file to every part.
    HttpRanges::ContentRange range;
    const QVariant length = reply->header(QNetworkRequest::ContentLengthHeader);
    const bool matches = status == 206 && HttpRanges::parseContentRange(reply->rawHeader("Content-Range"), &range)
                         && range.first == part.start && range.last == part.end - 1 && range.total == m_total
                         && (!length.isValid() || length.toLongLong() == part.end - part.start);
    if (!matches) {
        qInfo().noquote() << "Ranged answer" << status << reply->rawHeader("Content-Range")
                          << "does not match; one GET of" << m_url.toDisplayString();
        fallBackToSingle();
    }
}

void Downloader::onPartData(int index)
{
    if (index >= m_parts.size() || !m_parts[index].reply)
        return;
    Part &part = m_parts[index];
    QNetworkReply *reply = part.reply;
    const int status = httpStatus(reply);
    if (!part.headersSeen || (status >= 300 && status < 400) || status >= 400)
        return; // the body of a redirect or of an error answer is not the file
    const QByteArray data = reply->readAll();
    if (data.isEmpty())
        return;
    part.timer->start(m_inactivityTimeoutMs);
    if (m_ranged && part.written + data.size() > part.end - part.start) {
        fallBackToSingle();
        return;
    }
    if (!m_ranged && refuseOverLimit(part.written + data.size()))
        return;
    const qint64 position = m_ranged ? part.start + part.written : part.written;
    if (!m_file->seek(position) || m_file->write(data) != data.size()) {
        fail(QNetworkReply::UnknownContentError, LanguageUtilities::text("DownloaderCannotWrite", QStringLiteral("Cannot write %1: %2")).arg(m_file->fileName(), m_file->errorString()));
        return;
    }
    part.written += data.size();
    emitProgress();
}

void Downloader::onPartFinished(int index)
{
    if (index >= m_parts.size() || !m_parts[index].reply)
        return;
    QNetworkReply *reply = m_parts[index].reply;
    const int status = httpStatus(reply);
    if (reply->error() != QNetworkReply::NoError) {
        if (m_ranged && status == 416) {
            fallBackToSingle();
            return;
        }
        fail(reply->error(), reply->errorString());
        return;
    }
    if (status != 0 && (status < 200 || status > 299)) {
        fail(QNetworkReply::UnknownContentError, LanguageUtilities::text("DownloaderHttpStatus", QStringLiteral("HTTP status %1 for %2")).arg(status).arg(m_url.toDisplayString()));
        return;
    }
    onPartData(index);
    if (!m_running || index >= m_parts.size() || !m_parts[index].reply)
        return;
    Part &part = m_parts[index];
    const qint64 expected = m_ranged ? part.end - part.start : m_total;
    if (expected >= 0 && part.written != expected) {
        fail(QNetworkReply::RemoteHostClosedError,
             LanguageUtilities::text("DownloaderIncomplete", QStringLiteral("Incomplete download: %1 of %2 bytes")).arg(part.written).arg(expected));
        return;
    }
    part.done = true;
    part.timer->stop();
    part.reply->deleteLater();
    part.reply = nullptr;
    for (const Part &other : std::as_const(m_parts)) {
        if (!other.done)
            return;
    }
    finishSuccess();
}

void Downloader::onPartTimeout(int index)
{
    if (index >= m_parts.size() || !m_parts[index].reply)
        return;
    fail(QNetworkReply::TimeoutError,
         m_parts[index].headersSeen ? LanguageUtilities::text("DownloaderStalled", QStringLiteral("Download stalled")) : LanguageUtilities::text("DownloaderTimedOut", QStringLiteral("Download timed out")));
}

void Downloader::dropParts()
{
    for (Part &part : m_parts) {
        delete part.timer;
        if (QNetworkReply *reply = part.reply) {
            disconnect(reply, nullptr, this, nullptr);
            reply->abort();
            reply->deleteLater();
        }
    }
    m_parts.clear();
    if (QNetworkReply *probe = m_probe) {
        m_probe = nullptr;
        disconnect(probe, nullptr, this, nullptr);
        probe->abort();
        probe->deleteLater();
    }
    delete std::exchange(m_probeTimer, nullptr);
}

void Downloader::fallBackToSingle()
{
    // Deferred: this runs inside a reply's own signal.
    dropParts();
    QTimer::singleShot(0, this, [this] {
        if (m_running && m_parts.isEmpty())
            startSingle(m_url);
    });
}

void Downloader::emitProgress()
{
    qint64 received = 0;
    for (const Part &part : std::as_const(m_parts))
        received += part.written;
    if (m_lastTold < 0 || received < m_lastTold || received - m_lastTold >= kProgressStep || received == m_total) {
        m_lastTold = received;
        emit sigDownloadProgress(received, m_total);
    }
}

void Downloader::finishSuccess()
{
    dropParts();
    const QString part = m_file->fileName();
    const bool flushed = m_file->flush();
    m_file->close();
    m_file.reset();
    m_running = false;
    m_lastRanged = m_ranged;
    // rename(2) replaces the old target in one step.
    if (!flushed || std::rename(QFile::encodeName(part).constData(), QFile::encodeName(m_target).constData()) != 0) {
        QFile::remove(part);
        emit sigDownloadError(QNetworkReply::UnknownContentError, LanguageUtilities::text("DownloaderCannotWriteTarget", QStringLiteral("Cannot write ")) + m_target);
        return;
    }
    emit sigDownloadCompleted(m_target);
}

void Downloader::fail(QNetworkReply::NetworkError error, const QString &text)
{
    if (!m_running)
        return;
    dropParts();
    if (m_file) {
        m_file->close();
        m_file->remove();
        m_file.reset();
    }
    m_running = false;
    qWarning().noquote() << "Download of" << m_url.toDisplayString() << "failed:" << text;
    emit sigDownloadError(error, text);
}

void Downloader::cancel()
{
    fail(QNetworkReply::OperationCanceledError, LanguageUtilities::text("DownloaderCancelled", QStringLiteral("Download cancelled")));
}
