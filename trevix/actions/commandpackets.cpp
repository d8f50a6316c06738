/*
 * Builds device packets as new byte arrays, either from hex text or on top of header(), both
 * giving the same first five bytes. keyReport() and lightStrip() answer input that does not fit
 * with an empty array. record() wraps whatever it gets without checking, so a refusal has to be
 * noticed before that step.
 */
#include "actions/commandpackets.h"

namespace {

QByteArray header(const char *tag)
{
    // The zeros come from the counted constructor because the one that takes a plain C string
    // stops at the first zero byte.
    return QByteArray("CRT", 3) + QByteArray(2, '\0') + QByteArray(tag);
}

} // namespace

QByteArray CommandPackets::keyboardInformation()
{
    return QByteArray::fromHex("4352540000494e464f");
}

QByteArray CommandPackets::keyLayout(bool windows)
{
    return QByteArray::fromHex("435254000043504f5300") + (windows ? "W" : "M");
}

QByteArray CommandPackets::ledMode(int mode)
{
    return QByteArray::fromHex("43525400004c4d4f4400") + QByteArray(1, char(mode & 0xff));
}

QByteArray CommandPackets::ledBrightness(int level)
{
    return QByteArray::fromHex("43525400004c4c554d00") + QByteArray(1, char(level & 0xff));
}

QByteArray CommandPackets::ledSpeed(int speed)
{
    return QByteArray::fromHex("43525400004c53504400") + QByteArray(1, char(speed & 0xff));
}

QByteArray CommandPackets::sleep()
{
    return header("sleep") + QByteArray(5, '\0');
}

QByteArray CommandPackets::keyReport(const KeyPairs &keys)
{
    QByteArray report = header("KEY") + QByteArray(12, '\0');
    int slot = 12;
    // Modifiers are merged into byte 10 and use no slot, so only a ninth ordinary key is refused:
    // (2, true), (4, false), (5, false) gives byte 10 = 2, byte 12 = 4 and byte 13 = 5.
    for (const auto &key : keys) {
        if (key.second) {
            report[10] = char(quint8(report.at(10)) | key.first);
            continue;
        }
        if (slot >= report.size())
            return QByteArray();
        report[slot++] = char(key.first);
    }
    return report;
}

QByteArray CommandPackets::keyReleaseAll()
{
    return header("KEY") + QByteArray(12, '\0');
}

QByteArray CommandPackets::consumerCode(quint8 code)
{
    QByteArray packet = header("KEY") + QByteArray(8, '\0');
    packet[9] = 2;
    packet[10] = char(code);
    return packet;
}

QByteArray CommandPackets::lightStrip(const QList<quint8> &bytes)
{
    if (bytes.size() > kLightStripPayload)
        return QByteArray();
    QByteArray packet = header("SETLB");
    for (quint8 byte : bytes)
        packet.append(char(byte));
    // The header takes 10 bytes, so the 118-byte limit above keeps this count from going below
    // zero.
    packet.append(QByteArray(128 - packet.size(), '\0'));
    return packet;
}

ImageStruct CommandPackets::record(const QByteArray &packet)
{
    ImageStruct record;
    record.command = ImageStructCommand::CommandPacket;
    record.flag = false;
    record.keyIndex = -1;
    record.payload = packet;
    return record;
}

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
    // isDigit() also accepts decimal digits of other scripts, so each one is rewritten as its
    // ASCII digit before toInt().
    for (int i = start; i <= end; ++i)
        digits.append(QChar(u'0' + text.at(i).digitValue()));
    bool ok = false;
    const int value = digits.toInt(&ok, 10);
    return ok ? value : -1;
}

CommandPackets::KeyPairs CommandPackets::releaseOrder(const KeyPairs &pressed)
{
    KeyPairs order;
    for (int i = int(pressed.size()) - 2; i >= 0; --i)
        order.append(pressed.at(i));
    if (!pressed.isEmpty())
        order.append(pressed.last());
    return order;
}
