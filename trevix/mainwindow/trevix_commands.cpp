// What the panes ask of the main window: the data reset, the icon library window, the
// controller tab, and the action visibility of the current device.
#include "mainwindow/trevix.h"

#include "actionlist/imagebtnbox.h"
#include "actionlist/kxactionstatedatabasemanager.h"
#include "actionlist/kxactiontreewidget.h"
#include "actionlist/kxsearchwidget.h"
#include "canvas/kxactioncanvaswidget.h"
#include "common/utilities.h"
#include "devicemodels/utilities_devicemodels.h"
#include "edition/kxcoreconfiguration.h"
#include "appearance/kxiconlibrary.h"
#include "settings/kxsetting.h"

#include <QTimer>

void Trevix::connectCommands()
{
    connect(m_setting, &KXSetting::sigResetApplicationData, this, &Trevix::onResetApplicationData);

    // The action list asks for its stored visibility after it rebuilt itself.
    const QPointer<Trevix> window = this;
    KXActionTreeWidget::setActionStateReloader([window](KXActionTreeWidget *list, KXSearchWidget *panel) {
        if (window)
            window->UpDateActionState(list, panel);
    });
    connect(this, &QObject::destroyed, [] { KXActionTreeWidget::setActionStateReloader(nullptr); });
    QTimer::singleShot(1000, this, [this] { UpDateActionState(m_actionList, m_searchPanel); });
}

bool Trevix::UpDateActionState(KXActionTreeWidget *actionList, KXSearchWidget *searchPanel)
{
    if (!actionList || !searchPanel)
        return false;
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
            auto entry = shown->find(action.key());
            if (entry != shown->end())
                *entry = action.value() != 0 ? 1 : 0;
        }
    }
    actionList->cachedActionState = complete;
    if (ImagebtnBox *toggle = searchPanel->manageButton())
        toggle->onToggled(toggle->isChecked());
    return true;
}

void Trevix::showIconLibraryWindow()
{
    auto *library = new KXIconLibrary;
    m_iconLibrary = library;
    // The window that asks to go is the one deleted, whichever was opened last.
    connect(library, &KXIconLibrary::sigReleaseIconLibrary, this, [this, library] {
        if (m_iconLibrary == library)
            m_iconLibrary = nullptr;
        library->deleteLater();
    });
    library->show();
}
