#include "settings/virtualdevicehotkey.h"

#include "kxlibrary/hook.h"
#include "kxlibrary/hotkeykeyvaluehandler.h"

#include <QKeySequence>

namespace {

// The modifier keys as the hook reports them (macOS key codes, both sides).
Qt::KeyboardModifier modifierOf(int value)
{
    switch (value) {
    case 56: case 60: return Qt::ShiftModifier;
    case 59: case 62: return Qt::ControlModifier;
    case 58: case 61: return Qt::AltModifier;
    case 55: case 54: return Qt::MetaModifier;
    default: return Qt::NoModifier;
    }
}

} // namespace

VirtualDeviceHotKey::VirtualDeviceHotKey(QObject *parent) : QObject(parent) {}

VirtualDeviceHotKey::~VirtualDeviceHotKey()
{
    setListening(false);
}

bool VirtualDeviceHotKey::setSequence(const QString &sequence)
{
    m_key = -1;
    m_modifiers = {};
    const QKeySequence parsed = QKeySequence::fromString(sequence, QKeySequence::PortableText);
    if (parsed.isEmpty())
        return false;
    const QKeyCombination combination = parsed[0];
    const QString name = QKeySequence(combination.key()).toString(QKeySequence::PortableText);
    const int value = HotkeyKeyValueHandler::instance()->getValue(name);
    if (value < 0 || modifierOf(value) != Qt::NoModifier)
        return false;
    m_key = value;
    m_modifiers = combination.keyboardModifiers() & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier);
    return true;
}

void VirtualDeviceHotKey::setListening(bool on)
{
    if (on == m_holding)
        return;
    Hook *hook = on ? Hook::instance() : Hook::existing();
    if (!hook) {
        if (on)
            qWarning("[VirtualDeviceHotKey] the hot key is not heard - %s", qPrintable(Hook::unavailableReason()));
        m_holding = false;
        return;
    }
    if (on) {
        connect(hook, &Hook::sendKeyDownValue, this, &VirtualDeviceHotKey::onKeyDown);
        connect(hook, &Hook::sendFlagsValue, this, &VirtualDeviceHotKey::onModifierDown);
        connect(hook, &Hook::sendKeyUpValue, this, &VirtualDeviceHotKey::onKeyUp);
        hook->holdKeyboardHook();
    } else {
        disconnect(hook, nullptr, this, nullptr);
        hook->releaseKeyboardHook();
        m_held.clear();
    }
    m_holding = on;
}

Qt::KeyboardModifiers VirtualDeviceHotKey::heldModifiers() const
{
    Qt::KeyboardModifiers held;
    for (const int value : m_held)
        held |= modifierOf(value);
    return held;
}

void VirtualDeviceHotKey::onKeyDown(unsigned int value)
{
    if (m_key >= 0 && int(value) == m_key && heldModifiers() == m_modifiers)
        emit sigPressed();
}

void VirtualDeviceHotKey::onModifierDown(int value)
{
    if (modifierOf(value) != Qt::NoModifier)
        m_held.insert(value);
}

void VirtualDeviceHotKey::onKeyUp(unsigned int value)
{
    m_held.remove(int(value));
}
