#pragma once

#include <QObject>
#include <QString>

class KXHttpRequest;

// Trades the user's account token for an access token of the AI service: the primary
// address first, the secondary one when the primary fails or answers nothing. Reports once.
class AIServiceTokenLogin : public QObject
{
    Q_OBJECT
public:
    explicit AIServiceTokenLogin(QObject *parent = nullptr);

    // Settings "AIService/PrimaryUrl" and "AIService/SecondaryUrl" (https host addresses).
    static QString primaryAddress();
    static QString secondaryAddress();
    static void setAddresses(const QString &primary, const QString &secondary);
    static QString tokenLoginUrl(const QString &address, const QString &accountToken, qint64 timeMs);
    // The reply's "access_token" (a string) and "expires_in" (a whole 32-bit number), else "" and 0.
    static void parseReply(const QString &body, QString *token, int *expiresIn);

    void start(const QString &accountToken);

signals:
    void sigFinished(const QString &token, int expiresIn);

private:
    void onReply(const QString &body);
    void onError(const QString &path);
    void finish(const QString &body);

    KXHttpRequest *m_request = nullptr;
    QString m_accountToken;
    qint64 m_time = 0;
    bool m_onSecondary = false;
    bool m_errorPending = false;
    bool m_finished = false;
};
