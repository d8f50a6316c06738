#include "aicimagebuilder.h"

#include <aiclittleendian.h>
#include <kxlibrary/kxaicimagebuilder.h>

#include <fstream>

namespace {

QByteArray bytesOf(const std::vector<std::uint8_t> &data)
{
    return QByteArray(reinterpret_cast<const char *>(data.data()), qsizetype(data.size()));
}

} // namespace

std::vector<std::uint8_t> AicImageBuilder::build(const std::vector<AicImageComponent> &components)
{
    KXAicImageBuilder builder;
    for (const AicImageComponent &c : components)
        builder.add(QString::fromStdString(c.name), QString::fromStdString(c.partition), bytesOf(c.data),
                    QString::fromStdString(c.attributes));
    const QByteArray built = builder.build();
    std::vector<std::uint8_t> image(built.begin(), built.end());
    // The shared builder leaves the RAM address at 0.
    for (std::size_t k = 0; k < components.size(); ++k)
        AicLittleEndian::write32(image.data() + metaOffset(k) + 148, components[k].ram);
    return image;
}

std::vector<std::uint8_t> AicImageBuilder::pattern(std::size_t size, std::uint32_t seed)
{
    const QByteArray bytes = KXAicImageBuilder::pattern(int(size), seed);
    return std::vector<std::uint8_t>(bytes.begin(), bytes.end());
}

bool AicImageBuilder::write(const std::string &path, const std::vector<std::uint8_t> &bytes)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char *>(bytes.data()), std::streamsize(bytes.size()));
    return bool(out);
}
