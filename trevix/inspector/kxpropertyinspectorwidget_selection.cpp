// Which pane the panel shows: the tip panes, the reset, and the two entry points (a key's
// action, a sub-action of the multi-action editor).
#include "inspector/kxpropertyinspectorwidget.h"

#include "common/languageutilities.h"
#include "common/utilities.h"
#include "model/utilities_actions.h"
#include "devicemodels/devicedatasheet.h"
#include "deviceview/kxdevicedisplaywidget.h"
#include "edition/kxcoreconfiguration.h"
#include "inputwidgets/kxactionpropertyinspectorlabel.h"
#include "inspector/streamingpanehosts.h"
#include "keys/kxactioncanvaslabel.h"
#include "kxlibrary/hook.h"
#include "pluginmanager/kxpluginmanager.h"

#include <QFileInfo>
#include <QJsonArray>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QTextEdit>

using InspectorDispatch::Pane;

namespace {

void hookOff()
{
    if (Hook *hook = Hook::instance())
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
    m_activeCaptureRow = -1;
    releasePropertyInspectorWebView();
    clearShownKeyContext();
    m_iconLabel->setActionCanvasLabel(nullptr);
    if (m_iconLabel->isOnClickStyles())
        m_iconLabel->changeToReleaseStyles();
    m_body->hide();
}

void KXPropertyInspectorWidget::showSelectActionTipsWidget()
{
    ++m_tipsShown;
    leaveShownKey();
    m_addTips->hide();
    m_boardLabel->hide();
    m_greyTips->hide();
    m_selectTips->show();
}

void KXPropertyInspectorWidget::showAddActionTipsWidget()
{
    leaveShownKey();
    m_selectTips->hide();
    m_addTips->show();
}

void KXPropertyInspectorWidget::hideAllForBoardLabel()
{
    showSelectActionTipsWidget();
    m_selectTips->hide();
    m_boardLabel->show();
}

void KXPropertyInspectorWidget::initAllActionsConfigWidgetDisplay()
{
    hookOff();
    m_activeCaptureRow = -1;
    m_selectTips->hide();
    m_addTips->hide();
    m_categoryLabel->clear();
    m_actionNameLabel->clear();
    for (QWidget *pane : std::as_const(m_columnWidgets))
        pane->hide();
    m_knobGroupTip->hide();
    m_stateRadios->hide();
    m_actionTipLabel->hide();
    m_missingPluginWidget->hide();
    m_missingPluginActionId.clear();
    m_missingPluginMessage->setText(LanguageUtilities::text("ActionMissingPlugin", "此动作缺少插件"));
    m_viewNowButton->show();
    m_body->show();
}

void KXPropertyInspectorWidget::showPluginUnavailableWidget(const QString &message, const QString &actionUUID, bool viewNow)
{
    m_missingPluginMessage->setText(message);
    m_missingPluginActionId = viewNow ? actionUUID : QString();
    m_viewNowButton->setVisible(viewNow);
    m_missingPluginWidget->show();
    m_titleRow->show();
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
    m_categoryLabel->setText(headerCaption(category));
    QString name;
    if (!folder.isEmpty())
        name = Utilities::getActionTranslatedText(Utilities::getTranslatedFilePath(edition, folder), actionUUID,
                                                  QStringLiteral("Name"));
    m_actionNameLabel->setText(name.isEmpty() ? recordName : name);
}

bool KXPropertyInspectorWidget::showRemovedPluginStatus(const QString &modelKey, const QString &actionUUID)
{
    if (!KXPluginManager::isPluginRemoved(modelKey, actionUUID))
        return false;
    m_categoryLabel->setText(LanguageUtilities::text("Custom_", "自定义："));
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
    if (!key)
        return;
    releasePropertyInspectorWebView();
    clearShownKeyContext();
    m_iconLabel->show();
    m_cardSettingsButton->hide();
    const QString modelKey = key->getCurrentDeviceUUID();
    const DeviceOriginType family = DeviceDatasheet::getOriginType(modelKey);
    if (family == DeviceOriginType::OriginVarnok && KXDeviceDisplayWidget::isKeyboardScene(key->getCurrentMainProfilePath()))
        return;
    if (family == DeviceOriginType::OriginTolvane)
        m_cardSettingsButton->show();

    const ActionData action = key->getActionData();
    if (isGreyed(action)) {
        showSelectActionTipsWidget();
        m_selectTips->hide();
        m_greyTips->show();
        return;
    }

    key->setFocus(Qt::OtherFocusReason);
    m_iconLabel->setActionCanvasLabel(key);
    m_iconLabel->setPixmap(key->pixmap());
    setTutoralUrl(key);
    m_titleEdit->setEnabled(key->userTitleEnabled());
    initAllActionsConfigWidgetDisplay();
    fillHeader(action.UUID, action.Name);
    m_deleteButton->show();
    if (showRemovedPluginStatus(modelKey, action.UUID))
        return;
    if (action.UUID.isEmpty())
        return;
    const InspectorDispatch::Choice choice = InspectorDispatch::forKey(action.UUID, key->getController());
    if (!choice.showsStateRadios)
        m_stateRadios->hide();
    m_mouseScrollArea->hide();
    showPane(choice, key, action.UUID, action.UUID, false);
    if (action.UUID == InspectorDispatch::kBuiltInPrefix + QStringLiteral("multiactions.LunBo"))
        fillStepTime(key);
    fillTitleRow(action.States, m_titleEdit->isEnabled());
}

void KXPropertyInspectorWidget::showMultiActionItemConfigWidget(int index, const QString &actionUUID)
{
    releasePropertyInspectorWebView();
    KXActionCanvasLabel *key = shownActionCanvasLabel();
    if (!key) {
        m_iconLabel->show();
        return;
    }
    key->setPropertyInspectorContext(QString());
    m_itemFillIndex = index;
    m_iconLabel->show();
    m_cardSettingsButton->hide();
    m_iconLabel->setPixmap(key->getMultiActionItemPixmap(index));
    m_titleEdit->setEnabled(true);
    initAllActionsConfigWidgetDisplay();
    const ActionData item = Utilities::QJsonObjectToActionData(key->getMultiActionItemData(index));
    fillHeader(actionUUID, item.Name);
    if (showRemovedPluginStatus(key->getCurrentDeviceUUID(), actionUUID))
        return;
    if (actionUUID.isEmpty()) {
        if (key->getThisActionUUID() == InspectorDispatch::kBuiltInPrefix + QStringLiteral("multiactions.ActionTrigger")) {
            m_actionTipLabel->setText(LanguageUtilities::text("MultiActionTriggerTip", "从右侧拖动一个操作并将其放置在上方的空键上。"));
            m_actionTipLabel->show();
        }
        return;
    }
    const InspectorDispatch::Choice choice = InspectorDispatch::forSubAction(actionUUID);
    if (!choice.showsStateRadios)
        m_stateRadios->hide();
    m_mouseScrollArea->hide();
    showPane(choice, key, actionUUID, item.UUID, true);
    fillTitleRow(item.States, true);
}

void KXPropertyInspectorWidget::showPane(const InspectorDispatch::Choice &choice, KXActionCanvasLabel *key,
                                         const QString &actionUUID, const QString &pluginRecordUUID, bool subAction)
{
    Q_UNUSED(pluginRecordUUID)
    if (choice.touchbarCategory)
        m_categoryLabel->setText(headerCaption(QStringLiteral("Touchbar")));
    if (choice.hidesDeleteAndTutorial) {
        m_deleteButton->hide();
        m_tutorialButton->hide();
    }
    if (choice.showsStateRadios)
        m_stateRadios->show();
    switch (choice.pane) {
    case Pane::None:
        return;
    case Pane::PluginPage:
        showPluginPagePath(key, actionUUID);
        return;
    case Pane::Network:
        fillNetworkPane(key);
        return;
    case Pane::TouchbarShortcut:
        if (!subAction) {
            fillHeader(actionUUID, key->getActionData().Name);
            m_categoryLabel->setText(headerCaption(QStringLiteral("Touchbar")));
        }
        fillTouchbarPane(actionUUID);
        return;
    case Pane::MultiAction:
        if (!subAction)
            fillMultiActionPane(key, actionUUID);
        return;
    case Pane::DelayStep:
        fillDelayStepPane(key, m_itemFillIndex);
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
        fillStreamingPane(key, actionUUID);
        return;
    default:
        if (fillActionPane(choice.pane, key))
            return;
        if (fillNavigationPane(choice.pane, key, actionUUID, subAction))
            return;
        if (QWidget *pane = m_panes.value(choice.pane))
            pane->show();
        return;
    }
}

void KXPropertyInspectorWidget::fillTitleRow(const QJsonArray &states, bool enabled)
{
    m_filling = true;
    if (!enabled)
        m_titleEdit->setPlainText(LanguageUtilities::text("Disabled", "已禁用"));
    else if (!states.isEmpty())
        m_titleEdit->setPlainText(states.at(0).toObject().value(QStringLiteral("Title")).toString());
    else
        m_titleEdit->clear();
    m_filling = false;
}

void KXPropertyInspectorWidget::updatePropertyInspectorActionCanvasLabelPixmap(KXActionCanvasLabel *key)
{
    KXActionCanvasLabel *shown = shownActionCanvasLabel();
    if (!shown || shown != key)
        return;
    if (m_editorOpen && m_selectedSubAction != -1)
        m_iconLabel->setPixmap(key->getMultiActionItemPixmap(key->getSelectedItemIndex()));
    else
        m_iconLabel->setPixmap(key->pixmap());
}

