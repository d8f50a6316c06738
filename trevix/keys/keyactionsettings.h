#pragma once

#include <functional>
#include <mutex>

#include "model/actiondata.h"

// The key's action record and the item the settings accessors address. The record changes
// on the key's GUI thread only, under the lock that snapshot readers on other threads take.
class KeyActionSettings
{
public:
    // A copy of the record that any thread may take.
    ActionData snapshot() const
    {
        std::lock_guard<std::mutex> lock(actionMutex);
        return action;
    }
    // A change of the record (GUI thread), under the lock snapshot readers take.
    void change(const std::function<void(ActionData &)> &edit)
    {
        std::lock_guard<std::mutex> lock(actionMutex);
        edit(action);
    }

    // Read freely on the GUI thread; written there only, through change().
    ActionData action;
    // The multi-action item the accessors read and write; -1 the key's own settings.
    int selectedItem = -1;
    // Whether a page key shows its page number (the persisted check box state).
    bool pageGotoChecked = true;

private:
    mutable std::mutex actionMutex;
};
