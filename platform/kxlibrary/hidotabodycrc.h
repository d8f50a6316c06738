#pragma once

#include <QByteArray>

#include <array>

// The body CRC of the HID OTA devices, exactly as their firmware computes it: the reflected
// CRC-32 table of 0xEDB88320, but fed left-shifting from a register that starts at 0, with
// the index taken from bits 8..15 through a signed division by 256, and no final XOR. Over
// "123456789" it gives 0x6A8517BD. Shared by Flashwright and the simulated OTA device.
class HidOtaBodyCrc
{
public:
    static const std::array<quint32, 256> &table();
    static quint32 compute(const char *data, qsizetype length);
    static quint32 compute(const QByteArray &bytes) { return compute(bytes.constData(), bytes.size()); }
};
