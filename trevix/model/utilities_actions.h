#pragma once

#include "common/utilities.h"
#include "model/actiondata.h"

#include <QJsonObject>

// The helpers of Utilities over the action records (defined in utilities_actions.cpp).
namespace Utilities {

// Action records (ActionData in model/actiondata.h). The stored form is what scene
// manifests, copy data and exports hold: no coordinates, no manifest-only fields.
QJsonObject getActionDataObject(const ActionData &action);
ActionData QJsonObjectToActionData(const QJsonObject &object);

} // namespace Utilities
