#include "kxlibrary/hotkeykeyvaluehandler.h"

#include "kxlibrary/keycodetable.h"

#include "kxlibrary/processwideinstance.h"

namespace {

const KeyCodeEntry *entryOf(int value)
{
    if (value < 0 || value > 0xFFFF)
        return nullptr;
    return KeyCodeTable::byValue(static_cast<quint16>(value));
}

} // namespace

HotkeyKeyValueHandler *HotkeyKeyValueHandler::instance()
{
    return ProcessWideInstance<HotkeyKeyValueHandler>::get();
}

void HotkeyKeyValueHandler::release()
{
    ProcessWideInstance<HotkeyKeyValueHandler>::release();
}

bool HotkeyKeyValueHandler::isFunctionsKey(int value) const
{
    const KeyCodeEntry *entry = entryOf(value);
    return entry && entry->functionKey;
}

bool HotkeyKeyValueHandler::isModifiers(int value) const
{
    return value >= 0 && value <= 0xFFFF && KeyCodeTable::isModifierValue(static_cast<quint16>(value));
}

quint8 HotkeyKeyValueHandler::mapToHardwareKey(int value) const
{
    const KeyCodeEntry *entry = entryOf(value);
    return entry ? entry->hidUsage : 0;
}

quint8 HotkeyKeyValueHandler::mapToHardwareModifiersKey(int value) const
{
    const KeyCodeEntry *entry = entryOf(value);
    return entry ? entry->modifierBit : 0;
}

QString HotkeyKeyValueHandler::getKey(int value) const
{
    const KeyCodeEntry *entry = entryOf(value);
    return entry ? QString::fromUtf8(entry->name) : QString();
}

QString HotkeyKeyValueHandler::getKey_Show(int value) const
{
    const KeyCodeEntry *entry = entryOf(value);
    return entry ? QString::fromUtf8(entry->display) : QString();
}

int HotkeyKeyValueHandler::getValue(const QString &name) const
{
    const KeyCodeEntry *entry = KeyCodeTable::byName(name);
    return entry ? entry->value : -1;
}

int HotkeyKeyValueHandler::getValue_Show(const QString &display) const
{
    const KeyCodeEntry *entry = KeyCodeTable::byDisplay(display);
    if (!entry)
        entry = KeyCodeTable::byName(display);
    return entry ? entry->value : -1;
}
