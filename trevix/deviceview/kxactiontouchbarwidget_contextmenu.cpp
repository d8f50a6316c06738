// The strip's context menus: the item menu (settings, copy, paste, delete) and the menu of the
// strip's free area (paste).
#include "kxactiontouchbarwidget.h"

#include "common/languageutilities.h"
#include "keys/kxactioncanvaslabel.h"

#include <QFile>
#include <QMenu>
#include <QPointer>

namespace {

QString text(const QString &key, const QString &defaultText)
{
    return LanguageUtilities::instance()->getTranslation(key, defaultText);
}

// Gives an empty string when the resource cannot be opened; the menu then simply gets no style
// sheet of its own.
QString menuStyle()
{
    QFile file(QStringLiteral(":/qss/QMenu.qss"));
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

} // namespace

// The menu belongs to the strip but removes itself after closing, so callers neither delete it nor
// keep the pointer past that moment.
QMenu *KXActionTouchBarWidget::newContextMenu()
{
    auto *menu = new QMenu(this);
    menu->setStyleSheet(menuStyle());
    connect(menu, &QMenu::aboutToHide, menu, [menu] {
        // Deleted once the chosen entry has run (it is triggered after the menu hides).
        QMetaObject::invokeMethod(
            menu,
            [menu] {
                menu->clear();
                menu->deleteLater();
            },
            Qt::QueuedConnection);
    });
    return menu;
}

QMenu *KXActionTouchBarWidget::showItemMenu(KXActionCanvasLabel *item, const QPoint &globalPos)
{
    if (!item)
        return nullptr;
    // The menu stays open while the event loop runs, and a reload may delete the item meanwhile.
    // The guarded pointer then turns null and the entries do nothing.
    QPointer<KXActionCanvasLabel> target = item;
    QMenu *menu = newContextMenu();
    QAction *settings = menu->addAction(text(QStringLiteral("ControlBarSettingsMenu"), QStringLiteral("Control Bar Settings")));
    connect(settings, &QAction::triggered, this, [this, target] {
        if (target)
            emit sigTouchbarSettingShow(target);
    });
    QAction *copy = menu->addAction(text(QStringLiteral("Copy"), QStringLiteral("拷贝        Ctrl+C")));
    // Needs no test of its own: copyAction() returns at once on null.
    connect(copy, &QAction::triggered, this, [this, target] { copyAction(target); });
    QAction *paste = menu->addAction(text(QStringLiteral("Paste"), QStringLiteral("粘贴        Ctrl+V")));
    // Paste takes no account of the item under the menu: pasteAction() appends at the end of the
    // row.
    connect(paste, &QAction::triggered, this, [this] { pasteAction(); });
    QAction *remove = menu->addAction(text(QStringLiteral("Delete"), QStringLiteral("删除")));
    connect(remove, &QAction::triggered, this, [this, target] {
        if (target)
            deleteAndReloadItem(target);
    });
    // popup() returns at once, unlike exec(), so the entries run later through their connections.
    menu->popup(globalPos);
    return menu;
}

// Paste is offered even with nothing copied; pasteAction() then returns without adding an item, as
// it does while a secondary menu is open.
QMenu *KXActionTouchBarWidget::showStripMenu(const QPoint &globalPos)
{
    QMenu *menu = newContextMenu();
    QAction *paste = menu->addAction(text(QStringLiteral("Paste"), QStringLiteral("粘贴        Ctrl+V")));
    connect(paste, &QAction::triggered, this, [this] { pasteAction(); });
    menu->popup(globalPos);
    return menu;
}
