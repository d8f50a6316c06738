// Deleting a key's action: the question that may come first and the removal itself. The
// removal leaves an empty key of the same kind in the same place, stored as such.
#include "keys/kxactioncanvaslabel.h"

#include "keys/keyactionsettings.h"
#include "keys/keydeletequestion.h"
#include "keys/keyinteractionhooks.h"
#include "keys/kxactioncanvaslabel_p.h"

#include <QTimer>
#include <QWebSocket>

#include "actions/pluginactionlookup.h"
#include "common/languageutilities.h"
#include "common/utilities.h"
#include "scenes/kxprofilemanager.h"

void removeStoredAction(KXActionCanvasLabel *key);

namespace {

bool ownsSubScene(const QString &uuid)
{
    return uuid == QLatin1String("com.quenby.trevix.profile.openchild") || uuid == QLatin1String("com.quenby.trevix.actionRing");
}

} // namespace

bool askKeyDeleteQuestion(const QString &question)
{
    const KeyInteractionHooks &hooks = KXActionCanvasLabel::interactionHooks();
    const KeyInteractionHooks::ReplaceAnswer answer = hooks.deleteQuestionAnswerer()
        ? hooks.deleteQuestionAnswerer()()
        : askActionQuestion(question, LanguageUtilities::text("Delete", QStringLiteral("删除")));
    if (answer.replace && answer.askNoMore)
        Utilities::setShowQueryDeleteActionDialogFlag(false);
    return answer.replace;
}

bool KXActionCanvasLabel::showQueryDeleteActionDialog()
{
    return askKeyDeleteQuestion(LanguageUtilities::text("SureDeleteOperation", QStringLiteral("确定要删除此操作？")));
}

void KXActionCanvasLabel::requestDeleteAction()
{
    // The touch strip and the card strip delete their items themselves, without a question.
    if (d->largeButton || d->isTouchbarItem || !canStoreChange())
        return;
    if (Utilities::getShowQueryDeleteActionDialogFlag() && !showQueryDeleteActionDialog())
        return;
    tryToStopMotionGraphMovie();
    deleteAction();
}

void KXActionCanvasLabel::deleteAction()
{
    // A keyboard scene of the key's own Varnok keyboard is fixed; the device chosen in the
    // window does not decide for the keys of another device.
    if (ownDeviceShowsKeyboardScene())
        return;
    if (!haveAction()) {
        emit sigupdateVirtualLayout();
        return;
    }
    const ActionData old = d->model.settings().action();
    stopMultiThreadControlList();
    stopCarouselTimer();
    emit sigWillDisappearForPrivatePluginAction(getActionUUID(), getContext());
    pluginDeleteAction();
    willDisappear();
    willDisappearMultiActionItems(QStringList());

    const QString inspectorContext = d->propertyInspectorContext;
    if (!inspectorContext.isEmpty()) {
        propertyInspectorDidDisappear();
        d->propertyInspectorContext.clear();
        const QPointer<QWebSocket> socket = PluginActionLookup::instance()->pluginSocketByRegistration(inspectorContext);
        if (socket && socket->isValid())
            socket->close(QWebSocketProtocol::CloseCodeNormal, QString());
    }

    KXProfileManager *store = KXProfileManager::instance();
    // The action ring keeps its items in a sub-scene just as a folder does: both go.
    if (ownsSubScene(old.UUID)) {
        const QString folder = old.Settings.value(QStringLiteral("ProfileUUID")).toString();
        if (!folder.isEmpty())
            store->deleteFolderActionProfile(folder, d->mainProfileName);
    }
    removeStoredAction(this);

    if (old.UUID == QLatin1String("com.quenby.trevix.page.change") && d->controller == QLatin1String("Knob")
        && pageChangeOnEveryPage(getCurrentDeviceUUID())) {
        // The same place as the action was stored on every page.
        const QString coordinates =
            old.coordinates.isEmpty() ? ActionData::coordinatesText(d->column, d->row) : old.coordinates;
        const QStringList names = store->getAllPageKXProfileNames();
        const QStringList paths = store->getAllPageKXProfilePaths();
        for (int i = 0; i < names.size() && i < paths.size(); ++i)
            store->onRemoveActionByCoordinates(names.at(i), paths.at(i), coordinates);
    }

    removeCustomImages();
    resetActionData(false);
    updateThisPixmap();
    clearThisPixmap();
    emit sigShowAddActionTipsWidget();
    if (d->triggerSlot != -1)
        emit sigDelateAction();
    emit sigupdateVirtualLayout();
}
