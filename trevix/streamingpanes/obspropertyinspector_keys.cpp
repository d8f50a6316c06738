// What the OBS keys do when pressed, and which OBS keys the device shows.
#include "streamingpanes/obspropertyinspector.h"

#include "streaming/obs/obswebsocketclient.h"
#include "streamingpanes/obsactionids.h"

#include <QDateTime>
#include <QJsonArray>
#include <QtDebug>

#include <algorithm>
#include <QDir>
#include <QStandardPaths>

using namespace OBSActionIds;

// Turns key presses into OBS requests and keeps the list of keys the device is showing. A press
// arrives in keyDown, which picks the request by action id; scene, source and mixer presses are
// first checked against the cached scenes and inputs, and end in alertKeysOf when the pick is not
// there. willAppear and willDisappear maintain m_visibleKeys, which alertKeysOf searches. These
// three hold m_listMutex while they use the list, and signals go out only after it is released.
void OBSPropertyInspector::keyDown(const QString &actionUUID, const QJsonObject &settings, bool)
{
    const QString empty;
    if (actionUUID == kRecord) {
        m_client->toggleRecord(empty);
    } else if (actionUUID == kStream) {
        m_client->toggleStream(empty);
    } else if (actionUUID == kVirtualCamera) {
        m_client->toggleVirtualCam(empty);
    } else if (actionUUID == kStudioMode) {
        // From the cached flag: the key changes only when OBS reports the new mode.
        m_client->setStudioModeEnabled(!m_studioModeEnabled, empty);
    } else if (actionUUID == kScreenshot) {
        m_client->saveSourceScreenshot(m_scenes.currentProgramSceneName(), QStringLiteral("png"), screenshotPath(), -1,
                                       -1, -1, empty);
    } else if (actionUUID == kTransition) {
        m_client->triggerStudioModeTransition(empty);
    } else if (actionUUID == kScene) {
        const QString scene = settings.value(QStringLiteral("scene")).toString();
        if (m_connected && !hasScene(scene)) {
            // OBS would answer with an error nobody sees: the key shows its warning mark.
            qWarning().noquote() << "OBS Studio has no scene" << scene << "(removed or renamed); the key does nothing";
            alertKeysOf(actionUUID, settings);
            return;
        }
        m_client->setCurrentProgramScene(scene, empty);
    } else if (actionUUID == kSource) {
        const QString scene = settings.value(QStringLiteral("scene")).toString();
        const QString source = settings.value(QStringLiteral("sourceId")).toString();
        const OBSSceneItem item = m_scenes.sceneItem(scene, source);
        if (m_connected && (!hasScene(scene) || item.sourceName().isEmpty())) {
            qWarning().noquote() << "OBS Studio has no source" << source << "in the scene" << scene << "; the key does nothing";
            alertKeysOf(actionUUID, settings);
            return;
        }
        // An item inside a group is addressed through the group.
        const QString owner = item.groupName().isEmpty() ? scene : item.groupName();
        // The new value is the opposite of the cached flag, so the cache has to follow OBS: with
        // true cached the press sends false, and only after onSceneItemEnableStateChanged has
        // stored false does the next press send true.
        m_client->setSceneItemEnabled(owner, item.sceneItemId(), !item.sceneItemEnabled(), empty);
    } else if (actionUUID == kMixerAudio) {
        const QString input = settings.value(QStringLiteral("mixerSourceId")).toString();
        // Without m_inputsListed, a press made before the input list has arrived would find
        // m_inputs empty and be refused as a missing input.
        if (m_connected && m_inputsListed && !hasInput(input)) {
            qWarning().noquote() << "OBS Studio has no input" << input << "; the key does nothing";
            alertKeysOf(actionUUID, settings);
            return;
        }
        m_client->toggleInputMute(input, empty);
    }
}

// Each action is completed in keyDown, so a release has nothing left to do.
void OBSPropertyInspector::keyUp(const QString &, const QJsonObject &, bool) {}

bool OBSPropertyInspector::hasScene(const QString &sceneName) const
{
    // Both iterators must come from one array, hence the local copy. The comparison is exact, case
    // included, and an empty list gives false.
    const QJsonArray scenes = m_scenes.scenes();
    return std::any_of(scenes.begin(), scenes.end(), [&](const QJsonValue &scene) {
        return scene.toObject().value(QStringLiteral("sceneName")).toString() == sceneName;
    });
}

bool OBSPropertyInspector::hasInput(const QString &inputName) const
{
    // Searches inputs of every kind, since updateInputList stores them all and filters only what
    // the mixer drop-down shows.
    return std::any_of(m_inputs.begin(), m_inputs.end(), [&](const OBSInput &input) { return input.inputName() == inputName; });
}

// keyDown is not told which key was pressed, so keys are matched by action and settings: two keys
// set to the same scene both get the alert. The contexts are gathered first because a slot run
// directly by the signal may call willDisappear, which takes the same mutex.
void OBSPropertyInspector::alertKeysOf(const QString &actionUUID, const QJsonObject &settings)
{
    QStringList contexts;
    {
        QMutexLocker locker(&m_listMutex);
        for (const VisibleKey &key : std::as_const(m_visibleKeys))
            if (key.actionId == actionUUID && key.settings == settings)
                contexts << key.context;
    }
    for (const QString &context : std::as_const(contexts))
        emit sigShowAlert(context);
}

QString OBSPropertyInspector::screenshotPath()
{
    // The fallback folder is stored in the member, so it is looked up once and used again by later
    // screenshots.
    if (m_recordDirectory.isEmpty())
        m_recordDirectory = QStandardPaths::writableLocation(QStandardPaths::PicturesLocation);
    // Milliseconds keep two quick presses from sharing a name, and dashes replace the colons
    // Windows forbids in file names: 14:03:07.250 becomes 14-03-07-250.
    const QString name = QStringLiteral("Screenshot ")
                         + QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd hh-mm-ss-zzz"))
                         + QStringLiteral(".png");
    return QDir::toNativeSeparators(m_recordDirectory + QLatin1Char('/') + name);
}

void OBSPropertyInspector::willAppear(const QString &actionUUID, const QString &context, const QJsonObject &settings)
{
    if (!isObsAction(actionUUID))
        return;
    // Stays -1 for actions without an on and off state, such as a scene key, and then no state is
    // sent.
    int state = -1;
    {
        QMutexLocker locker(&m_listMutex);
        bool found = false;
        // A key that appears again gets its settings replaced instead of a second entry, so one
        // willDisappear is enough to remove it.
        for (VisibleKey &key : m_visibleKeys) {
            if (key.actionId == actionUUID && key.context == context) {
                key.settings = settings;
                found = true;
                break;
            }
        }
        if (!found)
            m_visibleKeys.append({actionUUID, context, settings});
        // State 0 is the active picture and 1 the inactive one: a record key shown while recording
        // is active receives 0.
        if (actionUUID == kRecord)
            state = isActive(TwoState::Record) ? 0 : 1;
        else if (actionUUID == kStream)
            state = isActive(TwoState::Stream) ? 0 : 1;
        else if (actionUUID == kVirtualCamera)
            state = isActive(TwoState::VirtualCamera) ? 0 : 1;
        else if (actionUUID == kStudioMode)
            state = isActive(TwoState::StudioMode) ? 0 : 1;
    }
    // Sent after the lock is released, so a receiver may show or hide keys in return.
    if (state >= 0)
        emit sigSetState(context, state);
}

void OBSPropertyInspector::willDisappear(const QString &actionUUID, const QString &context)
{
    QMutexLocker locker(&m_listMutex);
    // willAppear keeps one entry for each action and context, so the first match is the only one.
    // Returning at once also means the index is not used after the list has shrunk.
    for (int i = 0; i < m_visibleKeys.size(); ++i) {
        if (m_visibleKeys.at(i).actionId == actionUUID && m_visibleKeys.at(i).context == context) {
            m_visibleKeys.removeAt(i);
            return;
        }
    }
}
