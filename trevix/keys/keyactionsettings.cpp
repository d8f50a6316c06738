/*
 * Holds one key's action record and reads or edits the JSON inside it: states, multi-action items,
 * title style and hotkeys. Every write here goes through change(), which takes the lock snapshot()
 * also takes; the other getters read the record without it, so they belong on the GUI thread. The
 * selected item decides whether the addressed getters read the key itself or one of its items, and
 * the hotkey readers of the key build on that choice. Range checks sit in the lowest getters,
 * which return empty objects, so the layers above fall through to their defaults.
 */
#include "keys/keyactionsettings.h"

#include "actions/builtinactiontypes.h"
#include "kxlibrary/hotkeykeyvaluehandler.h"

// The hotkey layout of hotkey actions' settings: up to three entries under "Hotkeys"
// ("Coalesce" true) or one hotkey whose fields stand in the settings themselves.
namespace {

// One modifier key: field is its settings key without the Mac suffix, glyph what the key-value
// handler looks up, label what the display names show. The two tables below hold the same eight
// modifiers and differ only in where Shift and Option stand; reordering a table reorders the lists
// built from it.
struct Modifier
{
    const char *field;
    const char *glyph;
    const char *label;
};

// Key-value order: Command, Control, Shift, Option (left before right).
constexpr Modifier kValueOrder[] = {
    {"KeyCmd", "⌘", "L-Command"},     {"RKeyCmd", "R⌘", "R-Command"},   {"KeyCtrl", "⌃", "L-Control"},
    {"RKeyCtrl", "R⌃", "R-Control"},  {"KeyShift", "⇧", "L-Shift"},     {"RKeyShift", "R⇧", "R-Shift"},
    {"KeyOption", "⌥", "L-Option"},   {"RKeyOption", "R⌥", "R-Option"},
};

// Display order: Command, Control, Option, Shift.
constexpr Modifier kDisplayOrder[] = {
    {"KeyCmd", "⌘", "L-Command"},     {"RKeyCmd", "R⌘", "R-Command"},   {"KeyCtrl", "⌃", "L-Control"},
    {"RKeyCtrl", "R⌃", "R-Control"},  {"KeyOption", "⌥", "L-Option"},   {"RKeyOption", "R⌥", "R-Option"},
    {"KeyShift", "⇧", "L-Shift"},     {"RKeyShift", "R⇧", "R-Shift"},
};

// With "Coalesce" true only the entry at index is looked at, and an index outside the list leaves
// found false. Otherwise index is ignored: asking for entry 2 of a single hotkey gives that same
// hotkey. found tells a missing field from one stored as false or 0.
QJsonValue hotkeyField(const QJsonObject &settings, const QString &field, int index, bool &found)
{
    found = false;
    if (settings.value(QStringLiteral("Coalesce")).toBool()) {
        const QJsonArray entries = settings.value(QStringLiteral("Hotkeys")).toArray();
        if (index < 0 || index >= entries.size())
            return QJsonValue();
        const QJsonObject entry = entries.at(index).toObject();
        found = entry.contains(field);
        return entry.value(field);
    }
    found = settings.contains(field);
    return settings.value(field);
}

// For example "VKeyCode" becomes "VKeyCode_Mac" when mac is true and stays as it is otherwise.
QString withSuffix(const char *field, bool mac)
{
    return mac ? QLatin1String(field) + QStringLiteral("_Mac") : QString::fromLatin1(field);
}

// A prefix match, so ids that carry more text after this prefix count too.
bool quickKnobHotkey(const QString &uuid)
{
    return uuid.startsWith(QLatin1String("com.belmora.trevix.knob.quick.hotkey"));
}

// The two flags are separate because a quick knob hotkey that is not cross-platform takes its
// modifiers from the Mac fields but its code from the plain one. Modifiers come first in the
// result: with KeyCmd and KeyShift on and code 4, the list is the value of ⌘, the value of ⇧, then
// 4.
QList<quint16> keyValues(const QJsonObject &settings, int index, bool macModifiers, bool macCode)
{
    QList<quint16> values;
    HotkeyKeyValueHandler *keys = HotkeyKeyValueHandler::instance();
    for (const Modifier &modifier : kValueOrder)
        if (KeyActionSettings::hotkeyModifierOn(settings, withSuffix(modifier.field, macModifiers), index))
            values.append(quint16(keys->getValue_Show(QString::fromUtf8(modifier.glyph))));
    const int code = KeyActionSettings::hotkeyCode(settings, withSuffix("VKeyCode", macCode), index);

    const QJsonArray entries = settings.value(QStringLiteral("Hotkeys")).toArray();
    QJsonArray codes;
    if (index >= 0 && index < entries.size())
        codes = entries.at(index).toObject().value(QStringLiteral("VKeyCodes")).toArray();
    // A filled "VKeyCodes" list takes the place of the single code. Only its first six places are
    // looked at, and -1 is skipped there because the cast would turn it into 65535: [4, -1, 5]
    // adds 4 and 5.
    if (!codes.isEmpty()) {
        for (int i = 0; i < codes.size() && i < 6; ++i) {
            const int value = codes.at(i).toInt(-1);
            if (value != -1)
                values.append(quint16(value));
        }
    } else if (code != -1) {
        values.append(quint16(code));
    }
    return values;
}

} // namespace

// The returned copy is complete before the lock is released, so a reader on another thread gets
// the record from before or after a change, not from the middle of one.
ActionData KeyActionSettings::snapshot() const
{
    std::lock_guard<std::mutex> lock(m_actionMutex);
    return m_action;
}

// The mutex is not recursive and edit runs while it is held, so edit must not call snapshot(),
// change() or a setter that uses change(). The has-action flag is set from the edited type id
// before the lock is released, which lets other threads read it without locking.
void KeyActionSettings::change(const std::function<void(ActionData &)> &edit)
{
    std::lock_guard<std::mutex> lock(m_actionMutex);
    edit(m_action);
    m_hasAction.store(!m_action.UUID.isEmpty());
}

// The code goes into both code fields: 4 gives "VKeyCode" 4 and "VKeyCodes" [4], while -1 gives an
// empty list. Since keyValues() prefers the list, changing only "VKeyCode" of such an entry does
// not change the values it returns.
QJsonObject KeyActionSettings::defaultHotkeyEntry(int keyCode)
{
    QJsonObject entry{{"KeyModifiers", 65536}, {"NativeCode", -1}, {"QTKeyCode", -1}, {"VKeyCode", keyCode},
                      {"VKeyCodes", keyCode == -1 ? QJsonArray() : QJsonArray{keyCode}}};
    for (const char *field : {"KeyCmd", "RKeyCmd", "KeyCtrl", "RKeyCtrl", "KeyOption", "RKeyOption", "KeyShift", "RKeyShift"})
        entry.insert(QLatin1String(field), false);
    return entry;
}

// The settings are replaced as a whole, not merged. A size that is missing, zero or negative keeps
// the old one, and width and height are judged apart. Settings and size change in one edit, so a
// snapshot cannot pair new settings with an old size.
void KeyActionSettings::setOwnSettings(const QJsonObject &settings)
{
    const int width = settings.value(QStringLiteral("touchbarWidth")).toInt();
    const int height = settings.value(QStringLiteral("touchbarHeight")).toInt();
    change([&](ActionData &action) {
        action.Settings = settings;
        if (width > 0)
            action.Width = width;
        if (height > 0)
            action.Height = height;
    });
}

bool KeyActionSettings::setStateField(int state, const QString &field, const QJsonValue &value)
{
    if (state < 0 || state >= m_action.States.size())
        return false;
    change([&](ActionData &action) {
        // Reading an array element gives a copy, so the edited object has to be put back with
        // replace().
        QJsonObject object = action.States.at(state).toObject();
        object.insert(field, value);
        action.States.replace(state, object);
    });
    return true;
}

// Builds a new array from edited copies and swaps it in at the end. The callback runs under the
// record's lock, once for each state, so the limits of change() hold for it too.
void KeyActionSettings::changeEveryState(const std::function<void(QJsonObject &state)> &edit)
{
    change([&](ActionData &action) {
        QJsonArray states;
        for (const QJsonValue &value : action.States) {
            QJsonObject state = value.toObject();
            edit(state);
            states.append(state);
        }
        action.States = states;
    });
}

QJsonObject KeyActionSettings::stateAt(int state) const
{
    if (state < 0 || state >= m_action.States.size())
        return QJsonObject();
    return m_action.States.at(state).toObject();
}

// With two states, number 2 is out of range and 1 is not; number 0 passes even when the list is
// empty.
bool KeyActionSettings::stateOutOfRange() const
{
    return m_action.State != 0 && m_action.State >= m_action.States.size();
}

int KeyActionSettings::shownItemIndex() const
{
    return m_action.Settings.value(QStringLiteral("Index")).toInt(0);
}

// The 1 stands in only for a missing setting: one that is present but not a number reads as 0.
int KeyActionSettings::pageIndex() const
{
    const auto it = m_action.Settings.constFind(QStringLiteral("PageIndex"));
    return it == m_action.Settings.constEnd() ? 1 : it->toInt();
}

QJsonObject KeyActionSettings::item(int index) const
{
    if (index < 0 || index >= m_action.Actions.size())
        return QJsonObject();
    return m_action.Actions.at(index).toObject();
}

QJsonObject KeyActionSettings::itemSettings(int index) const
{
    return item(index).value(QStringLiteral("Settings")).toObject();
}

QJsonObject KeyActionSettings::itemDelays(int index) const
{
    return item(index).value(QStringLiteral("MultiActionDelays")).toObject();
}

// For an index outside the list the result holds just the one field, since item() gives an empty
// object to start from.
QJsonObject KeyActionSettings::itemWith(int index, const QString &field, const QJsonValue &value) const
{
    QJsonObject object = item(index);
    object.insert(field, value);
    return object;
}

// An index past the end does not leave a gap: putting at 5 in a list of two lands at position 2,
// so the caller's index may not be where the item ends up.
bool KeyActionSettings::putItem(int index, const QJsonObject &item)
{
    if (index < 0)
        return false;
    change([&](ActionData &action) {
        if (index < action.Actions.size())
            action.Actions.replace(index, item);
        else
            action.Actions.append(item);
    });
    return true;
}

// -1 is left here only when item is negative and nothing is selected; then the key's own settings
// answer.
QJsonObject KeyActionSettings::addressedSettings(int item) const
{
    const int index = addressedIndex(item);
    return index == -1 ? m_action.Settings : itemSettings(index);
}

// kOwnStates is tested first because it is negative, and addressedIndex() would otherwise take it
// for the selected item.
int KeyActionSettings::addressedState(int item) const
{
    if (item == kOwnStates || addressesOwn(item))
        return m_action.State;
    return addressedItem(item).value(QStringLiteral("State")).toInt();
}

QJsonArray KeyActionSettings::addressedStates(int item) const
{
    if (item == kOwnStates || addressesOwn(item))
        return m_action.States;
    return addressedItem(item).value(QStringLiteral("States")).toArray();
}

// A selection outside the item list gives an empty string, not the key's own id.
QString KeyActionSettings::addressedUuid() const
{
    if (m_selectedItem == -1)
        return m_action.UUID;
    return item(m_selectedItem).value(QStringLiteral("UUID")).toString();
}

QString KeyActionSettings::addressedActionId() const
{
    if (m_selectedItem == -1)
        return m_action.ActionID;
    return item(m_selectedItem).value(QStringLiteral("ActionID")).toString();
}

// The key's width stands in when the item has no number there; a stored 0 is kept as 0.
int KeyActionSettings::addressedWidth() const
{
    if (m_selectedItem == -1)
        return m_action.Width;
    return item(m_selectedItem).value(QStringLiteral("Width")).toInt(m_action.Width);
}

int KeyActionSettings::addressedHeight() const
{
    if (m_selectedItem == -1)
        return m_action.Height;
    return item(m_selectedItem).value(QStringLiteral("Height")).toInt(m_action.Height);
}

// Only the presence of the field counts: new settings with an empty "ProfileUUID" keep that empty
// value, and the item's scene is not carried over.
QJsonObject KeyActionSettings::keepingItemScene(const QJsonObject &settings, int index) const
{
    QJsonObject object = settings;
    const QJsonObject current = itemSettings(index);
    if (!object.contains(QStringLiteral("ProfileUUID")) && current.contains(QStringLiteral("ProfileUUID")))
        object.insert(QStringLiteral("ProfileUUID"), current.value(QStringLiteral("ProfileUUID")));
    return object;
}

// ---- Title style

QString KeyActionSettings::fontStyleName(bool bold, bool italic)
{
    // Both flags must be tested first, or bold italic would end in one of the single names.
    if (bold && italic)
        return QStringLiteral("Bold Italic");
    if (italic)
        return QStringLiteral("Italic");
    if (bold)
        return QStringLiteral("Bold");
    return QString();
}

// The whole flag value must match, so top combined with left, or top alone, gives "middle".
QString KeyActionSettings::alignmentName(int alignment)
{
    switch (alignment) {
    case Qt::AlignTop | Qt::AlignHCenter: return QStringLiteral("top");
    case Qt::AlignBottom | Qt::AlignHCenter: return QStringLiteral("bottom");
    default: return QStringLiteral("middle");
    }
}

// The hook runs after the change has returned and released the lock, so it can take a snapshot
// that already holds the new field.
bool KeyActionSettings::writeTitleField(const QString &field, const QJsonValue &value)
{
    changeEveryState([&](QJsonObject &state) { state.insert(field, value); });
    if (m_titleHooks.changed)
        m_titleHooks.changed();
    return true;
}

bool KeyActionSettings::setShowTitle(bool show)
{
    return writeTitleField(QStringLiteral("ShowTitle"), show);
}

bool KeyActionSettings::setTitleAlignment(const QString &alignment)
{
    if (alignment != QLatin1String("top") && alignment != QLatin1String("middle")
        && alignment != QLatin1String("bottom"))
        return false;
    return writeTitleField(QStringLiteral("TitleAlignment"), alignment);
}

bool KeyActionSettings::setTitleFontFamily(const QString &family)
{
    if (family.isEmpty())
        return false;
    return writeTitleField(QStringLiteral("FontFamily"), family);
}

// One "FontStyle" text carries both flags, so the italic one is fetched through the hook and
// written again. Without a hook it counts as off.
bool KeyActionSettings::setTitleBold(bool bold)
{
    const bool italic = m_titleHooks.italic && m_titleHooks.italic();
    return writeTitleField(QStringLiteral("FontStyle"), fontStyleName(bold, italic));
}

bool KeyActionSettings::setTitleItalic(bool italic)
{
    const bool bold = m_titleHooks.bold && m_titleHooks.bold();
    return writeTitleField(QStringLiteral("FontStyle"), fontStyleName(bold, italic));
}

bool KeyActionSettings::setTitleUnderline(bool underline)
{
    return writeTitleField(QStringLiteral("FontUnderline"), underline);
}

bool KeyActionSettings::setTitleFontSize(int size)
{
    if (size < 6 || size > 42)
        return false;
    // The size is the current state's own, unlike the other fields.
    setStateField(m_action.State, QStringLiteral("FontSize"), size);
    if (m_titleHooks.changed)
        m_titleHooks.changed();
    return true;
}

QList<StatesData> KeyActionSettings::statesRecords(const QJsonArray &states)
{
    QList<StatesData> records;
    for (const QJsonValue &value : states) {
        StatesData record(QString(), QString(), QString(), QString(), true, QString(), QString(), QString(),
                          QString(), 8, false);
        const QJsonObject state = value.toObject();
        auto text = [&state](const char *key, QString &field) {
            if (state.contains(QLatin1String(key)))
                field = state.value(QLatin1String(key)).toString();
        };
        text("Image", record.Image);
        text("MultiActionImage", record.MultiActionImage);
        text("Name", record.Name);
        text("Title", record.Title);
        text("TitleColor", record.TitleColor);
        text("TitleAlignment", record.TitleAlignment);
        text("FontFamily", record.FontFamily);
        text("FontStyle", record.FontStyle);
        // The presence check matters here: reading a missing "ShowTitle" as a bool would give
        // false and hide a title that shows by default.
        if (state.contains(QLatin1String("ShowTitle")))
            record.ShowTitle = state.value(QLatin1String("ShowTitle")).toBool();
        if (state.contains(QLatin1String("FontUnderline")))
            record.FontUnderline = state.value(QLatin1String("FontUnderline")).toBool();
        records.append(record);
    }
    return records;
}

bool KeyActionSettings::hotkeyModifierOn(const QJsonObject &settings, const QString &field, int index)
{
    bool found = false;
    const QJsonValue value = hotkeyField(settings, field, index, found);
    return found && value.toBool();
}

// -1 covers a missing field as well as one whose value is not an integer.
int KeyActionSettings::hotkeyCode(const QJsonObject &settings, const QString &field, int index)
{
    bool found = false;
    const QJsonValue value = hotkeyField(settings, field, index, found);
    return found ? value.toInt(-1) : -1;
}

QList<quint16> KeyActionSettings::hotkeyValues(int index) const
{
    const bool macCode = BuiltinActionTypes::isCrossPlatformHotkey(m_action.UUID);
    return keyValues(addressedSettings(), index, macCode || quickKnobHotkey(m_action.UUID), macCode);
}

// Takes the id and settings from its arguments and touches no record, so the selected item has no
// influence on it.
QList<quint16> KeyActionSettings::hotkeyValues(const QString &uuid, const QJsonObject &settings, int index)
{
    const bool mac = BuiltinActionTypes::isCrossPlatformHotkey(uuid);
    return keyValues(settings, index, mac, mac);
}

QStringList KeyActionSettings::hotkeyDisplayNames(int index) const
{
    const bool mac = BuiltinActionTypes::isCrossPlatformHotkey(m_action.UUID);
    QStringList labels;
    for (const Modifier &modifier : kDisplayOrder)
        if (hotkeyModifierOn(addressedSettings(), withSuffix(modifier.field, mac), index))
            labels << QString::fromUtf8(modifier.label);
    const int code = hotkeyCode(addressedSettings(), withSuffix("VKeyCode", mac), index);
    // Leaves before the mask below, which would turn -1 into 255 and look up a key for it.
    if (code == -1)
        return labels;
    // Only the low byte picks the name: code 260 looks up 4.
    const QString name = HotkeyKeyValueHandler::instance()->getKey(quint8(code & 0xff));
    if (!name.isEmpty())
        labels << name;
    return labels;
}

// Reads the top level of the settings only, not the entries under "Hotkeys". The fallback equals
// the "KeyModifiers" value of defaultHotkeyEntry().
int KeyActionSettings::hotkeyModifiers() const
{
    const bool mac = BuiltinActionTypes::isCrossPlatformHotkey(m_action.UUID);
    return addressedSettings().value(mac ? QStringLiteral("KeyModifiers_Mac") : QStringLiteral("KeyModifiers")).toInt(65536);
}
