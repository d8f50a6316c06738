#include "builtinaic/usbcommands.h"

#include "builtinaic/upgradeerror.h"
#include "builtinaic/upgradeprotocol.h"

namespace BuiltinAic::detail {

QByteArray UsbCommands::response(UsbPacketTransport &transport, quint8 command, bool run, bool allowLeave)
{
    const QByteArray block = run ? transport.receiveRunResponse(allowLeave) : transport.receive(16);
    if (block.size() != 16 || !block.startsWith("UPGR") || uchar(block.at(6)) != command || block.at(7) != 0)
        throw UpgradeError(QStringLiteral("USB 命令 %1 的 UPGR 响应失败。").arg(command, 2, 16, QLatin1Char('0')));
    return block;
}

quint32 UsbCommands::word(const QByteArray &block, int offset)
{
    if (block.size() < offset + 4)
        throw UpgradeError(QStringLiteral("USB 协议字段长度不足。"));
    const auto *p = reinterpret_cast<const uchar *>(block.constData() + offset);
    return quint32(p[0]) | (quint32(p[1]) << 8) | (quint32(p[2]) << 16) | (quint32(p[3]) << 24);
}

quint32 UsbCommands::query(UsbPacketTransport &transport, quint8 command)
{
    transport.send(UpgradeProtocol::commandHeader(command, 0));
    if (word(response(transport, command), 8) != 4)
        throw UpgradeError(QStringLiteral("USB 查询结果长度错误。"));
    return word(transport.receive(4), 0);
}

QByteArray UsbCommands::hardwareInfo(UsbPacketTransport &transport)
{
    transport.send(UpgradeProtocol::commandHeader(0x00, 0));
    const quint32 length = word(response(transport, 0x00), 8);
    if (length < 44 || length > 4096)
        throw UpgradeError(QStringLiteral("USB HWINFO 长度无效。"));
    const QByteArray info = transport.receive(int(length));
    if (!info.startsWith("HWINFO") || (info.at(40) != 0 && info.at(40) != 1))
        throw UpgradeError(QStringLiteral("USB HWINFO 或升级阶段不受支持。"));
    return info;
}

}
