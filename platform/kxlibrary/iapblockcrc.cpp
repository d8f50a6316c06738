#include "kxlibrary/iapblockcrc.h"

const std::array<quint32, 256> &IapBlockCrc::table()
{
    static const std::array<quint32, 256> entries = [] {
        std::array<quint32, 256> built{};
        for (quint32 b = 0; b < 256; ++b) {
            quint32 value = b << 24;
            for (int bit = 0; bit < 8; ++bit)
                value = (value & 0x80000000u) ? (value << 1) ^ 0x04C11DB7u : value << 1;
            built[b] = value;
        }
        return built;
    }();
    return entries;
}

quint32 IapBlockCrc::compute(const QByteArray &bytes)
{
    const std::array<quint32, 256> &entries = table();
    quint32 crc = 0xFFFFFFFFu;
    for (const char byte : bytes)
        crc = (crc << 8) ^ entries[((crc >> 24) ^ quint8(byte)) & 0xFFu];
    return crc;
}
