#pragma once

#include <QMap>
#include <QString>

// Visibility of the actions in the action list: plug-in key (folder name) -> action key
// (the action's UUID) -> value; a value other than 0 means the user hid the action.
using ActionStateMap = QMap<QString, QMap<QString, int>>;
