#pragma once

#include "obsopcode.h"
#include "obsrecords.h"

#include <QAbstractSocket>
#include <QJsonArray>
#include <QJsonObject>
#include <QObject>
#include <QString>
#include <QStringList>

#include <type_traits>

class QWebSocket;

// Arguments of the request methods: texts and objects by const reference, numbers by value.
template <typename T>
using OBSParam = std::conditional_t<std::is_class_v<T>, const T &, T>;

// Client of OBS Studio's obs-websocket 5 server: identifies (password authentication),
// sends requests and turns answers and events into signals. Requests are sent and
// forgotten: nothing is queued while the socket is closed; the caller's request id comes
// back as the first argument of an answer. Every request method returns the request id when
// the message went out, an empty text when nothing was sent.
class OBSWebSocketClient : public QObject
{
    Q_OBJECT

public:
    explicit OBSWebSocketClient(QObject *parent = nullptr);
    ~OBSWebSocketClient() override;

    void setWebSocketServerHost(const QString &host);
    QString getWebSocketServerHost() const;
    void setWebSocketServerPort(unsigned short port);
    unsigned short getWebSocketServerPort() const;
    void setWebSocketServerPassword(const QString &password);
    QString getWebSocketServerPassword() const;
    void enableReconnect(bool enable);
    // Delay between a disconnection and the next attempt (5000 ms).
    void setReconnectIntervalMs(int milliseconds);

    bool isConnected() const;
    void connectToOBSStudioWebSocketServer();
    void disconnectFromOBSStudioWebSocketServer();

    // 36 characters in groups of 8-4-4-4-12 from A-Z, a-z and 0-9.
    static QString createMessageUUID();

    QString sendRequest(OBSWebSocketOpCode::OBSWebSocketOpCode opCode, QString requestType, QJsonObject requestData,
                        QString requestId);
    QString sendRequest(QString requestType, QJsonObject requestData, QString requestId);

#define OBS_REQUEST0(name) QString name(const QString &requestId);
#define OBS_REQUEST1(name, T1, f1) QString name(OBSParam<T1> f1, const QString &requestId);
#define OBS_REQUEST2(name, T1, f1, T2, f2) QString name(OBSParam<T1> f1, OBSParam<T2> f2, const QString &requestId);
#define OBS_REQUEST3(name, T1, f1, T2, f2, T3, f3)                                                            \
    QString name(OBSParam<T1> f1, OBSParam<T2> f2, OBSParam<T3> f3, const QString &requestId);
#define OBS_REQUEST4(name, T1, f1, T2, f2, T3, f3, T4, f4)                                                    \
    QString name(OBSParam<T1> f1, OBSParam<T2> f2, OBSParam<T3> f3, OBSParam<T4> f4, const QString &requestId);
#include "obsrequests.inc"
#undef OBS_REQUEST0
#undef OBS_REQUEST1
#undef OBS_REQUEST2
#undef OBS_REQUEST3
#undef OBS_REQUEST4

    // Requests whose fields follow rules of their own.
    // Sends "GetSceneCollectionList"; the current collection is in that answer.
    QString getCurrentSceneCollection(const QString &requestId);
    // Each number only when it is 0 or more.
    QString getSourceScreenshot(const QString &sourceName, const QString &imageFormat, int imageWidth, int imageHeight,
                                int imageCompressionQuality, const QString &requestId);
    // Each number left out only when it is -1.
    QString saveSourceScreenshot(const QString &sourceName, const QString &imageFormat, const QString &imageFilePath,
                                 int imageWidth, int imageHeight, int imageCompressionQuality,
                                 const QString &requestId);
    // "transitionDuration" only when it is 0 or more.
    QString setSceneSceneTransitionOverride(const QString &sceneName, const QString &transitionName,
                                            int transitionDuration, const QString &requestId);
    // "inputKind" only when not empty.
    QString getInputList(const QString &inputKind, const QString &requestId);
    // "unversioned" only when set.
    QString getInputKindList(bool unversioned, const QString &requestId);
    // "inputSettings" only when it holds a key.
    QString createInput(const QString &sceneName, const QString &inputName, const QString &inputKind,
                        const QJsonObject &inputSettings, bool sceneItemEnabled, const QString &requestId);
    // The volume goes under "inputVolumeDb" when inDb, else under "inputVolumeMul".
    QString setInputVolume(const QString &inputName, float volume, bool inDb, const QString &requestId);
    // The object itself is the request data.
    QString setVideoSettings(const QJsonObject &videoSettings, const QString &requestId);
    // Only positions from 0.0 to 1.0 are sent (not NaN).
    QString setTBarPosition(double position, bool release, const QString &requestId);

signals:
    void sigConnectStateChanged(bool isConnected);
    void sigError(const QString &errorString);
    void sigHelloFinished();
    void sigGetVersion(const QString &requestId, OBSVersion obsVersion);
    void sigGetRecordDirectory(const QString &requestId, const QString &recordDirectory);
    void sigGetStreamStatus(const QString &requestId, OBSOutputStatus obsOutputStatus);
    void sigGetRecordStatus(const QString &requestId, OBSOutputStatus obsOutputStatus);
    void sigGetReplayBufferStatus(const QString &requestId, bool outputActive);
    void sigGetVirtualCamStatus(const QString &requestId, bool outputActive);
    void sigGetStudioModeEnabled(const QString &requestId, bool studioModeEnabled);
    void sigGetSceneCollectionList(const QString &requestId, const QString &currentSceneCollectionName,
                                   const QStringList &sceneCollections);
    void sigGetSceneList(const QString &requestId, OBSScenes obsScene);
    void sigGetSceneItemList(const QString &requestId, QList<OBSSceneItem> sceneItemList);
    void sigGetGroupSceneItemList(const QString &requestId, QList<OBSSceneItem> groupSceneItemList);
    void sigGetInputList(const QString &requestId, QList<OBSInput> inputList);
    void sigGetInputMute(const QString &requestId, bool inputMuted);
    void sigGetGroupList(const QString &requestId, const QStringList &groupList);
    void sigGetInputKindList(const QString &requestId, const QStringList &inputKindList);
    void sigGetTransitionKindList(const QString &requestId, const QStringList &transitionKindList);
    void sigGetSceneTransitionList(const QString &requestId, OBSTransition obsTransition);
    void sigGetCurrentSceneTransition(const QString &requestId, OBSTransitionSettings obsTransitionSettings);

    void sigExitStarted();
    void sigCurrentSceneCollectionChanging(const QString &sceneCollection);
    void sigCurrentSceneCollectionChanged(const QString &sceneCollection);
    void sigSceneCollectionListChanged(const QStringList &sceneCollections);
    void sigSceneCreated(bool isGroup, const QString &sceneName);
    void sigSceneRemoved(bool isGroup, const QString &sceneName);
    void sigSceneNameChanged(const QString &oldSceneName, const QString &sceneName);
    void sigCurrentProgramSceneChanged(const QString &sceneName);
    void sigCurrenePreviewSceneChanged(const QString &sceneName);
    void sigSceneListChanged(const QJsonArray &scenes);
    void sigInputCreated(OBSInput input);
    void sigInputRemoved(const QString &inputName);
    void sigInputNameChanged(const QString &inputName, const QString &oldInputName);
    void sigInputMuteStateChanged(bool inputMuted, const QString &inputName);
    void sigInputVolumeChanged(const QString &inputName, double inputVolumeDb, double inputVolumeMul);
    void sigInputAudioSyncOffsetChanged(int inputAudioSyncOffset, const QString &inputName);
    void sigInputAudioTracksChanged(const QJsonObject &inputAudioTracks, const QString &inputName);
    void sigInputAudioMonitorTypeChanged(const QString &inputName, const QString &monitorType);
    void sigOBSStreamStateChanged(bool isStreaming);
    void sigOBSRecordStateChanged(bool isRecording);
    void sigOBSPauseStateChanged(bool isPaused);
    void sigOBSReplayBufferStateChanged(bool isReplaying);
    void sigOBSVirtualcamStateChanged(bool isVirtualcamActive);
    void sigSceneItemCreated(int sceneItemId, int sceneItemIndex, const QString &sceneName, const QString &sourceName);
    void sigSceneItemRemoved(int sceneItemId, const QString &sceneName, const QString &sourceName);
    void sigSceneItemListReindexed(QList<OBSSceneItem> sceneItemList, const QString &sceneName);
    void sigSceneItemEnableStateChanged(bool sceneItemEnabled, int sceneItemId, const QString &sceneName);
    void sigSceneItemLockStateChanged(int sceneItemId, bool sceneItemLocked, const QString &sceneName);
    void sigSceneItemSelected(int sceneItemId, const QString &sceneName);
    void sigMediaInputPlaybackStarted(const QString &inputName);
    void sigMediaInputPlaybackEnded(const QString &inputName);
    void sigMediaInputActionTriggered(const QString &inputName, const QString &mediaAction);
    void sigOBSStudioModeStateChanged(bool isStudioMode);
    void sigScreenshotSaved(const QString &savedScreenshotPath);

    // OBS refused a request ("requestStatus"."result" false): its id, type, status code and
    // comment. A refused request gets this signal in place of its answer signal.
    void sigRequestFailed(const QString &requestId, const QString &requestType, int code, const QString &comment);

private slots:
    void onConnectStateChanged(QAbstractSocket::SocketState state);
    void onConnected();
    void onDisconnected();
    void onError(QAbstractSocket::SocketError error);
    void onTextMessage(const QString &message);
    void onBinaryMessage(const QByteArray &message);

private:
    void makeSocket();
    void handleHello(const QJsonObject &data);
    void handleEvents(const QJsonObject &data);
    void handleRequestResponse(const QString &message);
    void scheduleReconnect();

    QWebSocket *m_socket = nullptr;
    QString m_host;
    unsigned short m_port = 0;
    QString m_password;
    int m_negotiatedRpcVersion = -1;
    bool m_reconnect = false;
    bool m_destroying = false;
    int m_reconnectIntervalMs = 5000;
    // Set once this connection's Hello has been answered: OBS closes a connection that
    // identifies twice, so a repeated Hello is not answered again.
    bool m_identifySent = false;
    // Whether the connection of the latest attempt was identified: an attempt that ends before
    // (no server there, a wrong host or port, OBS closing it) is told with its reason.
    bool m_attemptIdentified = false;
    // Set when OBS refused the password: retrying the same password only repeats the refusal,
    // so no attempt follows until the owner connects again.
    bool m_passwordRefused = false;
    bool m_wasConnected = false;
};
