#include "account/kxuser.h"

void KXUser::setToken(const QPointer<QWebSocket> &socket, const QString &token)
{
    Q_UNUSED(socket)
    m_token = token;
}
