// Copy and paste of strip items. A copy is the key clipboard's item ("kxCopyAction" with the
// record and the paths of its state images); pasting appends a new item with a fresh action id
// and its own copies of the images. Ctrl+C fills a list shared by every strip.
#include "kxactiontouchbarwidget.h"

#include "keys/kxactioncanvaslabel.h"
#include "keys/keyclipboard.h"
#include "pluginmanager/kxpluginmanager.h"
#include "scenes/kxprofilemanager.h"

#include <QMimeData>

KeyClipboard::CopiedItems &KXActionTouchBarWidget::mimeDataList()
{
    static KeyClipboard::CopiedItems copied;
    return copied;
}

void KXActionTouchBarWidget::copyAction(KXActionCanvasLabel *item)
{
    if (!item || !item->haveAction())
        return;
    clipboardRecord = item->getActionData();
    QList<QMimeData *> made;
    KeyClipboard::copyKey(&made, item);
    delete copyMimeData;
    copyMimeData = made.value(0);
    if (copyMimeData)
        copyMimeData->setParent(this);
    currentCopyData = copyMimeData;
}

void KXActionTouchBarWidget::copySelectedItems()
{
    KeyClipboard::CopiedItems &copied = mimeDataList();
    copied.deleteAll();
    for (KXActionCanvasLabel *item : std::as_const(itemLabels)) {
        if (item && item->isOnClickStyles())
            KeyClipboard::copyKey(&copied, item);
    }
}

void KXActionTouchBarWidget::pasteCopiedItems()
{
    const QList<QMimeData *> copied = mimeDataList();
    for (const QMimeData *entry : copied) {
        if (!entry)
            continue;
        currentCopyData = entry;
        if (entry->objectName() == QLatin1String(KeyClipboard::kItemName))
            clipboardRecord = ActionData(entry->property("kxActionData").toJsonObject());
        pasteAction();
    }
    currentCopyData = copyMimeData;
}

KXActionCanvasLabel *KXActionTouchBarWidget::pasteAction()
{
    if (clipboardRecord.ActionID.isEmpty() || secondaryMenuOpen)
        return nullptr;
    if (gatheringOpen)
        exitTouchbarGathering();
    applyItemSizing(clipboardRecord);
    const int n = int(itemLabels.size());
    KXActionCanvasLabel *label = createItem(clipboardRecord, n);
    ActionData copy = label->getActionData();
    KeyClipboard::copyStateImages(currentCopyData, copy, label);
    copy.ActionID = KXProfileManager::instance()->getTheUniqueActionID();
    bindItemRecord(label, copy, n);
    itemLabels.append(label);
    if (KXPluginManager *plugins = KXPluginManager::instance())
        label->setPluginFilePath(plugins->findPluginPathByUUID(copy.UUID));
    static_cast<DeviceViewSceneKey &>(*label).changeToReleaseStyles();
    label->updateThisPixmap();
    label->show();
    addTouchBarLabel(label);
    redraw();
    // A new item with its own context: its plug-in hears of it before any touch reaches it.
    static_cast<DeviceViewSceneKey &>(*label).announcePlacedAction();
    return label;
}
