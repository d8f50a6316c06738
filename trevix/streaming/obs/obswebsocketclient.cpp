/*
 * Talks the obs-websocket 5 protocol over a QWebSocket: it connects, answers OBS's Hello with an
 * Identify, sends requests as JSON and turns answers into typed signals. A connection passes
 * through onConnected, handleHello and the Identified message, and sigHelloFinished tells that
 * requests can follow. Requests are asynchronous: a method returns the request id, and the answer
 * comes later with the same id through handleRequestResponse. onDisconnected decides between
 * reporting a refused password, which stops the retries, and scheduling a new attempt. The flags
 * it reads are set by the other steps, so their order matters.
 */
#include "obswebsocketclient.h"

#include "common/languageutilities.h"

#include <QCryptographicHash>
#include <QJsonDocument>
#include <QRandomGenerator>
#include <QTimer>
#include <QUrl>
#include <QWebSocket>

#include <cmath>

namespace {

const char *const kNotConnected = "The WebSocket is not connected to the server";
// obs-websocket's close code for a refused authentication.
constexpr quint16 kAuthenticationFailed = 4009;

// "getVersion" -> "GetVersion".
QString requestTypeOf(const char *methodName)
{
    QString type = QString::fromLatin1(methodName);
    type[0] = type[0].toUpper();
    return type;
}

// Gives the Base64 text of the digest, 44 characters for its 32 bytes; handleHello hashes that
// text again, not the raw digest.
QByteArray sha256Base64(const QByteArray &bytes)
{
    return QCryptographicHash::hash(bytes, QCryptographicHash::Sha256).toBase64();
}

} // namespace

OBSWebSocketClient::OBSWebSocketClient(QObject *parent)
    : QObject(parent)
{
}

// The socket is made for the first connection: a QWebSocket sets up TLS (its library and the
// system's certificates) when it is made, which a client that never connects does not need.
void OBSWebSocketClient::makeSocket()
{
    // Made without a parent, so this class has to delete it: in the destructor, or through
    // deleteLater when a new socket takes its place.
    m_socket = new QWebSocket(QString(), QWebSocketProtocol::Version13, nullptr);
    connect(m_socket, &QWebSocket::stateChanged, this, &OBSWebSocketClient::onConnectStateChanged);
    connect(m_socket, &QWebSocket::connected, this, &OBSWebSocketClient::onConnected);
    connect(m_socket, &QWebSocket::disconnected, this, &OBSWebSocketClient::onDisconnected);
    connect(m_socket, qOverload<QAbstractSocket::SocketError>(&QWebSocket::error), this, &OBSWebSocketClient::onError);
    connect(m_socket, &QWebSocket::textMessageReceived, this, &OBSWebSocketClient::onTextMessage);
    connect(m_socket, &QWebSocket::binaryMessageReceived, this, &OBSWebSocketClient::onBinaryMessage);
}

OBSWebSocketClient::~OBSWebSocketClient()
{
    // Set before abort, which can run onDisconnected on the way: the reconnection it schedules
    // must find the flag set. The timer also has this object as its context, so it does not fire
    // once the object is gone.
    m_destroying = true;
    if (m_socket) {
        m_socket->abort();
        delete m_socket;
        m_socket = nullptr;
    }
}

// These values take effect at different moments: host and port when an attempt opens the socket,
// the password when Hello arrives, the reconnect flag when the timer fires. A change does not
// disturb a connection that is already up.
void OBSWebSocketClient::setWebSocketServerHost(const QString &host) { m_host = host; }
QString OBSWebSocketClient::getWebSocketServerHost() const { return m_host; }
void OBSWebSocketClient::setWebSocketServerPort(unsigned short port) { m_port = port; }
unsigned short OBSWebSocketClient::getWebSocketServerPort() const { return m_port; }
void OBSWebSocketClient::setWebSocketServerPassword(const QString &password) { m_password = password; }
QString OBSWebSocketClient::getWebSocketServerPassword() const { return m_password; }
void OBSWebSocketClient::enableReconnect(bool enable) { m_reconnect = enable; }
void OBSWebSocketClient::setReconnectIntervalMs(int milliseconds) { m_reconnectIntervalMs = qMax(0, milliseconds); }

// Tells the state of the socket, not of the protocol: it is already true between onConnected and
// Identified, when OBS still waits for the Identify message. The null test covers a client that
// has never connected.
bool OBSWebSocketClient::isConnected() const
{
    return m_socket && m_socket->state() == QAbstractSocket::ConnectedState;
}

void OBSWebSocketClient::connectToOBSStudioWebSocketServer()
{
    if (!m_socket)
        makeSocket();
    const auto state = m_socket->state();
    // A retry timer can fire while an attempt of the owner is under way, since isConnected is
    // false during connecting. Returning before the flags are reset keeps that attempt's state.
    if (state == QAbstractSocket::ConnectingState || state == QAbstractSocket::ConnectedState) {
        qCritical() << "Already connected to the OBS Studio WebSocket server";
        return;
    }
    if (m_host.isEmpty()) {
        qCritical() << "The OBS Studio WebSocket server address is empty";
        return;
    }
    if (m_port == 0) {
        qCritical() << "The OBS Studio WebSocket server port is below zero";
        return;
    }
    // An explicit connect (or a pending reconnection the owner still wants) tries again
    // after a refused password: the owner may have changed it meanwhile.
    m_passwordRefused = false;
    m_attemptIdentified = false;
    // Every attempt gets a socket of its own: a socket keeps the close code of its last close
    // frame, so after one refused password every later loss without a close frame (the
    // user's disconnection, OBS killed) would be taken for another refusal and never retried.
    if (m_socket->closeCode() != QWebSocketProtocol::CloseCodeNormal) {
        // The old socket is cut off first so that its late signals do not reach the slots meant
        // for the new one. deleteLater is needed because this method may be called from a handler
        // of one of the old socket's signals. A socket whose close code is still normal is used
        // again.
        QWebSocket *old = m_socket;
        old->disconnect(this);
        old->deleteLater();
        makeSocket();
    }
    m_socket->open(QUrl(QStringLiteral("ws://%1:%2").arg(m_host).arg(m_port), QUrl::TolerantMode));
}

// Drops the connection without a closing handshake and leaves the reconnect flag alone. An owner
// that wants to stay disconnected calls enableReconnect(false) as well, or the timer started by
// onDisconnected connects again.
void OBSWebSocketClient::disconnectFromOBSStudioWebSocketServer()
{
    if (!m_socket)
        return; // never connected
    m_socket->abort();
}

// Random id in the 8-4-4-4-12 shape of a UUID, 36 characters with the dashes, but drawn from 62
// letters and digits instead of hexadecimal ones.
QString OBSWebSocketClient::createMessageUUID()
{
    static const char table[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    QString id;
    id.reserve(36);
    for (int group : {8, 4, 4, 4, 12}) {
        if (!id.isEmpty())
            id.append(QLatin1Char('-'));
        for (int i = 0; i < group; ++i) {
            // Widened to 64 bits so the product below does not wrap. Multiplying by 62 and
            // dropping 32 bits maps the full range to 0..61: 2147483648 gives 31, which is 'f',
            // and the largest value, 4294967295, gives 61, which is '9'.
            const quint64 r = QRandomGenerator::global()->generate();
            id.append(QLatin1Char(table[(r * 62) >> 32]));
        }
    }
    return id;
}

// Wraps the data into the protocol's envelope of op and d and sends it. Without a connection it
// sends nothing, queues nothing and returns an empty string, where a sent request returns the id
// it was given.
QString OBSWebSocketClient::sendRequest(OBSWebSocketOpCode::OBSWebSocketOpCode opCode, QString requestType,
                                        QJsonObject requestData, QString requestId)
{
    if (!isConnected()) {
        qCritical() << kNotConnected;
        return QString();
    }
    QJsonObject d;
    // A single request nests its arguments under requestData. The other kinds, such as Identify,
    // have their fields directly in d, and a batch carries a requestId beside them.
    if (opCode == OBSWebSocketOpCode::Request) {
        d.insert(QStringLiteral("requestType"), requestType);
        d.insert(QStringLiteral("requestId"), requestId);
        d.insert(QStringLiteral("requestData"), requestData);
    } else {
        if (opCode == OBSWebSocketOpCode::RequestBatch)
            d.insert(QStringLiteral("requestId"), requestId);
        for (auto it = requestData.constBegin(); it != requestData.constEnd(); ++it)
            d.insert(it.key(), it.value());
    }
    const QJsonObject message{{QStringLiteral("op"), static_cast<int>(opCode)}, {QStringLiteral("d"), d}};
    m_socket->sendTextMessage(QString::fromUtf8(QJsonDocument(message).toJson(QJsonDocument::Compact)));
    return requestId;
}

QString OBSWebSocketClient::sendRequest(QString requestType, QJsonObject requestData, QString requestId)
{
    return sendRequest(OBSWebSocketOpCode::Request, std::move(requestType), std::move(requestData),
                       std::move(requestId));
}

// The requests of the table: every argument under the field of its name.
#define OBS_PUT(field) data.insert(QStringLiteral(#field), QJsonValue(field));
// The method name doubles as the request type, and a parameter name doubles as the JSON key. A row
// OBS_REQUEST1(getInputMute, QString, inputName) would send GetInputMute with the argument under
// "inputName". Renaming either in obsrequests.inc therefore changes the message, not just the C++
// side.
#define OBS_REQUEST0(name)                                                                                    \
    QString OBSWebSocketClient::name(const QString &requestId)                                                \
    {                                                                                                         \
        return sendRequest(requestTypeOf(#name), QJsonObject(), requestId);                                   \
    }
#define OBS_REQUEST1(name, T1, f1)                                                                            \
    QString OBSWebSocketClient::name(OBSParam<T1> f1, const QString &requestId)                               \
    {                                                                                                         \
        QJsonObject data;                                                                                     \
        OBS_PUT(f1)                                                                                           \
        return sendRequest(requestTypeOf(#name), data, requestId);                                            \
    }
#define OBS_REQUEST2(name, T1, f1, T2, f2)                                                                    \
    QString OBSWebSocketClient::name(OBSParam<T1> f1, OBSParam<T2> f2, const QString &requestId)              \
    {                                                                                                         \
        QJsonObject data;                                                                                     \
        OBS_PUT(f1) OBS_PUT(f2)                                                                               \
        return sendRequest(requestTypeOf(#name), data, requestId);                                            \
    }
#define OBS_REQUEST3(name, T1, f1, T2, f2, T3, f3)                                                            \
    QString OBSWebSocketClient::name(OBSParam<T1> f1, OBSParam<T2> f2, OBSParam<T3> f3,                       \
                                     const QString &requestId)                                                \
    {                                                                                                         \
        QJsonObject data;                                                                                     \
        OBS_PUT(f1) OBS_PUT(f2) OBS_PUT(f3)                                                                   \
        return sendRequest(requestTypeOf(#name), data, requestId);                                            \
    }
#define OBS_REQUEST4(name, T1, f1, T2, f2, T3, f3, T4, f4)                                                    \
    QString OBSWebSocketClient::name(OBSParam<T1> f1, OBSParam<T2> f2, OBSParam<T3> f3, OBSParam<T4> f4,      \
                                     const QString &requestId)                                                \
    {                                                                                                         \
        QJsonObject data;                                                                                     \
        OBS_PUT(f1) OBS_PUT(f2) OBS_PUT(f3) OBS_PUT(f4)                                                       \
        return sendRequest(requestTypeOf(#name), data, requestId);                                            \
    }
#include "obsrequests.inc"
#undef OBS_REQUEST0
#undef OBS_REQUEST1
#undef OBS_REQUEST2
#undef OBS_REQUEST3
#undef OBS_REQUEST4
#undef OBS_PUT

// Asks for the whole list: the current name arrives as the first value after the id in
// sigGetSceneCollectionList, together with the names of all collections.
QString OBSWebSocketClient::getCurrentSceneCollection(const QString &requestId)
{
    return sendRequest(QStringLiteral("GetSceneCollectionList"), QJsonObject(), requestId);
}

QString OBSWebSocketClient::getSourceScreenshot(const QString &sourceName, const QString &imageFormat, int imageWidth,
                                                int imageHeight, int imageCompressionQuality,
                                                const QString &requestId)
{
    QJsonObject data{{QStringLiteral("sourceName"), sourceName}, {QStringLiteral("imageFormat"), imageFormat}};
    // A negative size or quality leaves the field out of the request, so OBS does not see it; 0 is
    // sent.
    if (imageWidth >= 0)
        data.insert(QStringLiteral("imageWidth"), imageWidth);
    if (imageHeight >= 0)
        data.insert(QStringLiteral("imageHeight"), imageHeight);
    if (imageCompressionQuality >= 0)
        data.insert(QStringLiteral("imageCompressionQuality"), imageCompressionQuality);
    return sendRequest(QStringLiteral("GetSourceScreenshot"), data, requestId);
}

QString OBSWebSocketClient::saveSourceScreenshot(const QString &sourceName, const QString &imageFormat,
                                                 const QString &imageFilePath, int imageWidth, int imageHeight,
                                                 int imageCompressionQuality, const QString &requestId)
{
    QJsonObject data{{QStringLiteral("sourceName"), sourceName},
                     {QStringLiteral("imageFormat"), imageFormat},
                     {QStringLiteral("imageFilePath"), imageFilePath}};
    // Only -1 leaves a field out here: -2, which getSourceScreenshot would drop, is sent.
    if (imageWidth != -1)
        data.insert(QStringLiteral("imageWidth"), imageWidth);
    if (imageHeight != -1)
        data.insert(QStringLiteral("imageHeight"), imageHeight);
    if (imageCompressionQuality != -1)
        data.insert(QStringLiteral("imageCompressionQuality"), imageCompressionQuality);
    return sendRequest(QStringLiteral("SaveSourceScreenshot"), data, requestId);
}

QString OBSWebSocketClient::setSceneSceneTransitionOverride(const QString &sceneName, const QString &transitionName,
                                                            int transitionDuration, const QString &requestId)
{
    QJsonObject data{{QStringLiteral("sceneName"), sceneName}, {QStringLiteral("transitionName"), transitionName}};
    if (transitionDuration >= 0)
        data.insert(QStringLiteral("transitionDuration"), transitionDuration);
    return sendRequest(QStringLiteral("SetSceneSceneTransitionOverride"), data, requestId);
}

QString OBSWebSocketClient::getInputList(const QString &inputKind, const QString &requestId)
{
    QJsonObject data;
    if (!inputKind.isEmpty())
        data.insert(QStringLiteral("inputKind"), inputKind);
    return sendRequest(QStringLiteral("GetInputList"), data, requestId);
}

QString OBSWebSocketClient::getInputKindList(bool unversioned, const QString &requestId)
{
    QJsonObject data;
    if (unversioned)
        data.insert(QStringLiteral("unversioned"), true);
    return sendRequest(QStringLiteral("GetInputKindList"), data, requestId);
}

QString OBSWebSocketClient::createInput(const QString &sceneName, const QString &inputName, const QString &inputKind,
                                        const QJsonObject &inputSettings, bool sceneItemEnabled,
                                        const QString &requestId)
{
    QJsonObject data{{QStringLiteral("sceneName"), sceneName},
                     {QStringLiteral("inputName"), inputName},
                     {QStringLiteral("inputKind"), inputKind}};
    if (!inputSettings.isEmpty())
        data.insert(QStringLiteral("inputSettings"), inputSettings);
    data.insert(QStringLiteral("sceneItemEnabled"), sceneItemEnabled);
    return sendRequest(QStringLiteral("CreateInput"), data, requestId);
}

QString OBSWebSocketClient::setInputVolume(const QString &inputName, float volume, bool inDb,
                                           const QString &requestId)
{
    QJsonObject data{{QStringLiteral("inputName"), inputName}};
    data.insert(inDb ? QStringLiteral("inputVolumeDb") : QStringLiteral("inputVolumeMul"), static_cast<double>(volume));
    return sendRequest(QStringLiteral("SetInputVolume"), data, requestId);
}

QString OBSWebSocketClient::setVideoSettings(const QJsonObject &videoSettings, const QString &requestId)
{
    return sendRequest(QStringLiteral("SetVideoSettings"), videoSettings, requestId);
}

QString OBSWebSocketClient::setTBarPosition(double position, bool release, const QString &requestId)
{
    // Written so that NaN fails too.
    if (!(position >= 0.0 && position <= 1.0))
        return QString();
    // Reached by 0.0 to 1.0, both included; for 1.2 the method has returned an empty string
    // without a message, the same result as without a connection.
    return sendRequest(QStringLiteral("SetTBarPosition"),
                       QJsonObject{{QStringLiteral("position"), position}, {QStringLiteral("release"), release}},
                       requestId);
}

// Nothing to do in these slots: the connection is followed through onConnected and onDisconnected,
// which also reads the socket's error, and the messages handled here are text frames.
void OBSWebSocketClient::onConnectStateChanged(QAbstractSocket::SocketState) {}
void OBSWebSocketClient::onError(QAbstractSocket::SocketError) {}
void OBSWebSocketClient::onBinaryMessage(const QByteArray &) {}

// An open socket is not yet an identified client. m_identifySent is cleared so that the Hello of
// this connection is answered, and m_wasConnected lets onDisconnected take the close code into
// account.
void OBSWebSocketClient::onConnected()
{
    m_identifySent = false;
    m_wasConnected = true;
    emit sigConnectStateChanged(true);
}

void OBSWebSocketClient::onDisconnected()
{
    m_identifySent = false;
    // Only a connection that was open can have been closed by OBS with a code of its own.
    const bool refused = m_wasConnected && m_socket && m_socket->closeCode() == kAuthenticationFailed;
    // Cleared after refused has read it, and refused is settled before the signal below, whose
    // receiver may start a new attempt and so replace m_socket.
    m_wasConnected = false;
    emit sigConnectStateChanged(false);
    const QString failure =
        LanguageUtilities::instance()->getTranslation(QStringLiteral("FaildToConnectOBS"),
                                                      QStringLiteral("无法连接到 OBS Studio，请输入正确的服务器信息"),
                                                      QString());
    if (refused) {
        // Also after an earlier identification: the password changed on the OBS side.
        qCritical() << "OBS Studio refused the password";
        m_passwordRefused = true;
        emit sigError(LanguageUtilities::instance()->getTranslation(
            QStringLiteral("OBSPasswordRefused"),
            QStringLiteral("OBS Studio 拒绝了密码：请输入 OBS Studio 的 WebSocket 服务器设置中的密码"), QString()));
        // No retry: the same password would be refused again. An explicit connect starts over.
        return;
    }
    // Every attempt that ends unidentified is told, also after an earlier connection of the
    // run, with the socket's own reason where it has one; a lost identified connection is no
    // failure of the user's (it is tried again by itself).
    if (!m_attemptIdentified) {
        const QString reason = m_socket && m_socket->error() != QAbstractSocket::UnknownSocketError ? m_socket->errorString()
                                                                                                    : QString();
        emit sigError(reason.isEmpty() ? failure : failure + QLatin1Char('\n') + reason);
    }
    m_attemptIdentified = false;
    // Called even when reconnecting is off, because the decision falls when the timer fires.
    scheduleReconnect();
}

void OBSWebSocketClient::scheduleReconnect()
{
    // The conditions are tested after the wait, so disabling reconnection, a refused password or a
    // connection made meanwhile cancels the attempt. Each timer fires once; a failed attempt comes
    // back through onDisconnected, which starts the next.
    QTimer::singleShot(m_reconnectIntervalMs, Qt::CoarseTimer, this, [this] {
        if (!m_destroying && m_reconnect && !m_passwordRefused && !isConnected())
            connectToOBSStudioWebSocketServer();
    });
}

void OBSWebSocketClient::onTextMessage(const QString &message)
{
    if (message.isEmpty())
        return;
    QJsonParseError error{};
    const QJsonDocument document = QJsonDocument::fromJson(message.toUtf8(), &error);
    const QJsonObject top = document.object();
    const QJsonValue op = top.value(QStringLiteral("op"));
    // A frame that is no message of the protocol is dropped: taking it for a Hello would
    // identify a second time, which makes OBS close the connection.
    if (error.error != QJsonParseError::NoError || !document.isObject() || !op.isDouble()) {
        qWarning() << "Dropped an OBS WebSocket frame without a message";
        return;
    }
    const QJsonObject d = top.value(QStringLiteral("d")).toObject();
    // -1 stands for a number that is not whole, such as 1.5. With the usual default of 0 such a
    // frame would count as a Hello.
    switch (op.toInt(-1)) {
    case OBSWebSocketOpCode::Hello:
        handleHello(d);
        break;
    case OBSWebSocketOpCode::Identified:
        m_negotiatedRpcVersion = OBSJson::int32(d, QStringLiteral("negotiatedRpcVersion"));
        // From here on the loss of the connection is not reported as an error but just retried.
        m_attemptIdentified = true;
        // Deferred to the event loop, so receivers run after the handling of this message has
        // returned.
        QTimer::singleShot(0, this, [this] { emit sigHelloFinished(); });
        break;
    case OBSWebSocketOpCode::Event:
        handleEvents(d);
        break;
    case OBSWebSocketOpCode::Request:
    case OBSWebSocketOpCode::RequestResponse:
        handleRequestResponse(message);
        break;
    // Kinds without a case are ignored, RequestBatchResponse among them, so the answer to a batch
    // gives no signal.
    default:
        break;
    }
}

// Answers OBS's Hello with the Identify message. The password does not travel itself: it is joined
// with the salt and hashed, and the result is joined with the challenge and hashed again, so the
// proof differs with each challenge.
void OBSWebSocketClient::handleHello(const QJsonObject &data)
{
    if (!isConnected()) {
        qCritical() << kNotConnected;
        return;
    }
    if (m_identifySent) {
        qWarning() << "Ignored a second Hello on the same OBS connection";
        return;
    }
    // Asks for the RPC version that Hello offered: 1 in Hello gives 1 here. What OBS settled on
    // comes back as negotiatedRpcVersion.
    QJsonObject identify{{QStringLiteral("rpcVersion"), OBSJson::int32(data, QStringLiteral("rpcVersion"))}};
    const QJsonObject authentication = OBSJson::object(data, QStringLiteral("authentication"));
    const QByteArray challenge = OBSJson::string(authentication, QStringLiteral("challenge")).toUtf8();
    const QByteArray salt = OBSJson::string(authentication, QStringLiteral("salt")).toUtf8();
    // The order inside each hash is fixed by the protocol: password before salt, then the Base64
    // secret before the challenge. Another order, or raw digest bytes, gives a proof that OBS
    // refuses.
    const QByteArray secret = sha256Base64(m_password.toUtf8() + salt);
    identify.insert(QStringLiteral("authentication"), QString::fromLatin1(sha256Base64(secret + challenge)));
    m_identifySent = true;
    // The type and id can be empty: for this op sendRequest uses neither and puts the fields of
    // identify straight into d.
    sendRequest(OBSWebSocketOpCode::Identify, QString(), identify, QString());
}

void OBSWebSocketClient::handleRequestResponse(const QString &message)
{
    const QJsonObject d =
        QJsonDocument::fromJson(message.toUtf8()).object().value(QStringLiteral("d")).toObject();
    const QString requestId = OBSJson::string(d, QStringLiteral("requestId"));
    const QString requestType = OBSJson::string(d, QStringLiteral("requestType"));
    const QJsonObject status = OBSJson::object(d, QStringLiteral("requestStatus"));
    // Only an explicit false counts as failure. An answer without a boolean result goes on as a
    // success, with missing fields read as empty values.
    if (status.value(QStringLiteral("result")).isBool() && !status.value(QStringLiteral("result")).toBool()) {
        emit sigRequestFailed(requestId, requestType, OBSJson::int32(status, QStringLiteral("code")),
                              OBSJson::string(status, QStringLiteral("comment")));
        return;
    }
    const QJsonObject response = OBSJson::object(d, QStringLiteral("responseData"));
    auto strings = [&](const char *key) { return OBSJson::strings(OBSJson::array(response, QString::fromLatin1(key))); };
    auto flag = [&](const char *key) { return OBSJson::boolean(response, QString::fromLatin1(key)); };
    // The items are built from the array as OBS sent it; this step does not fill in sceneName or
    // groupName. insertSceneItem sets the scene when an item is indexed.
    auto items = [&] { return OBSJson::records<OBSSceneItem>(OBSJson::array(response, QStringLiteral("sceneItems"))); };

    // A success of a type not listed in this chain, such as SetInputVolume, gives no signal here,
    // while its failure was already reported above. A new typed answer needs a branch of its own.
    if (requestType == QLatin1String("GetVersion"))
        emit sigGetVersion(requestId, OBSVersion(message));
    else if (requestType == QLatin1String("GetRecordDirectory"))
        emit sigGetRecordDirectory(requestId, OBSJson::string(response, QStringLiteral("recordDirectory")));
    else if (requestType == QLatin1String("GetStreamStatus"))
        emit sigGetStreamStatus(requestId, OBSOutputStatus(message));
    else if (requestType == QLatin1String("GetRecordStatus"))
        emit sigGetRecordStatus(requestId, OBSOutputStatus(message));
    else if (requestType == QLatin1String("GetReplayBufferStatus"))
        emit sigGetReplayBufferStatus(requestId, flag("outputActive"));
    else if (requestType == QLatin1String("GetVirtualCamStatus"))
        emit sigGetVirtualCamStatus(requestId, flag("outputActive"));
    else if (requestType == QLatin1String("GetStudioModeEnabled"))
        emit sigGetStudioModeEnabled(requestId, flag("studioModeEnabled"));
    else if (requestType == QLatin1String("GetSceneCollectionList"))
        emit sigGetSceneCollectionList(requestId, OBSJson::string(response, QStringLiteral("currentSceneCollectionName")),
                                       strings("sceneCollections"));
    else if (requestType == QLatin1String("GetSceneList"))
        emit sigGetSceneList(requestId, OBSScenes(message));
    else if (requestType == QLatin1String("GetSceneItemList"))
        emit sigGetSceneItemList(requestId, items());
    else if (requestType == QLatin1String("GetGroupSceneItemList"))
        emit sigGetGroupSceneItemList(requestId, items());
    else if (requestType == QLatin1String("GetInputList"))
        emit sigGetInputList(requestId, OBSJson::records<OBSInput>(OBSJson::array(response, QStringLiteral("inputs"))));
    else if (requestType == QLatin1String("GetInputMute"))
        emit sigGetInputMute(requestId, flag("inputMuted"));
    else if (requestType == QLatin1String("GetGroupList"))
        emit sigGetGroupList(requestId, strings("groups"));
    else if (requestType == QLatin1String("GetInputKindList"))
        emit sigGetInputKindList(requestId, strings("inputKinds"));
    else if (requestType == QLatin1String("GetTransitionKindList"))
        emit sigGetTransitionKindList(requestId, strings("transitionKinds"));
    else if (requestType == QLatin1String("GetSceneTransitionList"))
        emit sigGetSceneTransitionList(requestId, OBSTransition(message));
    else if (requestType == QLatin1String("GetCurrentSceneTransition"))
        emit sigGetCurrentSceneTransition(requestId, OBSTransitionSettings(response));
}
