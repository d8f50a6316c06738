#include "download/geturlfromhttps.h"

#include "os/answerlimit.h"

#include <QDebug>
#include <QEventLoop>
#include <QJsonObject>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QTimer>

GetUrlFromHttps::GetUrlFromHttps(const QUrl &url, QObject *parent)
    : QObject(parent)
    , m_url(url)
{
}

QByteArray GetUrlFromHttps::fetchRaw(int timeoutMs, Failure *failure)
{
    if (!m_url.isValid() || m_url.isEmpty()) {
        qWarning() << "GetUrlFromHttps: invalid url" << m_url;
        if (failure)
            failure->error = QStringLiteral("invalid url");
        return QByteArray();
    }
    QNetworkAccessManager manager;
    QNetworkRequest request(m_url);
    // Redirects are followed, but never from a secure address to a plain one.
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::NoLessSafeRedirectPolicy);
    request.setHeader(QNetworkRequest::UserAgentHeader, QStringLiteral("kxdownloader/1.0 (+QtNetwork)"));
    QNetworkReply *reply = manager.get(request);
    // The firmware information is a document: a larger answer is refused, not read.
    AnswerLimit::watch(reply);
    QEventLoop loop;
    QTimer timer;
    timer.setSingleShot(true);
    QObject::connect(&timer, &QTimer::timeout, &loop, &QEventLoop::quit);
    QObject::connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
    timer.start(timeoutMs);
    if (!reply->isFinished())
        loop.exec();
    QByteArray body;
    if (AnswerLimit::exceeded(reply)) {
        qWarning().noquote() << "GetUrlFromHttps:" << AnswerLimit::refusal(AnswerLimit::kDocumentBytes);
        if (failure)
            failure->error = AnswerLimit::refusal(AnswerLimit::kDocumentBytes);
    } else if (!timer.isActive() || !reply->isFinished() || reply->error() != QNetworkReply::NoError) {
        const bool timedOut = !reply->isFinished();
        qWarning() << "GetUrlFromHttps: request failed" << (timedOut ? QStringLiteral("time-out") : reply->errorString());
        if (failure) {
            failure->timedOut = timedOut;
            failure->error = timedOut ? QString() : reply->errorString();
        }
        reply->abort();
    } else {
        body = reply->readAll();
        qDebug() << "Data received: " << body.size();
    }
    // The manager is gone with this call: the reply goes with it, not later.
    delete reply;
    return body;
}

QJsonDocument GetUrlFromHttps::fetchJson(int timeoutMs)
{
    const QByteArray body = fetchRaw(timeoutMs);
    if (body.isEmpty())
        return QJsonDocument();
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(body, &error);
    if (error.error != QJsonParseError::NoError) {
        qWarning() << "GetUrlFromHttps: json parse error" << error.errorString();
        return QJsonDocument();
    }
    return document;
}

QString GetUrlFromHttps::fetchCurrentDownloadUrl(const QString &documentUrl, const QString &key, int timeoutMs)
{
    qDebug() << "GetUrlFromHttps::fetchCurrentDownloadUrl called" << documentUrl << key;
    if (documentUrl.isEmpty())
        return QString();
    m_url = QUrl(documentUrl);
    const QJsonDocument document = fetchJson(timeoutMs);
    if (document.isNull() || !document.isObject())
        return QString();
    return document.object().value(QStringLiteral("CurrentVersion")).toObject().value(key).toObject().value(QStringLiteral("downloadURL")).toString();
}
