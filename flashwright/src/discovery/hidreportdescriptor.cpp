#include "discovery/hidreportdescriptor.h"

#include <QVector>

namespace {

struct ReportGlobals
{
    quint32 reportSize = 0;
    quint32 reportCount = 0;
    int reportId = 0;
};

constexpr quint64 kMaxOutputBits = 0x7FFF8; // 65,535 bytes

}

HidReportDescriptor HidReportDescriptor::parse(const QByteArray &bytes)
{
    HidReportDescriptor summary;
    const int length = int(bytes.size());
    const auto *data = reinterpret_cast<const unsigned char *>(bytes.constData());
    ReportGlobals globals;
    QVector<ReportGlobals> stack;
    int offset = 0;
    while (offset < length) {
        const unsigned char prefix = data[offset];
        if (prefix == 0xFE) {
            if (length - offset < 3)
                return {};
            const int size = data[offset + 1];
            if (length - offset - 3 < size)
                return {};
            offset += 3 + size;
            continue;
        }
        const int sizeCode = prefix & 0x03;
        const int size = sizeCode == 3 ? 4 : sizeCode;
        if (length - offset - 1 < size)
            return {};
        quint64 value = 0;
        for (int i = 0; i < size; ++i)
            value |= quint64(data[offset + 1 + i]) << (8 * i);
        switch (prefix & 0xFC) {
        case 0x74:
            globals.reportSize = quint32(value);
            break;
        case 0x94:
            globals.reportCount = quint32(value);
            break;
        case 0x84:
            if (value < 1 || value > 255)
                return {};
            globals.reportId = int(value);
            summary.hasReportIds = true;
            break;
        case 0xA4:
            stack.append(globals);
            break;
        case 0xB4:
            if (stack.isEmpty())
                return {};
            globals = stack.takeLast();
            break;
        case 0x80:
            summary.hasInputReport = true;
            break;
        case 0x90: {
            quint64 &total = summary.outputBitsByReportId[globals.reportId];
            total += quint64(globals.reportSize) * quint64(globals.reportCount);
            if (total > kMaxOutputBits)
                return {};
            break;
        }
        default:
            break;
        }
        offset += 1 + size;
    }
    return summary;
}

HidReportDescriptor::Choice HidReportDescriptor::dockSwitchReport() const
{
    QList<Choice> usable;
    for (auto it = outputBitsByReportId.cbegin(); it != outputBitsByReportId.cend(); ++it) {
        const int bytes = int((it.value() + 7) / 8);
        if (bytes < 11)
            continue;
        if (it.key() == 4)
            return {4, bytes};
        usable.append({it.key(), bytes});
    }
    return usable.size() == 1 ? usable.first() : Choice();
}

int maxOutputReportSize(const HidReportDescriptor &descriptor)
{
    quint64 largest = 0;
    for (quint64 bits : descriptor.outputBitsByReportId)
        largest = qMax(largest, bits);
    return int((largest + 7) / 8);
}
