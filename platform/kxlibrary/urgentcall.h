#pragma once

#include <QObject>
#include <QPointer>

#include <functional>

// Runs a function on a receiver's thread ahead of the ordinary work queued there (a posted
// event of high priority): a device's input reaches the GUI thread before the repaints and
// queued calls of the pictures composed meanwhile. Calls posted this way keep their order
// among themselves; nothing runs when the receiver is gone by then.
namespace UrgentCall {

void post(QObject *receiver, std::function<void()> function);

} // namespace UrgentCall
