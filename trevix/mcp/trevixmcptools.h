#pragma once

#include <QJsonObject>
#include <QList>
#include <QString>

#include <nlohmann/json.hpp>

#include <chrono>
#include <string>

class KXActionCanvasLabel;

// The two tools the MCP server offers AI assistants on this computer: the placed actions of
// the device selected in the window, and running one of them as if its key were pressed.
//
// Both run on the server's threads. What they need of the window (the device checks, the
// device's scene list, installing and running the action on the view's transfer key) runs
// on the GUI thread through GuiThreadMailbox::callOnGuiThread, never under a lock a GUI step waits for; the
// scene manifests are read through the scene store, which guards them itself.

// "use_trevix_tool": arguments {"context": "<action id with or without its dashes>"}.
nlohmann::json use_trevix_handler(const nlohmann::json &arguments, const std::string &sessionId);
// "get_trevix_tool": the placed actions as compact JSON text, [{"context", "describe"}...].
nlohmann::json get_trevix_handler(const nlohmann::json &arguments, const std::string &sessionId);

namespace TrevixMcpTools {

// One content item of type "text" in an array, the result of every tool call.
nlohmann::json textResult(const QString &text);
// An action id without its dashes.
QString contextOf(const QString &actionId);
// The title of the action's current state (state 0 when State is out of range).
QString describeOf(const QJsonObject &action);
// A page's "Actions" as the list of placed actions: members in key order, "-1" members and
// non-objects skipped, the cards of "cardList" and the "touchbar..." members opened up.
QList<QJsonObject> flattenPageActions(const QJsonObject &actions);

// The transfer key of a view runs actions handed in from outside; its willAppear goes
// first and the action this long after it (50 ms).
void setRunDelay(int ms);
int runDelay();

// How long a tool waits for the GUI thread to take up its step (5 s); a step not started by
// then never runs and the tool reports the failure.
void setGuiWait(std::chrono::milliseconds wait);
std::chrono::milliseconds guiWait();

} // namespace TrevixMcpTools
