// Sign-in and sign-out of the account; purchased content is in kxuser_downloads.cpp.
#include "account/kxuser.h"

#include "account/kxhttprequest.h"
#include "account/kxuserbutton.h"
#include "common/utilities.h"
#include "edition/customsoftwareinfofetcher.h"
#include "edition/kxcoreconfiguration.h"
#include "store/download/downloader.h"

#include <QJsonDocument>
#include <QWebSocket>
#include <QtDebug>

namespace {
QPointer<KXUser> &liveInstance()
{
    static QPointer<KXUser> instance;
    return instance;
}

std::function<bool()> &onlineProbe()
{
    static std::function<bool()> probe;
    return probe;
}

std::function<void(const QString &)> &browserOpener()
{
    static std::function<void(const QString &)> opener;
    return opener;
}

const QString kUserInfoPath = QStringLiteral("/user/info");
const QString kProductsPath = QStringLiteral("/client/order/product");
} // namespace

KXUser::KXUser(QObject *parent) : QObject(parent) { liveInstance() = this; }

KXUser::~KXUser()
{
    cancelAllDownloads();
    if (liveInstance() == this)
        liveInstance() = nullptr;
}

QPointer<KXUser> KXUser::currentInstance() { return liveInstance(); }

QString KXUser::signedInToken()
{
    // The running account knows whether someone signed in this run; a stored token alone
    // counts only where no account object lives.
    const QPointer<KXUser> user = liveInstance();
    if (user)
        return user->m_token;
    return Utilities::getUserTokenDecryptECB();
}

void KXUser::setOnlineProbe(std::function<bool()> probe) { onlineProbe() = std::move(probe); }
void KXUser::setBrowserOpener(std::function<void(const QString &)> opener) { browserOpener() = std::move(opener); }

bool KXUser::isOnline() const
{
    if (onlineProbe())
        return onlineProbe()();
    return Downloader().checkIsNetworkOnline();
}

void KXUser::login()
{
    const QString page = CustomSoftwareInfoFetcher::buildOndrelHomeUrl(KXCoreConfiguration::getSoftwareUUID());
    if (page.isEmpty()) {
        failNotice(QStringLiteral("This edition has no account portal to sign in on."));
        return;
    }
    if (browserOpener())
        browserOpener()(page);
    else
        Utilities::openWebUrl(page);
}

void KXUser::setToken(const QPointer<QWebSocket> &socket, const QString &token)
{
    m_pageSocket = socket;
    loginWidthToken(token);
}

void KXUser::loginWidthToken(const QString &token)
{
    const QString trimmed = token.trimmed();
    if (trimmed.isEmpty())
        return;
    m_tokenNew = trimmed != m_token;
    m_token = trimmed;
    // Stores it; the plug-ins hear of a sign-in once per new token, when the user
    // information arrived.
    KXUserButton::setToken(m_token);
    emit sigPrintLog(QStringLiteral("Account: a sign-in token arrived."));
    if (isOnline())
        requestAccountData();
    else
        failNotice(QStringLiteral("The computer is offline: signing in continues once it is online."));
}

void KXUser::requestAccountData()
{
    for (const auto &[path, tag] : {std::pair{kUserInfoPath, QStringLiteral("userInfo")}, std::pair{kProductsPath, QStringLiteral("getAll")}}) {
        auto *request = new KXHttpRequest(this);
        const QString sentToken = m_token;
        connect(request, &KXHttpRequest::onHttpRequestReturn, this,
                [this, request, sentToken](const QString &replyPath, const QString &replyTag, const QString &, const QString &body) {
                    request->deleteLater();
                    // A reply for a token that was replaced or signed out meanwhile is old news.
                    if (sentToken == m_token)
                        onAccountReply(replyPath, replyTag, body);
                });
        request->getHttpRequest2(m_token, path, tag, QString());
    }
}

void KXUser::onAccountReply(const QString &path, const QString &tag, const QString &body)
{
    const QJsonObject reply = QJsonDocument::fromJson(body.toUtf8()).object();
    const QJsonValue data = reply.value(QStringLiteral("data"));
    if (tag == QLatin1String("userInfo")) {
        if (!data.isObject() || data.toObject().isEmpty()) {
            failNotice(QStringLiteral("Signing in failed: the account service sent no user information."));
            return;
        }
        m_userInfo = data.toObject();
        m_loggedIn = true;
        KXUserButton::updateLoginState(true, m_userInfo);
        emit sigPrintLog(QStringLiteral("Account: signed in as %1.").arg(m_userInfo.value(QStringLiteral("nickName")).toString()));
        emit sigUpdateLoginState(true, m_userInfo);
    } else if (tag == QLatin1String("getAll")) {
        if (data.isUndefined() || data.isNull()) {
            emit sigPrintLog(QStringLiteral("Account: the purchased products could not be read (%1).").arg(path));
            return;
        }
        m_products = data.isObject() ? data.toObject() : QJsonObject{{QStringLiteral("items"), data}};
    }
}

void KXUser::signOut()
{
    m_token.clear();
    m_tokenNew = false;
    m_loggedIn = false;
    m_userInfo = QJsonObject();
    m_products = QJsonObject();
    // Removes the stored form and its keyring entry.
    KXUserButton::setToken(QString());
    KXUserButton::updateLoginState(false, QJsonObject());
    emit sigPrintLog(QStringLiteral("Account: signed out."));
    emit sigUpdateLoginState(false, QJsonObject());
}

void KXUser::failNotice(const QString &text)
{
    qWarning().noquote() << "Account:" << text;
    emit sigPrintLog(QStringLiteral("Account: ") + text);
    emit sigCreateTmpNotification(QStringLiteral("Trevix"), text, QPixmap(), kNoticeDisplayMs);
}
