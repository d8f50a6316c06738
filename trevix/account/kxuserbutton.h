#pragma once

#include <QJsonObject>
#include <QString>

#include <functional>

// The signed-in state of the account button, as far as plug-ins read it: whether a user is
// signed in and the avatar, nick name and id of the account's user-info object.
class KXUserButton
{
public:
    static bool isLoginState;
    static QString loginImageUrl;
    static QString loginName;
    static QString loginID;

    // Stores the state; after a login through the login web page (setToken) it tells the
    // running plug-ins once.
    static void updateLoginState(bool loggedIn, const QJsonObject &userInfo);
    static void setToken(const QString &token);
    // Told when a sign-in completes with a new token (the plug-in server hands the user's
    // information to the plug-ins); the server installs it, since it sits above accounts.
    static void setUserInfoListener(std::function<void()> listener);

private:
    static bool s_tokenArrived;
};
