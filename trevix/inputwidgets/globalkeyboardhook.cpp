#include "inputwidgets/globalkeyboardhook.h"

#include "kxlibrary/hook.h"
#include "kxlibrary/keycodetable.h"

#include <QtGlobal>

GlobalKeyboardHook::GlobalKeyboardHook(QObject *parent)
    : QObject(parent)
{
    Hook *hook = Hook::instance();
    if (!hook) {
        qWarning("[GlobalKeyboardHook] no global key events - %s", qPrintable(Hook::unavailableReason()));
        return;
    }
    connect(hook, &Hook::sendKeyDownValue, this, &GlobalKeyboardHook::onKeyDown);
    connect(hook, &Hook::sendKeyUpValue, this, &GlobalKeyboardHook::onKeyUp);
    if (!hook->isKeyboardHookEnabled()) {
        hook->enableKeyboardHook();
        m_enabledKeyboard = true;
    }
    m_listening = true;
}

GlobalKeyboardHook::~GlobalKeyboardHook()
{
    // The keyboard side is shared with the inspector's capture: only a switch made here is
    // undone.
    if (m_enabledKeyboard) {
        if (Hook *hook = Hook::instance())
            hook->disableKeyboardHook();
    }
}

bool GlobalKeyboardHook::isModifierKey(quint16 code)
{
    return KeyCodeTable::isModifierValue(code) || code == 57 || code == 63;
}

void GlobalKeyboardHook::onKeyDown(unsigned int value)
{
    const auto code = quint16(value);
    if (isModifierKey(code))
        return;
    const bool repeat = m_held.contains(code);
    m_held.insert(code);
    emit keyPressed(code, repeat);
}

void GlobalKeyboardHook::onKeyUp(unsigned int value)
{
    const auto code = quint16(value);
    if (isModifierKey(code))
        return;
    m_held.remove(code);
    emit keyReleased(code);
}
