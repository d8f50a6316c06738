#pragma once

#include "inspector/streamingpanehosts.h"
#include "streaming/obs/obsrecords.h"

#include <QHash>
#include <QJsonObject>
#include <QList>
#include <QMutex>
#include <QString>
#include <QStringList>

class OBSDropDownSelectButton;
class OBSWebSocketClient;
class QHBoxLayout;
class QLabel;
class QLineEdit;
class QPushButton;
class QVBoxLayout;

// The OBS Studio integration as the rest of the program sees it: owns the obs-websocket
// client, keeps the part of OBS's state the keys need (outputs, scenes and their items,
// inputs), shows the pane of the selected OBS key, runs the OBS key actions, reports the
// two-state keys' states and keeps the server settings ("OBSServerInfo" in "DataCache.db").
class OBSPropertyInspector : public KXObsPaneHost
{
    Q_OBJECT

public:
    explicit OBSPropertyInspector(QWidget *parent = nullptr);
    ~OBSPropertyInspector() override;

    void updatePropertyInspectorDisplay(const QString &actionUUID, const QString &context,
                                        const QJsonObject &settings) override;
    bool alreadySetServerInfo() const override;

    // The settings in force (password in clear), empty when none were stored or the table
    // cannot be read.
    QJsonObject getGlobalSettingsSQL();
    // Stores the settings as the one row of the table, the password sealed; false (and nothing
    // stored) when the password cannot be sealed.
    bool setGlobalSettingsSQL(const QJsonObject &settings);
    static QString databasePath();

    OBSWebSocketClient *client() const { return m_client; }
    QWidget *connectionWindow() const { return m_connectWindow; }
    int pendingRequestCount() const { return m_pendingRequests.size(); }

public slots:
    void showConnectInformation() override;

    void keyDown(const QString &actionUUID, const QJsonObject &settings, bool isInMultiAction) override;
    void keyUp(const QString &actionUUID, const QJsonObject &settings, bool isInMultiAction) override;
    void willAppear(const QString &actionUUID, const QString &context, const QJsonObject &settings) override;
    void willDisappear(const QString &actionUUID, const QString &context) override;

    void onSelectOBSSceneCollection(const QString &name);
    void onSelectOBSScene(const QString &sceneName);
    void onSelectOBSSceneItem(const QString &sourceName);
    void onSelectOBSMixerSource(const QString &inputName);

    void onConnectStateChanged(bool isConnected);
    void onError(const QString &errorString);
    void onHelloFinished();
    void onRequestFailed(const QString &requestId, const QString &requestType, int code, const QString &comment);

    void onGetVersion(const QString &requestId, OBSVersion obsVersion);
    void onGetRecordDirectory(const QString &requestId, const QString &recordDirectory);
    void onGetStreamStatus(const QString &requestId, OBSOutputStatus obsOutputStatus);
    void onGetRecordStatus(const QString &requestId, OBSOutputStatus obsOutputStatus);
    void onGetReplayBufferStatus(const QString &requestId, bool outputActive);
    void onGetVirtualCamStatus(const QString &requestId, bool outputActive);
    void onGetStudioModeEnabled(const QString &requestId, bool studioModeEnabled);
    void onGetSceneCollectionList(const QString &requestId, const QString &currentSceneCollectionName,
                                  const QStringList &sceneCollections);
    void onGetSceneList(const QString &requestId, OBSScenes obsScene);
    void onGetSceneItemList(const QString &requestId, QList<OBSSceneItem> sceneItemList);
    void onGetGroupSceneItemList(const QString &requestId, QList<OBSSceneItem> groupSceneItemList);
    void onGetInputList(const QString &requestId, QList<OBSInput> inputList);
    void onGetInputMute(const QString &requestId, bool inputMuted);
    void onGetGroupList(const QString &requestId, const QStringList &groupList);
    void onGetInputKindList(const QString &requestId, const QStringList &inputKindList);
    void onGetTransitionKindList(const QString &requestId, const QStringList &transitionKindList);
    void onGetSceneTransitionList(const QString &requestId, OBSTransition obsTransition);
    void onGetCurrentSceneTransition(const QString &requestId, OBSTransitionSettings obsTransitionSettings);

    void onExitStarted();
    void onCurrentSceneCollectionChanging(const QString &sceneCollection);
    void onCurrentSceneCollectionChanged(const QString &sceneCollection);
    void onSceneCollectionListChanged(const QStringList &sceneCollections);
    void onSceneCreated(bool isGroup, const QString &sceneName);
    void onSceneRemoved(bool isGroup, const QString &sceneName);
    void onSceneNameChanged(const QString &oldSceneName, const QString &sceneName);
    void onCurrentProgramSceneChanged(const QString &sceneName);
    void onCurrenePreviewSceneChanged(const QString &sceneName);
    void onSceneListChanged(const QJsonArray &scenes);
    void onInputCreated(OBSInput input);
    void onInputRemoved(const QString &inputName);
    void onInputNameChanged(const QString &inputName, const QString &oldInputName);
    void onInputMuteStateChanged(bool inputMuted, const QString &inputName);
    void onInputVolumeChanged(const QString &inputName, double inputVolumeDb, double inputVolumeMul);
    void onInputAudioSyncOffsetChanged(int inputAudioSyncOffset, const QString &inputName);
    void onInputAudioTracksChanged(const QJsonObject &inputAudioTracks, const QString &inputName);
    void onInputAudioMonitorTypeChanged(const QString &inputName, const QString &monitorType);
    void onOBSStreamStateChanged(bool isStreaming);
    void onOBSRecordStateChanged(bool isRecording);
    void onOBSPauseStateChanged(bool isPaused);
    void onOBSReplayBufferStateChanged(bool isReplaying);
    void onOBSVirtualcamStateChanged(bool isVirtualcamActive);
    void onSceneItemCreated(int sceneItemId, int sceneItemIndex, const QString &sceneName, const QString &sourceName);
    void onSceneItemRemoved(int sceneItemId, const QString &sceneName, const QString &sourceName);
    void onSceneItemListReindexed(QList<OBSSceneItem> sceneItemList, const QString &sceneName);
    void onSceneItemEnableStateChanged(bool sceneItemEnabled, int sceneItemId, const QString &sceneName);
    void onSceneItemLockStateChanged(int sceneItemId, bool sceneItemLocked, const QString &sceneName);
    void onSceneItemSelected(int sceneItemId, const QString &sceneName);
    void onMediaInputPlaybackStarted(const QString &inputName);
    void onMediaInputPlaybackEnded(const QString &inputName);
    void onMediaInputActionTriggered(const QString &inputName, const QString &mediaAction);
    void onOBSStudioModeStateChanged(bool isStudioMode);
    void onScreenshotSaved(const QString &savedScreenshotPath);

    void updateSceneCollectionList(const QList<QString> &sceneCollections);
    void updateSceneList(OBSScenes scenes);
    void updateSourceList(const QString &sceneName);
    void updateInputList(QList<OBSInput> inputs);

signals:
    void sigConnectionStateChanges(bool isConnected);
    void sigSetGlobalSettings(const QString &pluginName, const QJsonObject &globalSettings);

protected:
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;

private:
    void fitCaptions();

    struct VisibleKey
    {
        QString actionId;
        QString context;
        QJsonObject settings;
    };
    enum class TwoState { Stream, Record, VirtualCamera, StudioMode };

    void connectClient();
    void buildPane();
    // Whether OBS's scene list (as last reported) holds the scene; its inputs the input.
    bool hasScene(const QString &sceneName) const;
    bool hasInput(const QString &inputName) const;
    // Marks the drop-downs whose shown name OBS does not have now (a scene collection without
    // it); unmarks them while there is no connection.
    void markMissingPicks();
    // Asks OBS for its collections, scenes, items and inputs again (after a collection switch).
    void requestLists();
    // Shows the warning mark on every shown key of the action with these settings.
    void alertKeysOf(const QString &actionUUID, const QJsonObject &settings);
    void buildConnectWindow();
    void startFromStoredSettings();
    void onConnectClicked();
    void onResetClicked();
    // Stores these server settings as the ones in force, or says in the window why it cannot.
    void storeServerSettings(const QString &host, unsigned short port, const QString &password,
                             bool connectionAvailable);
    void showTip(const QString &text);
    void fitConnectWindow();
    // Stores a new value of one output or mode, then tells every visible key of that kind.
    void refreshTwoState(TwoState kind, const std::function<void()> &store);
    bool isActive(TwoState kind) const;
    QString requestWithContext(const QJsonObject &context, const std::function<QString(const QString &)> &send);
    QString screenshotPath();

    QJsonObject m_serverSettings;
    QString m_currentActionId;
    QString m_currentContext;
    QJsonObject m_currentSettings;
    QList<VisibleKey> m_visibleKeys;
    QMutex m_listMutex;

    QLabel *m_statusCaption = nullptr;
    QPushButton *m_connectInfoButton = nullptr;
    QHBoxLayout *m_statusLayout = nullptr;
    QLabel *m_connectStatusLabel = nullptr;
    QWidget *m_connectWindow = nullptr;
    QLineEdit *m_hostEdit = nullptr;
    QLineEdit *m_portEdit = nullptr;
    QLineEdit *m_passwordEdit = nullptr;
    QPushButton *m_connectButton = nullptr;
    QPushButton *m_resetButton = nullptr;
    QLabel *m_tipLabel = nullptr;
    QWidget *m_listsArea = nullptr;
    QLabel *m_sceneCollectionCaption = nullptr;
    QLabel *m_sceneCollectionNameLabel = nullptr;
    OBSDropDownSelectButton *m_sceneCollectionDropDown = nullptr;
    QLabel *m_sceneCaption = nullptr;
    OBSDropDownSelectButton *m_sceneDropDown = nullptr;
    QLabel *m_sourceCaption = nullptr;
    OBSDropDownSelectButton *m_sourceDropDown = nullptr;
    OBSDropDownSelectButton *m_mixerDropDown = nullptr;

    bool m_connected = false;
    OBSWebSocketClient *m_client = nullptr;
    QHash<QString, QJsonObject> m_pendingRequests;
    OBSVersion m_version;
    QString m_recordDirectory;
    OBSOutputStatus m_streamStatus;
    OBSOutputStatus m_recordStatus;
    bool m_replayBufferActive = false;
    bool m_virtualCameraActive = false;
    bool m_studioModeEnabled = false;
    QString m_sceneCollectionName;
    QStringList m_sceneCollectionNames;
    OBSScenes m_scenes;
    QList<OBSInput> m_inputs;
    bool m_inputsListed = false; // an input list arrived on this connection
    QStringList m_groupNames;
    QStringList m_inputKinds;
    QStringList m_transitionKinds;
    OBSTransition m_sceneTransitions;
    OBSTransitionSettings m_currentSceneTransition;
};
