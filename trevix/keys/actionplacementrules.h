#pragma once

#include <QString>

#include <functional>

struct ActionData;

// The rules a new action from the action list must meet before it goes onto a key, shared
// by a drop onto a key and by a double-click in the list.
namespace ActionPlacementRules {

// A "Keypad" key takes an action without controllers; any key takes an action whose
// controllers name the key's controller kind.
bool controllerAccepts(const QString &keyController, const ActionData &action);
// Why a key of that controller kind refuses an action its controller does not take, where the
// user needs telling: a card slot of a screen takes card actions only. Empty for other kinds
// (a knob refusing a key's action is plain from the action list's tabs).
QString controllerRefusedText(const QString &keyController);

// Which page actions need two pages: a drop onto a key also counts the page-change action
// (a knob's), a double-click in the list only previous and next.
enum class PageActions { PreviousNext, PreviousNextChange };

// Page actions need a main scene with at least two pages, scene rotation at least two scenes
// of the current device; every other action holds.
bool pageAndSceneRuleHolds(const ActionData &action, const QString &mainSceneName, const QString &mainScenePath,
                           PageActions pageActions);

// Whether a multi-action's run does something with the action as one of its steps. It does
// nothing with the multi-action kinds themselves, a folder, the page indicator, the system
// monitors and the touch strip's volume and screen brightness: they work only where they
// are placed on their own.
bool multiActionStepRuleHolds(const ActionData &action);

// Why the action cannot be added here: Switch Scene needs two scenes, the page actions two
// pages, and a step that would do nothing in a multi-action needs a key of its own.
QString ruleNotMetText(const ActionData &action);
// Tells the user the action cannot be added, and why (non-modal warning).
void showRuleNotMetMessage(const ActionData &action);
// Tests replace the message; an empty handler restores the warning box.
void setRuleNotMetMessageHandler(std::function<void()> handler);

} // namespace ActionPlacementRules
