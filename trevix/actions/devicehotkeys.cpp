/*
 * Works out the order in which a hotkey's keys are let go and reads the last number in a text.
 */
#include "actions/devicehotkeys.h"

namespace DeviceHotkeys {

KeyPairs releaseOrder(const KeyPairs &pressed)
{
    KeyPairs order;
    // Pressed a, b, c, d gives c, b, a, d; with a single key the loop does not run and that key
    // alone is returned.
    for (int i = int(pressed.size()) - 2; i >= 0; --i)
        order.append(pressed.at(i));
    if (!pressed.isEmpty())
        order.append(pressed.last());
    return order;
}

} // namespace DeviceHotkeys

int lastNumberInString(const QString &text)
{
    int end = text.size() - 1;
    while (end >= 0 && !text.at(end).isDigit())
        --end;
    if (end < 0)
        return -1;
    int start = end;
    while (start > 0 && text.at(start - 1).isDigit())
        --start;
    QString digits;
    for (int i = start; i <= end; ++i)
        digits.append(QChar(u'0' + text.at(i).digitValue()));
    bool ok = false;
    const int value = digits.toInt(&ok, 10);
    return ok ? value : -1;
}
