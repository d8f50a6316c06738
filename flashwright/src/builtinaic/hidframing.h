#pragma once

#include <QByteArray>

namespace BuiltinAic::detail {

enum class Direction { Out, In };

// The transaction wrappers of the ArtInChip boot loader and the HID output report around them.
class HidFraming
{
public:
    static constexpr int kReportPayload = 1024;

    static QByteArray cbw(quint32 tag, quint32 length, Direction direction);
    // Accepts a status block whose tag matches, whose status is 0 and whose residue is 0 or,
    // on an IN transaction, the requested length (the boot loader reports it so); throws.
    static void validateCsw(const QByteArray &received, quint32 expectedTag, Direction direction, quint32 requested);
    static QByteArray outputReport(const QByteArray &payload);
};

}
