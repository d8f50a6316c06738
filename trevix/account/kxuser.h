#pragma once

#include <QJsonObject>
#include <QObject>
#include <QPixmap>
#include <QPointer>

class QWebSocket;

// The user account: sign-in, tokens, downloads and notifications come with the account
// component. This holds the signals the main window wires and the token hand-over.
class KXUser : public QObject
{
    Q_OBJECT

public:
    explicit KXUser(QObject *parent = nullptr) : QObject(parent) {}
    bool hasToken() const { return !m_token.isEmpty(); }

public slots:
    // A page delivered a token with its socket; it is kept, never logged or echoed.
    void setToken(const QPointer<QWebSocket> &socket, const QString &token);
    void onCancelDownload(const QString &name, const QString &path) { Q_UNUSED(name) Q_UNUSED(path) }

signals:
    void sigLoadPlugin(const QString &path, const QString &name);
    void sigUpdatePlugin(const QString &path, const QString &name);
    void sigLoadIconPack(const QString &path, const QString &name);
    void sigUpdateIconPack(const QString &path, const QString &name);
    void sigLoadThemePlugin(const QString &path, bool flag);
    void sigPrintLog(QString text);
    void sigUpdateNotificationButtonState(bool unread);
    void sigLoadingMessageNotification(QJsonObject message);
    void sigCreateNotification(const QString &title, const QString &text, const QPixmap &pixmap, int kind);
    void sigCreateTmpNotification(const QString &title, const QString &text, const QPixmap &pixmap, int kind);
    void sigInstallBundle(QString path);
    void sigAddKeyPadPack(QString first, QString second);
    void sigAddKeycapSkin(const QString &first, const QString &second);

private:
    QString m_token;
};
