#pragma once

#include "model/actiondata.h"

#include <QList>
#include <QMimeData>
#include <QString>

class KXActionCanvasLabel;

// The main window's copied keys. Each item is a QMimeData named "kxCopyAction" (never put
// on the system clipboard) whose properties carry the action record ("kxActionData"), the
// scene folder it comes from ("kxActionMainKXProfilePath") and, per state with an image
// file, "kxActionCustomImageFilePath<state>". Pasting gives the action a fresh id and
// copies its images into the target key's scene.
namespace KeyClipboard {

inline constexpr char kItemName[] = "kxCopyAction";

// A list of copied items that owns them: what it holds when it goes is deleted with it (the
// window's copied keys, the lists the strips share). It is handed on as the plain list.
class CopiedItems : public QList<QMimeData *>
{
public:
    CopiedItems() = default;
    CopiedItems(const CopiedItems &) = delete;
    CopiedItems &operator=(const CopiedItems &) = delete;
    ~CopiedItems() { deleteAll(); }
    // Deletes every item and empties the list.
    void deleteAll()
    {
        qDeleteAll(*this);
        clear();
    }
};

// One item for the action, appended to items (the caller owns it).
void copyAction(QList<QMimeData *> *items, ActionData action, const QString &folder);
// One item for what the key holds; nothing for an empty key.
void copyKey(QList<QMimeData *> *items, KXActionCanvasLabel *key);
// Puts the item's action on the key, replacing what it holds, and stores it in the key's
// scene. False for another kind of item, an item without action, or a key of another
// controller kind.
bool pasteOnto(KXActionCanvasLabel *key, const QMimeData *item);
// Copies the item's state image files into the key's scene under new names and names them
// in the action's states; states without a file keep their image name.
void copyStateImages(const QMimeData *item, ActionData &action, KXActionCanvasLabel *key);
// Whether the item's action may go on the key: the same controller kind and a free key.
bool fitsFreeKey(const KXActionCanvasLabel *key, const QMimeData *item);
// Places items (from firstItem on) on free keys of their kind among targets, scanning from
// firstTarget for each; pasted receives the keys used. False, with nextItem set to the
// first item that found no key, when not all were placed.
bool distribute(const QList<QMimeData *> &items, QList<KXActionCanvasLabel *> *pasted,
                const QList<KXActionCanvasLabel *> &targets, int *nextItem, int firstTarget, int firstItem);

} // namespace KeyClipboard
