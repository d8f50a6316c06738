#pragma once

#include <QHash>
#include <QHostAddress>
#include <QObject>
#include <QPointer>
#include <QStringList>
#include <QTcpServer>
#include <QWebSocket>
#include <QWebSocketServer>

// The local WebSocket endpoint through which the account portal's web page hands over the
// signed-in user's token. Listens on the loopback interface only and accepts a connection
// only from a page whose Origin is one of the allowed origins (the edition's portal); a
// connection without an Origin (not a browser page) is refused as well.
//
// Another local program cannot hold the endpoint: at most maxConnections sockets at once (new
// ones beyond are closed at once), a socket that has not finished the WebSocket opening
// handshake within handshakeTimeoutMs is dropped, and one that sends nothing for
// idleTimeoutMs after it is closed.
//
// A page sends one text message, a JSON object with the string member "token" (format in
// docs/kxlibrary-data.md); nothing is sent back.
class KXWebsocketServer : public QObject
{
    Q_OBJECT

public:
    static constexpr quint16 defaultPort = 27316;

    struct Limits
    {
        int maxConnections = 32;
        int handshakeTimeoutMs = 3000;
        int idleTimeoutMs = 30000;
    };

    static KXWebsocketServer *instance();
    static void release();
    // The origins every server starts with (the edition's portal), set once at start-up
    // before the shared instance is made.
    static void setDefaultAllowedOrigins(const QStringList &origins);

    explicit KXWebsocketServer(QObject *parent = nullptr);
    ~KXWebsocketServer() override;

    bool listen(const QHostAddress &address = QHostAddress::LocalHost, quint16 port = defaultPort);
    void close();
    quint16 serverPort() const { return m_listener.serverPort(); }
    QHostAddress serverAddress() const { return m_listener.serverAddress(); }
    QString errorString() const { return m_listener.errorString(); }

    void setLimits(const Limits &limits);
    // Sockets held now, opening handshakes included.
    int connectionCount() const;

    // Origins as scheme://host[:port], e.g. "https://portal.example.com". Compared without
    // regard to case and with the scheme's default port left out.
    void setAllowedOrigins(const QStringList &origins);
    QStringList allowedOrigins() const { return m_allowedOrigins; }
    static QString normalisedOrigin(const QString &origin);

signals:
    void sigGetUserToken(QPointer<QWebSocket> socket, const QString &token);
    void sigPrintLog(const QString &text);

private:
    void onIncomingConnection();
    void onNewConnection();
    void onTextMessage(QWebSocket *socket, const QString &message);
    void watchIdle(QWebSocket *socket);
    void adoptUpgraded(QWebSocket *socket);

    QTcpServer m_listener;
    QWebSocketServer m_server;
    QStringList m_allowedOrigins;
    Limits m_limits;
    QList<QTcpSocket *> m_handshaking;
    int m_live = 0;
    bool m_refusalLogged = false;
};
