/*
 * Runs a QWebSocketServer on a loopback port in the test's own event loop, so nothing happens
 * until the test processes events. A new connection becomes the target of send() and
 * closeClient(), gets hello() unless sendHello is off, and has its text frames added to one list
 * that the connections share. A frame with op 1 goes on to onIdentify(), which compares its
 * authentication string with expectedAuthentication() and then answers or closes. The public
 * fields are read at the moment of use, so a test sets them before the client connects.
 */
#pragma once

// A loopback stand-in for OBS's WebSocket server that records what the client sends. It greets
// every connection with a Hello (with or without an authentication challenge), answers an
// Identify with Identified when the authentication is right and closes with 4009 when it is
// not, and lets the test send any frame or close with any code.
#include <QCryptographicHash>
#include <QHostAddress>
#include <QJsonDocument>
#include <QJsonObject>
#include <QList>
#include <QWebSocket>
#include <QWebSocketServer>

class OBSRecorder : public QObject
{
public:
    explicit OBSRecorder(const QString &password = QString(), bool requireAuthentication = true)
        : m_server(QStringLiteral("obs-recorder"), QWebSocketServer::NonSecureMode), m_password(password),
          m_requireAuthentication(requireAuthentication)
    {
        // Port 0 lets the system choose a free port; tests read the result from port().
        m_server.listen(QHostAddress::LocalHost, 0);
        connect(&m_server, &QWebSocketServer::newConnection, this, [this] {
            // Several connections may be waiting behind one signal, so the loop runs until the
            // server returns null.
            while (QWebSocket *socket = m_server.nextPendingConnection()) {
                m_socket = socket;
                ++connections;
                // The lambda keeps its own socket, so an Identify is answered on the connection it
                // came from even if a newer one has replaced m_socket.
                connect(socket, &QWebSocket::textMessageReceived, this, [this, socket](const QString &text) {
                    frames.append(text);
                    const QJsonObject message = QJsonDocument::fromJson(text.toUtf8()).object();
                    if (message.value(QStringLiteral("op")).toInt() == 1)
                        onIdentify(socket, message.value(QStringLiteral("d")).toObject());
                });
                // Deletion waits for the event loop because the socket is still emitting when this
                // runs.
                connect(socket, &QWebSocket::disconnected, socket, &QObject::deleteLater);
                if (sendHello)
                    socket->sendTextMessage(hello());
            }
        });
    }

    quint16 port() const { return m_server.serverPort(); }
    void close() { m_server.close(); }
    // Pass the number read from port() before close(), as a server that is not listening reports
    // port 0. False means the port could not be taken.
    bool listenAgain(quint16 port) { return m_server.listen(QHostAddress::LocalHost, port); }

    QString hello() const
    {
        QJsonObject d{{QStringLiteral("obsWebSocketVersion"), QStringLiteral("5.1.0")}, {QStringLiteral("rpcVersion"), 1}};
        if (m_requireAuthentication)
            d.insert(QStringLiteral("authentication"),
                     QJsonObject{{QStringLiteral("challenge"), challenge}, {QStringLiteral("salt"), salt}});
        return QString::fromUtf8(QJsonDocument(QJsonObject{{QStringLiteral("op"), 0}, {QStringLiteral("d"), d}}).toJson(QJsonDocument::Compact));
    }
    // Two rounds: password plus salt is hashed and base64 encoded, then that text plus the
    // challenge is hashed and encoded again.
    QString expectedAuthentication() const
    {
        const QByteArray secret =
            QCryptographicHash::hash(m_password.toUtf8() + salt.toUtf8(), QCryptographicHash::Sha256).toBase64();
        return QString::fromLatin1(
            QCryptographicHash::hash(secret + challenge.toUtf8(), QCryptographicHash::Sha256).toBase64());
    }

    void send(const QString &text)
    {
        if (m_socket)
            m_socket->sendTextMessage(text);
    }
    void send(int op, const QJsonObject &d)
    {
        send(QString::fromUtf8(QJsonDocument(QJsonObject{{QStringLiteral("op"), op}, {QStringLiteral("d"), d}}).toJson(QJsonDocument::Compact)));
    }
    void closeClient(QWebSocketProtocol::CloseCode code)
    {
        if (m_socket)
            m_socket->close(code);
    }

    // The frames of one op, parsed.
    QList<QJsonObject> framesWithOp(int op) const
    {
        QList<QJsonObject> found;
        for (const QString &text : frames) {
            const QJsonObject message = QJsonDocument::fromJson(text.toUtf8()).object();
            // The default of -1 keeps a frame without an op from counting as op 0.
            if (message.value(QStringLiteral("op")).toInt(-1) == op)
                found.append(message);
        }
        return found;
    }

    QStringList frames;
    int connections = 0;
    bool sendHello = true;
    QString challenge = QStringLiteral("+IxH4CnCiqpX1rM9scsNynZzbOe4KhDeYcTNS3PDaeY=");
    QString salt = QStringLiteral("lM1GncleQOaCu9lT1yeUZhFYnMhsZJh+5yO8TrnjACG=");

private:
    void onIdentify(QWebSocket *socket, const QJsonObject &d)
    {
        // A missing field reads as an empty string, which cannot equal the 44 characters of an
        // encoded SHA-256, so it is refused too.
        if (m_requireAuthentication && d.value(QStringLiteral("authentication")).toString() != expectedAuthentication()) {
            socket->close(static_cast<QWebSocketProtocol::CloseCode>(4009), QStringLiteral("Authentication failed."));
            return;
        }
        socket->sendTextMessage(QString::fromUtf8(QJsonDocument(QJsonObject{
            {QStringLiteral("op"), 2}, {QStringLiteral("d"), QJsonObject{{QStringLiteral("negotiatedRpcVersion"), 1}}}}).toJson(QJsonDocument::Compact)));
    }

    QWebSocketServer m_server;
    QWebSocket *m_socket = nullptr;
    QString m_password;
    bool m_requireAuthentication;
};
