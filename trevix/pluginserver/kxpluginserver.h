#pragma once

#include <QHash>
#include <QJsonArray>
#include <QJsonObject>
#include <QList>
#include <QMap>
#include <QMutex>
#include <QObject>
#include <QPoint>
#include <QPointer>
#include <QRecursiveMutex>
#include <QSize>
#include <QString>
#include <QStringList>
#include <QWebSocket>
#include <functional>

#include "actions/plugineventcontext.h"

class AudioCapturer;
class PluginConnectionLimits;
class QTcpServer;
class QWebSocketServer;
class ScreenCapturer;
class SimpleSpectrumAnalyzer;
class QWebSocketCorsAuthenticator;
class PluginContextLookup;
struct PluginCode;
struct PluginCommand;

// The local WebSocket endpoint of the plug-in protocol. Plug-ins, their property inspectors
// and device web pages connect to it; it sends them events (one compact JSON text frame with
// sorted keys each, always under one recursive send lock) and turns their commands into
// signals, after checking that a command naming a placed action comes from its owner.
class KXPluginServer : public QObject
{
    Q_OBJECT
public:
    static constexpr quint16 kDefaultPort = 18618;
    static constexpr qint64 kMaxFrameSize = 32 * 1024 * 1024;
    // What a socket may send before it registers: frames of at most 64 KiB, 1 MiB in all.
    static constexpr qint64 kUnregisteredFrameSize = 64 * 1024;
    static constexpr qint64 kUnregisteredBudget = 1024 * 1024;
    // Frames waiting to leave for one socket (a plug-in that stops reading is closed).
    static constexpr qint64 kMaxQueuedBytes = 64 * 1024 * 1024;
    // Log lines from plug-ins are cut to this many characters.
    static constexpr int kMaxLogLine = 4096;

    static KXPluginServer *instance();
    static bool hasInstance();
    static void release();
    // The port the next instance() asks for (18618 unless changed).
    static void setInstancePort(quint16 port);

    // retryInterval: the wait before listening is tried again on another port.
    explicit KXPluginServer(QObject *parent = nullptr, quint16 port = kDefaultPort, int retryInterval = 500);
    ~KXPluginServer() override;

    bool startListen(quint16 port);
    quint16 getServerPort() const;
    bool isListening() const;
    void setIsSleeping(bool sleeping);
    void removeWebsocketDisconnection(QWebSocket *socket);

    // Seams and behaviour that tests and the main window set.
    void setRetryInterval(int milliseconds) { m_retryInterval = milliseconds; }
    void setContextLookup(PluginContextLookup *lookup) { m_contextLookup = lookup; }
    // Origins of pages that Trevix hosts itself, allowed besides plug-ins (which send none)
    // and local file pages: at start the origin of the pages the program serves
    // (HostedPages::origin); tests name others.
    void setHostedPageOrigins(const QStringList &origins) { m_hostedPageOrigins = origins; }
    bool isAllowedOrigin(const QString &origin) const;
    void setUrlOpener(std::function<void(const QString &)> opener) { m_urlOpener = std::move(opener); }
    // Asks the user where to save a file: (caption, proposed path, filter) -> chosen path.
    void setSavePathChooser(std::function<QString(const QString &, const QString &, const QString &)> chooser)
    {
        m_savePathChooser = std::move(chooser);
    }
    void setDownloadFolder(const QString &folder) { m_downloadFolder = folder; }
    // The connection caps and the owner lookup of client ends (tests replace both).
    PluginConnectionLimits *connectionLimits() const { return m_connectionLimits; }
    void setQueuedBytesLimit(qint64 bytes) { m_queuedBytesLimit = bytes; }
    // Whether a proposed file name may be written into the download folder: a plain name,
    // no hidden file, no program and no autostart entry.
    static bool isSafeDownloadName(const QString &fileName);

    // Settings block and device member of action events.
    static int actionSDKVersion(const QString &actionUUID);
    static void insertActionPayloadSettings(QJsonObject &payload, const QString &actionUUID,
                                            const QJsonObject &settings, int width, int height);
    // The same for a plug-in of a known SDK version (callers off the GUI thread).
    static void insertActionPayloadSettings(QJsonObject &payload, int sdkVersion, const QJsonObject &settings,
                                            int width, int height);
    static QString deviceMember(const QString &modelKey, const QString &serialNumber);

    // Events about one key: each takes the key (its action, device, place and settings) and
    // after it only what is the event's own. The frames are those of the plug-in protocol.
    // Key events.
    void keyDown(const PluginEventContext &key);
    void keyUp(const PluginEventContext &key);
    void keyDown(const PluginEventContext &key, const QPoint &point, bool left);
    void keyUp(const PluginEventContext &key, const QPoint &point, bool left);
    void sendDeviceCoordinates(const PluginEventContext &key, const QPoint &point, bool left);
    // Screen touches: only the key's device (model key and serial number) is read.
    void keyDownCord(const PluginEventContext &key, const QPoint &point, const QSize &size);
    void keyUpCord(const PluginEventContext &key, const QPoint &point, const QSize &size);

    // Knob, touch and keyboard-area events.
    void dialDown(const PluginEventContext &key);
    void dialUp(const PluginEventContext &key);
    void dialRotate(const PluginEventContext &key, int ticks, bool pressed);
    void TouchTap(const PluginEventContext &key, const QPoint &tap, bool hold, const QJsonObject &resources);
    void TouchEvent(const PluginEventContext &key, const QString &phase, int touchId, const QPoint &position,
                    const QPoint &startPosition, const QPoint &delta);
    void KeyboardAreaEvent(const PluginEventContext &key, int area);

    // Settings events and global events.
    // registrationId: the inspector page (or plug-in) meant; empty for the plug-in of the action.
    void didReceiveSettings(const QString &registrationId, const PluginEventContext &key);
    void didReceiveGlobalSettings(const QString &registrationId, const QJsonObject &settings);
    void sendGlobalEvent(const QString &event, const QString &device, const QString &deviceInfo);

    // Key appearance events.
    void willAppear(const PluginEventContext &key);
    void willDisappear(const PluginEventContext &key);
    void deleteAction(const PluginEventContext &key);
    void titleParametersDidChange(const PluginEventContext &key, const PluginTitleParameters &title);

    // Device connection events.
    void deviceDidConnect(const QString &modelKey, const QString &displayName, const QString &serialNumber);
    void deviceDidConnect(int vendorId, int productId, const QString &serialNumber);
    void deviceDidConnect(const QString &registrationId, const QString &modelKey, const QString &displayName,
                          const QString &serialNumber);
    void deviceDidConnect(const QString &registrationId, int vendorId, int productId, const QString &serialNumber);
    void deviceDidDisconnect(const QString &modelKey, const QString &serialNumber);
    void deviceDidDisconnect(int vendorId, int productId, const QString &serialNumber);

    // Application, wake-up and property-inspector events and the two relays.
    void applicationDidLaunch(const QString &registrationId, const QString &application);
    void applicationDidTerminate(const QString &registrationId, const QString &application);
    void applicationDidLaunch(const QString &application);
    void applicationDidTerminate(const QString &application);
    void systemDidWakeUp(const QString &registrationId);
    void systemDidWakeUp();
    void propertyInspectorDidAppear(const PluginEventContext &key);
    void propertyInspectorDidDisappear(const PluginEventContext &key);
    void sendToPlugin(const PluginEventContext &key, const QString &message);
    void sendToPropertyInspector(const QString &registrationId, const PluginEventContext &key,
                                 const QString &message);

    // Background owners, as far as a closing socket needs them.
    bool getPluginActionUUIDIsConnected(const QString &actionUUID);
    bool appendBackgroundDeviceSocket(const QString &actionUUID, const QString &modelKey, const QString &serialNumber);
    static QString backgroundDeviceKey(const QString &modelKey, const QString &serialNumber);
    // Sockets that set a background hear where keys of background devices are pressed.
    void appendLockScreenListener(const QPointer<QWebSocket> &socket);
    // The background commands (commands/kxpluginserver_backgrounds.cpp): who owns the
    // background of which device, takeovers and stops with their short windows.
    static constexpr int kTakeoverWindowMs = 540;
    static constexpr int kStopWindowMs = 200;
    void setBackgroundWindows(int takeoverMs, int stopMs)
    {
        m_takeoverWindowMs = takeoverMs;
        m_stopWindowMs = stopMs;
    }
    void handleSetBackground(const QPointer<QWebSocket> &sender, const QString &device, const QString &image,
                             bool clearIcon);
    void handleStopBackground(const QPointer<QWebSocket> &sender, const QString &device, bool clearIcon);
    QPointer<QWebSocket> backgroundOwner(const QString &device) const;
    // The host ends every plug-in background of the device (a scene change: source "sceneChange").
    void stopBackGround(const QString &modelKey, const QString &serialNumber, const QString &source);
    void stopWebSocketBackGround(const QString &device, const QPointer<QWebSocket> &socket);
    void lockScreen(const QString &modelKey, const QString &serialNumber);
    // Screensaver registrations: one plug-in per device string takes over the screensaver.
    struct ScreenSaverRegistration
    {
        QPointer<QWebSocket> socket;
        QString action;
        QString context;
    };
    void handleRegistrationScreenSaver(const QPointer<QWebSocket> &sender, const QString &device,
                                       const QString &action, const QString &context);
    ScreenSaverRegistration screenSaverRegistration(const QString &device) const;
    void unRegistrationScreenSaverEvent(const QString &device);
    void unRegistrationScreenSaverEvent(const QString &modelKey, const QString &serialNumber);
    void stopBackGroundScreenSaver(const QString &modelKey, const QString &serialNumber, const QString &source);
    void unLockScreen(const QString &modelKey, const QString &serialNumber);

    // The signed-in user and an AI-service access token, to plug-ins Trevix started: one
    // socket (the answer to "getUserInfo"), or every running plug-in after a login. Both
    // return at once; the frame follows when the AI service answers.
    void sendUserInfo(const QPointer<QWebSocket> &socket);
    void sendUserInfo(const QPointer<QWebSocket> &socket, const QString &token, int expiresIn);
    void sendUserInfo();
    static QJsonObject userInfoPayload(const QString &token, int expiresIn);

    // Frames to device web pages.
    void onDeviceSendToWeb(const QByteArray &data, const QPointer<QWebSocket> &socket);
    void onDeviceSendToWeb(const QByteArray &data);
    void onKeyBoardDeviceConnect(int productId, int vendorId, const QPointer<QWebSocket> &socket = nullptr);
    void onKeyBoardDeviceLanguage(const QString &language, const QPointer<QWebSocket> &socket);
    void sendChangeWebPage(const QPointer<QWebSocket> &socket, int page);
    // Whether the socket belongs to one of Trevix's own keyboard pages, the only senders of
    // the web-page device commands.
    bool isHostedPage(const QPointer<QWebSocket> &socket) const;

    // Screenshots and system-audio levels. lastLeft/lastRight: the loudest left level seen
    // and the right level that came with it, for the whole run of the program.
    static double lastLeft;
    static double lastRight;
    void onSpectrumDataUpdated(const QList<float> &left, const QList<float> &right, float sampleRate, int fftSize);
    void audioLevelsCallback(float left, float right);
    void onGetScreenCapture(const QPointer<QWebSocket> &socket, const QByteArray &image);
    void onGetScreenCapture(const QPointer<QWebSocket> &socket, const QString &frame);
    void onGetSystemAudioVolume(const QPointer<QWebSocket> &socket, double left, double right);
    void onGetSystemAudioVolume(const QPointer<QWebSocket> &socket, const QString &frame);
    SimpleSpectrumAnalyzer *spectrumAnalyzer() const { return m_spectrumAnalyzer; }
    ScreenCapturer *screenCapturer() const { return m_screenCapturer; }
    AudioCapturer *audioCapturer() const { return m_audioCapturer; }
    bool isAudioCaptureRunning() const { return m_captureRunning; }
    // The output volume, 0 to 1 (VolumeControllerMac unless a test sets another reader).
    void setSystemVolumeReader(std::function<float()> reader) { m_systemVolumeReader = std::move(reader); }

signals:
    void sigRegisterPlugin(const QString &context);
    void sigRegisterPropertyInspector(const QString &context);
    void sigPropertyInspectorDidDisappear(const QString &context);
    void sigSetTitle(const QString &context, const QString &title, int target, int state);
    void sigSetImage(const QString &context, const QString &image, int target, int state);
    void sigShowAcTop(const QString &context, const QString &image);
    void sigExitAcTop(const QString &context);
    void sigShowAlert(const QString &context);
    void sigShowOk(const QString &context);
    void sigGetSettings(const QString &context);
    void sigSetSettings(const QString &context, const QJsonObject &payload);
    void sigGetGlobalSettings(const QString &context);
    void sigSetGlobalSettings(const QString &context, const QJsonObject &payload);
    void sigSetState(const QString &context, int state);
    void sigSwitchToProfile(const QString &context, const QString &action, const QString &device,
                            const QString &profile, int page);
    void sigSwitchFolderProfile(const QString &context, const QString &action, const QString &device,
                                const QJsonObject &setting);
    void sigSwitchFromFolderProfile(const QString &context, const QString &action, const QString &device);
    void sigTouchbarTofolder(const QString &context, const QString &action, const QString &device,
                             const QJsonArray &actions);
    void sigTouchbarFormfolder(const QString &context, const QString &action, const QString &device);
    void sigTouchbarEnterGatheringEvent(const QString &context, const QString &action, const QString &device);
    void sigSendToPropertyInspector(const QString &context, const QString &message, const QString &action);
    void sigSendToPlugin(const QString &context, const QString &message, const QString &action,
                         const QJsonObject &payload);
    void sigSendToDevice(const QString &context, const QString &action, const QJsonObject &payload);
    void sigWebSendToDevice(const QString &context, const QString &action, const QJsonObject &payload,
                            const QPointer<QWebSocket> &websocket);
    void sigWebConnectDevice(const QPointer<QWebSocket> &websocket, const QString &deviceUUID,
                             const QString &serialNumber);
    void sigRegisterWebRequiredCommand(const QString &cmd, const QPointer<QWebSocket> &tmpWebSocket);
    void sigSetRGB(const QString &context, const QString &action, const QJsonObject &payload);
    void sigPluginTriggerKey(const QString &context, const QString &action, const QJsonObject &payload);
    void sigPrintLog(const QString &message);
    void sigGetDetectedSensorsData(const QString &message);
    void sigSetBackGround(const QString &device, const QString &image, bool clearIcon);
    void sigStopBackGround(const QString &device, bool clearIcon, bool needActivatedInteractiveBackground);

    // Commands whose handling lives beside the server (user information, screen and audio
    // requests, the web-page channel and downloads); each carries its sender.
    void sigGetUserInfo(const QPointer<QWebSocket> &sender);
    void sigGetScreenshot(const QPointer<QWebSocket> &sender);
    void sigStartAudioCapture();
    void sigStopAudioCapture();
    void sigGetSystemAudioVolume(const QPointer<QWebSocket> &sender);
    void sigWebPageConnected(const QPointer<QWebSocket> &sender);
    void sigDownloadUrlFile(const QString &url, const QString &targetPath);

private slots:
    void handleNewTcpConnection();
    void handleNewConnection();
    void onSocketDisconnected(const QPointer<QWebSocket> &socket);
    void onBinaryMessageReceived(const QPointer<QWebSocket> &socket, const QByteArray &message);
    void onTextMessageReceived(const QPointer<QWebSocket> &socket, const QString &message);

private:
    using Locker = QMutexLocker<QRecursiveMutex>;

    void onOriginAuthenticationRequired(QWebSocketCorsAuthenticator *authenticator);
    bool isUsable(const QPointer<QWebSocket> &socket) const;
    bool isClosed(const QWebSocket *socket) const { return m_closedSockets.contains(socket); }
    // Counts a frame against the sender's budget; a socket over it is closed.
    bool takeFromBudget(const QPointer<QWebSocket> &socket, qint64 bytes);
    void closeOverBudget(QWebSocket *socket, const QString &why);
    void acceptWebSocket(QWebSocket *socket);
    void trustSocket(QWebSocket *socket);
    bool isOwnUsersSocket(const QPointer<QWebSocket> &socket) const;
    static bool isLocalPageOrigin(const QString &origin);
    // Every frame to a socket, from any thread, under the socket's limit on queued bytes.
    void sendFrame(QWebSocket *socket, const QJsonObject &frame);
    void writeFrame(QWebSocket *socket, const QString &text); // on the socket's thread
    void forgetHandedOver(const QWebSocket *socket);
    PluginCode pluginCodeOfAction(const QString &actionUUID) const;
    // The one shape of every sender to the plug-in of an action: lock, lookup, build, send.
    void sendToActionPlugin(const QString &actionUUID, const std::function<QJsonObject()> &build);
    void sendToRegistration(const QString &registrationId, const std::function<QJsonObject()> &build);
    void sendToEveryRecord(bool includeInspectors, const std::function<QJsonObject()> &build);
    bool mayOwnBackground(const QPointer<QWebSocket> &sender, const QString &device) const;
    void sendLockEvent(const QString &event, const QString &modelKey, const QString &serialNumber);
    static QJsonObject actionFrame(const QString &event, const PluginEventContext &key, const QJsonObject &payload);
    static int userDesiredState(const QString &actionUUID);
    // The "controller" of an event: the key's, except that a knob is "Encoder" for an action
    // whose manifest names it so (plug-ins on the public SDK test for that name).
    static QString controllerName(const PluginEventContext &key);
    // The settings block and the "coordinates" of the placed action, the start of most payloads.
    static QJsonObject settingsPayload(const PluginEventContext &key);
    void sendKeyEvent(const QString &event, const PluginEventContext &key,
                      const std::function<void(QJsonObject &root, QJsonObject &payload)> &extra);
    void sendDialPress(const QString &event, const PluginEventContext &key);
    void sendCordEvent(const QString &event, const PluginEventContext &key, const QPoint &point, const QSize &size);
    void sendDisappearEvent(const QString &event, const PluginEventContext &key);
    // A key's willAppear and titleParametersDidChange wait while its device has not been
    // announced (the plug-in would not know the device and drop the key for good); the
    // device's deviceDidConnect lets them go, right after it.
    void sendAppearance(const QString &event, const PluginEventContext &key, const std::function<QJsonObject()> &build);
    void releaseHeldAppearances(const QString &modelKey, const QString &serialNumber, const QWebSocket *only);
    struct HeldAppearance
    {
        QPointer<QWebSocket> socket;
        QString modelKey;
        QString serialNumber;
        QString event;
        QString context;
        QJsonObject frame;
    };
    QList<HeldAppearance> m_heldAppearances;
    void sendInspectorEvent(const QString &event, const PluginEventContext &key);

    // Dispatcher.
    void dispatch(const PluginCommand &command);
    void registerSender(const PluginCommand &command, bool propertyInspector);
    // Why the socket may not register under the id; empty when it may.
    QString registrationRefusal(const QString &registrationId, const QPointer<QWebSocket> &socket,
                                bool propertyInspector) const;
    bool isRegisteredSender(const QPointer<QWebSocket> &socket) const;
    bool isShownInspector(const PluginCode &sender) const;
    // An inspector record names no folder: the shown inspector's action leads to its plug-in,
    // whose folder name this is; empty for any other id.
    QString inspectedPluginName(const QString &registrationId) const;
    // Who wrote a "logMessage": "Plug-in <folder>", "Inspector of plug-in <folder>", ...
    QString logSenderName(const PluginCode &sender) const;
    void openUrl(const PluginCommand &command);
    void downloadUrlFile(const PluginCommand &command);
    void saveJson(const PluginCommand &command);
    QString downloadFolder() const;
    static bool isStartedPlugin(const PluginCode &record);

    // Screenshot and system-audio requests.
    void setUpScreenAndAudio();
    void setUpUserInfo();
    void sendUserInfoFrame(QWebSocket *socket, const QJsonObject &payload);
    void requestScreenshot(const QPointer<QWebSocket> &sender);
    void startSpectrumCapture();
    void stopSpectrumCapture();
    void requestSystemAudioVolume(const QPointer<QWebSocket> &sender);
    void onScreenCaptureComplete(const QByteArray &image);
    void onAudioLevels(double left, double right);
    void sendToRequester(const QPointer<QWebSocket> &socket, const QString &frame);
    void sendToPage(const QPointer<QWebSocket> &socket, const QJsonObject &frame);

    bool m_captureRunning = false;
    QList<QPointer<QWebSocket>> m_screenshotRequesters;
    QList<QPointer<QWebSocket>> m_audioLevelRequesters;
    SimpleSpectrumAnalyzer *m_spectrumAnalyzer = nullptr;
    ScreenCapturer *m_screenCapturer = nullptr;
    AudioCapturer *m_audioCapturer = nullptr;
    std::function<float()> m_systemVolumeReader;
    quint16 m_port = kDefaultPort;
    QWebSocketServer *m_server = nullptr;
    QTcpServer *m_tcpServer = nullptr;
    PluginConnectionLimits *m_connectionLimits = nullptr;
    struct SocketBudget
    {
        int uid = -1;
        qint64 received = 0;
        bool trusted = false; // registered, or one of Trevix's own pages
    };
    QHash<const QWebSocket *, SocketBudget> m_budgets;
    qint64 m_queuedBytesLimit = kMaxQueuedBytes;
    // Bytes of frames that worker threads handed to a socket's thread and that are not yet
    // written into the socket.
    QMutex m_handedOverLock;
    QHash<const QWebSocket *, qint64> m_handedOver;
    bool m_shuttingDown = false;
    bool m_sleeping = false;
    QList<const QWebSocket *> m_closedSockets;
    // Senders on worker threads (multi-action runs, MultiActionTasks) and the GUI thread's
    // socket handling share the socket lists. Recursive: a send that closes an
    // over-budget socket reaches onSocketDisconnected on the same thread.
    mutable QRecursiveMutex m_sendLock;
    QPointer<QWebSocket> m_webPageSocket;
    QMap<QString, QPointer<QWebSocket>> m_backgroundOwners;
    QList<QPointer<QWebSocket>> m_lockScreenListeners;
    QList<QPointer<QWebSocket>> m_stoppedBackgroundOwners;
    QMap<QString, ScreenSaverRegistration> m_screenSaverRegistrations;
    QPointer<QWebSocket> m_displacedBackgroundOwner;
    bool m_backgroundTakeover = false;
    int m_takeoverWindowMs = kTakeoverWindowMs;
    int m_stopWindowMs = kStopWindowMs;

    int m_retryInterval;
    PluginContextLookup *m_contextLookup = nullptr;
    QStringList m_hostedPageOrigins;
    std::function<void(const QString &)> m_urlOpener;
    std::function<QString(const QString &, const QString &, const QString &)> m_savePathChooser;
    QString m_downloadFolder;
};
