#include "builtinaic/usbcommands.h"

#include "builtinaic/upgradeerror.h"
#include "builtinaic/upgradeprotocol.h"

namespace BuiltinAic::detail {

QByteArray UsbCommands::response(UsbPacketTransport &transport, quint8 command, bool run, bool allowLeave)
{
    const QByteArray block = run ? transport.receiveRunResponse(allowLeave) : transport.receive(16);
    if (block.size() != 16 || !block.startsWith("UPGR") || uchar(block.at(6)) != command || block.at(7) != 0)
        throw UpgradeError(QStringLiteral("The UPGR answer to USB command %1 failed.").arg(command, 2, 16, QLatin1Char('0')));
    return block;
}

quint32 UsbCommands::word(const QByteArray &block, int offset)
{
    if (block.size() < offset + 4)
        throw UpgradeError(QStringLiteral("A USB protocol field is too short."));
    const auto *p = reinterpret_cast<const uchar *>(block.constData() + offset);
    return quint32(p[0]) | (quint32(p[1]) << 8) | (quint32(p[2]) << 16) | (quint32(p[3]) << 24);
}

quint32 UsbCommands::query(UsbPacketTransport &transport, quint8 command)
{
    transport.send(UpgradeProtocol::commandHeader(command, 0));
    if (word(response(transport, command), 8) != 4)
        throw UpgradeError(QStringLiteral("The USB query result has a wrong length."));
    return word(transport.receive(4), 0);
}

QByteArray UsbCommands::hardwareInfo(UsbPacketTransport &transport)
{
    transport.send(UpgradeProtocol::commandHeader(0x00, 0));
    const quint32 length = word(response(transport, 0x00), 8);
    if (length < 44 || length > 4096)
        throw UpgradeError(QStringLiteral("Invalid USB HWINFO length."));
    const QByteArray info = transport.receive(int(length));
    if (!info.startsWith("HWINFO") || (info.at(40) != 0 && info.at(40) != 1))
        throw UpgradeError(QStringLiteral("The USB HWINFO or upgrade stage is not supported."));
    return info;
}

}
