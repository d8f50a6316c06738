#pragma once

#include <QByteArray>
#include <QPoint>

// A touch report of a Jorsk-family screen: its kind (1 released, 2 pressed, 3 moved) at a
// point of the frame, whose vertical axis the device counts from the bottom.
inline QByteArray jorskTouch(int kind, const QPoint &framePoint)
{
    QByteArray report = QByteArray("ACK\0\0touch", 10) + QByteArray(6, '\0');
    const int v = 461 - framePoint.y();
    report[11] = char(kind);
    report[12] = char(v >> 8);
    report[13] = char(v & 0xFF);
    report[14] = char(framePoint.x() >> 8);
    report[15] = char(framePoint.x() & 0xFF);
    return report;
}
