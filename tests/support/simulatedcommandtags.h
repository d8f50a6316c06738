#pragma once

#include "kxlibrary/kxsimulateddevice.h"

#include <QStringList>

// The command tags ("HAN" screen off, "DIS" redraw, "CLE", ...) a simulated device received,
// in order.
inline QStringList commandTags(const KXSimulatedDevice &device)
{
    QStringList tags;
    for (const KXSimulatedRequest &request : device.requests()) {
        const QByteArray &payload = request.record.payload;
        if (request.record.command == 15 && payload.startsWith(QByteArray("CRT\0\0", 5)) && payload.size() >= 8)
            tags << QString::fromLatin1(payload.mid(5, 3));
    }
    return tags;
}
