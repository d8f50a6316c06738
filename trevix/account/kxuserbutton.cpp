/*
 * Draws the account button and its menu from a sign-in state held in statics, which all instances
 * share. setToken() marks that a token differing from the last one arrived; the next
 * updateLoginState() with a signed-in user uses up that mark and calls the listener. A button
 * redraws itself in refresh(), on a click and when its KXUser signals a login change. refresh()
 * reads the statics, not the signal's arguments, so updateLoginState() has to run before that
 * signal. Avatars are downloaded to a cache folder and shown once they have arrived.
 */
#include "account/kxuserbutton.h"

#include "os/answerlimit.h"

#include "account/kxuser.h"
#include "common/utilities.h"
#include "store/download/downloader.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QIcon>
#include <QMenu>
#include <QPixmap>
#include <QStandardPaths>
#include <QtDebug>

bool KXUserButton::isLoginState = false;
QString KXUserButton::loginImageUrl;
QString KXUserButton::loginName;
QString KXUserButton::loginID;
bool KXUserButton::s_tokenArrived = false;
QByteArray KXUserButton::s_lastTokenDigest;

namespace {
// The function-local static is built at the first call, so a listener can be installed at any
// point of start-up. It starts out empty, which is why updateLoginState() tests it before the
// call.
std::function<void()> &userInfoListener()
{
    static std::function<void()> listener;
    return listener;
}
} // namespace

void KXUserButton::setUserInfoListener(std::function<void()> listener) { userInfoListener() = std::move(listener); }

void KXUserButton::setToken(const QString &token)
{
    // Stored enciphered; an empty token removes the stored one with its keyring entry.
    if (!Utilities::saveUserToken(token))
        qWarning() << "Account: the sign-in token could not be stored; it lasts for this run only.";
    // Forgetting the digest makes the same token count as new after a sign-out: T, then empty,
    // then T again sets the mark both times.
    if (token.isEmpty()) {
        s_lastTokenDigest.clear();
        s_tokenArrived = false;
        return;
    }
    // Only a digest is kept to tell a new token from the last one.
    const QByteArray digest = QCryptographicHash::hash(token.toUtf8(), QCryptographicHash::Sha256);
    // The mark is only set here, not cleared for a repeated token; otherwise a second call with
    // the same token before the user information arrives would lose the pending sign-in.
    if (digest != s_lastTokenDigest)
        s_tokenArrived = true;
    s_lastTokenDigest = digest;
}

void KXUserButton::updateLoginState(bool loggedIn, const QJsonObject &userInfo)
{
    isLoginState = loggedIn;
    loginImageUrl = userInfo.value(QStringLiteral("avatar")).toString();
    loginName = userInfo.value(QStringLiteral("nickName")).toString();
    // The id may be a JSON number or a string. toString() on a numeric QJsonValue gives an empty
    // string, so it goes through QVariant: 42 becomes "42".
    loginID = userInfo.value(QStringLiteral("id")).toVariant().toString();
    if (s_tokenArrived && loggedIn) {
        // Cleared before the listener runs, so a nested updateLoginState() from inside it does not
        // notify a second time.
        s_tokenArrived = false;
        if (userInfoListener())
            userInfoListener()();
    }
}

KXUserButton::KXUserButton(QPointer<KXUser> user, QWidget *parent) : QPushButton(parent), m_user(std::move(user))
{
    m_menu = new QMenu(this);
    m_menu->setObjectName(QStringLiteral("accountMenu"));
    connect(this, &QPushButton::clicked, this, [this] {
        refresh();
        m_menu->popup(mapToGlobal(QPoint(0, height())));
    });
    if (m_user)
        connect(m_user, &KXUser::sigUpdateLoginState, this, [this](bool, const QJsonObject &) { refresh(); });
    refresh();
}

void KXUserButton::refresh()
{
    // clear() deletes the actions the menu owns, and their connections go with them, so repeated
    // refreshes do not pile up handlers. Don't keep action pointers across a refresh.
    m_menu->clear();
    if (isLoginState) {
        QAction *name = m_menu->addAction(loginName.isEmpty() ? loginID : loginName);
        name->setObjectName(QStringLiteral("accountName"));
        name->setEnabled(false);
        QAction *signOut = m_menu->addAction(tr("Sign out"));
        signOut->setObjectName(QStringLiteral("accountSignOut"));
        connect(signOut, &QAction::triggered, this, [this] {
            if (m_user)
                m_user->signOut();
        });
        setToolTip(loginName);
        // Until an avatar is shown the first letter stands in, "alice" giving "A". Once there is a
        // picture the text stays empty.
        setText(m_avatarShown.isEmpty() ? loginName.left(1).toUpper() : QString());
        showAvatar(loginImageUrl);
    } else {
        QAction *signIn = m_menu->addAction(tr("Sign in"));
        signIn->setObjectName(QStringLiteral("accountSignIn"));
        connect(signIn, &QAction::triggered, this, [this] {
            if (m_user)
                m_user->login();
        });
        setToolTip(tr("Sign in"));
        setText(QString());
        setIcon(QIcon(QStringLiteral(":/images/toolbar/account.svg")));
        // The icon was just replaced, so the shown address is forgotten too; otherwise
        // showAvatar() would return early when the same user signs in again.
        m_avatarShown.clear();
    }
}

void KXUserButton::showAvatar(const QString &address)
{
    if (address.isEmpty() || address == m_avatarShown || QUrl(address).scheme() != QLatin1String("https"))
        return;
    const QString folder = QStandardPaths::writableLocation(QStandardPaths::CacheLocation) + QStringLiteral("/avatar");
    QDir().mkpath(folder);
    // The hash only turns the address into a file name of 40 hex digits, without slashes or other
    // characters a path cannot take.
    const QString file = folder + QStringLiteral("/")
                         + QString::fromLatin1(QCryptographicHash::hash(address.toUtf8(), QCryptographicHash::Sha1).toHex());
    auto *downloader = new Downloader(this);
    // A picture for a button: a larger answer is refused, not read.
    downloader->setMaximumBytes(AnswerLimit::kDocumentBytes);
    connect(downloader, &Downloader::sigDownloadCompleted, this, [this, downloader, file, address] {
        downloader->deleteLater();
        QPixmap picture;
        // The answer comes later, when the user may have signed out or have another avatar. The
        // captured address is therefore compared with the current one before the picture is used.
        if (!picture.load(file) || address != loginImageUrl || !isLoginState)
            return;
        m_avatarShown = address;
        setText(QString());
        setIcon(QIcon(picture));
    });
    connect(downloader, &Downloader::sigDownloadError, downloader, &QObject::deleteLater);
    if (!downloader->downloadAsync(address, file, true))
        downloader->deleteLater();
}
