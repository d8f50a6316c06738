#pragma once

class KXActionCanvasLabel;
class QWidget;

// The gate a key passes before it runs a routine whose hotkey steps press keys without
// releasing them, and the warning it shows when held back. The safe-hotkey box of the
// inspector (HotKeyChecker) decides the same through these.
namespace RoutineHotkeyGate {

// Off on purpose: every routine may run (see HotKeyChecker).
bool safe(const KXActionCanvasLabel *key);
// Not modal; the box frees itself when closed. Any thread: shown on the GUI thread.
void showRoutineIncompleteWarning(QWidget *parent);

} // namespace RoutineHotkeyGate
