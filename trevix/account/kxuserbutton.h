#pragma once

#include <QJsonObject>
#include <QPointer>
#include <QPushButton>
#include <QString>

#include <functional>

class KXUser;
class QMenu;

// The account button of the tool bar: the user's avatar and nick name, a menu to sign in, or
// to sign out. Its statics are the signed-in state as far as plug-ins read it: whether a user
// is signed in and the avatar, nick name and id of the account's user-info object.
class KXUserButton : public QPushButton
{
    Q_OBJECT

public:
    explicit KXUserButton(QPointer<KXUser> user, QWidget *parent = nullptr);

    static bool isLoginState;
    static QString loginImageUrl;
    static QString loginName;
    static QString loginID;

    // Stores the state; after a new token came (setToken) it tells the running plug-ins once.
    static void updateLoginState(bool loggedIn, const QJsonObject &userInfo);
    // A token arrived; only one that differs from the last one counts as a new sign-in.
    static void setToken(const QString &token);
    // Told when a sign-in completes with a new token (the plug-in server hands the user's
    // information to the plug-ins); the server installs it, since it sits above accounts.
    static void setUserInfoListener(std::function<void()> listener);

    // The menu the button opens: "Sign in", or the nick name and "Sign out".
    QMenu *menu() const { return m_menu; }
    void refresh();

private:
    void showAvatar(const QString &address);

    QPointer<KXUser> m_user;
    QMenu *m_menu = nullptr;
    QString m_avatarShown;
    static bool s_tokenArrived;
    static QByteArray s_lastTokenDigest;
};
