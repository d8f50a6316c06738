#pragma once

#include <QHostAddress>
#include <QObject>
#include <QPointer>
#include <QStringList>
#include <QWebSocket>
#include <QWebSocketServer>

// The local WebSocket endpoint through which the account portal's web page hands over the
// signed-in user's token. Listens on the loopback interface only and accepts a connection
// only from a page whose Origin is one of the allowed origins (the edition's portal); a
// connection without an Origin (not a browser page) is refused as well.
//
// A page sends one text message, a JSON object with the string member "token" (format in
// docs/kxlibrary-data.md); nothing is sent back.
class KXWebsocketServer : public QObject
{
    Q_OBJECT

public:
    static constexpr quint16 defaultPort = 27316;

    static KXWebsocketServer *instance();
    static void release();

    explicit KXWebsocketServer(QObject *parent = nullptr);
    ~KXWebsocketServer() override;

    bool listen(const QHostAddress &address = QHostAddress::LocalHost, quint16 port = defaultPort);
    void close();
    bool isListening() const { return m_server.isListening(); }
    quint16 serverPort() const { return m_server.serverPort(); }
    QHostAddress serverAddress() const { return m_server.serverAddress(); }
    QString errorString() const { return m_server.errorString(); }

    // Origins as scheme://host[:port], e.g. "https://portal.example.com". Compared without
    // regard to case and with the scheme's default port left out.
    void setAllowedOrigins(const QStringList &origins);
    QStringList allowedOrigins() const { return m_allowedOrigins; }
    static QString normalisedOrigin(const QString &origin);

signals:
    void sigGetUserToken(QPointer<QWebSocket> socket, const QString &token);
    void sigPrintLog(const QString &text);

private:
    void onNewConnection();
    void onTextMessage(QWebSocket *socket, const QString &message);

    QWebSocketServer m_server;
    QStringList m_allowedOrigins;
};
