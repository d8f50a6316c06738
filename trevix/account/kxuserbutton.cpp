#include "account/kxuserbutton.h"

#include "common/utilities.h"

bool KXUserButton::isLoginState = false;
QString KXUserButton::loginImageUrl;
QString KXUserButton::loginName;
QString KXUserButton::loginID;
bool KXUserButton::s_tokenArrived = false;

namespace {
std::function<void()> &userInfoListener()
{
    static std::function<void()> listener;
    return listener;
}
} // namespace

void KXUserButton::setUserInfoListener(std::function<void()> listener) { userInfoListener() = std::move(listener); }

void KXUserButton::setToken(const QString &token)
{
    Utilities::saveUserToken(token);
    s_tokenArrived = !token.isEmpty();
}

void KXUserButton::updateLoginState(bool loggedIn, const QJsonObject &userInfo)
{
    isLoginState = loggedIn;
    loginImageUrl = userInfo.value(QStringLiteral("avatar")).toString();
    loginName = userInfo.value(QStringLiteral("nickName")).toString();
    loginID = userInfo.value(QStringLiteral("id")).toVariant().toString();
    if (s_tokenArrived) {
        s_tokenArrived = false;
        if (userInfoListener())
            userInfoListener()();
    }
}
