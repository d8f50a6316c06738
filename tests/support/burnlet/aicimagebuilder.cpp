#include "aicimagebuilder.h"

#include <aiccrc32.h>
#include <aiclittleendian.h>

#include <cstring>
#include <fstream>

namespace {

void putText(std::vector<std::uint8_t> &bytes, std::size_t offset, const std::string &text, std::size_t size)
{
    std::memcpy(bytes.data() + offset, text.data(), std::min(text.size(), size - 1));
}

} // namespace

std::vector<std::uint8_t> AicImageBuilder::build(const std::vector<AicImageComponent> &components)
{
    const std::size_t metaSize = 512 * components.size();
    std::size_t dataSize = 0;
    for (const auto &c : components)
        dataSize += c.data.size();
    std::vector<std::uint8_t> image(2048 + metaSize + dataSize, 0);
    putText(image, 0, "AIC.FW", 8);
    putText(image, 8, "d21x", 64);
    putText(image, 72, "trevix-pad", 64);
    putText(image, 136, "1.0.2", 64);
    putText(image, 200, "spi-nand", 64);
    putText(image, 268, "0", 64);
    AicLittleEndian::write32(image.data() + 332, 2048);
    AicLittleEndian::write32(image.data() + 336, std::uint32_t(metaSize));
    AicLittleEndian::write32(image.data() + 340, std::uint32_t(2048 + metaSize));
    AicLittleEndian::write32(image.data() + 344, std::uint32_t(dataSize));

    std::size_t offset = 2048 + metaSize;
    for (std::size_t k = 0; k < components.size(); ++k) {
        const AicImageComponent &c = components[k];
        const std::size_t meta = metaOffset(k);
        putText(image, meta, "META", 8);
        putText(image, meta + 8, c.name, 64);
        putText(image, meta + 72, c.partition, 64);
        AicLittleEndian::write32(image.data() + meta + 136, std::uint32_t(offset));
        AicLittleEndian::write32(image.data() + meta + 140, std::uint32_t(c.data.size()));
        AicLittleEndian::write32(image.data() + meta + 144, AicCrc32::compute(c.data.data(), c.data.size()));
        AicLittleEndian::write32(image.data() + meta + 148, c.ram);
        putText(image, meta + 152, c.attributes, 360);
        std::memcpy(image.data() + offset, c.data.data(), c.data.size());
        offset += c.data.size();
    }
    return image;
}

std::vector<std::uint8_t> AicImageBuilder::pattern(std::size_t size, std::uint32_t seed)
{
    std::vector<std::uint8_t> bytes(size);
    std::uint32_t x = seed * 2654435761u + 1;
    for (std::size_t i = 0; i < size; ++i) {
        x ^= x << 13;
        x ^= x >> 17;
        x ^= x << 5;
        bytes[i] = std::uint8_t(x);
    }
    return bytes;
}

bool AicImageBuilder::write(const std::string &path, const std::vector<std::uint8_t> &bytes)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char *>(bytes.data()), std::streamsize(bytes.size()));
    return bool(out);
}
