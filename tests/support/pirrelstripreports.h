#pragma once

#include <QByteArray>

// The reports of a Pirrel strip in its control-bar mode before the touch firmware, as the
// device sends them, written out by hand (zero-filled to the report size).
namespace PirrelStripReports {

inline QByteArray filled(const char *hex, int size)
{
    QByteArray report = QByteArray::fromHex(hex);
    return report + QByteArray(qMax(size - int(report.size()), 0), '\0');
}

// "ACK", 0, "ARX": the strip code at 10-11.
inline QByteArray code(int code, int size = 16)
{
    QByteArray report = filled("41434b00415258", size);
    report[10] = char(code >> 8);
    report[11] = char(code & 0xFF);
    return report;
}

// "ACK", 0, 0, "OK": the finger down (1) or up (0) at 10, at x (the code) at 11-12.
inline QByteArray touch(int state, int x, int size = 16)
{
    QByteArray report = filled("41434b00004f4b", size);
    report[10] = char(state);
    report[11] = char(x >> 8);
    report[12] = char(x & 0xFF);
    return report;
}

} // namespace PirrelStripReports
