/*
 * Lays out three slots for one trigger key and keeps them in step with that key's action array.
 * setMultiActionPointer loads the entries into the slots and registers their inner keys with the
 * edited key's image composer; leaveKey undoes that registration before another key is taken or
 * the editor goes. Slot signals come back here, where a changed action is written to its entry and
 * a click becomes a selection signal. Index -1 in that signal means that no slot is selected.
 */
#include "multiaction/kxmultiactiontriggerwidget.h"

#include "multiaction/kxmultiactiontriggerqlabel.h"

#include "keys/kxactioncanvaslabel.h"
#include "keys/keyimagecomposer.h"
#include "keys/keymodel.h"

#include <QJsonArray>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPixmap>

namespace {

// The slots read entries 0 to 2, so a loaded array must hold at least this many.
constexpr int kEntries = 3;

} // namespace

KXMultiActionTriggerWidget::KXMultiActionTriggerWidget(QWidget *parent) : QWidget(parent)
{
    const struct
    {
        KXMultiActionTriggerQLabel **slot;
        int location;
        QPoint at;
        const char *caption;
    } made[] = {
        {&m_left, 1, QPoint(20, 40), ":/images/trigger_left.png"},
        {&m_middle, 0, QPoint(200, 20), ":/images/trigger_meider.png"},
        {&m_right, 2, QPoint(340, 40), ":/images/trigger_right.png"},
    };
    for (const auto &entry : made) {
        // The editor must be the direct parent: the slot finds the current key through
        // parentWidget().
        auto *slot = new KXMultiActionTriggerQLabel(this);
        slot->setLocation(entry.location);
        slot->move(entry.at);
        slot->captionLabel()->setPixmap(QPixmap(QString::fromLatin1(entry.caption)));
        slot->captionLabel()->setAlignment(Qt::AlignCenter);
        *entry.slot = slot;
        m_slots.append(slot);
        connect(slot, &KXMultiActionTriggerQLabel::sigClecked, this, &KXMultiActionTriggerWidget::actionTriggerQLabeled);
        connect(slot, &KXMultiActionTriggerQLabel::sigUpdateTriggerLabelListData, this,
                &KXMultiActionTriggerWidget::updateTriggerLabelListData);
        connect(slot, &KXMultiActionTriggerQLabel::sigMultiActionCurrentItemChanged, this,
                &KXMultiActionTriggerWidget::sigMultiActionCurrentItemChanged);
    }
    installEventFilter(this);
    setFocusPolicy(Qt::StrongFocus);
    setFocus();
    // A QWidget subclass paints its style sheet background only with this attribute set.
    setAttribute(Qt::WA_StyledBackground);
    setStyleSheet(QStringLiteral(
        "KXMultiActionTriggerWidget { background-color: rgb(41, 41, 41); color: rgb(230, 230, 230); border: none; padding: 0px; }"));
}

KXMultiActionTriggerWidget::~KXMultiActionTriggerWidget()
{
    // This must run while m_slots still exists; the slots themselves are deleted later, by the
    // QWidget destructor.
    leaveKey();
}

KXMultiActionTriggerQLabel *KXMultiActionTriggerWidget::slotAt(int location) const
{
    // The search goes by location because the list is in screen order; an unknown location gives
    // null.
    for (KXMultiActionTriggerQLabel *slot : m_slots)
        if (slot->getLocation() == location)
            return slot;
    return nullptr;
}

void KXMultiActionTriggerWidget::leaveKey()
{
    // The key no longer sends its trigger picture to slots that show another key.
    if (auto *previous = qobject_cast<KXActionCanvasLabel *>(m_key.data()))
        for (KXMultiActionTriggerQLabel *slot : std::as_const(m_slots))
            previous->model().image().removeTriggerItemKey(slot->innerKey());
}

void KXMultiActionTriggerWidget::setMultiActionPointer(QObject *keyObject)
{
    // Setting the same key again skips the leaving step but still reloads all the slots.
    if (m_key != keyObject)
        leaveKey();
    // The pointer is stored before the type check, so a null or foreign object still replaces the
    // old key, and the slots are not reloaded.
    m_key = keyObject;
    auto *k = qobject_cast<KXActionCanvasLabel *>(keyObject);
    if (!k)
        return;
    // A stored trigger with fewer than three entries is completed before any slot writes.
    QJsonArray entries = k->getMultiActionData();
    // A stored [press] becomes [press, {}, {}], which makes entries.at() valid for each slot
    // below. Longer arrays are left alone, and a complete one is not written back.
    if (entries.size() < kEntries) {
        while (entries.size() < kEntries)
            entries.append(QJsonObject());
        k->setMultiActionData(entries);
    }
    for (KXMultiActionTriggerQLabel *slot : std::as_const(m_slots)) {
        slot->setEditedKey(k);
        KXActionCanvasLabel *inner = slot->innerKey();
        // Profile and device are copied before the action is set, so the inner key already has the
        // edited key's context when it receives the action.
        inner->setCurrentProfilePath(static_cast<const DeviceViewSceneKey &>(*k).getCurrentProfilePath());
        inner->setCurrentProfileName(k->getCurrentProfileName());
        static_cast<DeviceViewSceneKey &>(*inner).setCurrentDevice(static_cast<const DeviceViewSceneKey &>(*k).getCurrentDevice());
        const QJsonValue entry = entries.at(slot->getLocation());
        slot->setActionData(entry.isObject() ? ActionData(entry.toObject()) : ActionData());
        k->model().image().addTriggerItemKey(inner);
    }
}

void KXMultiActionTriggerWidget::actionTriggerQLabeled(KXMultiActionTriggerQLabel *chosen)
{
    for (KXMultiActionTriggerQLabel *slot : std::as_const(m_slots)) {
        // Choosing the right slot emits index 2 with its action's UUID, while the left and middle
        // keys return to their released look.
        if (slot == chosen)
            emit sigMultiActionCurrentItemChanged(slot->getLocation(), slot->getActionData().UUID);
        else
            static_cast<DeviceViewSceneKey &>(*slot->innerKey()).changeToReleaseStyles();
    }
    // The key may have been destroyed while the editor stayed open; the selection signal is still
    // sent then.
    if (auto *k = qobject_cast<KXActionCanvasLabel *>(m_key.data()))
        k->sendThisPixmap();
}

void KXMultiActionTriggerWidget::updateTriggerLabelListData(const ActionData &)
{
    // Only the slot that took the action is written, under a new id; the other entries keep
    // their ids (plug-ins know them as contexts) and empty ones stay empty objects.
    if (auto *changed = qobject_cast<KXMultiActionTriggerQLabel *>(sender())) {
        // The action is read from the slot itself, so the signal's argument is not needed.
        changed->addMultiActionItem(PluginData(), changed->getActionData());
        return;
    }
    // Without a slot as sender, as in a direct call, every filled slot is stored again and each
    // gets a new id.
    for (KXMultiActionTriggerQLabel *slot : std::as_const(m_slots))
        if (slot->haveAction())
            slot->addMultiActionItem(PluginData(), slot->getActionData());
}

bool KXMultiActionTriggerWidget::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == this) {
        // A press arrives here only when no child accepted it, so it means the bare background.
        // The selection is cleared and reported as -1 with the edited key's own UUID, or an empty
        // string without a key.
        if (event->type() == QEvent::MouseButtonPress) {
            for (KXMultiActionTriggerQLabel *slot : std::as_const(m_slots))
                static_cast<DeviceViewSceneKey &>(*slot->innerKey()).changeToReleaseStyles();
            setFocus();
            auto *k = qobject_cast<KXActionCanvasLabel *>(m_key.data());
            emit sigMultiActionCurrentItemChanged(-1, k ? k->getActionData().UUID : QString());
        } else if (event->type() == QEvent::KeyPress && static_cast<QKeyEvent *>(event)->key() == Qt::Key_Delete) {
            // Delete is consumed while the editor itself has the focus, so it does not reach
            // keyPressEvent; a focused slot handles its own.
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void KXMultiActionTriggerWidget::keyPressEvent(QKeyEvent *event)
{
    // Accepting stops unhandled keys from travelling on to the parent widget.
    event->accept();
}

void KXMultiActionTriggerWidget::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    // The slot width of 80 is also the key's height, so it serves to centre the key in both
    // directions, and the 20 moves it down. At 600 x 300, y is 150 - 40 + 20 = 130, and the left,
    // middle and right slots stand at x 150, 260 and 370, with gaps of 30.
    const int w = m_left->width();
    const int middleX = width() / 2 - w / 2;
    const int y = height() / 2 - w / 2 + 20;
    m_middle->move(middleX, y);
    m_left->move(middleX - w - 30, y);
    m_right->move(middleX + w + 30, y);
}
