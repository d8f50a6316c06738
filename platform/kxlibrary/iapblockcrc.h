#pragma once

#include <QByteArray>

#include <array>

// CRC-32/MPEG-2 as the IAP boot loaders compute it over a range of their flash: polynomial
// 0x04C11DB7 most significant bit first, initial value 0xFFFFFFFF, nothing reflected, no
// final XOR. Shared by Flashwright and the simulated IAP device.
class IapBlockCrc
{
public:
    static const std::array<quint32, 256> &table();
    static quint32 compute(const QByteArray &bytes);
};
