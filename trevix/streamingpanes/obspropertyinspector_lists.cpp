// The copy of OBS's scene collections, scenes, scene items and inputs, the drop-downs filled
// from it, and renames in OBS carried into the keys already placed.
#include "streamingpanes/obspropertyinspector.h"

#include "common/languageutilities.h"
#include "streaming/obs/obswebsocketclient.h"
#include "streamingpanes/obsactionids.h"
#include "streamingpanes/obsdropdownselectbutton.h"

#include <QJsonArray>
#include <QLabel>

#include <algorithm>

using namespace OBSActionIds;

namespace {

// Keeps a local copy of what OBS has in m_scenes and m_inputs and brings the pane's drop-downs and
// the placed keys in line with it. requestLists starts the chain: the scene list leads to one item
// request per scene, and each group found there to a request for its members. Those answers are
// tied to their scene, group or input through m_pendingRequests, filled by requestWithContext.
// Later OBS events either edit the copy or ask for a scene's items again. The update methods
// refill the drop-downs and, for scenes, sources and inputs, finish with markMissingPicks, which
// compares the current picks with the copy.
struct InputKind
{
    const char *kind;
    bool askMute;
};

// The inputs the mixer drop-down lists, and those whose mute state is asked for at once.
// Debian's OBS captures sound through PulseAudio.
constexpr InputKind kMixerKinds[] = {
    {"browser_source", true},          {"ffmpeg_source", true},          {"wasapi_output_capture", true},
    {"dshow_input", false},            {"wasapi_input_capture", false},  {"wasapi_process_output_capture", false},
    {"coreaudio_input_capture", false}, {"pulse_output_capture", true},   {"pulse_input_capture", false},
};

// OBS answers its scene list bottom first: "sceneIndex" 0 is the last scene of its own list.
// The names in the order OBS shows them (top first); a list without indexes as it is.
QStringList scenesAsOBSShowsThem(const QJsonArray &scenes)
{
    QList<QPair<int, QString>> indexed;
    bool everyIndex = true;
    for (const QJsonValue &value : scenes) {
        const QJsonObject scene = value.toObject();
        const QJsonValue index = scene.value(QStringLiteral("sceneIndex"));
        everyIndex = everyIndex && index.isDouble();
        indexed.append({index.toInt(), scene.value(QStringLiteral("sceneName")).toString()});
    }
    // Higher indexes come first: C with 0, B with 1 and A with 2 give A, B, C. One entry without
    // an index turns sorting off, because toInt() would give it 0 and move it to the bottom. The
    // stable sort keeps entries with equal indexes in the order received.
    if (everyIndex)
        std::stable_sort(indexed.begin(), indexed.end(), [](const auto &a, const auto &b) { return a.first > b.first; });
    QStringList names;
    for (const auto &entry : std::as_const(indexed))
        names.append(entry.second);
    return names;
}

// Returns nullptr for a kind outside the table, which callers read as two things: updateInputList
// leaves the input out of the mixer drop-down and onGetInputList does not ask for its mute state.
const InputKind *mixerKind(const QString &kind)
{
    for (const InputKind &entry : kMixerKinds) {
        if (kind == QLatin1String(entry.kind))
            return &entry;
    }
    return nullptr;
}

} // namespace

// Remembers what a request was about under its id, because the answer handlers receive the id but
// not the scene, group or input name. The send callback runs before this returns, so callers may
// capture their locals by reference.
QString OBSPropertyInspector::requestWithContext(const QJsonObject &context,
                                                 const std::function<QString(const QString &)> &send)
{
    QString id = OBSWebSocketClient::createMessageUUID();
    // An id still in use would make insert() overwrite the context of another request that is
    // waiting for its answer.
    while (m_pendingRequests.contains(id))
        id = OBSWebSocketClient::createMessageUUID();
    // Stored before sending, so the context is in place however soon the answer is handled.
    m_pendingRequests.insert(id, context);
    // Nothing went out (the socket closed): no answer will come for it.
    if (send(id).isEmpty())
        m_pendingRequests.remove(id);
    return id;
}

void OBSPropertyInspector::onGetSceneCollectionList(const QString &, const QString &currentSceneCollectionName,
                                                    const QStringList &sceneCollections)
{
    m_sceneCollectionName = currentSceneCollectionName;
    m_sceneCollectionNameLabel->setText(currentSceneCollectionName);
    updateSceneCollectionList(sceneCollections);
}

void OBSPropertyInspector::onGetSceneList(const QString &, OBSScenes obsScene)
{
    // Replaces the whole copy, so the items have to be fetched anew. The scene drop-down is
    // refilled as those answers arrive, in onGetSceneItemList.
    m_scenes = obsScene;
    const QJsonArray scenes = m_scenes.scenes();
    for (const QJsonValue &scene : scenes) {
        const QString name = scene.toObject().value(QStringLiteral("sceneName")).toString();
        requestWithContext({{QStringLiteral("sceneName"), name}},
                           [&](const QString &id) { return m_client->getSceneItemList(name, id); });
    }
}

void OBSPropertyInspector::onGetSceneItemList(const QString &requestId, QList<OBSSceneItem> sceneItemList)
{
    if (!m_pendingRequests.contains(requestId))
        return;
    // take() also removes the entry, so a second answer with the same id is dropped by the check
    // above.
    const QString scene = m_pendingRequests.take(requestId).value(QStringLiteral("sceneName")).toString();
    for (const OBSSceneItem &item : std::as_const(sceneItemList)) {
        m_scenes.insertSceneItem(scene, item);
        if (item.isGroup()) {
            const QString group = item.sourceName();
            // The context carries the scene as well as the group, since members are stored in the
            // list of the scene that holds the group.
            requestWithContext({{QStringLiteral("sceneName"), scene}, {QStringLiteral("groupName"), group}},
                               [&](const QString &id) { return m_client->getGroupSceneItemList(group, id); });
        }
    }
    updateSceneList(m_scenes);
    // Answers come for each scene, but the source drop-down shows the items of the picked one
    // only; the others just go into the copy.
    if (m_sceneDropDown->text() == scene)
        updateSourceList(scene);
}

void OBSPropertyInspector::onGetGroupSceneItemList(const QString &requestId, QList<OBSSceneItem> groupSceneItemList)
{
    if (!m_pendingRequests.contains(requestId))
        return;
    const QJsonObject context = m_pendingRequests.take(requestId);
    const QString scene = context.value(QStringLiteral("sceneName")).toString();
    const QString group = context.value(QStringLiteral("groupName")).toString();
    for (OBSSceneItem item : std::as_const(groupSceneItemList)) {
        // The group name marks the item as a member: updateSourceList places it under its group by
        // this, and keyDown sends its request to the group instead of the scene.
        item.setGroupName(group);
        m_scenes.insertSceneItem(scene, item);
    }
    if (m_sceneDropDown->text() == scene)
        updateSourceList(scene);
}

void OBSPropertyInspector::onGetInputList(const QString &, QList<OBSInput> inputList)
{
    // Set before updateInputList, whose call to markMissingPicks judges the mixer pick only when
    // this flag is true.
    m_inputsListed = true;
    // Has to run before the mute requests: it fills m_inputs, where onGetInputMute looks for the
    // input by name.
    updateInputList(inputList);
    for (const OBSInput &input : std::as_const(inputList)) {
        const InputKind *kind = mixerKind(input.inputKind());
        if (!kind || !kind->askMute)
            continue;
        const QString name = input.inputName();
        requestWithContext({{QStringLiteral("inputName"), name}},
                           [&](const QString &id) { return m_client->getInputMute(name, id); });
    }
}

void OBSPropertyInspector::onGetInputMute(const QString &requestId, bool inputMuted)
{
    if (!m_pendingRequests.contains(requestId))
        return;
    const QString name = m_pendingRequests.take(requestId).value(QStringLiteral("inputName")).toString();
    // An input removed while its answer was on the way is simply not found, and nothing changes.
    for (OBSInput &input : m_inputs) {
        if (input.inputName() == name) {
            input.setInputMuted(inputMuted);
            return;
        }
    }
}

void OBSPropertyInspector::updateSceneCollectionList(const QList<QString> &sceneCollections)
{
    m_sceneCollectionDropDown->clearOBSOperation();
    m_sceneCollectionDropDown->setText(QString());
    for (const QString &name : sceneCollections)
        m_sceneCollectionDropDown->insertOBSOperation(name);
    m_sceneCollectionNames = sceneCollections;
}

void OBSPropertyInspector::updateSceneList(OBSScenes scenes)
{
    m_sceneDropDown->clearOBSOperation();
    for (const QString &name : scenesAsOBSShowsThem(scenes.scenes()))
        m_sceneDropDown->insertOBSOperation(name);
    // Stored before markMissingPicks, which looks the picked scene up in m_scenes and would
    // otherwise judge it by the previous list.
    m_scenes = scenes;
    markMissingPicks();
}

void OBSPropertyInspector::updateSourceList(const QString &sceneName)
{
    m_sourceDropDown->clearOBSOperation();
    // Without a scene the drop-down stays empty, but the marks are still refreshed so that none is
    // left from the earlier pick.
    if (sceneName.isEmpty()) {
        markMissingPicks();
        return;
    }
    const QList<OBSSceneItem> items = m_scenes.sceneItemList(sceneName);
    for (const OBSSceneItem &item : items) {
        // Members follow directly after their group. With the group Cams, its member Cam 1 and the
        // separate item Logo, the list reads Cams, Cam 1, Logo.
        if (item.isGroup()) {
            m_sourceDropDown->insertOBSOperation(item.sourceName());
            for (const OBSSceneItem &member : items) {
                if (member.groupName() == item.sourceName())
                    m_sourceDropDown->insertOBSOperation(member.sourceName());
            }
        } else if (item.groupName().isEmpty()) {
            // Reached only by items outside a group; a member is skipped here because it would be
            // listed a second time.
            m_sourceDropDown->insertOBSOperation(item.sourceName());
        }
    }
    markMissingPicks();
}

void OBSPropertyInspector::updateInputList(QList<OBSInput> inputs)
{
    m_mixerDropDown->clearOBSOperation();
    for (const OBSInput &input : std::as_const(inputs)) {
        if (mixerKind(input.inputKind()))
            m_mixerDropDown->insertOBSOperation(input.inputName());
    }
    // All inputs are kept, also the kinds the drop-down leaves out, because hasInput and the mute
    // updates work on the full list.
    m_inputs = inputs;
    markMissingPicks();
}

void OBSPropertyInspector::onCurrentSceneCollectionChanging(const QString &sceneCollection)
{
    // Only the name changes at this point; the lists are asked for once OBS reports that the
    // switch is complete.
    m_sceneCollectionName = sceneCollection;
}

void OBSPropertyInspector::onCurrentSceneCollectionChanged(const QString &sceneCollection)
{
    m_sceneCollectionName = sceneCollection;
    m_sceneCollectionNameLabel->setText(sceneCollection);
    // Another collection has other scenes, items and inputs: the copy is made again from it,
    // so the pane lists what OBS has and the keys can tell what it lacks.
    requestLists();
}

// No context is stored for these requests: the handlers for collections, scenes and inputs ignore
// the id, as each answer is a complete list. Everything below a scene follows from onGetSceneList.
void OBSPropertyInspector::requestLists()
{
    const QString empty;
    m_client->getSceneCollectionList(empty);
    m_client->getSceneList(empty);
    m_client->getInputList(QString(), empty);
    m_client->getGroupList(empty);
}

// Works out a reason for each of the three picks and hands over an empty one where nothing is
// known to be missing. While disconnected all three are empty, since the copy says nothing about
// what OBS has then.
void OBSPropertyInspector::markMissingPicks()
{
    const auto why = [this](const QString &name) {
        // Both names go into one arg() call, so a scene named Cam %2 keeps its text; chained calls
        // would replace the %2 inside the name.
        return LanguageUtilities::text("OBSPickMissing", "OBS Studio 当前打开的场景集合“%2”中没有“%1”。").arg(name, m_sceneCollectionName);
    };
    QString sceneWhy;
    QString sourceWhy;
    QString mixerWhy;
    if (m_connected) {
        const QString scene = m_sceneDropDown->text();
        // An empty scene list counts as not yet received, not as proof that the scene is gone.
        const bool sceneMissing = !m_scenes.scenes().isEmpty() && !scene.isEmpty() && !hasScene(scene);
        if (sceneMissing)
            sceneWhy = why(scene);
        const QString source = m_sourceDropDown->text();
        // A scene's items arrive after the scene list: a source is missing once they are there.
        if (!source.isEmpty()
            && (sceneMissing
                || (!m_scenes.sceneItemList(scene).isEmpty() && m_scenes.sceneItem(scene, source).sourceName().isEmpty())))
            sourceWhy = why(source);
        const QString input = m_mixerDropDown->text();
        if (!input.isEmpty() && m_inputsListed && !hasInput(input))
            mixerWhy = why(input);
    }
    m_sceneDropDown->setPickMissing(sceneWhy);
    m_sourceDropDown->setPickMissing(sourceWhy);
    m_mixerDropDown->setPickMissing(mixerWhy);
}

void OBSPropertyInspector::onCurrentProgramSceneChanged(const QString &sceneName)
{
    // Besides the screenshot key, the handlers for created and removed groups use this name, as
    // their events do not say which scene the group is in.
    m_scenes.setCurrentProgramSceneName(sceneName);
}

void OBSPropertyInspector::onCurrenePreviewSceneChanged(const QString &sceneName)
{
    m_scenes.setCurrentPreviewSceneName(sceneName);
}

void OBSPropertyInspector::onSceneCreated(bool isGroup, const QString &sceneName)
{
    if (isGroup) {
        OBSSceneItem group;
        group.setSourceName(sceneName);
        group.setIsGroup(true);
        m_scenes.insertSceneItem(m_scenes.currentProgramSceneName(), group);
    } else {
        // OBS adds a new scene at the end of its own list, which is index 0 of its answer: the
        // others move up by one.
        QJsonArray scenes;
        // With B at 0 and A at 1, a new scene C takes 0 and the others become 1 and 2, so the
        // drop-down reads A, B, C. Entries without an index all become 1, which keeps their order
        // and still puts the new scene last.
        scenes.append(QJsonObject{{QStringLiteral("sceneIndex"), 0}, {QStringLiteral("sceneName"), sceneName}});
        for (const QJsonValue &value : m_scenes.scenes()) {
            QJsonObject scene = value.toObject();
            scene.insert(QStringLiteral("sceneIndex"), scene.value(QStringLiteral("sceneIndex")).toInt() + 1);
            scenes.append(scene);
        }
        m_scenes.setScenes(scenes);
    }
    updateSceneList(m_scenes);
}

void OBSPropertyInspector::onSceneRemoved(bool isGroup, const QString &sceneName)
{
    if (isGroup) {
        m_scenes.removeSceneItem(m_scenes.currentProgramSceneName(), sceneName);
        updateSceneList(m_scenes);
        updateSourceList(m_sceneDropDown->text());
        return;
    }
    // The indexes of the remaining scenes are left as they are. A gap such as 0 and 2 does no
    // harm, because sorting depends only on which index is larger.
    QJsonArray scenes = m_scenes.scenes();
    for (int i = 0; i < scenes.size(); ++i) {
        if (scenes.at(i).toObject().value(QStringLiteral("sceneName")).toString() == sceneName) {
            scenes.removeAt(i);
            break;
        }
    }
    m_scenes.setScenes(scenes);
    m_scenes.removeSceneName(sceneName);
    updateSceneList(m_scenes);
}

// The event does not say whether the new item is a group, and the copy needs that, so the scene's
// whole item list is fetched; onGetSceneItemList then also asks for the members of a group.
void OBSPropertyInspector::onSceneItemCreated(int, int, const QString &sceneName, const QString &)
{
    requestWithContext({{QStringLiteral("sceneName"), sceneName}},
                       [&](const QString &id) { return m_client->getSceneItemList(sceneName, id); });
}

void OBSPropertyInspector::onSceneItemListReindexed(QList<OBSSceneItem>, const QString &sceneName)
{
    // The list delivered with the event is not used; the scene's items are requested again and go
    // through the same path as at the start.
    requestWithContext({{QStringLiteral("sceneName"), sceneName}},
                       [&](const QString &id) { return m_client->getSceneItemList(sceneName, id); });
}

void OBSPropertyInspector::onSceneItemRemoved(int, const QString &sceneName, const QString &sourceName)
{
    m_scenes.removeSceneItem(sceneName, sourceName);
    // Both drop-downs are rebuilt from the shortened copy, which also marks the picked source as
    // missing if it was the one removed and the scene still has other items.
    updateSceneList(m_scenes);
    updateSourceList(m_sceneDropDown->text());
}

void OBSPropertyInspector::onSceneItemEnableStateChanged(bool sceneItemEnabled, int sceneItemId,
                                                         const QString &sceneName)
{
    // An empty source name means that the scene has no item with this id. What is changed here is
    // a local copy, so it has to be put back with insertSceneItem to take effect.
    OBSSceneItem item = m_scenes.sceneItem(sceneName, sceneItemId);
    if (!item.sourceName().isEmpty()) {
        item.setSceneItemEnabled(sceneItemEnabled);
        m_scenes.insertSceneItem(sceneName, item);
        return;
    }
    // Not a scene's own item: sceneName is a group, whose items are kept under their scene.
    const QList<OBSSceneItem> members = m_scenes.groupSceneItemList(sceneName, sceneItemId);
    for (OBSSceneItem member : members) {
        member.setSceneItemEnabled(sceneItemEnabled);
        // Stored under the member's own scene, because sceneName holds the group's name here and
        // the copy keeps no item list by that name.
        m_scenes.insertSceneItem(member.sceneName(), member);
    }
}

void OBSPropertyInspector::onInputCreated(OBSInput input)
{
    m_inputs.append(input);
    updateInputList(m_inputs);
}

void OBSPropertyInspector::onInputRemoved(const QString &inputName)
{
    for (int i = 0; i < m_inputs.size(); ++i) {
        if (m_inputs.at(i).inputName() == inputName) {
            m_inputs.removeAt(i);
            break;
        }
    }
    updateInputList(m_inputs);
    // An input can also be an item in a scene, so the source list and its mark are refreshed along
    // with the mixer's.
    updateSourceList(m_sceneDropDown->text());
}

void OBSPropertyInspector::onInputMuteStateChanged(bool inputMuted, const QString &inputName)
{
    for (OBSInput &input : m_inputs) {
        if (input.inputName() == inputName) {
            input.setInputMuted(inputMuted);
            return;
        }
    }
}

// The event covers scenes and groups alike. A name found in the scene list is a scene; any other
// is handled as a group further down. In both cases the copy is renamed first, then the settings
// of the open action and the placed keys, then the drop-downs.
void OBSPropertyInspector::onSceneNameChanged(const QString &oldSceneName, const QString &sceneName)
{
    const QString scene = QStringLiteral("scene");
    const QString source = QStringLiteral("sourceId");
    QJsonArray scenes = m_scenes.scenes();
    bool isScene = false;
    for (int i = 0; i < scenes.size(); ++i) {
        QJsonObject entry = scenes.at(i).toObject();
        if (entry.value(QStringLiteral("sceneName")).toString() == oldSceneName) {
            entry.insert(QStringLiteral("sceneName"), sceneName);
            scenes.replace(i, entry);
            isScene = true;
            break;
        }
    }
    m_scenes.setScenes(scenes);
    m_scenes.updateSceneName(oldSceneName, sceneName);
    if (isScene) {
        // OBS announces no change of the program or preview scene for a rename: the screenshot
        // key would name a scene that is gone.
        if (m_scenes.currentProgramSceneName() == oldSceneName)
            m_scenes.setCurrentProgramSceneName(sceneName);
        if (m_scenes.currentPreviewSceneName() == oldSceneName)
            m_scenes.setCurrentPreviewSceneName(sceneName);
        if ((m_currentActionId == kScene || m_currentActionId == kSource)
            && m_currentSettings.value(scene).toString() == oldSceneName)
            m_currentSettings.insert(scene, sceneName);
        // Each key holding the old name gets it replaced in m_visibleKeys and sent out with
        // sigSetSettings. If the stored settings stayed behind, alertKeysOf would no longer match
        // them with those of a pressed key.
        for (VisibleKey &key : m_visibleKeys) {
            if ((key.actionId == kScene || key.actionId == kSource) && key.settings.value(scene).toString() == oldSceneName) {
                key.settings.insert(scene, sceneName);
                emit sigSetSettings(key.context, key.settings);
            }
        }
        updateSceneList(m_scenes);
        // updateSceneList has just judged the old text, which the copy no longer contains. Setting
        // the new name and then calling updateSourceList runs markMissingPicks again and lifts
        // that mark.
        if (m_sceneDropDown->text() == oldSceneName)
            m_sceneDropDown->setText(sceneName);
        updateSourceList(m_sceneDropDown->text());
        return;
    }
    // A group: keys name it as their scene (an item's owner) or as their source.
    const auto rename = [&](QJsonObject &settings) {
        // Returns true only when a field was changed, so keys that do not mention the group are
        // not sent settings again.
        if (settings.value(scene).toString() == oldSceneName) {
            settings.insert(scene, sceneName);
            return true;
        }
        if (settings.value(source).toString() == oldSceneName) {
            settings.insert(source, sceneName);
            return true;
        }
        return false;
    };
    // Scene keys are left out here, since their field names a real scene and the renamed one is a
    // group.
    if (m_currentActionId == kSource)
        rename(m_currentSettings);
    for (VisibleKey &key : m_visibleKeys) {
        if (key.actionId == kSource && rename(key.settings))
            emit sigSetSettings(key.context, key.settings);
    }
    if (m_sourceDropDown->text() == oldSceneName)
        m_sourceDropDown->setText(sceneName);
    updateSourceList(m_sceneDropDown->text());
}

void OBSPropertyInspector::onInputNameChanged(const QString &inputName, const QString &oldInputName)
{
    const QString mixer = QStringLiteral("mixerSourceId");
    const QString source = QStringLiteral("sourceId");
    for (OBSInput &input : m_inputs) {
        if (input.inputName() == oldInputName) {
            input.setInputName(inputName);
            break;
        }
    }
    // An input's name is also its source name in the scenes, so the items must follow the rename
    // or source keys would look up a name that no longer exists.
    m_scenes.updateInputName(oldInputName, inputName);
    if (m_currentActionId == kMixerAudio && m_currentSettings.value(mixer).toString() == oldInputName)
        m_currentSettings.insert(mixer, inputName);
    else if (m_currentActionId == kSource && m_currentSettings.value(source).toString() == oldInputName)
        m_currentSettings.insert(source, inputName);
    for (VisibleKey &key : m_visibleKeys) {
        // The same input is stored under mixerSourceId in mixer keys and under sourceId in source
        // keys. Other actions give nullptr and are skipped.
        const QString *field = key.actionId == kMixerAudio ? &mixer : key.actionId == kSource ? &source : nullptr;
        if (field && key.settings.value(*field).toString() == oldInputName) {
            key.settings.insert(*field, inputName);
            emit sigSetSettings(key.context, key.settings);
        }
    }
    updateInputList(m_inputs);
    if (m_mixerDropDown->text() == oldInputName)
        m_mixerDropDown->setText(inputName);
    if (m_sourceDropDown->text() == oldInputName)
        m_sourceDropDown->setText(inputName);
    // Comes last because it ends in markMissingPicks, which by then finds the new names in both
    // the drop-downs and the copy.
    updateSourceList(m_sceneDropDown->text());
}
