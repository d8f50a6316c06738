#include "builtinaic/hidframing.h"

#include "builtinaic/upgradeerror.h"

#include "aiccommandblockwrapper.h"
#include "aiccommandstatuswrapper.h"

namespace BuiltinAic::detail {

QByteArray HidFraming::cbw(quint32 tag, quint32 length, Direction direction)
{
    const auto block = AicCommandBlockWrapper::build(
        tag, length, direction == Direction::In ? AicCommandBlockWrapper::Direction::In : AicCommandBlockWrapper::Direction::Out);
    return QByteArray(reinterpret_cast<const char *>(block.data()), int(block.size()));
}

void HidFraming::validateCsw(const QByteArray &received, quint32 expectedTag, Direction direction, quint32 requested)
{
    const auto csw = AicCommandStatusWrapper::parse(reinterpret_cast<const std::uint8_t *>(received.constData()),
                                                    std::size_t(received.size()));
    if (!csw)
        throw UpgradeError(QStringLiteral("The CSW answer has a wrong signature or length."));
    const bool in = direction == Direction::In;
    const bool residueOk = csw->residue == 0 || (in && csw->residue == requested);
    if (csw->tag == expectedTag && csw->status == 0 && residueOk)
        return;
    throw UpgradeError(QStringLiteral("CSW check failed: tag=%1, residue=%2, status=%3; expected tag=%4, direction=%5, requested=%6.")
                           .arg(csw->tag)
                           .arg(csw->residue)
                           .arg(csw->status)
                           .arg(expectedTag)
                           .arg(in ? QStringLiteral("IN") : QStringLiteral("OUT"))
                           .arg(requested));
}

QByteArray HidFraming::outputReport(const QByteArray &payload)
{
    if (payload.size() > kReportPayload)
        throw UpgradeError(QStringLiteral("The HID packet is larger than 1024 bytes."));
    QByteArray report(kReportPayload + 1, '\0');
    report.replace(1, payload.size(), payload);
    return report;
}

}
