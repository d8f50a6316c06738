/*
 * Turns an OBS event message into a signal of the client. A static table maps each event type name
 * to a small function that reads its fields through OBSJson and emits the matching signal.
 * handleEvents looks up the type, then calls that function with this client and the nested
 * "eventData" object. The handlers read and write no fields of the client: output states become
 * plain booleans with no memory of the previous event, so a listener may get the same value twice
 * in a row. Slots connected directly run before handleEvents returns.
 */
#include "obswebsocketclient.h"

#include <QHash>

#include <functional>

namespace {

using EventHandler = std::function<void(OBSWebSocketClient *, const QJsonObject &)>;

// These three wrappers keep the table entries short. Keys are plain literals converted as Latin-1,
// so a key with other characters would not match its UTF-8 spelling in the JSON.
QString text(const QJsonObject &data, const char *key) { return OBSJson::string(data, QString::fromLatin1(key)); }
int integer(const QJsonObject &data, const char *key) { return OBSJson::int32(data, QString::fromLatin1(key)); }
bool flag(const QJsonObject &data, const char *key) { return OBSJson::boolean(data, QString::fromLatin1(key)); }

// The outcomes an output event can report here. Other collects the remaining texts, such as the
// intermediate "OBS_WEBSOCKET_OUTPUT_STARTING", so that handlers react to completed changes only.
enum class OutputState { Other, Started, Reconnected, Stopped, Paused, Resumed };

// Compares the whole text, case included: "OBS_WEBSOCKET_OUTPUT_PAUSED" gives Paused, while
// "OBS_WEBSOCKET_OUTPUT_STOPPING" matches nothing and gives Other. Shared by the stream, record,
// replay buffer and virtual camera handlers, each of which picks the states that matter to it.
OutputState outputState(const QJsonObject &data)
{
    const QString state = text(data, "outputState");
    if (state == QLatin1String("OBS_WEBSOCKET_OUTPUT_STARTED"))
        return OutputState::Started;
    if (state == QLatin1String("OBS_WEBSOCKET_OUTPUT_RECONNECTED"))
        return OutputState::Reconnected;
    if (state == QLatin1String("OBS_WEBSOCKET_OUTPUT_STOPPED"))
        return OutputState::Stopped;
    if (state == QLatin1String("OBS_WEBSOCKET_OUTPUT_PAUSED"))
        return OutputState::Paused;
    if (state == QLatin1String("OBS_WEBSOCKET_OUTPUT_RESUMED"))
        return OutputState::Resumed;
    return OutputState::Other;
}

} // namespace

// The events this program follows, each with the fields it reads; every other event type is
// ignored.
void OBSWebSocketClient::handleEvents(const QJsonObject &d)
{
    using C = OBSWebSocketClient;
    // Built once, on the first event, and then shared by all clients for the rest of the program.
    // The handlers therefore capture nothing and take the client as an argument; a captured "this"
    // would tie the table to the first client and dangle after its destruction. Keys must match
    // the event type exactly and be unique, since a hash keeps one handler per key.
    static const QHash<QString, EventHandler> handlers{
        {QStringLiteral("ExitStarted"), [](C *c, const QJsonObject &) { emit c->sigExitStarted(); }},
        {QStringLiteral("CurrentSceneCollectionChanging"),
         [](C *c, const QJsonObject &e) { emit c->sigCurrentSceneCollectionChanging(text(e, "sceneCollectionName")); }},
        {QStringLiteral("CurrentSceneCollectionChanged"),
         [](C *c, const QJsonObject &e) { emit c->sigCurrentSceneCollectionChanged(text(e, "sceneCollectionName")); }},
        {QStringLiteral("SceneCollectionListChanged"),
         [](C *c, const QJsonObject &e) {
             emit c->sigSceneCollectionListChanged(OBSJson::strings(OBSJson::array(e, QStringLiteral("sceneCollections"))));
         }},
        {QStringLiteral("SceneCreated"),
         [](C *c, const QJsonObject &e) { emit c->sigSceneCreated(flag(e, "isGroup"), text(e, "sceneName")); }},
        {QStringLiteral("SceneRemoved"),
         [](C *c, const QJsonObject &e) { emit c->sigSceneRemoved(flag(e, "isGroup"), text(e, "sceneName")); }},
        {QStringLiteral("SceneNameChanged"),
         [](C *c, const QJsonObject &e) { emit c->sigSceneNameChanged(text(e, "oldSceneName"), text(e, "sceneName")); }},
        {QStringLiteral("CurrentProgramSceneChanged"),
         [](C *c, const QJsonObject &e) { emit c->sigCurrentProgramSceneChanged(text(e, "sceneName")); }},
        {QStringLiteral("CurrentPreviewSceneChanged"),
         [](C *c, const QJsonObject &e) { emit c->sigCurrenePreviewSceneChanged(text(e, "sceneName")); }},
        {QStringLiteral("SceneListChanged"),
         [](C *c, const QJsonObject &e) { emit c->sigSceneListChanged(OBSJson::array(e, QStringLiteral("scenes"))); }},
        {QStringLiteral("InputCreated"), [](C *c, const QJsonObject &e) { emit c->sigInputCreated(OBSInput(e)); }},
        {QStringLiteral("InputRemoved"), [](C *c, const QJsonObject &e) { emit c->sigInputRemoved(text(e, "inputName")); }},
        {QStringLiteral("InputNameChanged"),
         [](C *c, const QJsonObject &e) { emit c->sigInputNameChanged(text(e, "inputName"), text(e, "oldInputName")); }},
        {QStringLiteral("InputMuteStateChanged"),
         [](C *c, const QJsonObject &e) { emit c->sigInputMuteStateChanged(flag(e, "inputMuted"), text(e, "inputName")); }},
        {QStringLiteral("InputVolumeChanged"),
         [](C *c, const QJsonObject &e) {
             // Both forms of the same volume are passed on as received, with no conversion between
             // them: a multiplier of 0.5, for example, corresponds to about -6 dB.
             emit c->sigInputVolumeChanged(text(e, "inputName"), OBSJson::number(e, QStringLiteral("inputVolumeDb")),
                                           OBSJson::number(e, QStringLiteral("inputVolumeMul")));
         }},
        {QStringLiteral("InputAudioSyncOffsetChanged"),
         [](C *c, const QJsonObject &e) {
             // The offset comes before the input name here, unlike in the volume signal above.
             emit c->sigInputAudioSyncOffsetChanged(integer(e, "inputAudioSyncOffset"), text(e, "inputName"));
         }},
        {QStringLiteral("InputAudioTracksChanged"),
         [](C *c, const QJsonObject &e) {
             emit c->sigInputAudioTracksChanged(OBSJson::object(e, QStringLiteral("inputAudioTracks")), text(e, "inputName"));
         }},
        {QStringLiteral("InputAudioMonitorTypeChanged"),
         [](C *c, const QJsonObject &e) {
             emit c->sigInputAudioMonitorTypeChanged(text(e, "inputName"), text(e, "monitorType"));
         }},
        {QStringLiteral("StreamStateChanged"),
         [](C *c, const QJsonObject &e) {
             // Reconnected counts as streaming, and the reconnecting phase before it falls under
             // Other. A stream that starts, loses its connection, recovers and stops thus emits
             // true, true, false; listeners must accept the repeated true.
             const OutputState state = outputState(e);
             if (state == OutputState::Started || state == OutputState::Reconnected)
                 emit c->sigOBSStreamStateChanged(true);
             else if (state == OutputState::Stopped)
                 emit c->sigOBSStreamStateChanged(false);
         }},
        {QStringLiteral("RecordStateChanged"),
         [](C *c, const QJsonObject &e) {
             // Recording and pause are two separate signals fed by one event. Pausing leaves the
             // recording state untouched, because a paused recording is still running.
             switch (outputState(e)) {
             case OutputState::Started:
                 emit c->sigOBSRecordStateChanged(true);
                 break;
             case OutputState::Stopped:
                 emit c->sigOBSRecordStateChanged(false);
                 // A recording can be stopped while paused, with no resume in between, so the
                 // pause is cleared here; otherwise listeners would keep showing it into the next
                 // recording. It is sent even when there was no pause, and after the recording
                 // signal.
                 emit c->sigOBSPauseStateChanged(false);
                 break;
             case OutputState::Paused:
                 emit c->sigOBSPauseStateChanged(true);
                 break;
             case OutputState::Resumed:
                 emit c->sigOBSPauseStateChanged(false);
                 break;
             // Other and Reconnected change neither the recording nor the pause state.
             default:
                 break;
             }
         }},
        {QStringLiteral("ReplayBufferStateChanged"),
         [](C *c, const QJsonObject &e) {
             // Starting and stopping phases emit nothing, so the reported state flips only once
             // the buffer has actually started or stopped.
             const OutputState state = outputState(e);
             if (state == OutputState::Started)
                 emit c->sigOBSReplayBufferStateChanged(true);
             else if (state == OutputState::Stopped)
                 emit c->sigOBSReplayBufferStateChanged(false);
         }},
        {QStringLiteral("VirtualcamStateChanged"),
         [](C *c, const QJsonObject &e) {
             const OutputState state = outputState(e);
             if (state == OutputState::Started)
                 emit c->sigOBSVirtualcamStateChanged(true);
             else if (state == OutputState::Stopped)
                 emit c->sigOBSVirtualcamStateChanged(false);
         }},
        {QStringLiteral("SceneItemCreated"),
         [](C *c, const QJsonObject &e) {
             emit c->sigSceneItemCreated(integer(e, "sceneItemId"), integer(e, "sceneItemIndex"), text(e, "sceneName"),
                                         text(e, "sourceName"));
         }},
        {QStringLiteral("SceneItemRemoved"),
         [](C *c, const QJsonObject &e) {
             emit c->sigSceneItemRemoved(integer(e, "sceneItemId"), text(e, "sceneName"), text(e, "sourceName"));
         }},
        {QStringLiteral("SceneItemListReindexed"),
         [](C *c, const QJsonObject &e) {
             // Each element of the array becomes an OBSSceneItem, and the list goes out together
             // with the name of the scene it belongs to.
             emit c->sigSceneItemListReindexed(
                 OBSJson::records<OBSSceneItem>(OBSJson::array(e, QStringLiteral("sceneItems"))), text(e, "sceneName"));
         }},
        {QStringLiteral("SceneItemEnableStateChanged"),
         [](C *c, const QJsonObject &e) {
             // The flag comes first here, but second in the lock signal below. As bool and int
             // convert into each other silently, swapped arguments would still compile.
             emit c->sigSceneItemEnableStateChanged(flag(e, "sceneItemEnabled"), integer(e, "sceneItemId"),
                                                    text(e, "sceneName"));
         }},
        {QStringLiteral("SceneItemLockStateChanged"),
         [](C *c, const QJsonObject &e) {
             emit c->sigSceneItemLockStateChanged(integer(e, "sceneItemId"), flag(e, "sceneItemLocked"),
                                                  text(e, "sceneName"));
         }},
        {QStringLiteral("SceneItemSelected"),
         [](C *c, const QJsonObject &e) { emit c->sigSceneItemSelected(integer(e, "sceneItemId"), text(e, "sceneName")); }},
        {QStringLiteral("MediaInputPlaybackStarted"),
         [](C *c, const QJsonObject &e) { emit c->sigMediaInputPlaybackStarted(text(e, "inputName")); }},
        {QStringLiteral("MediaInputPlaybackEnded"),
         [](C *c, const QJsonObject &e) { emit c->sigMediaInputPlaybackEnded(text(e, "inputName")); }},
        {QStringLiteral("MediaInputActionTriggered"),
         [](C *c, const QJsonObject &e) {
             emit c->sigMediaInputActionTriggered(text(e, "inputName"), text(e, "mediaAction"));
         }},
        {QStringLiteral("StudioModeStateChanged"),
         [](C *c, const QJsonObject &e) { emit c->sigOBSStudioModeStateChanged(flag(e, "studioModeEnabled")); }},
        {QStringLiteral("ScreenshotSaved"),
         [](C *c, const QJsonObject &e) { emit c->sigScreenshotSaved(text(e, "savedScreenshotPath")); }},
    };
    // An absent type gives the end iterator, which must not be dereferenced, hence the check
    // before the call.
    const auto handler = handlers.constFind(OBSJson::string(d, QStringLiteral("eventType")));
    if (handler != handlers.constEnd())
        (*handler)(this, OBSJson::object(d, QStringLiteral("eventData")));
}
