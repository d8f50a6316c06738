/*
 * Builds the byte packets and the record that carries one. Except for the web mode pair, the
 * packets start from crtPacket: a five-byte head, the word from index 5, then zeros up to a fixed
 * size, into which some functions write further fields at fixed offsets.
 */
#include "deviceview/deviceviewpackets.h"

#include <QtEndian>

namespace {

// "CRT", two zero bytes, the word, then zeros up to size.
QByteArray crtPacket(const char *word, int size)
{
    QByteArray packet(size, '\0');
    const QByteArray head = QByteArray("CRT", 3) + QByteArray(2, '\0') + QByteArray(word);
    // size has to be at least 5 plus the word's length, or the packet grows past it. The word
    // sleep takes 10 of its 11 bytes, which leaves one zero at the end.
    packet.replace(0, head.size(), head);
    return packet;
}

} // namespace

namespace DeviceViewPackets {

ImageStruct commandRecord(const QByteArray &packet)
{
    ImageStruct record;
    record.command = ImageStructCommand::CommandPacket;
    record.flag = false;
    record.payload = packet;
    return record;
}

QByteArray keyboardSleep() { return crtPacket("sleep", 11); }
QByteArray keyboardWake() { return crtPacket("wake", 10); }
QByteArray keyboardInfoRequest() { return crtPacket("INFO", 9); }

QByteArray tolvaneStripHeader(qint8 part, qint8 counter, quint32 length)
{
    QByteArray header = crtPacket("BAT", 18);
    header[8] = char(part);
    header[9] = char(counter);
    // The length fills bytes 10 to 13, high byte first: 1024 goes out as 0, 0, 4, 0. The two
    // 16-bit values follow at 14 and 16 and complete the 18 bytes.
    qToBigEndian<quint32>(length, header.data() + 10);
    qToBigEndian<quint16>(176, header.data() + 14);
    qToBigEndian<quint16>(560, header.data() + 16);
    return header;
}

} // namespace DeviceViewPackets

namespace DeviceViewPackets {

QByteArray keyboardWebMode(bool on)
{
    // The keyboard's firmware documents these two packets as hexadecimal texts.
    return QByteArray::fromHex(on ? "4352540000574542000001" : "4352540000574542000000");
}

QByteArray keyboardLayer(quint8 page)
{
    QByteArray packet = crtPacket("LAYER", 12);
    packet[10] = char(page);
    return packet;
}

} // namespace DeviceViewPackets

namespace DeviceViewPackets {

QByteArray calibrationStart() { return crtPacket("CHECK", 64); }

} // namespace DeviceViewPackets
