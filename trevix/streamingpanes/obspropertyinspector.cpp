// The OBS pane: construction, the controls per action, the user's picks, the copy of the
// outputs and modes and the two-state keys' states.
#include "streamingpanes/obspropertyinspector.h"

#include "common/languageutilities.h"
#include "controls/captioncolumn.h"
#include "streaming/obs/obswebsocketclient.h"
#include "streamingpanes/obsactionids.h"
#include "streamingpanes/obsdropdownselectbutton.h"

#include <QHBoxLayout>
#include <QHideEvent>
#include <QShowEvent>
#include <QLabel>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

using namespace OBSActionIds;

namespace {

// The 80 by 24 size is only a start: fitCaptions sizes the captions again when the pane is shown.
QLabel *captionLabel(const char *key, const QString &defaultText, QWidget *parent)
{
    auto *label = new QLabel(LanguageUtilities::text(key, defaultText), parent);
    label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    label->setFixedSize(80, 24);
    label->setWordWrap(true);
    return label;
}

// The button starts with no text and an empty list; names are inserted separately, and until then
// a click opens nothing.
OBSDropDownSelectButton *dropDown(QWidget *parent, const QString &name)
{
    auto *button = new OBSDropDownSelectButton(parent);
    button->setObjectName(name);
    button->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    button->setFixedHeight(24);
    return button;
}

} // namespace

// The order matters. The client has to exist before connectClient, and both its connections and
// the widgets have to be in place before startFromStoredSettings, so that whatever the stored
// settings set going finds its slots and labels ready.
OBSPropertyInspector::OBSPropertyInspector(QWidget *parent) : KXObsPaneHost(parent)
{
    m_client = new OBSWebSocketClient;
    connectClient();
    buildConnectWindow();
    buildPane();
    startFromStoredSettings();
}

// The window and the client are created apart from the pane's own child widgets, so they are
// released here. close() takes the window off the screen at once, while deleteLater() leaves the
// deletion to the event loop, so neither object is destroyed in the middle of one of its own
// calls.
OBSPropertyInspector::~OBSPropertyInspector()
{
    m_connectWindow->close();
    m_connectWindow->deleteLater();
    m_client->deleteLater();
}

// Joins the client's signals to the slots of this class. The function-pointer form of connect has
// the compiler check that the arguments fit, so a changed signal signature shows up when building.
// The connections use the default type, which is a direct call when the client emits in the pane's
// own thread.
void OBSPropertyInspector::connectClient()
{
    using C = OBSWebSocketClient;
    using I = OBSPropertyInspector;
    connect(m_client, &C::sigConnectStateChanged, this, &I::onConnectStateChanged);
    connect(m_client, &C::sigError, this, &I::onError);
    connect(m_client, &C::sigHelloFinished, this, &I::onHelloFinished);
    connect(m_client, &C::sigRequestFailed, this, &I::onRequestFailed);
    // From here to sigGetCurrentSceneTransition the signals bring answers to requests, and their
    // slots take the request id as the first argument.
    connect(m_client, &C::sigGetVersion, this, &I::onGetVersion);
    connect(m_client, &C::sigGetRecordDirectory, this, &I::onGetRecordDirectory);
    connect(m_client, &C::sigGetStreamStatus, this, &I::onGetStreamStatus);
    connect(m_client, &C::sigGetRecordStatus, this, &I::onGetRecordStatus);
    connect(m_client, &C::sigGetReplayBufferStatus, this, &I::onGetReplayBufferStatus);
    connect(m_client, &C::sigGetVirtualCamStatus, this, &I::onGetVirtualCamStatus);
    connect(m_client, &C::sigGetStudioModeEnabled, this, &I::onGetStudioModeEnabled);
    connect(m_client, &C::sigGetSceneCollectionList, this, &I::onGetSceneCollectionList);
    connect(m_client, &C::sigGetSceneList, this, &I::onGetSceneList);
    connect(m_client, &C::sigGetSceneItemList, this, &I::onGetSceneItemList);
    connect(m_client, &C::sigGetGroupSceneItemList, this, &I::onGetGroupSceneItemList);
    connect(m_client, &C::sigGetInputList, this, &I::onGetInputList);
    connect(m_client, &C::sigGetInputMute, this, &I::onGetInputMute);
    connect(m_client, &C::sigGetGroupList, this, &I::onGetGroupList);
    connect(m_client, &C::sigGetInputKindList, this, &I::onGetInputKindList);
    connect(m_client, &C::sigGetTransitionKindList, this, &I::onGetTransitionKindList);
    connect(m_client, &C::sigGetSceneTransitionList, this, &I::onGetSceneTransitionList);
    connect(m_client, &C::sigGetCurrentSceneTransition, this, &I::onGetCurrentSceneTransition);
    // The signals from here on report changes in OBS that come without a request id. An output can
    // therefore be updated on two paths, by an answer and by an event, and the slots for both
    // store into the same fields.
    connect(m_client, &C::sigExitStarted, this, &I::onExitStarted);
    connect(m_client, &C::sigCurrentSceneCollectionChanging, this, &I::onCurrentSceneCollectionChanging);
    connect(m_client, &C::sigCurrentSceneCollectionChanged, this, &I::onCurrentSceneCollectionChanged);
    connect(m_client, &C::sigSceneCollectionListChanged, this, &I::onSceneCollectionListChanged);
    connect(m_client, &C::sigSceneCreated, this, &I::onSceneCreated);
    connect(m_client, &C::sigSceneRemoved, this, &I::onSceneRemoved);
    connect(m_client, &C::sigSceneNameChanged, this, &I::onSceneNameChanged);
    connect(m_client, &C::sigCurrentProgramSceneChanged, this, &I::onCurrentProgramSceneChanged);
    connect(m_client, &C::sigCurrenePreviewSceneChanged, this, &I::onCurrenePreviewSceneChanged);
    connect(m_client, &C::sigSceneListChanged, this, &I::onSceneListChanged);
    connect(m_client, &C::sigInputCreated, this, &I::onInputCreated);
    connect(m_client, &C::sigInputRemoved, this, &I::onInputRemoved);
    connect(m_client, &C::sigInputNameChanged, this, &I::onInputNameChanged);
    connect(m_client, &C::sigInputMuteStateChanged, this, &I::onInputMuteStateChanged);
    connect(m_client, &C::sigInputVolumeChanged, this, &I::onInputVolumeChanged);
    connect(m_client, &C::sigInputAudioSyncOffsetChanged, this, &I::onInputAudioSyncOffsetChanged);
    connect(m_client, &C::sigInputAudioTracksChanged, this, &I::onInputAudioTracksChanged);
    connect(m_client, &C::sigInputAudioMonitorTypeChanged, this, &I::onInputAudioMonitorTypeChanged);
    connect(m_client, &C::sigOBSStreamStateChanged, this, &I::onOBSStreamStateChanged);
    connect(m_client, &C::sigOBSRecordStateChanged, this, &I::onOBSRecordStateChanged);
    connect(m_client, &C::sigOBSPauseStateChanged, this, &I::onOBSPauseStateChanged);
    connect(m_client, &C::sigOBSReplayBufferStateChanged, this, &I::onOBSReplayBufferStateChanged);
    connect(m_client, &C::sigOBSVirtualcamStateChanged, this, &I::onOBSVirtualcamStateChanged);
    connect(m_client, &C::sigSceneItemCreated, this, &I::onSceneItemCreated);
    connect(m_client, &C::sigSceneItemRemoved, this, &I::onSceneItemRemoved);
    connect(m_client, &C::sigSceneItemListReindexed, this, &I::onSceneItemListReindexed);
    connect(m_client, &C::sigSceneItemEnableStateChanged, this, &I::onSceneItemEnableStateChanged);
    connect(m_client, &C::sigSceneItemLockStateChanged, this, &I::onSceneItemLockStateChanged);
    connect(m_client, &C::sigSceneItemSelected, this, &I::onSceneItemSelected);
    connect(m_client, &C::sigMediaInputPlaybackStarted, this, &I::onMediaInputPlaybackStarted);
    connect(m_client, &C::sigMediaInputPlaybackEnded, this, &I::onMediaInputPlaybackEnded);
    connect(m_client, &C::sigMediaInputActionTriggered, this, &I::onMediaInputActionTriggered);
    connect(m_client, &C::sigOBSStudioModeStateChanged, this, &I::onOBSStudioModeStateChanged);
    connect(m_client, &C::sigScreenshotSaved, this, &I::onScreenshotSaved);
}

// Stacks three parts from top to bottom: the status row with the connection button, the area with
// the drop-down rows, and the connection text. Which rows appear is not settled here but in
// updatePropertyInspectorDisplay, for the action of the selected key.
void OBSPropertyInspector::buildPane()
{
    setObjectName(QStringLiteral("obsPane"));
    m_statusLayout = new QHBoxLayout;
    m_statusLayout->setContentsMargins(0, 0, 0, 0);
    m_statusCaption = captionLabel("Status_", QStringLiteral("状态："), this);
    m_connectInfoButton = new QPushButton(LanguageUtilities::text("ViewConnectInfo", QStringLiteral("查看连接信息")), this);
    m_connectInfoButton->setObjectName(QStringLiteral("obsConnectInfoButton"));
    m_connectInfoButton->setToolTip(
        LanguageUtilities::text("ViewConnectInfoToolTips", QStringLiteral("查看与 OBS Studio 连接的相关信息")));
    m_connectInfoButton->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    m_connectInfoButton->setFixedHeight(24);
    m_connectInfoButton->setStyleSheet(QStringLiteral(
        "QPushButton { background-color: rgb(61, 61, 61); border: 1px solid rgb(122, 122, 122); color: rgb(230, 230, "
        "230); } QPushButton:hover { background-color: rgb(71, 71, 71); }"));
    connect(m_connectInfoButton, &QPushButton::clicked, this, &OBSPropertyInspector::showConnectInformation);
    m_statusLayout->addWidget(m_statusCaption);
    m_statusLayout->addWidget(m_connectInfoButton);

    m_listsArea = new QWidget(this);
    m_listsArea->setObjectName(QStringLiteral("obsListsArea"));
    m_listsArea->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    // The rows are children of this area, so calling show() on one of them makes it visible only
    // once the area itself is shown.
    m_listsArea->hide();
    auto *listsLayout = new QVBoxLayout(m_listsArea);
    listsLayout->setContentsMargins(0, 0, 0, 0);

    auto *collectionRow = new QHBoxLayout;
    collectionRow->setContentsMargins(0, 0, 0, 0);
    m_sceneCollectionCaption = captionLabel("SceneCollection_", QStringLiteral("场景集合："), m_listsArea);
    m_sceneCollectionNameLabel = new QLabel(m_listsArea);
    m_sceneCollectionNameLabel->setObjectName(QStringLiteral("obsSceneCollectionName"));
    m_sceneCollectionNameLabel->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    m_sceneCollectionNameLabel->setFixedHeight(24);
    m_sceneCollectionNameLabel->setWordWrap(true);
    m_sceneCollectionDropDown = dropDown(m_listsArea, QStringLiteral("obsSceneCollectionDropDown"));
    collectionRow->addWidget(m_sceneCollectionCaption);
    collectionRow->addWidget(m_sceneCollectionNameLabel);
    collectionRow->addWidget(m_sceneCollectionDropDown);

    auto *sceneRow = new QHBoxLayout;
    sceneRow->setContentsMargins(0, 0, 0, 0);
    m_sceneCaption = captionLabel("Scene_", QStringLiteral("场景："), m_listsArea);
    m_sceneDropDown = dropDown(m_listsArea, QStringLiteral("obsSceneDropDown"));
    sceneRow->addWidget(m_sceneCaption);
    sceneRow->addWidget(m_sceneDropDown);

    auto *sourceRow = new QHBoxLayout;
    sourceRow->setContentsMargins(0, 0, 0, 0);
    m_sourceCaption = captionLabel("Source_", QStringLiteral("来源："), m_listsArea);
    m_sourceDropDown = dropDown(m_listsArea, QStringLiteral("obsSourceDropDown"));
    // The source and the mixer drop-down share this row and its caption.
    // updatePropertyInspectorDisplay hides both and then shows at most one of them, so they don't
    // compete for the width.
    m_mixerDropDown = dropDown(m_listsArea, QStringLiteral("obsMixerDropDown"));
    sourceRow->addWidget(m_sourceCaption);
    sourceRow->addWidget(m_sourceDropDown);
    sourceRow->addWidget(m_mixerDropDown);

    listsLayout->addLayout(collectionRow);
    listsLayout->addLayout(sceneRow);
    listsLayout->addLayout(sourceRow);
    // selectChange is emitted for a pick in the list and not for setText, so filling the
    // drop-downs from stored settings does not write those settings back.
    connect(m_sceneCollectionDropDown, &OBSDropDownSelectButton::selectChange, this,
            &OBSPropertyInspector::onSelectOBSSceneCollection);
    connect(m_sceneDropDown, &OBSDropDownSelectButton::selectChange, this, &OBSPropertyInspector::onSelectOBSScene);
    connect(m_sourceDropDown, &OBSDropDownSelectButton::selectChange, this, &OBSPropertyInspector::onSelectOBSSceneItem);
    connect(m_mixerDropDown, &OBSDropDownSelectButton::selectChange, this, &OBSPropertyInspector::onSelectOBSMixerSource);

    m_connectStatusLabel =
        new QLabel(LanguageUtilities::text("NotConnectWithOBS", QStringLiteral("未与 OBS Studio 建立连接")), this);
    m_connectStatusLabel->setObjectName(QStringLiteral("obsConnectStatus"));
    m_connectStatusLabel->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    m_connectStatusLabel->setWordWrap(true);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setAlignment(Qt::AlignTop | Qt::AlignHCenter);
    // addLayout hands m_statusLayout, created without a parent, to the pane's layout, which owns
    // it from then on.
    layout->addLayout(m_statusLayout);
    layout->addWidget(m_listsArea);
    layout->addWidget(m_connectStatusLabel);
}

// Makes the given key the one that later picks are written to, then shows the rows its action
// needs: collection and scene for kScene, the source as well for kSource, collection and mixer
// source for kMixerAudio. Another action, such as kStream, gets no rows. The pane keeps its own
// copy of the settings, and the pick slots change that copy.
void OBSPropertyInspector::updatePropertyInspectorDisplay(const QString &actionUUID, const QString &context,
                                                          const QJsonObject &settings)
{
    m_currentActionId = actionUUID;
    m_currentContext = context;
    m_currentSettings = settings;
    // Everything is hidden first, since the pane is reused from key to key. Going from a kSource
    // key to a kMixerAudio key would otherwise leave the scene row and the source drop-down in
    // view.
    for (QWidget *widget : std::initializer_list<QWidget *>{m_sceneCollectionCaption, m_sceneCollectionNameLabel,
                                                           m_sceneCollectionDropDown, m_sceneCaption, m_sceneDropDown,
                                                           m_sourceCaption, m_sourceDropDown, m_mixerDropDown})
        widget->hide();
    if (actionUUID == kScene || actionUUID == kSource) {
        m_sceneCollectionCaption->show();
        m_sceneCollectionNameLabel->show();
        m_sceneCaption->show();
        // A key without a stored scene gives an empty string here, which also clears the name left
        // by the key shown before.
        m_sceneDropDown->setText(settings.value(QStringLiteral("scene")).toString());
        m_sceneDropDown->show();
        if (actionUUID == kSource) {
            m_sourceCaption->show();
            m_sourceDropDown->setText(settings.value(QStringLiteral("sourceId")).toString());
            m_sourceDropDown->show();
            // The source list is filled only while connected. Without a connection the stored
            // source name is still shown, because the text of a drop-down does not depend on its
            // list.
            if (m_connected)
                updateSourceList(m_sceneDropDown->text());
        }
    } else if (actionUUID == kMixerAudio) {
        m_sceneCollectionCaption->show();
        m_sceneCollectionNameLabel->show();
        m_sourceCaption->show();
        m_mixerDropDown->setText(settings.value(QStringLiteral("mixerSourceId")).toString());
        m_mixerDropDown->show();
    }
    // This comes after the texts are set, because the marks are decided by the names the
    // drop-downs show. A mark left from the previous key is brought up to date here too.
    markMissingPicks();
    adjustSize();
}

// The captions are fitted on each show rather than in buildPane, because the font they are shown
// in may not have been applied yet when the pane is built.
void OBSPropertyInspector::showEvent(QShowEvent *event)
{
    fitCaptions();
    KXObsPaneHost::showEvent(event);
}

void OBSPropertyInspector::fitCaptions()
{
    // The captions share one column, at least 80 wide and wide enough that the longest text
    // ("Scene Collection:") stays on its one 24-high line in the font it is shown in.
    CaptionColumn::fit({m_statusCaption, m_sceneCollectionCaption, m_sceneCaption, m_sourceCaption}, 80, 24);
}

// Forgets the selected key, so the pane no longer holds a context to write to. Before picks can
// reach a key again, updatePropertyInspectorDisplay has to be called, even if the same key is
// selected once more.
void OBSPropertyInspector::hideEvent(QHideEvent *event)
{
    m_currentActionId.clear();
    m_currentContext.clear();
    m_currentSettings = QJsonObject();
    KXObsPaneHost::hideEvent(event);
}

void OBSPropertyInspector::onSelectOBSSceneCollection(const QString &)
{
    m_currentSettings.insert(QStringLiteral("sceneCollection"), m_sceneCollectionName);
    emit sigSetSettings(m_currentContext, m_currentSettings);
}

// Stores the picked scene for the selected key and offers that scene's sources. The drop-down's
// own text changes only after this slot returns, which is why the name is taken from the argument
// and not from m_sceneDropDown.
void OBSPropertyInspector::onSelectOBSScene(const QString &sceneName)
{
    // The source shown until now was picked for the previous scene, so its name is cleared before
    // the list is filled for the new one.
    m_sourceDropDown->setText(QString());
    updateSourceList(sceneName);
    // insert() replaces a value already stored under the name and leaves the other members alone,
    // so settings this pane does not know survive a pick. The collection is saved beside the
    // scene, since a scene name has meaning only within its collection.
    m_currentSettings.insert(QStringLiteral("sceneCollection"), m_sceneCollectionName);
    m_currentSettings.insert(QStringLiteral("scene"), sceneName);
    emit sigSetSettings(m_currentContext, m_currentSettings);
    // m_visibleKeys holds a separate copy of each key's settings. Without this step, code that
    // goes through that list would keep working with the scene from before the pick. The context
    // identifies the key, so the search ends at the first match.
    for (VisibleKey &key : m_visibleKeys) {
        if ((key.actionId == kScene || key.actionId == kSource) && key.context == m_currentContext) {
            key.settings = m_currentSettings;
            break;
        }
    }
}

// Writes the scene again along with the source, so the pair is stored as shown. With "Main" in the
// scene drop-down and "Camera" picked, the settings get "scene" as "Main" and "sourceId" as
// "Camera"; despite its name, "sourceId" holds the source's name and not a number.
void OBSPropertyInspector::onSelectOBSSceneItem(const QString &sourceName)
{
    m_currentSettings.insert(QStringLiteral("sceneCollection"), m_sceneCollectionName);
    m_currentSettings.insert(QStringLiteral("scene"), m_sceneDropDown->text());
    m_currentSettings.insert(QStringLiteral("sourceId"), sourceName);
    emit sigSetSettings(m_currentContext, m_currentSettings);
    for (VisibleKey &key : m_visibleKeys) {
        // Only kSource is looked for, as the source drop-down is shown for no other action.
        if (key.actionId == kSource && key.context == m_currentContext) {
            key.settings = m_currentSettings;
            break;
        }
    }
}

// Mixer inputs are stored under "mixerSourceId", apart from the "sourceId" of a scene's source,
// and no scene is written, since the mixer rows don't offer one. The visible key's copy is updated
// as for the other picks.
void OBSPropertyInspector::onSelectOBSMixerSource(const QString &inputName)
{
    m_currentSettings.insert(QStringLiteral("sceneCollection"), m_sceneCollectionName);
    m_currentSettings.insert(QStringLiteral("mixerSourceId"), inputName);
    emit sigSetSettings(m_currentContext, m_currentSettings);
    for (VisibleKey &key : m_visibleKeys) {
        if (key.actionId == kMixerAudio && key.context == m_currentContext) {
            key.settings = m_currentSettings;
            break;
        }
    }
}

// Takes no lock itself. refreshTwoState calls it with m_listMutex held, and that mutex is not
// recursive, so locking it here would block for ever.
bool OBSPropertyInspector::isActive(TwoState kind) const
{
    switch (kind) {
    case TwoState::Stream:
        return m_streamStatus.outputActive();
    case TwoState::Record:
        return m_recordStatus.outputActive();
    case TwoState::VirtualCamera:
        return m_virtualCameraActive;
    case TwoState::StudioMode:
        return m_studioModeEnabled;
    }
    // Reached only for a value outside the enum; each named kind returns in the switch.
    return false;
}

// The shared path for answers and events about the four two-state kinds. The caller passes the
// assignment as store, so that the new value is written, read back and matched with the visible
// keys under one lock. Two visible kStream keys, for instance, both get state 0 when streaming
// starts and state 1 when it stops.
void OBSPropertyInspector::refreshTwoState(TwoState kind, const std::function<void()> &store)
{
    // Indexed by the enum's value, so the order has to be that of TwoState: Stream is 0 and gives
    // kStream, StudioMode is 3 and gives kStudioMode. A new kind needs an entry here and a case in
    // isActive.
    static const QString *const ids[] = {&kStream, &kRecord, &kVirtualCamera, &kStudioMode};
    const QString &id = *ids[static_cast<int>(kind)];
    QStringList contexts;
    int state = 1;
    {
        // The contexts are copied under the lock and the states sent after it: a receiver
        // that shows a key in return reaches willAppear, which takes the same lock.
        QMutexLocker locker(&m_listMutex);
        // Has to run before isActive, which reads the field written here. As the lock is held,
        // store may only assign; anything that takes m_listMutex again would hang.
        store();
        // The numbers run against the flag: an active output or mode is state 0 and an inactive
        // one is state 1.
        state = isActive(kind) ? 0 : 1;
        for (const VisibleKey &key : std::as_const(m_visibleKeys)) {
            if (key.actionId == id)
                contexts << key.context;
        }
    }
    // The state is sent even when the value has not changed, so a repeated answer also brings a
    // key's display back in line. With no visible key of the kind the list is empty and nothing is
    // emitted.
    for (const QString &context : std::as_const(contexts))
        emit sigSetState(context, state);
}

// The request id is not used: the newest answer simply replaces what was stored. The other slots
// that only store a value follow the same pattern.
void OBSPropertyInspector::onGetVersion(const QString &, OBSVersion obsVersion) { m_version = obsVersion; }
void OBSPropertyInspector::onGetRecordDirectory(const QString &, const QString &recordDirectory)
{
    m_recordDirectory = recordDirectory;
}
// An answer replaces the whole status record, while onOBSStreamStateChanged sets just the active
// flag and leaves the record's other values as last reported. Recording works the same way.
void OBSPropertyInspector::onGetStreamStatus(const QString &, OBSOutputStatus status)
{
    refreshTwoState(TwoState::Stream, [&] { m_streamStatus = status; });
}
void OBSPropertyInspector::onGetRecordStatus(const QString &, OBSOutputStatus status)
{
    refreshTwoState(TwoState::Record, [&] { m_recordStatus = status; });
}
// The replay buffer is not one of the TwoState kinds, so its value is kept without telling any
// key.
void OBSPropertyInspector::onGetReplayBufferStatus(const QString &, bool outputActive)
{
    m_replayBufferActive = outputActive;
}
void OBSPropertyInspector::onGetVirtualCamStatus(const QString &, bool outputActive)
{
    refreshTwoState(TwoState::VirtualCamera, [&] { m_virtualCameraActive = outputActive; });
}
void OBSPropertyInspector::onGetStudioModeEnabled(const QString &, bool studioModeEnabled)
{
    refreshTwoState(TwoState::StudioMode, [&] { m_studioModeEnabled = studioModeEnabled; });
}
void OBSPropertyInspector::onGetGroupList(const QString &, const QStringList &groupList) { m_groupNames = groupList; }
void OBSPropertyInspector::onGetInputKindList(const QString &, const QStringList &inputKindList)
{
    m_inputKinds = inputKindList;
}
void OBSPropertyInspector::onGetTransitionKindList(const QString &, const QStringList &transitionKindList)
{
    m_transitionKinds = transitionKindList;
}
void OBSPropertyInspector::onGetSceneTransitionList(const QString &, OBSTransition obsTransition)
{
    m_sceneTransitions = obsTransition;
}
void OBSPropertyInspector::onGetCurrentSceneTransition(const QString &, OBSTransitionSettings settings)
{
    m_currentSceneTransition = settings;
}

// Captures by reference are fine in these lambdas, because refreshTwoState runs store before it
// returns and does not keep it.
void OBSPropertyInspector::onOBSStreamStateChanged(bool isStreaming)
{
    refreshTwoState(TwoState::Stream, [&] { m_streamStatus.setOutputActive(isStreaming); });
}
void OBSPropertyInspector::onOBSRecordStateChanged(bool isRecording)
{
    refreshTwoState(TwoState::Record, [&] { m_recordStatus.setOutputActive(isRecording); });
}
// No state is sent for a pause. The record keys follow outputActive alone, so pausing by itself
// does not change what they show.
void OBSPropertyInspector::onOBSPauseStateChanged(bool isPaused) { m_recordStatus.setOutputPaused(isPaused); }
void OBSPropertyInspector::onOBSReplayBufferStateChanged(bool isReplaying) { m_replayBufferActive = isReplaying; }
void OBSPropertyInspector::onOBSVirtualcamStateChanged(bool isVirtualcamActive)
{
    refreshTwoState(TwoState::VirtualCamera, [&] { m_virtualCameraActive = isVirtualcamActive; });
}
void OBSPropertyInspector::onOBSStudioModeStateChanged(bool isStudioMode)
{
    refreshTwoState(TwoState::StudioMode, [&] { m_studioModeEnabled = isStudioMode; });
}

// These slots leave the pane's state as it is when their events arrive. They still need a body,
// because connectClient takes their addresses, so removing one means removing its connection too.
void OBSPropertyInspector::onExitStarted() {}
void OBSPropertyInspector::onSceneCollectionListChanged(const QStringList &) {}
void OBSPropertyInspector::onSceneListChanged(const QJsonArray &) {}
void OBSPropertyInspector::onInputVolumeChanged(const QString &, double, double) {}
void OBSPropertyInspector::onInputAudioSyncOffsetChanged(int, const QString &) {}
void OBSPropertyInspector::onInputAudioTracksChanged(const QJsonObject &, const QString &) {}
void OBSPropertyInspector::onInputAudioMonitorTypeChanged(const QString &, const QString &) {}
void OBSPropertyInspector::onSceneItemLockStateChanged(int, bool, const QString &) {}
void OBSPropertyInspector::onSceneItemSelected(int, const QString &) {}
void OBSPropertyInspector::onMediaInputPlaybackStarted(const QString &) {}
void OBSPropertyInspector::onMediaInputPlaybackEnded(const QString &) {}
void OBSPropertyInspector::onMediaInputActionTriggered(const QString &, const QString &) {}
void OBSPropertyInspector::onScreenshotSaved(const QString &) {}
