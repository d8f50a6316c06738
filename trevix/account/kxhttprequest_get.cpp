// The asynchronous GET of the account client, on Qt's network stack.
#include "account/kxhttprequest.h"

#include "account/httptransfer.h"
#include "os/answerlimit.h"

#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QSslConfiguration>
#include <QUrl>

namespace {
QList<QSslCertificate> &trustedCertificates()
{
    static QList<QSslCertificate> certificates;
    return certificates;
}
} // namespace

void KXHttpRequest::setTrustedCertificates(const QList<QSslCertificate> &certificates)
{
    trustedCertificates() = certificates;
    QByteArray pem;
    for (const QSslCertificate &certificate : certificates)
        pem += certificate.toPem();
    HttpTransfer::setExtraCertificateAuthorities(pem);
}

void KXHttpRequest::getHttpRequest_zdy(const QString &url, int timeoutMs)
{
    const QUrl address(url);
    const QString path = address.adjusted(QUrl::RemoveQuery | QUrl::RemoveFragment).toString();
    // Requests carry account tokens: never over plain HTTP.
    if (!address.isValid() || address.scheme() != QLatin1String("https") || address.host().isEmpty()) {
        qWarning() << "KXHttpRequest: refused a request that is not https:" << path;
        QMetaObject::invokeMethod(
            this,
            [this, path] {
                emit onHttpRequestReturnError(path, QNetworkReply::ProtocolUnknownError, QStringLiteral("not https"));
                emit onHttpRequestReturn(path, QString(), QString(), QString());
            },
            Qt::QueuedConnection);
        return;
    }
    if (!m_network)
        m_network = new QNetworkAccessManager(this);
    QNetworkRequest request(address);
    request.setHeader(QNetworkRequest::ContentTypeHeader, QStringLiteral("application/json"));
    request.setTransferTimeout(timeoutMs);
    if (!trustedCertificates().isEmpty()) {
        QSslConfiguration ssl = QSslConfiguration::defaultConfiguration();
        ssl.addCaCertificates(trustedCertificates());
        request.setSslConfiguration(ssl);
    }
    QNetworkReply *reply = m_network->get(request);
    AnswerLimit::watch(reply);
    connect(reply, &QNetworkReply::finished, this, [this, reply, path] {
        reply->deleteLater();
        if (AnswerLimit::exceeded(reply)) {
            qWarning().noquote() << "KXHttpRequest:" << path << AnswerLimit::refusal(AnswerLimit::kDocumentBytes);
            emit onHttpRequestReturnError(path, int(QNetworkReply::UnknownContentError),
                                          AnswerLimit::refusal(AnswerLimit::kDocumentBytes));
            emit onHttpRequestReturn(path, QString(), QString(), QString());
            return;
        }
        // An error comes first; the reply still finishes with whatever body arrived.
        if (reply->error() != QNetworkReply::NoError)
            emit onHttpRequestReturnError(path, int(reply->error()), reply->errorString());
        emit onHttpRequestReturn(path, QString(), QString(), QString::fromUtf8(reply->readAll()));
    });
}
