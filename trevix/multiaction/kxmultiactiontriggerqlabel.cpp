/*
 * Ties a real canvas key to one entry of the edited key's action array, so that a single slot can
 * be filled, clicked and cleared in place. The array on the edited key is the stored state, and
 * the inner key shows a copy of one entry that is reloaded before presses and drops. A new action
 * on the inner key is passed on by signal to be stored, while a deletion blanks the entry
 * directly. Nothing is stored until the slot has both a location and an edited key.
 */
#include "multiaction/kxmultiactiontriggerqlabel.h"

#include "multiaction/kxmultiactiontriggerwidget.h"

#include "common/languageutilities.h"
#include "keys/kxactioncanvaslabel.h"
#include "keys/keyactionsettings.h"
#include "keys/keyimagecomposer.h"
#include "keys/keymodel.h"
#include "model/utilities_actions.h"
#include "scenes/kxprofilemanager.h"

#include <QJsonArray>
#include <QKeyEvent>
#include <QMouseEvent>

namespace {

// The slot keys' own place: no key of any grid.
constexpr int kSlotKeyLocation = 90;

ActionData entryAt(const QJsonArray &entries, int location)
{
    // An index outside the array, including the unset location -1, gives a null value and so an
    // empty action, just as a non-object entry does.
    const QJsonValue entry = location >= 0 && location < entries.size() ? entries.at(location) : QJsonValue();
    return entry.isObject() ? ActionData(entry.toObject()) : ActionData();
}

} // namespace

KXMultiActionTriggerQLabel::KXMultiActionTriggerQLabel(QWidget *parent) : QLabel(parent)
{
    // The height is the 80-pixel key, a 4-pixel gap and the 40-pixel caption that starts at 84.
    setFixedSize(80, 124);
    setAcceptDrops(true);
    m_innerKey = new KXActionCanvasLabel(nullptr, this);
    m_innerKey->setFixedSize(80, 80);
    m_innerKey->move(0, 0);
    m_innerKey->setLocation(kSlotKeyLocation);
    connect(m_innerKey, &KXActionCanvasLabel::sigActionTrigger, this, &KXMultiActionTriggerQLabel::onInnerKeyTrigger);
    connect(m_innerKey, &KXActionCanvasLabel::sigDelateAction, this,
            &KXMultiActionTriggerQLabel::onTriggeredDeleteItemAction);
    connect(m_innerKey, &KXActionCanvasLabel::sigActionTriggerImage, this, &KXMultiActionTriggerQLabel::onInnerKeyImage);

    m_caption = new QLabel(this);
    m_caption->setAlignment(Qt::AlignCenter);
    m_caption->setFixedSize(80, 40);
    m_caption->move(0, 84);
    m_caption->show();
    // The filter lets the slot see the key's mouse and drop events before the key handles them.
    m_innerKey->installEventFilter(this);
}

KXMultiActionTriggerQLabel::~KXMultiActionTriggerQLabel()
{
    // The key goes before the placeholder device it was made with.
    if (KXActionCanvasLabel *k = edited())
        k->model().image().removeTriggerItemKey(m_innerKey);
    delete m_innerKey;
    m_innerKey = nullptr;
}

void KXMultiActionTriggerQLabel::setLocation(int location)
{
    m_location = location;
    // This number tells the inner key which entry it stands for; its grid location stays at
    // kSlotKeyLocation.
    m_innerKey->setTriggerSlotNumber(location);
}

void KXMultiActionTriggerQLabel::setActionData(const ActionData &action)
{
    m_innerKey->setActionData(action);
}

ActionData KXMultiActionTriggerQLabel::getActionData() const
{
    return m_innerKey->getActionData();
}

bool KXMultiActionTriggerQLabel::haveAction() const
{
    return !m_innerKey->getActionData().UUID.isEmpty();
}

void KXMultiActionTriggerQLabel::updateImage()
{
    m_innerKey->updateThisPixmap();
}

KXActionCanvasLabel *KXMultiActionTriggerQLabel::edited() const
{
    // The QPointer turns null when the key is destroyed, so callers must test the result each
    // time.
    return qobject_cast<KXActionCanvasLabel *>(m_editedKey.data());
}

QObject *KXMultiActionTriggerQLabel::editorsKey() const
{
    // Inside an editor the editor's current key wins, even when it is null; the slot's own pointer
    // counts only under another kind of parent.
    if (auto *editor = qobject_cast<KXMultiActionTriggerWidget *>(parentWidget()))
        return editor->multiActionPointer();
    return m_editedKey;
}

void KXMultiActionTriggerQLabel::reloadFromEditedKey()
{
    KXActionCanvasLabel *k = edited();
    if (!k)
        return;
    setActionData(entryAt(k->getMultiActionData(), m_location));
}

void KXMultiActionTriggerQLabel::onInnerKeyImage()
{
    // The pointer is renewed first, because reloadFromEditedKey reads m_editedKey and would
    // otherwise load from a key the editor has left.
    m_editedKey = editorsKey();
    KXActionCanvasLabel *k = edited();
    if (!k)
        return;
    m_innerKey->setCurrentProfilePath(static_cast<const DeviceViewSceneKey &>(*k).getCurrentProfilePath());
    m_innerKey->setCurrentProfileName(k->getCurrentProfileName());
    reloadFromEditedKey();
}

void KXMultiActionTriggerQLabel::onInnerKeyTrigger(const ActionData &action)
{
    // The order matters: the editor stores the action on the first signal, then marks the slot as
    // chosen and sends the edited key's picture on the second.
    emit sigUpdateTriggerLabelListData(action);
    emit sigClecked(this);
}

void KXMultiActionTriggerQLabel::addMultiActionItem(const PluginData &, const ActionData &action)
{
    ActionData copy = action;
    copy.ActionID = KXProfileManager::instance()->getTheUniqueActionID();
    const QJsonObject record = Utilities::getActionDataObject(copy);
    auto *k = qobject_cast<KXActionCanvasLabel *>(editorsKey());
    if (!k || m_location < 0)
        return;
    // This is a local copy, so the change reaches the key only through setMultiActionData. Padding
    // makes the index valid: location 2 in an empty array first grows it to three empty objects.
    QJsonArray entries = k->getMultiActionData();
    while (entries.size() <= m_location)
        entries.append(QJsonObject());
    entries[m_location] = record;
    k->setMultiActionData(entries);
}

void KXMultiActionTriggerQLabel::onTriggeredDeleteItemAction()
{
    KXActionCanvasLabel *k = edited();
    if (m_location == -1 || !k)
        return;
    // The slot's own entry is the one that disappears, whatever the key had selected.
    DeviceViewSceneKey &sceneKey = *k;
    // The selection is moved only for the disappear notices, which go out while the entry is still
    // stored, and is put back afterwards.
    const int previous = k->model().settings().selectedItem();
    sceneKey.setSelectedItemIndex(m_location);
    emit k->sigWillDisappearForPrivatePluginAction(k->getActionUUID(), k->getContext());
    sceneKey.willDisappear();
    sceneKey.setSelectedItemIndex(previous);

    static_cast<DeviceViewSceneKey &>(*m_innerKey).resetActionData(false);
    QJsonArray entries = k->getMultiActionData();
    while (entries.size() <= m_location)
        entries.append(QJsonObject());
    // Removing and inserting at the same index keeps the other entries in place: clearing 1 in [a,
    // b, c] gives [a, {}, c]. Removal alone would move c into the left-turn entry.
    entries.removeAt(m_location);
    entries.insert(m_location, QJsonObject());
    k->setMultiActionData(entries);

    setFocus();
    emit sigMultiActionCurrentItemChanged(-1, k->getActionData().UUID);
    emit sigClecked(this);
}

bool KXMultiActionTriggerQLabel::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_innerKey) {
        switch (event->type()) {
        case QEvent::MouseButtonDblClick:
            // The second press of a double click is swallowed here and never reaches the key.
            return true;
        case QEvent::MouseButtonPress:
            if (static_cast<QMouseEvent *>(event)->button() == Qt::LeftButton)
                emit sigClecked(this);
            // Any button reloads the entry, so the key handles the press with the stored action.
            // The event then goes on to the key.
            reloadFromEditedKey();
            break;
        case QEvent::Drop:
            reloadFromEditedKey();
            break;
        default:
            break;
        }
    }
    return QLabel::eventFilter(watched, event);
}

void KXMultiActionTriggerQLabel::mousePressEvent(QMouseEvent *event)
{
    // Accepting keeps a click on the caption or the gap from reaching the editor, which would take
    // it as a click on its background and drop the selection.
    event->accept();
}

void KXMultiActionTriggerQLabel::keyPressEvent(QKeyEvent *event)
{
    // Deletion goes through the inner key, whose sigDelateAction is connected to
    // onTriggeredDeleteItemAction. Other keys are accepted too and stop here.
    if (event->key() == Qt::Key_Delete || event->key() == Qt::Key_Backspace)
        static_cast<DeviceViewSceneKey &>(*m_innerKey).deleteAction();
    event->accept();
}
