#include "canvas/networkdevicelist.h"

#include "common/utilities.h"
#include "os/answerlimit.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QPointer>
#include <QUrl>
#include <QtDebug>

bool NetworkDeviceListSource::isListed(const QByteArray &body, const QString &vid, const QString &pid,
                                       const QString &deviceId)
{
    const QJsonArray list = QJsonDocument::fromJson(body).object().value(QStringLiteral("DeviceList")).toArray();
    for (const QJsonValue &value : list) {
        const QJsonObject entry = value.toObject();
        if (entry.value(QStringLiteral("VID")).toString() == vid && entry.value(QStringLiteral("PID")).toString() == pid
            && entry.value(QStringLiteral("DeviceID")).toString() == deviceId)
            return true;
    }
    return false;
}

void HttpsNetworkDeviceListSource::fetch(QObject *context, std::function<void(const QByteArray &body)> done)
{
    const QUrl server(Utilities::settingsValue(settingKey(), QString()).toString().trimmed());
    if (!server.isValid() || server.scheme() != QLatin1String("https") || server.host().isEmpty()) {
        QMetaObject::invokeMethod(context, [done] { done(QByteArray()); }, Qt::QueuedConnection);
        return;
    }
    QUrl url = server;
    url.setPath(path());
    auto *network = new QNetworkAccessManager(context);
    QNetworkRequest request(url);
    // Redirects only to HTTPS again.
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::NoLessSafeRedirectPolicy);
    request.setTransferTimeout(kTimeoutMs);
    QNetworkReply *reply = network->get(request);
    AnswerLimit::watch(reply);
    QObject::connect(reply, &QNetworkReply::finished, context, [reply, network, done] {
        if (AnswerLimit::exceeded(reply))
            qWarning().noquote() << "Network device list:" << AnswerLimit::refusal(AnswerLimit::kDocumentBytes);
        const QByteArray body = reply->error() == QNetworkReply::NoError ? reply->readAll() : QByteArray();
        reply->deleteLater();
        network->deleteLater();
        done(body);
    });
}
