#include "kxlibrary/kxaicimagebuilder.h"

#include "aiccrc32.h"
#include "aiclittleendian.h"

namespace {

void putWord(QByteArray &bytes, int offset, quint32 value)
{
    AicLittleEndian::write32(reinterpret_cast<std::uint8_t *>(bytes.data()) + offset, value);
}

void putText(QByteArray &bytes, int offset, const QString &text)
{
    const QByteArray utf8 = text.toUtf8().left(64);
    bytes.replace(offset, utf8.size(), utf8);
}

}

KXAicImageBuilder &KXAicImageBuilder::add(const Component &component)
{
    m_components.append(component);
    return *this;
}

KXAicImageBuilder &KXAicImageBuilder::add(const QString &name, const QString &partition, const QByteArray &data,
                                          const QString &attributes)
{
    return add(Component{name, partition, data, attributes});
}

QByteArray KXAicImageBuilder::pattern(int size, quint32 seed)
{
    QByteArray bytes(size, Qt::Uninitialized);
    quint32 state = seed * 2654435761u + 1;
    for (int i = 0; i < size; ++i) {
        state ^= state << 13;
        state ^= state >> 17;
        state ^= state << 5;
        bytes[i] = char(state);
    }
    return bytes;
}

KXAicImageBuilder KXAicImageBuilder::typical(int targetSize)
{
    KXAicImageBuilder builder;
    builder.add(QStringLiteral("image.updater.psram"), QStringLiteral("ram"), pattern(6000, 1), QStringLiteral("run"))
        .add(QStringLiteral("image.updater.spl"), QStringLiteral("ram"), pattern(70000, 2), QStringLiteral("run"))
        .add(QStringLiteral("image.target.spl"), QStringLiteral("spl"), pattern(20000, 3), QStringLiteral("mtd"))
        .add(QStringLiteral("image.target.os"), QStringLiteral("os"), pattern(targetSize, 4), QStringLiteral("mtd"))
        .add(QStringLiteral("image.target.data"), QStringLiteral("data"), pattern(5000, 5), QStringLiteral("mtd"));
    return builder;
}

QByteArray KXAicImageBuilder::build() const
{
    const int metaSize = int(m_components.size()) * kEntrySize;
    qint64 total = kHeaderSize + metaSize;
    for (const Component &component : m_components)
        total += component.data.size();
    QByteArray image(int(total), '\0');
    image.replace(0, 6, "AIC.FW");
    putText(image, 8, QStringLiteral("simulated"));
    putText(image, 72, m_product);
    putText(image, 136, QStringLiteral("1.0.0"));
    putWord(image, 332, kHeaderSize);
    putWord(image, 336, quint32(metaSize));
    // Where the component data starts and how long it is: a reader that checks the file's
    // whole length (Burnlet) finds it as in real images.
    putWord(image, 340, quint32(kHeaderSize + metaSize));
    putWord(image, 344, quint32(total - kHeaderSize - metaSize));
    int offset = kHeaderSize + metaSize;
    for (int i = 0; i < m_components.size(); ++i) {
        const Component &component = m_components.at(i);
        const int entry = kHeaderSize + i * kEntrySize;
        image.replace(entry, 4, "META");
        putText(image, entry + 8, component.name);
        putText(image, entry + 72, component.partition);
        putWord(image, entry + 136, quint32(offset));
        putWord(image, entry + 140, quint32(component.data.size()));
        putWord(image, entry + 144, AicCrc32::compute(component.data.constData(), std::size_t(component.data.size())));
        putText(image, entry + 152, component.attributes);
        image.replace(offset, component.data.size(), component.data);
        offset += int(component.data.size());
    }
    return image;
}

