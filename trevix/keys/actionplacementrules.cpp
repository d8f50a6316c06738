/*
 * Decides whether an action may be placed and tells the user when it may not. The predicates
 * answer from the action's controllers or UUID, asking the profile manager for page and scene
 * counts where a rule depends on them, and they show nothing themselves. A caller tests the rules
 * first and asks for the message after a refusal, because the message text is chosen from the
 * action alone. The shared state is the replaceable message handler and the pointer to the open
 * warning box.
 */
#include "keys/actionplacementrules.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QMessageBox>
#include <QPointer>
#include <QSet>

#include "common/languageutilities.h"
#include "model/actiondata.h"
#include "model/actioncontrollers.h"
#include "scenes/kxprofilemanager.h"

namespace ActionPlacementRules {

namespace {
// Returns a reference to the single stored handler, so the setter assigns through it and the
// message function reads the same object. It starts empty, which tests as false and selects the
// warning box.
std::function<void()> &messageHandler()
{
    static std::function<void()> handler;
    return handler;
}
} // namespace

bool controllerAccepts(const QString &keyController, const ActionData &action)
{
    return ActionControllers::accept(action.Controllers, keyController);
}

QString controllerRefusedText(const QString &keyController)
{
    if (keyController != QLatin1String("Card"))
        return QString();
    return LanguageUtilities::instance()->getTranslation(QStringLiteral("CardTakesCardActionsTips"),
                                                         QStringLiteral("卡片只能放置卡片动作，请把此动作放到按键上。"));
}

// The change action counts pages only under PreviousNextChange; under PreviousNext it falls
// through to true. The scene name and path matter only for page actions.
bool pageAndSceneRuleHolds(const ActionData &action, const QString &mainSceneName, const QString &mainScenePath,
                           PageActions pageActions)
{
    if (action.UUID == QLatin1String("com.quenby.trevix.page.previous")
        || action.UUID == QLatin1String("com.quenby.trevix.page.next")
        || (pageActions == PageActions::PreviousNextChange
            && action.UUID == QLatin1String("com.quenby.trevix.page.change"))) {
        const QJsonObject pages = KXProfileManager::instance()->getProfilePages(mainSceneName, mainScenePath);
        // A missing or non-array "Pages" value reads as an empty array, so its size is 0 and the
        // rule fails just as it does with one page.
        return pages.value(QStringLiteral("Pages")).toArray().size() >= 2;
    }
    if (action.UUID == QLatin1String("com.quenby.trevix.profile.rotate"))
        return KXProfileManager::instance()->currentDeviceProfileCount() >= 2;
    return true;
}

bool multiActionStepRuleHolds(const ActionData &action)
{
    // Built once on first use. UUIDs match whole and case-sensitively, whereas the stream family
    // below is matched by prefix, so a new UUID under that prefix is covered without an entry
    // here.
    static const QSet<QString> nothingToRun = {
        QStringLiteral("com.quenby.trevix.multiactions.routine"),
        QStringLiteral("com.quenby.trevix.multiactions.random"),
        QStringLiteral("com.quenby.trevix.multiactions.LunBo"),
        QStringLiteral("com.quenby.trevix.multiactions.toggle"),
        QStringLiteral("com.quenby.trevix.multiactions.ActionWheel"),
        QStringLiteral("com.quenby.trevix.multiactions.ActionTrigger"),
        QStringLiteral("com.quenby.trevix.system.KnobOperatingGroup"),
        QStringLiteral("com.quenby.trevix.profile.openchild"),
        QStringLiteral("com.quenby.trevix.page.indicator"),
        QStringLiteral("com.quenby.trevix.touchbar.volume"),
        QStringLiteral("com.quenby.trevix.touchbar.screen.brightness"),
    };
    // The system monitors only write readings on their own key.
    return !nothingToRun.contains(action.UUID) && !action.UUID.startsWith(QLatin1String("com.quenby.stream."));
}

// Does not check whether page or scene counts really fall short: any action that passes the step
// rule and is not the scene rotation gets the one-page text. Call it only after a rule has failed.
QString ruleNotMetText(const ActionData &action)
{
    LanguageUtilities *texts = LanguageUtilities::instance();
    if (!multiActionStepRuleHolds(action))
        return texts->getTranslation(QStringLiteral("MultiActionStepDoesNothing"),
                                     QStringLiteral("此操作在操作流中不起作用，无法添加到这里。请将它单独放到一个按键上。"));
    if (action.UUID == QLatin1String("com.quenby.trevix.profile.rotate"))
        return texts->getTranslation(QStringLiteral("SwitchSceneNeedsTwoScenes"),
                                     QStringLiteral("切换场景需要此设备至少有两个场景，请先创建另一个场景！"));
    return texts->getTranslation(QStringLiteral("Conditions not met; there's only one page, this plugin cannot be added!"),
                                 QStringLiteral("条件不符合，当前只有一页，不能添加此插件！"));
}

void showRuleNotMetMessage(const ActionData &action)
{
    if (messageHandler()) {
        messageHandler()();
        return;
    }
    // One box at a time: a drag passing over several keys asks each of them.
    static QPointer<QMessageBox> open;
    // QPointer turns null once the box is destroyed. A closed box may still exist until its
    // deferred deletion runs, so visibility is tested too; otherwise the new text would go to a
    // box nobody sees.
    if (open && open->isVisible()) {
        open->setText(ruleNotMetText(action));
        open->raise();
        return;
    }
    LanguageUtilities *texts = LanguageUtilities::instance();
    // Without a parent: the window placement centres it on the main window and raises it.
    auto *box = new QMessageBox(QMessageBox::Warning, texts->getTranslation(QStringLiteral("Tips"), QStringLiteral("提示")),
                                ruleNotMetText(action));
    open = box;
    // The box has no parent to delete it, so closing it must free it. show() returns at once,
    // which lets a drag in progress continue.
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->setModal(false);
    box->show();
    box->raise();
}

void setRuleNotMetMessageHandler(std::function<void()> handler)
{
    messageHandler() = std::move(handler);
}

} // namespace ActionPlacementRules
