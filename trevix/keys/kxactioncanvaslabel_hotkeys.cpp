// The hotkey layout of hotkey actions' settings: up to three entries under "Hotkeys"
// ("Coalesce" true) or one hotkey whose fields stand in the settings themselves.
#include "keys/kxactioncanvaslabel.h"

#include "keys/keyactionsettings.h"
#include "keys/kxactioncanvaslabel_p.h"

#include "actions/builtinactiontypes.h"
#include "kxlibrary/hotkeykeyvaluehandler.h"

namespace {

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

QString withSuffix(const char *field, bool mac)
{
    return mac ? QLatin1String(field) + QStringLiteral("_Mac") : QString::fromLatin1(field);
}

bool quickKnobHotkey(const QString &uuid)
{
    return uuid.startsWith(QLatin1String("com.belmora.trevix.knob.quick.hotkey"));
}

bool hotkeyModifierOn(const QJsonObject &settings, const QString &field, int index)
{
    bool found = false;
    const QJsonValue value = hotkeyField(settings, field, index, found);
    return found && value.toBool();
}

int hotkeyCode(const QJsonObject &settings, const QString &field, int index)
{
    bool found = false;
    const QJsonValue value = hotkeyField(settings, field, index, found);
    return found ? value.toInt(-1) : -1;
}

QList<quint16> hotkeyValues(const QJsonObject &settings, int index, bool macModifiers, bool macCode)
{
    QList<quint16> values;
    HotkeyKeyValueHandler *keys = HotkeyKeyValueHandler::instance();
    for (const Modifier &modifier : kValueOrder)
        if (hotkeyModifierOn(settings, withSuffix(modifier.field, macModifiers), index))
            values.append(quint16(keys->getValue_Show(QString::fromUtf8(modifier.glyph))));
    const int code = hotkeyCode(settings, withSuffix("VKeyCode", macCode), index);

    const QJsonArray entries = settings.value(QStringLiteral("Hotkeys")).toArray();
    QJsonArray codes;
    if (index >= 0 && index < entries.size())
        codes = entries.at(index).toObject().value(QStringLiteral("VKeyCodes")).toArray();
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

bool KXActionCanvasLabel::getMultiactionItemHotkeyActionModifierKey(QJsonObject settings, const QString &field, int index)
{
    return hotkeyModifierOn(settings, field, index);
}

int KXActionCanvasLabel::getMultiactionItemHotkeyActionCode(QJsonObject settings, const QString &field, int index)
{
    return hotkeyCode(settings, field, index);
}

bool KXActionCanvasLabel::getHotkeyActionModifierKey(const QString &field, int index) const
{
    return getMultiactionItemHotkeyActionModifierKey(addressedSettings(), field, index);
}

int KXActionCanvasLabel::getHotkeyActionCode(const QString &field, int index) const
{
    return getMultiactionItemHotkeyActionCode(addressedSettings(), field, index);
}

QList<quint16> KXActionCanvasLabel::getHotkeyActionValues(int index) const
{
    const QString &uuid = d->model.settings().action().UUID;
    const bool macCode = BuiltinActionTypes::isCrossPlatformHotkey(uuid);
    return hotkeyValues(addressedSettings(), index, macCode || quickKnobHotkey(uuid), macCode);
}

QList<quint16> KXActionCanvasLabel::getHotkeyActionValues(QString uuid, QJsonObject settings, int index)
{
    const bool mac = BuiltinActionTypes::isCrossPlatformHotkey(uuid);
    return hotkeyValues(settings, index, mac, mac);
}

void KXActionCanvasLabel::resetHotkeyActionSettings(int index)
{
    QJsonObject settings = addressedSettings();
    settings.insert(QStringLiteral("Coalesce"), true);
    const QJsonObject blank = KeyActionSettings::defaultHotkeyEntry();
    QJsonArray entries{blank, blank, blank};
    if (d->controller == QLatin1String("Knob") || d->model.settings().action().UUID == QLatin1String("com.quenby.trevix.system.hotkeySwitch")) {
        const QJsonArray stored = settings.value(QStringLiteral("Hotkeys")).toArray();
        for (int i = 0; i < stored.size() && i < 3; ++i)
            entries.replace(i, stored.at(i));
        if (index >= 0 && index <= 2)
            entries.replace(index, KeyActionSettings::defaultHotkeyEntry());
    }
    settings.insert(QStringLiteral("Hotkeys"), entries);
    setSettings(settings);
}

QStringList KXActionCanvasLabel::getHotkeyActionDisplayString(int index) const
{
    const bool mac = BuiltinActionTypes::isCrossPlatformHotkey(d->model.settings().action().UUID);
    QStringList labels;
    for (const Modifier &modifier : kDisplayOrder)
        if (getHotkeyActionModifierKey(withSuffix(modifier.field, mac), index))
            labels << QString::fromUtf8(modifier.label);
    const int code = getHotkeyActionCode(withSuffix("VKeyCode", mac), index);
    if (code == -1)
        return labels;
    const QString name = getKey(quint8(code & 0xff));
    if (!name.isEmpty())
        labels << name;
    return labels;
}

int KXActionCanvasLabel::getHotkeyActionKeyModifiers() const
{
    const bool mac = BuiltinActionTypes::isCrossPlatformHotkey(d->model.settings().action().UUID);
    return addressedSettings().value(mac ? QStringLiteral("KeyModifiers_Mac") : QStringLiteral("KeyModifiers")).toInt(65536);
}

QString KXActionCanvasLabel::getKey(quint8 code)
{
    return HotkeyKeyValueHandler::instance()->getKey(code);
}
