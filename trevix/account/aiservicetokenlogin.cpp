/*
 * Runs a login as a small state machine over one KXHttpRequest: start asks the primary address,
 * onReply and onError decide whether the secondary one gets its turn, and finish parses the body
 * and emits the result. m_onSecondary marks the fallback as used, m_errorPending a failed request
 * whose closing signal is still to come, and m_finished a result already sent. start clears none
 * of these flags, so one object serves one login.
 */
#include "account/aiservicetokenlogin.h"

#include <QDateTime>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSettings>
#include <QUrl>
#include <cmath>
#include <limits>

#include "account/kxhttprequest.h"
#include "common/settingsstore.h"

namespace {
const QString kPrimaryKey = QStringLiteral("AIService/PrimaryUrl");
const QString kSecondaryKey = QStringLiteral("AIService/SecondaryUrl");
} // namespace

AIServiceTokenLogin::AIServiceTokenLogin(QObject *parent)
    : QObject(parent), m_request(new KXHttpRequest(this))
{
    connect(m_request, &KXHttpRequest::onHttpRequestReturn, this,
            [this](const QString &, const QString &, const QString &, const QString &body) { onReply(body); });
    connect(m_request, &KXHttpRequest::onHttpRequestReturnError, this,
            [this](const QString &path, int, const QString &) {
                // Set before onError, which may start the secondary request: the failed request's
                // closing signal must not be taken for that request's answer.
                m_errorPending = true;
                onError(path);
            });
}

QString AIServiceTokenLogin::primaryAddress()
{
    return SettingsStore(QSettings().fileName()).value(kPrimaryKey, QStringLiteral("https://ai.trevix.example")).toString();
}

QString AIServiceTokenLogin::secondaryAddress()
{
    return SettingsStore(QSettings().fileName()).value(kSecondaryKey, QStringLiteral("https://ai-backup.trevix.example")).toString();
}

void AIServiceTokenLogin::setAddresses(const QString &primary, const QString &secondary)
{
    // Qt's default settings file, replaced only by a checked write.
    SettingsStore settings(QSettings().fileName());
    settings.update({}, {{kPrimaryKey, primary}, {kSecondaryKey, secondary}});
    settings.flush();
}

QString AIServiceTokenLogin::tokenLoginUrl(const QString &address, const QString &accountToken, qint64 timeMs)
{
    // The token may hold "+", "/", "=" or "&": it is percent-encoded, never passed raw.
    const QString time = QString::number(timeMs);
    // The three values go in with one arg call. Chained calls would search the encoded token
    // again, and a "+" encoded as "%2B" would be read as the place marker %2.
    return address + QStringLiteral("/auth/token_login?token=%1&nonce=%2&timestamp=%3")
                         .arg(QString::fromLatin1(QUrl::toPercentEncoding(accountToken)), time, time);
}

void AIServiceTokenLogin::parseReply(const QString &body, QString *token, int *expiresIn)
{
    const QJsonObject reply = QJsonDocument::fromJson(body.toUtf8()).object();
    const QJsonValue access = reply.value(QStringLiteral("access_token"));
    *token = access.isString() ? access.toString() : QString();
    const QJsonValue expires = reply.value(QStringLiteral("expires_in"));
    // A missing or non-numeric value becomes 0.5, which fails the whole-number test below and so
    // ends as 0. 3600 passes; 3600.5 and 3000000000 give 0. The range is tested before the cast
    // because converting an out-of-range double to int is undefined.
    const double value = expires.isDouble() ? expires.toDouble() : 0.5;
    const bool whole = value == std::floor(value) && value >= std::numeric_limits<qint32>::min()
                       && value <= std::numeric_limits<qint32>::max();
    *expiresIn = whole ? int(value) : 0;
}

void AIServiceTokenLogin::start(const QString &accountToken)
{
    m_accountToken = accountToken;
    // Kept with the token so that the secondary request repeats the same nonce and timestamp.
    m_time = QDateTime::currentMSecsSinceEpoch();
    m_request->getHttpRequest_zdy(tokenLoginUrl(primaryAddress(), m_accountToken, m_time), 3000);
}

void AIServiceTokenLogin::onReply(const QString &body)
{
    // A failed request still finishes after its error; the error already moved on.
    if (m_errorPending) {
        m_errorPending = false;
        return;
    }
    // No error signal came with this empty answer, so m_errorPending stays unset; setting it would
    // swallow the secondary address's reply.
    if (body.isEmpty() && !m_onSecondary) {
        onError(QString());
        return;
    }
    finish(body);
}

void AIServiceTokenLogin::onError(const QString &)
{
    if (m_onSecondary) {
        finish(QString());
        return;
    }
    m_onSecondary = true;
    m_request->getHttpRequest_zdy(tokenLoginUrl(secondaryAddress(), m_accountToken, m_time), 2000);
}

void AIServiceTokenLogin::finish(const QString &body)
{
    if (m_finished)
        return;
    m_finished = true;
    // When both addresses fail the body is empty and parses to "" and 0, so listeners still get
    // their signal.
    QString token;
    int expiresIn = 0;
    parseReply(body, &token, &expiresIn);
    emit sigFinished(token, expiresIn);
}
