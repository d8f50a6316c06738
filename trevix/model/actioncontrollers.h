#pragma once

#include <QJsonArray>
#include <QString>

// Which controls a manifest's "Controllers" list lets an action on.
namespace ActionControllers {

// Whether the action may sit on a control of that kind ("Keypad", "Knob", ...): an empty list
// means keys only, and "Encoder" (the knob's name in the public plug-in SDK) counts as "Knob".
bool accept(const QJsonArray &controllers, const QString &controller);
// Whether the list names the knob as "Encoder": such a plug-in reads that name in its events.
bool namesEncoder(const QJsonArray &controllers);

} // namespace ActionControllers
