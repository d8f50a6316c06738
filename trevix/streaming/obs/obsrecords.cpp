/*
 * Keeps the flat index of scene items in step with scene changes and answers lookups from it by
 * linear search. insertSceneItem replaces an entry with the same scene and source or appends a new
 * one; the rename and remove methods edit those entries, and the lookups hand out copies in index
 * order. A lookup without a match gives a default item or an empty list.
 */
#include "obsrecords.h"

void OBSScenes::insertSceneItem(const QString &sceneName, OBSSceneItem item)
{
    item.setSceneName(sceneName);
    const QString source = item.sourceName();
    for (auto &entry : m_index) {
        if (entry.first == sceneName && entry.second.sourceName() == source) {
            // Replacing in place keeps the entry's position, so a refreshed item does not move in
            // sceneItemList.
            entry = {sceneName, item};
            return;
        }
    }
    m_index.append({sceneName, item});
}

void OBSScenes::removeSceneName(const QString &sceneName)
{
    m_index.removeIf([&](const auto &entry) { return entry.first == sceneName; });
}

void OBSScenes::removeSceneItem(const QString &sceneName, const QString &name)
{
    m_index.removeIf([&](const auto &entry) {
        return entry.first == sceneName && (entry.second.sourceName() == name || entry.second.groupName() == name);
    });
}

void OBSScenes::updateSceneName(const QString &oldName, const QString &newName)
{
    for (auto &entry : m_index) {
        if (entry.first == oldName) {
            // The key and the item's own sceneName hold the same name, so both change together.
            entry.first = newName;
            entry.second.setSceneName(newName);
        } else if (entry.second.sourceName() == oldName) {
            entry.second.setSourceName(newName);
        } else if (entry.second.groupName() == oldName) {
            entry.second.setGroupName(newName);
        }
    }
}

void OBSScenes::updateInputName(const QString &oldName, const QString &newName)
{
    for (auto &entry : m_index) {
        if (entry.second.sourceName() == oldName)
            entry.second.setSourceName(newName);
    }
}

OBSSceneItem OBSScenes::sceneItem(const QString &sceneName, const QString &sourceName) const
{
    for (const auto &entry : m_index) {
        if (entry.first == sceneName && entry.second.sourceName() == sourceName)
            return entry.second;
    }
    return OBSSceneItem();
}

// Ids are compared within one scene, since the same id may stand in another.
OBSSceneItem OBSScenes::sceneItem(const QString &sceneName, int sceneItemId) const
{
    for (const auto &entry : m_index) {
        if (entry.first == sceneName && entry.second.sceneItemId() == sceneItemId)
            return entry.second;
    }
    return OBSSceneItem();
}

QList<OBSSceneItem> OBSScenes::sceneItemList(const QString &sceneName) const
{
    QList<OBSSceneItem> items;
    for (const auto &entry : m_index) {
        if (entry.first == sceneName)
            items.append(entry.second);
    }
    return items;
}

// Searches across all scenes; an empty groupName matches the items that hold no group.
QList<OBSSceneItem> OBSScenes::groupSceneItemList(const QString &groupName) const
{
    QList<OBSSceneItem> items;
    for (const auto &entry : m_index) {
        if (entry.second.groupName() == groupName)
            items.append(entry.second);
    }
    return items;
}

// Gives a list, because one group can be indexed under several scenes with the same id.
QList<OBSSceneItem> OBSScenes::groupSceneItemList(const QString &groupName, int sceneItemId) const
{
    QList<OBSSceneItem> items;
    for (const auto &entry : m_index) {
        if (entry.second.groupName() == groupName && entry.second.sceneItemId() == sceneItemId)
            items.append(entry.second);
    }
    return items;
}
