#pragma once

#include <QString>

// Whether StoreCache.json enables a plug-in for the device selected in the UI: an entry of its
// "plugins" array whose "title" equals the title, or (for a non-empty file name) whose
// "fileName" equals it, lists the current model key in its "device" array. A missing,
// unreadable or wrong-typed file or entry reads as not enabled.
class StoreCacheEnablement
{
public:
    static bool isPluginEnabled(const QString &title, const QString &fileName);
};
