// What the panes ask of the main window: the icon library window and the action visibility
// of the current device.
#include "mainwindow/trevix.h"
#include "mainwindow/trevix_p.h"

#include "actionlist/imagebtnbox.h"
#include "actionlist/kxactionstatedatabasemanager.h"
#include "actionlist/kxactiontreewidget.h"
#include "actionlist/kxsearchwidget.h"
#include "canvas/kxactioncanvaswidget.h"
#include "common/utilities.h"
#include "devicemodels/utilities_devicemodels.h"
#include "edition/kxcoreconfiguration.h"
#include "appearance/kxiconlibrary.h"
#include "inputwidgets/kxactionpropertyinspectorlabel.h"
#include "inspector/kxpropertyinspectorwidget.h"
#include "settings/kxsetting.h"

#include <QTimer>

void Trevix::connectCommands()
{
    // The delay leaves the event loop running, and both panes are looked up when the timer fires,
    // not now. With the window as context object, the call is dropped if the window is destroyed
    // within that second.
    QTimer::singleShot(1000, this, [this] { UpDateActionState(actionList(), searchPanel()); });
}

// Rebuilds the action list's cached visibility for the current device by laying the stored states
// over the states read from the tree. Returns false, with nothing changed, when either pane is
// missing.
bool Trevix::UpDateActionState(KXActionTreeWidget *actionList, KXSearchWidget *searchPanel)
{
    if (!actionList || !searchPanel)
        return false;
    // The tree decides which entries exist: an action without a stored state keeps the value read
    // here, and a stored plug-in or action that the tree lacks is skipped below.
    ActionStateMap complete = actionList->traverseAllItemsNonRecursive();
    const QString device = Utilities::getCurrentDevice();
    const ActionStateMap legacy = Utilities::loadCurrentActionState(device);
    const ActionStateMap stored = KXActionStateDatabaseManager::instance()->loadActionStates(
        KXCoreConfiguration::getSoftwareUUID(), device,
        legacy.isEmpty() ? ActionStateMap() : actionList->normalizeLegacyActionState(legacy));
    for (auto plugin = stored.cbegin(); plugin != stored.cend(); ++plugin) {
        auto shown = complete.find(plugin.key());
        if (shown == complete.end())
            continue;
        for (auto action = plugin->cbegin(); action != plugin->cend(); ++action) {
            // Looked up with find, since operator[] would add unknown actions to the map. Stored
            // numbers become 0 or 1: a stored 2 gives 1, a stored 0 stays 0.
            auto entry = shown->find(action.key());
            if (entry != shown->end())
                *entry = action.value() != 0 ? 1 : 0;
        }
    }
    actionList->cachedActionState = complete;
    // Runs the toggle's handler with its present state, after the cache has been replaced; the
    // button itself does not change.
    if (ImagebtnBox *toggle = searchPanel->manageButton())
        toggle->onToggled(toggle->isChecked());
    return true;
}

void Trevix::showIconLibraryWindow()
{
    // Has no parent, so the window does not own it: it lives until its release signal reaches the
    // handler below.
    auto *library = new KXIconLibrary;
    d->iconLibrary = library;
    // The window that asks to go is the one deleted, whichever was opened last.
    connect(library, &KXIconLibrary::sigReleaseIconLibrary, this, [this, library] {
        // With A opened and then B, releasing A leaves the pointer on B; releasing B clears it.
        if (d->iconLibrary == library)
            d->iconLibrary = nullptr;
        // Deferred because the library is still inside its own signal when this runs.
        library->deleteLater();
    });
    connect(library, &KXIconLibrary::sigUninstallIconLibrary, this, &Trevix::onUninstallUpdateTrevixStoreDownloadedData);
    // A picked icon becomes the edited key's icon; the window stays open for more picks.
    if (KXActionPropertyInspectorLabel *preview = inspector() ? inspector()->getActionPropertyInspectorLabel() : nullptr)
        connect(library, &KXIconLibrary::sigUpdateActionIcon, preview, &KXActionPropertyInspectorLabel::loadCustomImage);
    library->show();
}
