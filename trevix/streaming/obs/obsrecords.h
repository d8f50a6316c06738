/*
 * Gives the JSON of OBS's answers typed accessors without copying fields into members: the macros
 * generate getters and setters that go straight to a class's m_data, so each class using them
 * needs a member of that name. Records for parts of an answer take a QJsonObject, those for a
 * whole answer take the message text and cut out its responseData in the constructor. OBSScenes
 * alone holds more than its JSON, namely an index that its owner fills. The macros are undefined
 * again at the end, so they do not reach the including files.
 */
#pragma once

#include "obsjson.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>

// Value records over the JSON objects of OBS's answers and events. Each reads its fields on
// demand (see OBSJson for absent or mistyped fields); copies share the data until one of
// them changes.

#define OBS_STRING_FIELD(getter, setter, key)                                                                 \
    QString getter() const { return OBSJson::string(m_data, QStringLiteral(key)); }                           \
    void setter(const QString &value) { m_data.insert(QStringLiteral(key), value); }
// False stands for a missing field as well as for a stored false; a caller that must tell them
// apart has to look at the raw object.
#define OBS_BOOL_FIELD(getter, setter, key)                                                                   \
    bool getter() const { return OBSJson::boolean(m_data, QStringLiteral(key)); }                             \
    void setter(bool value) { m_data.insert(QStringLiteral(key), value); }
// A number outside 32 bits reads as 0: a stored 3000000000 comes back as 0, not cut down to fit.
#define OBS_INT_FIELD(getter, setter, key)                                                                    \
    int getter() const { return OBSJson::int32(m_data, QStringLiteral(key)); }                                \
    void setter(int value) { m_data.insert(QStringLiteral(key), value); }
// Reads whole values past 32 bits, such as 5000000000, which OBS_INT_FIELD would turn into 0.
#define OBS_INT64_FIELD(getter, setter, key)                                                                  \
    qint64 getter() const { return OBSJson::int64(m_data, QStringLiteral(key)); }                             \
    void setter(qint64 value) { m_data.insert(QStringLiteral(key), value); }
#define OBS_DOUBLE_FIELD(getter, setter, key)                                                                 \
    double getter() const { return OBSJson::number(m_data, QStringLiteral(key)); }                            \
    void setter(double value) { m_data.insert(QStringLiteral(key), value); }
// The getter hands out a copy, so a change to it reaches the record only through the setter.
#define OBS_OBJECT_FIELD(getter, setter, key)                                                                 \
    QJsonObject getter() const { return OBSJson::object(m_data, QStringLiteral(key)); }                       \
    void setter(const QJsonObject &value) { m_data.insert(QStringLiteral(key), value); }

#define OBS_STRING_GETTER(getter, key) QString getter() const { return OBSJson::string(m_data, QStringLiteral(key)); }
#define OBS_BOOL_GETTER(getter, key) bool getter() const { return OBSJson::boolean(m_data, QStringLiteral(key)); }
#define OBS_INT_GETTER(getter, key) int getter() const { return OBSJson::int32(m_data, QStringLiteral(key)); }
#define OBS_DOUBLE_GETTER(getter, key) double getter() const { return OBSJson::number(m_data, QStringLiteral(key)); }
// A missing array gives an empty list; an element that is no string keeps its place as an empty
// string, so positions still match the JSON.
#define OBS_STRINGS_GETTER(getter, key)                                                                       \
    QStringList getter() const { return OBSJson::strings(OBSJson::array(m_data, QStringLiteral(key))); }

// One input, such as an element of the inputs array in a GetInputList answer. Keys without an
// accessor stay in the object and come back out through getInputData.
class OBSInput
{
public:
    explicit OBSInput(const QJsonObject &data = {}) : m_data(data) {}
    OBS_STRING_FIELD(inputName, setInputName, "inputName")
    OBS_STRING_FIELD(inputKind, setInputKind, "inputKind")
    OBS_STRING_FIELD(unversionedInputKind, setUnversionedInputKind, "unversionedInputKind")
    OBS_BOOL_FIELD(inputMuted, setInputMuted, "inputMuted")
    OBS_OBJECT_FIELD(inputSettings, setInputSettings, "inputSettings")
    OBS_OBJECT_FIELD(defaultInputSettings, setDefaultInputSettings, "defaultInputSettings")
    QJsonObject getInputData() const { return m_data; }
    void setInputData(const QJsonObject &data) { m_data = data; }

private:
    QJsonObject m_data;
};

// Carries the transform as one opaque object. There are no accessors for single values, so a
// change means taking the object out, editing it and setting it back.
class OBSSceneItemTransformInfo
{
public:
    explicit OBSSceneItemTransformInfo(const QJsonObject &data = {}) : m_data(data) {}
    QJsonObject getSceneItemTransformData() const { return m_data; }
    void setSceneItemTransformData(const QJsonObject &data) { m_data = data; }

private:
    QJsonObject m_data;
};

// One item of a scene or group. The fields from OBS and the two added by this program share one
// object, so copying the item or taking its data carries both.
class OBSSceneItem
{
public:
    explicit OBSSceneItem(const QJsonObject &data = {}) : m_data(data) {}
    OBS_INT_FIELD(sceneItemId, setSceneItemId, "sceneItemId")
    OBS_INT_FIELD(sceneItemIndex, setSceneItemIndex, "sceneItemIndex")
    OBS_BOOL_FIELD(sceneItemEnabled, setSceneItemEnabled, "sceneItemEnabled")
    OBS_BOOL_FIELD(sceneItemLocked, setSceneItemLocked, "sceneItemLocked")
    OBS_STRING_FIELD(sceneItemBlendMode, setSceneItemBlendMode, "sceneItemBlendMode")
    OBSSceneItemTransformInfo sceneItemTransform() const
    {
        // A separate record: editing it leaves the item as it was until setSceneItemTransform
        // stores it.
        return OBSSceneItemTransformInfo(OBSJson::object(m_data, QStringLiteral("sceneItemTransform")));
    }
    void setSceneItemTransform(OBSSceneItemTransformInfo transform)
    {
        m_data.insert(QStringLiteral("sceneItemTransform"), transform.getSceneItemTransformData());
    }
    OBS_STRING_FIELD(sourceName, setSourceName, "sourceName")
    OBS_STRING_FIELD(sourceType, setSourceType, "sourceType")
    OBS_STRING_FIELD(inputKind, setInputKind, "inputKind")
    OBS_BOOL_FIELD(isGroup, setIsGroup, "isGroup")
    // Added by this program: the scene, and the group, that hold the item.
    OBS_STRING_FIELD(sceneName, setSceneName, "sceneName")
    OBS_STRING_FIELD(groupName, setGroupName, "groupName")
    QJsonObject getSceneItemData() const { return m_data; }
    // Also drops sceneName and groupName unless data contains them, so they have to be set again
    // after loading fresh data from OBS.
    void setSceneItemData(const QJsonObject &data) { m_data = data; }

private:
    QJsonObject m_data;
};

// Built from an object rather than a text because it arrives in two ways: as an element of
// OBSTransition's list, and as the responseData of a GetCurrentSceneTransition answer.
class OBSTransitionSettings
{
public:
    explicit OBSTransitionSettings(const QJsonObject &data = {}) : m_data(data) {}
    OBS_STRING_GETTER(transitionName, "transitionName")
    OBS_STRING_GETTER(transitionKind, "transitionKind")
    OBS_INT_GETTER(transitionDuration, "transitionDuration")
    OBS_BOOL_GETTER(transitionFixed, "transitionFixed")
    OBS_BOOL_GETTER(transitionConfigurable, "transitionConfigurable")
    QJsonObject transitionSettings() const { return OBSJson::object(m_data, QStringLiteral("transitionSettings")); }

private:
    QJsonObject m_data;
};

// The records below are built from a whole RequestResponse text: their data is its
// "d"."responseData".
class OBSTransition
{
public:
    // An empty or unparsable text leaves an empty object, so a default-made record reads as all
    // empty values.
    explicit OBSTransition(const QString &text = {}) : m_data(OBSJson::responseDataOf(text)) {}
    OBS_STRING_GETTER(currentSceneTransitionName, "currentSceneTransitionName")
    OBS_STRING_GETTER(currentSceneTransitionKind, "currentSceneTransitionKind")
    QList<OBSTransitionSettings> transitions() const
    {
        return OBSJson::records<OBSTransitionSettings>(OBSJson::array(m_data, QStringLiteral("transitions")));
    }

private:
    QJsonObject m_data;
};

// Serves both the stream and the record status answers. A field that one of them does not carry
// reads as its empty value, the same as a real false or 0.
class OBSOutputStatus
{
public:
    explicit OBSOutputStatus(const QString &text = {}) : m_data(OBSJson::responseDataOf(text)) {}
    OBS_BOOL_FIELD(outputActive, setOutputActive, "outputActive")
    OBS_BOOL_FIELD(outputPaused, setOutputPaused, "outputPaused")
    OBS_BOOL_FIELD(outputReconnecting, setOutputReconnecting, "outputReconnecting")
    OBS_STRING_FIELD(outputPath, setOutputPath, "outputPath")
    OBS_STRING_FIELD(outputTimecode, setOutputTimecode, "outputTimecode")
    // Milliseconds and bytes pass 32 bits within a long recording: read as 64-bit.
    OBS_INT64_FIELD(outputDuration, setOutputDuration, "outputDuration")
    OBS_DOUBLE_FIELD(outputCongestion, setOutputCongestion, "outputCongestion")
    OBS_INT64_FIELD(outputBytes, setOutputBytes, "outputBytes")
    OBS_INT_FIELD(outputSkippedFrames, setOutputSkippedFrames, "outputSkippedFrames")
    OBS_INT_FIELD(outputTotalFrames, setOutputTotalFrames, "outputTotalFrames")
    void setOutputStatus(const QJsonObject &data) { m_data = data; }

private:
    QJsonObject m_data;
};

class OBSVersion
{
public:
    explicit OBSVersion(const QString &text = {}) : m_data(OBSJson::responseDataOf(text)) {}
    // The getter's name differs from the JSON key: obsWebSocketVersion is the key to search for in
    // a message.
    OBS_STRING_GETTER(pluginVersion, "obsWebSocketVersion")
    OBS_STRING_GETTER(obsVersion, "obsVersion")
    OBS_DOUBLE_GETTER(rpcVersion, "rpcVersion")
    OBS_STRINGS_GETTER(availableRequests, "availableRequests")
    OBS_STRINGS_GETTER(supportedImageFormats, "supportedImageFormats")
    OBS_STRING_GETTER(platform, "platform")
    OBS_STRING_GETTER(platformDescription, "platformDescription")

private:
    QJsonObject m_data;
};

// Figures from one moment: they do not update, so a newer reading needs a new record from a new
// answer.
class OBSStats
{
public:
    explicit OBSStats(const QString &text = {}) : m_data(OBSJson::responseDataOf(text)) {}
    OBS_DOUBLE_GETTER(activeFps, "activeFps")
    OBS_DOUBLE_GETTER(averageFrameRenderTime, "averageFrameRenderTime")
    OBS_DOUBLE_GETTER(cpuUsage, "cpuUsage")
    OBS_DOUBLE_GETTER(memoryUsage, "memoryUsage")
    OBS_DOUBLE_GETTER(availableDiskSpace, "availableDiskSpace")
    OBS_INT_GETTER(renderTotalFrames, "renderTotalFrames")
    OBS_INT_GETTER(renderSkippedFrames, "renderSkippedFrames")
    OBS_INT_GETTER(outputTotalFrames, "outputTotalFrames")
    OBS_INT_GETTER(outputSkippedFrames, "outputSkippedFrames")
    OBS_INT_GETTER(webSocketSessionIncomingMessages, "webSocketSessionIncomingMessages")
    OBS_INT_GETTER(webSocketSessionOutgoingMessages, "webSocketSessionOutgoingMessages")

private:
    QJsonObject m_data;
};

class OBSOutputStateChanged
{
public:
    explicit OBSOutputStateChanged(const QString &text = {}) : m_data(OBSJson::responseDataOf(text)) {}
    OBS_BOOL_GETTER(outputActive, "outputActive")
    OBS_STRING_GETTER(outputPath, "outputPath")
    OBS_STRING_GETTER(outputState, "outputState")

private:
    QJsonObject m_data;
};

class OBSProfile
{
public:
    explicit OBSProfile(const QString &text = {}) : m_data(OBSJson::responseDataOf(text)) {}
    OBS_STRING_GETTER(currentProfileName, "currentProfileName")
    OBS_STRINGS_GETTER(profiles, "profiles")

private:
    QJsonObject m_data;
};

// The same volume on two scales, a factor and decibels, where a factor of 1.0 is 0 dB. Mind the
// missing case: both read 0.0 then, which means silence as a factor but unchanged level in
// decibels.
class OBSVolumeInfo
{
public:
    explicit OBSVolumeInfo(const QString &text = {}) : m_data(OBSJson::responseDataOf(text)) {}
    OBS_DOUBLE_GETTER(inputVolumeMul, "inputVolumeMul")
    OBS_DOUBLE_GETTER(inputVolumeDb, "inputVolumeDb")

private:
    QJsonObject m_data;
};

class OBSOutputState
{
public:
    OBSOutputState() = default;
};

// The scene list, plus an index of scene items by scene that its owner keeps current.
class OBSScenes
{
public:
    // Fills the scene list alone; the index starts empty, and items enter it through
    // insertSceneItem.
    explicit OBSScenes(const QString &text = {}) : m_data(OBSJson::responseDataOf(text)) {}
    OBS_STRING_FIELD(currentProgramSceneName, setCurrentProgramSceneName, "currentProgramSceneName")
    OBS_STRING_FIELD(currentPreviewSceneName, setCurrentPreviewSceneName, "currentPreviewSceneName")
    QJsonArray scenes() const { return OBSJson::array(m_data, QStringLiteral("scenes")); }
    void setScenes(const QJsonArray &scenes) { m_data.insert(QStringLiteral("scenes"), scenes); }
    QJsonObject getScenesData() const { return m_data; }
    // Leaves the index untouched, as setScenes does: entries of scenes that are no longer listed
    // stay until removeSceneName takes them out.
    void setScenesData(const QJsonObject &data) { m_data = data; }

    void insertSceneItem(const QString &sceneName, OBSSceneItem item);
    void removeSceneName(const QString &sceneName);
    // Removes the scene's entries whose source or group is name.
    void removeSceneItem(const QString &sceneName, const QString &name);
    void updateSceneName(const QString &oldName, const QString &newName);
    // Touches source names only, unlike updateSceneName, which also renames scenes and groups.
    void updateInputName(const QString &oldName, const QString &newName);
    // Gives a copy; to change the indexed item, pass the edited copy to insertSceneItem.
    OBSSceneItem sceneItem(const QString &sceneName, const QString &sourceName) const;
    OBSSceneItem sceneItem(const QString &sceneName, int sceneItemId) const;
    QList<OBSSceneItem> sceneItemList(const QString &sceneName) const;
    QList<OBSSceneItem> groupSceneItemList(const QString &groupName) const;
    QList<OBSSceneItem> groupSceneItemList(const QString &groupName, int sceneItemId) const;

private:
    QJsonObject m_data;
    // The first of each pair repeats the item's own sceneName. A list rather than a map keeps the
    // order of insertion, which the list lookups pass on.
    QList<QPair<QString, OBSSceneItem>> m_index;
};

#undef OBS_STRING_FIELD
#undef OBS_BOOL_FIELD
#undef OBS_INT_FIELD
#undef OBS_INT64_FIELD
#undef OBS_DOUBLE_FIELD
#undef OBS_OBJECT_FIELD
#undef OBS_STRING_GETTER
#undef OBS_BOOL_GETTER
#undef OBS_INT_GETTER
#undef OBS_DOUBLE_GETTER
#undef OBS_STRINGS_GETTER
