#pragma once

#include <QString>

// The numeric order of two runs of decimal digits of any length, leading zeros ignored; no
// conversion to a number, so long runs never overflow. Firmware versions and file names of
// device packs are compared with it.
inline int compareDigitRuns(QString a, QString b)
{
    while (a.size() > 1 && a.startsWith(QLatin1Char('0')))
        a.remove(0, 1);
    while (b.size() > 1 && b.startsWith(QLatin1Char('0')))
        b.remove(0, 1);
    if (a.size() != b.size())
        return a.size() < b.size() ? -1 : 1;
    return a.compare(b, Qt::CaseSensitive);
}
