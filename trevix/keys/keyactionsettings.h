#pragma once

#include <QJsonArray>
#include <QJsonObject>
#include <QJsonValue>
#include <QList>
#include <QString>
#include <QStringList>

#include <atomic>
#include <functional>
#include <mutex>

#include "model/actiondata.h"

// The key's action record, the item the settings accessors address and the page check state.
// The record changes on the key's GUI thread only, under the lock that snapshot readers on
// other threads take; the label's writes go through change() and store the record themselves.
class KeyActionSettings
{
public:
    // ---- The record

    // The record as the GUI thread reads it (it changes there only, through change()).
    const ActionData &action() const { return m_action; }
    // A copy of the record that any thread may take.
    ActionData snapshot() const;
    // A change of the record (GUI thread), under the lock snapshot readers take.
    void change(const std::function<void(ActionData &)> &edit);
    // Whether the record holds an action (its type id is not empty); any thread reads it.
    bool hasAction() const { return m_hasAction.load(); }

    // A hotkey entry of the settings' "Hotkeys" with every field at its reset value
    // ("VKeyCode" the code).
    static QJsonObject defaultHotkeyEntry(int keyCode = -1);

    // The key's own settings; a touch-strip size they give ("touchbarWidth", "touchbarHeight")
    // becomes the key's size.
    void setOwnSettings(const QJsonObject &settings);
    // Sets one field of the key's own state entry `state`; false when there is no such state.
    bool setStateField(int state, const QString &field, const QJsonValue &value);
    // Applies `edit` to every one of the key's own state entries.
    void changeEveryState(const std::function<void(QJsonObject &state)> &edit);

    // State entries as records; a field an entry lacks keeps the record's default (no font
    // size or background is read: the size stays 8 and the title shows).
    static QList<StatesData> statesRecords(const QJsonArray &states);

    // The key's own state entry `state`; empty when the number is outside its states.
    QJsonObject stateAt(int state) const;
    // The key's current state entry (empty when the state number is outside its states).
    QJsonObject currentState() const { return stateAt(m_action.State); }
    // Whether the state number points past the key's states (state 0 always stands).
    bool stateOutOfRange() const;
    // The item a knob group, routine or wheel key shows: its own "Index" setting.
    int shownItemIndex() const;
    // The page a page key opens: its "PageIndex" setting, 1 without one.
    int pageIndex() const;

    // ---- The multi-action items (ActionData::Actions)

    int itemCount() const { return int(m_action.Actions.size()); }
    bool hasItems() const { return !m_action.Actions.isEmpty(); }
    // The item at `index`; empty outside the list.
    QJsonObject item(int index) const;
    QJsonObject itemSettings(int index) const;
    QJsonObject itemDelays(int index) const;
    // The item at `index` with one field replaced, to be put back with putItem().
    QJsonObject itemWith(int index, const QString &field, const QJsonValue &value) const;
    // Puts the item at `index` (appended past the end); false when there is no position.
    bool putItem(int index, const QJsonObject &item);

    // ---- The item the settings accessors address

    // The selected multi-action item; -1 the key's own settings.
    int selectedItem() const { return m_selectedItem; }
    void selectItem(int index) { m_selectedItem = index; }
    void selectOwnSettings() { m_selectedItem = -1; }
    // Runs `work` with item `index` selected, then selects again what was selected before.
    template<typename Work>
    void withItemSelected(int index, Work &&work)
    {
        const int kept = m_selectedItem;
        m_selectedItem = index;
        work();
        m_selectedItem = kept;
    }
    // The item an accessor given `item` addresses: `item` itself, or the selected one for a
    // negative `item`.
    int addressedIndex(int item = -1) const { return item < 0 ? m_selectedItem : item; }
    // Whether an accessor given `item` addresses the key's own record.
    bool addressesOwn(int item = -1) const { return item < 0 && m_selectedItem == -1; }
    QJsonObject addressedItem(int item = -1) const { return this->item(addressedIndex(item)); }
    QJsonObject addressedSettings(int item = -1) const;
    // The state number and the states an accessor given `item` addresses; `kOwnStates` reads
    // the key's own whatever item is selected.
    enum : int { kOwnStates = -3 };
    int addressedState(int item = -1) const;
    QJsonArray addressedStates(int item = -1) const;
    QString addressedUuid() const;
    QString addressedActionId() const;
    // The touch-strip size of the addressed item; an item without its own takes the key's.
    int addressedWidth() const;
    int addressedHeight() const;
    // New settings of item `index` that keep the item's scene ("ProfileUUID") when they
    // name none.
    QJsonObject keepingItemScene(const QJsonObject &settings, int index) const;

    // ---- Hotkeys: up to three entries under "Hotkeys" ("Coalesce" true) or one hotkey whose
    // fields stand in the settings themselves.

    // Whether a modifier field of hotkey entry `index` is on; the code field of the entry, -1
    // without one.
    static bool hotkeyModifierOn(const QJsonObject &settings, const QString &field, int index);
    static int hotkeyCode(const QJsonObject &settings, const QString &field, int index);
    // The key values of hotkey entry `index` of the addressed settings: the modifiers that are
    // on (Command, Control, Shift, Option), then the codes (up to six); a cross-platform or
    // quick knob hotkey reads the Mac fields.
    QList<quint16> hotkeyValues(int index) const;
    // The same of a multi-action item's settings; only a cross-platform hotkey reads the Mac
    // fields.
    static QList<quint16> hotkeyValues(const QString &uuid, const QJsonObject &settings, int index);
    // The names the editor shows of hotkey entry `index`: the modifiers (Command, Control,
    // Option, Shift), then the key's name.
    QStringList hotkeyDisplayNames(int index) const;
    // The modifier bits of the addressed settings' hotkey ("KeyModifiers", "KeyModifiers_Mac"
    // for a cross-platform hotkey); 65536 without them.
    int hotkeyModifiers() const;

    // ---- Whether a page key shows its page number (the persisted check box state)

    bool pageGotoChecked() const { return m_pageGotoChecked; }
    void setPageGotoChecked(bool checked) { m_pageGotoChecked = checked; }

    // ---- Whether the record is a locked grey placeholder: the key is not dragged, its click
    // is not handled and a drop on it replaces it without the replace question.

    bool isGreyLocked() const { return m_greyLocked; }
    void setGreyLocked(bool locked) { m_greyLocked = locked; }

    // ---- The title style of the key's own states. A setter writes the field into every own
    // state (the font size: into the current one) and then runs the hook's `changed`; a
    // value outside the rules (an alignment other than "top", "middle" or "bottom", no font
    // family, a size outside 6 to 42) changes nothing and returns false.

    struct TitleStyleHooks
    {
        // The effective bold and italic flags of the addressed state (the device's global
        // title style where the state has none): a setter of one keeps the other.
        std::function<bool()> bold;
        std::function<bool()> italic;
        // After an accepted change: the owner tells the plug-in, stores the record, refreshes.
        std::function<void()> changed;
    };
    void setTitleStyleHooks(const TitleStyleHooks &hooks) { m_titleHooks = hooks; }
    // "FontStyle" of the two flags; "TitleAlignment" of a Qt alignment (top and bottom centred
    // are "top" and "bottom", anything else "middle").
    static QString fontStyleName(bool bold, bool italic);
    static QString alignmentName(int alignment);
    bool setShowTitle(bool show);
    // Checked hides the title.
    bool setShowTitle(Qt::CheckState hide) { return setShowTitle(hide != Qt::Checked); }
    bool setTitleAlignment(const QString &alignment);
    bool setTitleAlignment(int alignment) { return setTitleAlignment(alignmentName(alignment)); }
    bool setTitleFontFamily(const QString &family);
    bool setTitleBold(bool bold);
    bool setTitleItalic(bool italic);
    bool setTitleUnderline(bool underline);
    bool setTitleFontSize(int size);

private:
    bool writeTitleField(const QString &field, const QJsonValue &value);

    mutable std::mutex m_actionMutex;
    ActionData m_action;
    // Published by change() for readers on other threads (the view's frame loop).
    std::atomic<bool> m_hasAction{false};
    int m_selectedItem = -1;
    bool m_pageGotoChecked = true;
    bool m_greyLocked = false;
    TitleStyleHooks m_titleHooks;
};
