#pragma once

#include <Qt>

// Item data roles of the action list's rows (column 0). Group rows are the built-in
// categories, installed plug-ins, the shared custom row and screen themes; action rows sit
// below them.
namespace ActionListRoles {
enum Role : int {
    IsGroupRole = Qt::UserRole,            // 256: true on group rows
    IconPathRole = Qt::UserRole + 1,       // 257: icon (theme rows: picture) path
    DisplayTextRole = Qt::UserRole + 2,    // 258: shown text
    ActionEntryRole = Qt::UserRole + 3,    // 259: group: expanded (bool); action: its manifest entry
    PluginManifestRole = Qt::UserRole + 4, // 260: action rows: the plug-in's whole manifest
    PluginRootRole = Qt::UserRole + 5,     // 261: the folder holding the plug-in's folder
    PluginFolderRole = Qt::UserRole + 6,   // 262: the plug-in's folder name (plug-in key)
    DeviceListRole = Qt::UserRole + 7,     // 263: model keys the row is offered on
    NewMarkRole = Qt::UserRole + 8,        // 264: action rows: NEW until first seen
    FilteredOutRole = Qt::UserRole + 9,    // 265: the filter's verdict
    HasNewChildRole = Qt::UserRole + 10,   // 266: group rows: a visible child is NEW
    ThemeDeviceRole = Qt::UserRole + 11,   // 267: the Tolvane keyboard on screen-theme rows
    TutorialRole = Qt::UserRole + 12,      // 268: group rows: the manifest of its tutorial
};
} // namespace ActionListRoles
