#include "kxlibrary/simulatedkeyboardevent.h"

#include "kxlibrary/keycodetable.h"
#include "os/xtestinjector.h"

#include <QThread>
#include <QtGlobal>

#include <atomic>

namespace {
std::atomic<int> g_pacingMs{8};

void pace(bool paced)
{
    if (paced && g_pacingMs.load() > 0)
        QThread::msleep(static_cast<unsigned long>(g_pacingMs.load()));
}
} // namespace

SimulatedKeyboardEvent::SimulatedKeyboardEvent(QObject *parent)
    : QObject(parent)
{
}

void SimulatedKeyboardEvent::setPacingInterval(int ms)
{
    g_pacingMs = qMax(0, ms);
}

bool SimulatedKeyboardEvent::sendValue(int value, bool press)
{
    const KeyCodeEntry *entry = value >= 0 && value <= 0xFFFF ? KeyCodeTable::byValue(quint16(value)) : nullptr;
    if (!entry || entry->keysym == 0) {
        qWarning("Keyboard simulation: key value %d has no key on this system", value);
        return false;
    }
    XTestInjector &injector = XTestInjector::shared();
    return press ? injector.keyDown(entry->keysym) : injector.keyUp(entry->keysym);
}

bool SimulatedKeyboardEvent::sendKeyDown(int value)
{
    return sendValue(value, true);
}

bool SimulatedKeyboardEvent::sendKeyUp(int value)
{
    return sendValue(value, false);
}

bool SimulatedKeyboardEvent::sendKey(int value, bool isMacKeyCode)
{
    if (!isMacKeyCode && value >= 0 && value <= 0xFFFF) {
        const quint32 media = KeyCodeTable::mediaKeysym(quint16(value));
        if (media)
            return XTestInjector::shared().tapKey(media);
    }
    return sendValue(value, true) && sendValue(value, false);
}

bool SimulatedKeyboardEvent::implementSimulateKeyboardInput(const QList<quint16> &keys, bool paced)
{
    if (keys.isEmpty())
        return false;
    const bool down = sendKeysDown(keys, paced);
    QList<quint16> reversed(keys.crbegin(), keys.crend());
    const bool up = sendKeysUp(reversed, paced);
    return down && up;
}

bool SimulatedKeyboardEvent::implementSimulateKeyboardInput(const QList<int> &keys, bool paced)
{
    QList<quint16> values;
    for (int key : keys)
        values.append(static_cast<quint16>(key));
    return implementSimulateKeyboardInput(values, paced);
}

bool SimulatedKeyboardEvent::sendKeysDown(const QList<quint16> &keys, bool paced)
{
    bool ok = true;
    for (quint16 key : keys) {
        ok = sendValue(key, true) && ok;
        pace(paced);
    }
    return ok;
}

bool SimulatedKeyboardEvent::sendKeysUp(const QList<quint16> &keys, bool paced)
{
    bool ok = true;
    for (quint16 key : keys) {
        ok = sendValue(key, false) && ok;
        pace(paced);
    }
    return ok;
}

bool SimulatedKeyboardEvent::sendString(const QString &text)
{
    if (text.isEmpty())
        return true;
    return XTestInjector::shared().typeText(text);
}
