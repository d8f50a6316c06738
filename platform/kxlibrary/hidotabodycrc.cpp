#include "kxlibrary/hidotabodycrc.h"

const std::array<quint32, 256> &HidOtaBodyCrc::table()
{
    static const std::array<quint32, 256> entries = [] {
        std::array<quint32, 256> built{};
        for (quint32 i = 0; i < 256; ++i) {
            quint32 value = i;
            for (int bit = 0; bit < 8; ++bit)
                value = (value & 1u) ? (value >> 1) ^ 0xEDB88320u : value >> 1;
            built[i] = value;
        }
        return built;
    }();
    return entries;
}

quint32 HidOtaBodyCrc::compute(const char *data, qsizetype length)
{
    const std::array<quint32, 256> &entries = table();
    quint32 crc = 0;
    for (qsizetype i = 0; i < length; ++i) {
        // The device divides the register as a signed number: keep that exactly.
        const qint32 signedRegister = qint32(crc);
        const quint32 index = (quint32(signedRegister / 256) & 0xFFu) ^ quint8(data[i]);
        crc = (crc << 8) ^ entries[index];
    }
    return crc;
}
