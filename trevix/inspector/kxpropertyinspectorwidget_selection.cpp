// Which pane the panel shows: the tip panes, the reset, and the two entry points (a key's
// action, a sub-action of the multi-action editor).
#include "inspector/kxpropertyinspectorwidget_p.h"

#include "inspector/networkpacketpane.h"
#include "inspector/streamingpanes.h"
#include "inspector/touchbarshortcutpane.h"

#include "common/languageutilities.h"
#include "common/utilities.h"
#include "model/utilities_actions.h"
#include "devicemodels/devicedatasheet.h"
#include "deviceview/kxdevicedisplaywidget.h"
#include "edition/kxcoreconfiguration.h"
#include "inputwidgets/kxactionpropertyinspectorlabel.h"
#include "inspector/streamingpanehosts.h"
#include "keys/kxactioncanvaslabel.h"
#include "keys/keyactionsettings.h"
#include "keys/keymodel.h"
#include "kxlibrary/hook.h"
#include "pluginmanager/kxpluginmanager.h"

#include <QFileInfo>
#include <QJsonArray>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTextEdit>

using InspectorDispatch::Pane;

namespace {

// A hook nobody made has nothing to switch off (making it starts its listener thread).
void hookOff()
{
    if (Hook *hook = Hook::existing())
        hook->disableHook();
}

bool isGreyed(const ActionData &action)
{
    if (action.State < 0 || action.State >= action.States.size())
        return false;
    const QJsonObject state = action.States.at(action.State).toObject();
    const QString image = state.value(QStringLiteral("Image")).toString();
    if (!image.isEmpty())
        return image.contains(QLatin1String("_grey"));
    return state.value(QStringLiteral("isGrey")).toBool();
}

} // namespace

void KXPropertyInspectorWidget::clearShownKeyContext()
{
    if (KXActionCanvasLabel *key = shownActionCanvasLabel())
        key->setPropertyInspectorContext(QString());
}

// What every tip pane does first: no key is shown any more, its page and hook let go.
void KXPropertyInspectorWidget::leaveShownKey()
{
    hookOff();
    d->m_activeCaptureRow = -1;
    releasePropertyInspectorWebView();
    clearShownKeyContext();
    if (!d->m_body)
        return; // nothing was shown yet
    d->m_iconLabel->setActionCanvasLabel(nullptr);
    if (d->m_iconLabel->isOnClickStyles())
        d->m_iconLabel->changeToReleaseStyles();
    d->m_body->hide();
}

void KXPropertyInspectorWidget::showSelectActionTipsWidget()
{
    ++d->m_tipsShown;
    leaveShownKey();
    d->m_addTips->hide();
    d->m_boardLabel->hide();
    d->m_greyTips->hide();
    d->m_selectTips->show();
}

void KXPropertyInspectorWidget::showAddActionTipsWidget()
{
    leaveShownKey();
    d->m_selectTips->hide();
    d->m_addTips->show();
}

void KXPropertyInspectorWidget::hideAllForBoardLabel()
{
    showSelectActionTipsWidget();
    d->m_selectTips->hide();
    d->m_boardLabel->show();
}

void KXPropertyInspectorWidget::initAllActionsConfigWidgetDisplay()
{
    ensureBody();
    hookOff();
    d->m_activeCaptureRow = -1;
    d->m_selectTips->hide();
    d->m_addTips->hide();
    d->m_categoryLabel->clear();
    d->m_actionNameLabel->clear();
    for (QWidget *pane : std::as_const(d->m_columnWidgets))
        pane->hide();
    d->m_knobGroupTip->hide();
    d->m_stateRadios->hide();
    d->m_actionTipLabel->hide();
    d->m_missingPluginWidget->hide();
    d->m_missingPluginActionId.clear();
    d->m_missingPluginMessage->setText(LanguageUtilities::text("ActionMissingPlugin", "此动作缺少插件"));
    d->m_viewNowButton->show();
    d->m_body->show();
}

void KXPropertyInspectorWidget::showPluginUnavailableWidget(const QString &message, const QString &actionUUID, bool viewNow)
{
    ensureBody();
    d->m_missingPluginMessage->setText(message);
    d->m_missingPluginActionId = viewNow ? actionUUID : QString();
    d->m_viewNowButton->setVisible(viewNow);
    d->m_missingPluginWidget->show();
    d->m_titleRow->show();
}

namespace {

// "Toolbox: " before the action's name in its own label ("工具箱：" in Chinese).
QString headerCaption(const QString &category)
{
    QString caption = LanguageUtilities::withColon(category);
    if (caption.endsWith(QLatin1Char(':')))
        caption += QLatin1Char(' ');
    return caption;
}

} // namespace

void KXPropertyInspectorWidget::fillHeader(const QString &actionUUID, const QString &recordName)
{
    const QString edition = KXCoreConfiguration::getSoftwareUUID();
    const QString folder = KXPluginManager::instance()->findPluginPathByUUID(actionUUID);
    const QString category = Utilities::getActionCategory(actionUUID, folder, KXCoreConfiguration::getCategory(), edition);
    d->m_categoryLabel->setText(headerCaption(category));
    QString name;
    if (!folder.isEmpty())
        name = Utilities::getActionTranslatedText(Utilities::getTranslatedFilePath(edition, folder), actionUUID,
                                                  QStringLiteral("Name"));
    d->m_actionNameLabel->setText(name.isEmpty() ? recordName : name);
}

bool KXPropertyInspectorWidget::showRemovedPluginStatus(const QString &modelKey, const QString &actionUUID)
{
    if (!KXPluginManager::isPluginRemoved(modelKey, actionUUID))
        return false;
    d->m_categoryLabel->setText(LanguageUtilities::text("Custom_", "自定义："));
    const ActionPluginCheckResult check = KXPluginManager::instance()->checkActionPlugin(actionUUID, modelKey);
    switch (check.status) {
    case 4:
        showPluginUnavailableWidget(LanguageUtilities::text("PluginDeviceCacheUpdateFailed", "插件设备配置更新失败"), actionUUID, false);
        break;
    case 3:
        showPluginUnavailableWidget(LanguageUtilities::text("PluginUnsupportedDevice", "此插件不支持当前设备"), actionUUID, false);
        break;
    case 2:
        showPluginUnavailableWidget(LanguageUtilities::text("ActionMissingPlugin", "此动作缺少插件"), actionUUID, true);
        break;
    default:
        break;
    }
    return true;
}

void KXPropertyInspectorWidget::showActionPropertyInspectorWidget(KXActionCanvasLabel *key)
{
    ensureBody();
    if (!key)
        return;
    releasePropertyInspectorWebView();
    clearShownKeyContext();
    d->m_iconLabel->show();
    d->m_cardSettingsButton->hide();
    const QString modelKey = key->getCurrentDeviceUUID();
    const DeviceOriginType family = DeviceDatasheet::getOriginType(modelKey);
    if (family == DeviceOriginType::OriginVarnok && KXDeviceDisplayWidget::isKeyboardScene(static_cast<const DeviceViewSceneKey &>(*key).getCurrentMainProfilePath()))
        return;
    if (family == DeviceOriginType::OriginTolvane)
        d->m_cardSettingsButton->show();

    const ActionData action = key->getActionData();
    if (isGreyed(action)) {
        showSelectActionTipsWidget();
        d->m_selectTips->hide();
        d->m_greyTips->show();
        return;
    }

    key->setFocus(Qt::OtherFocusReason);
    d->m_iconLabel->setActionCanvasLabel(key);
    d->m_iconLabel->setPixmap(key->pixmap());
    setTutoralUrl(key);
    d->m_titleEdit->setEnabled(key->userTitleEnabled());
    initAllActionsConfigWidgetDisplay();
    fillHeader(action.UUID, action.Name);
    d->m_deleteButton->show();
    if (showRemovedPluginStatus(modelKey, action.UUID))
        return;
    if (action.UUID.isEmpty())
        return;
    const InspectorDispatch::Choice choice = InspectorDispatch::forKey(action.UUID, key->getController());
    if (!choice.showsStateRadios)
        d->m_stateRadios->hide();
    d->m_mouseScrollArea->hide();
    showPane(choice, key, action.UUID, action.UUID, false);
    // The carousel's switching time shows with its key, in the editor and on the canvas.
    const bool carousel = action.UUID == InspectorDispatch::kBuiltInPrefix + QStringLiteral("multiactions.LunBo");
    if (carousel)
        fillStepTime(key);
    d->m_intervalLabel->setVisible(carousel);
    d->m_intervalLineEdit->setVisible(carousel);
    fillTitleRow(action.States, d->m_titleEdit->isEnabled());
}

void KXPropertyInspectorWidget::showMultiActionItemConfigWidget(int index, const QString &actionUUID)
{
    ensureBody();
    releasePropertyInspectorWebView();
    KXActionCanvasLabel *key = shownActionCanvasLabel();
    if (!key) {
        d->m_iconLabel->show();
        return;
    }
    key->setPropertyInspectorContext(QString());
    d->m_itemFillIndex = index;
    d->m_iconLabel->show();
    d->m_cardSettingsButton->hide();
    d->m_iconLabel->setPixmap(key->getMultiActionItemPixmap(index));
    d->m_titleEdit->setEnabled(true);
    initAllActionsConfigWidgetDisplay();
    const ActionData item = Utilities::QJsonObjectToActionData(key->getMultiActionItemData(index));
    fillHeader(actionUUID, item.Name);
    if (showRemovedPluginStatus(key->getCurrentDeviceUUID(), actionUUID))
        return;
    if (actionUUID.isEmpty()) {
        if (key->getThisActionUUID() == InspectorDispatch::kBuiltInPrefix + QStringLiteral("multiactions.ActionTrigger")) {
            d->m_actionTipLabel->setText(LanguageUtilities::text("MultiActionTriggerTip", "从右侧拖动一个操作并将其放置在上方的空键上。"));
            d->m_actionTipLabel->show();
        }
        return;
    }
    const InspectorDispatch::Choice choice = InspectorDispatch::forSubAction(actionUUID);
    if (!choice.showsStateRadios)
        d->m_stateRadios->hide();
    d->m_mouseScrollArea->hide();
    showPane(choice, key, actionUUID, item.UUID, true);
    fillTitleRow(item.States, true);
}

void KXPropertyInspectorWidget::showPane(const InspectorDispatch::Choice &choice, KXActionCanvasLabel *key,
                                         const QString &actionUUID, const QString &pluginRecordUUID, bool subAction)
{
    ensurePaneBuilt(choice.pane);
    Q_UNUSED(pluginRecordUUID)
    if (choice.touchbarCategory)
        d->m_categoryLabel->setText(headerCaption(QStringLiteral("Touchbar")));
    if (choice.hidesDeleteAndTutorial) {
        d->m_deleteButton->hide();
        d->m_tutorialButton->hide();
    }
    if (choice.showsStateRadios)
        d->m_stateRadios->show();
    switch (choice.pane) {
    case Pane::None:
        return;
    case Pane::PluginPage:
        showPluginPagePath(key, actionUUID);
        return;
    case Pane::Network:
        d->m_networkPane->fill(key);
        return;
    case Pane::TouchbarShortcut:
        if (!subAction) {
            fillHeader(actionUUID, key->getActionData().Name);
            d->m_categoryLabel->setText(headerCaption(QStringLiteral("Touchbar")));
        }
        d->m_touchbarPane->fill(actionUUID);
        return;
    case Pane::MultiAction:
        if (!subAction)
            fillMultiActionPane(key, actionUUID);
        return;
    case Pane::DelayStep:
        fillDelayStepPane(key, d->m_itemFillIndex);
        return;
    case Pane::Scene:
        fillScenePane(key, subAction);
        return;
    case Pane::Hotkey:
        fillHotkeyPane(key, actionUUID, subAction);
        return;
    case Pane::HotkeySwitch:
        fillHotkeySwitchPane(key, subAction);
        return;
    case Pane::Obs:
    case Pane::YouTube:
        d->m_streamingPanes->fill(key, actionUUID);
        return;
    default:
        if (fillActionPane(choice.pane, key))
            return;
        if (fillNavigationPane(choice.pane, key, actionUUID, subAction))
            return;
        if (QWidget *pane = d->m_panes.value(choice.pane))
            pane->show();
        return;
    }
}

void KXPropertyInspectorWidget::fillTitleRow(const QJsonArray &states, bool enabled)
{
    d->m_filling = true;
    if (!enabled)
        d->m_titleEdit->setPlainText(LanguageUtilities::text("Disabled", "已禁用"));
    else if (!states.isEmpty())
        d->m_titleEdit->setPlainText(states.at(0).toObject().value(QStringLiteral("Title")).toString());
    else
        d->m_titleEdit->clear();
    d->m_filling = false;
}

void KXPropertyInspectorWidget::updatePropertyInspectorActionCanvasLabelPixmap(KXActionCanvasLabel *key)
{
    KXActionCanvasLabel *shown = shownActionCanvasLabel();
    if (!shown || shown != key)
        return;
    if (d->m_editorOpen && d->m_selectedSubAction != -1)
        d->m_iconLabel->setPixmap(key->getMultiActionItemPixmap(key->model().settings().selectedItem()));
    else
        d->m_iconLabel->setPixmap(key->pixmap());
}

