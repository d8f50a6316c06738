// The key's context menu: copy, paste and delete, the background choices of screen devices,
// the press effects of background areas and a keyboard's macro editor. Built afresh each
// time, run at the pointer, thrown away after; each entry calls a slot of the key, so an
// entry of a key destroyed meanwhile calls nothing.
#include "keys/kxactioncanvaslabel.h"

#include "keys/keyactionsettings.h"
#include "keys/keyhost.h"
#include "keys/kxactioncanvaslabel_p.h"

#include <QCoreApplication>
#include <QCursor>
#include <QFile>
#include <QLabel>
#include <QMenu>
#include <QWidgetAction>

#include "common/languageutilities.h"
#include "devicemodels/devicedatasheet.h"
#include "devicecontrol/devicecontroller.h"
#include "devicemodels/devicemodelrecord.h"
#include "keyboardmacros/macrorecorder.h"

namespace {

QString menuText(const char *key, const QString &fallback)
{
    return LanguageUtilities::text(key, fallback);
}

// A grey entry that cannot be chosen (also the section header).
void addUnavailable(QMenu *menu, const QString &text)
{
    auto *entry = new QWidgetAction(menu);
    auto *label = new QLabel(text, menu);
    entry->setDefaultWidget(label);
    entry->setEnabled(false);
    menu->addAction(entry);
}

} // namespace

KeyInteractionHooks &KXActionCanvasLabel::interactionHooks()
{
    static KeyInteractionHooks hooks;
    return hooks;
}

void KXActionCanvasLabel::showMenu()
{
    QString style;
    QFile file(QStringLiteral(":/qss/QMenu.qss"));
    if (file.open(QIODevice::ReadOnly))
        style = QString::fromUtf8(file.readAll());
    auto *menu = new QMenu;
    menu->clear();
    menu->setStyleSheet(style);

    auto addCommand = [this, menu](const QString &text, void (KXActionCanvasLabel::*slot)()) {
        QAction *entry = menu->addAction(text);
        connect(entry, &QAction::triggered, this, slot);
    };

    const bool hasAction = !d->model.settings().action().UUID.isEmpty();
    bool pasteAvailable = havePasteData();
    if (!pasteAvailable) {
        KeyHost *host = keyHost();
        QList<QMimeData *> *list = host ? host->keyCopyList() : nullptr;
        pasteAvailable = list && list->size() == 1;
    }
    const QString copyText = menuText("Copy", QStringLiteral("拷贝        Ctrl+C"));
    const QString pasteText = menuText("Paste", QStringLiteral("粘贴        Ctrl+V"));
    if (hasAction)
        addCommand(copyText, &KXActionCanvasLabel::copyAction);
    else
        addUnavailable(menu, copyText);
    if (pasteAvailable)
        addCommand(pasteText, &KXActionCanvasLabel::pasteAction);
    else
        addUnavailable(menu, pasteText);
    if (hasAction) {
        menu->addSeparator();
        addCommand(menuText("Delete", QStringLiteral("删除")), &KXActionCanvasLabel::requestDeleteAction);
    }

    const QString model = getCurrentDevice() ? getCurrentDevice()->modelKey() : QString();
    const int family = DeviceDatasheet::getOriginType(model);
    QWidget *parent = parentWidget();
    const bool triggerSlot = parent && parent->inherits("KXMultiActionTriggerQLabel");
    if (!triggerSlot && !model.isEmpty()
        && (family == DeviceOriginType::OriginTazmer || family == DeviceOriginType::OriginGrelp
            || family == DeviceOriginType::OriginPirrelPro)) {
        menu->addSeparator();
        addUnavailable(menu, menuText("BackgroundSelect", QStringLiteral("背景选择")));
        addCommand(menuText("VideoBackgroundLibrary", QStringLiteral("视频背景库")), &KXActionCanvasLabel::onSelectBackgroundLib);
        addCommand(menuText("CapImage", QStringLiteral("选择本地文件")), &KXActionCanvasLabel::ShowCapImage);
        addCommand(menuText("CapShotScreen", QStringLiteral("自由截图")), &KXActionCanvasLabel::ShowCapShotScreen);
        addCommand(menuText("ReCordVedio", QStringLiteral("自由录制")), &KXActionCanvasLabel::ShowReCordVedio);
        addCommand(menuText("ResetBackground", QStringLiteral("重置背景")), &KXActionCanvasLabel::ClearCapImage);
    }
    if (!triggerSlot && DeviceModelRecords::of(model).keepsOnboardMacros()) {
        menu->addSeparator();
        addCommand(QCoreApplication::translate("MacroRecorder", "Macro Recorder"), &KXActionCanvasLabel::openMacroRecorder);
    }
    const bool effectArea = parent && parent->inherits("KXDeviceBackGroundDisplayWidget")
        && DeviceModelRecords::of(model).isGrelpScreen();
    if (effectArea) {
        menu->addSeparator();
        if (hasAction) {
            addCommand(menuText("SelectMotionEffects", QStringLiteral("选择本地动效")), &KXActionCanvasLabel::onSelectMotionEffects);
            addCommand(menuText("MotionEffectsLib", QStringLiteral("动效库")), &KXActionCanvasLabel::onSelectMotionEffectsLib);
            addCommand(menuText("resetMotionEffects", QStringLiteral("重置动效")), &KXActionCanvasLabel::onResetMotionEffectsAction);
        } else {
            addUnavailable(menu, menuText("keyMotionEffectsLib", QStringLiteral("按键动效库")));
            addUnavailable(menu, menuText("resetMotionEffects", QStringLiteral("重置动效")));
        }
    }

    if (interactionHooks().menuRunner())
        interactionHooks().menuRunner()(menu);
    else
        menu->exec(QCursor::pos());
    // The chosen entry may have deleted the key (a page change, a view rebuilt): from here
    // on only the menu is touched.
    menu->clear();
    menu->deleteLater();
}

// One editor per key: a second choice brings the open one back to the front.
void KXActionCanvasLabel::openMacroRecorder()
{
    if (!d->macroRecorder) {
        DeviceController *device = getCurrentDevice();
        if (!device)
            return;
        auto *editor = new MacroRecorder(getLocation(), QPointer<DeviceController>(device), false, window());
        editor->setAttribute(Qt::WA_DeleteOnClose);
        d->macroRecorder = editor;
    }
    d->macroRecorder->show();
    d->macroRecorder->raise();
    d->macroRecorder->activateWindow();
}
