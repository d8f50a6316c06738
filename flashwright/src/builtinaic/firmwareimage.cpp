#include "builtinaic/firmwareimage.h"

#include "builtinaic/upgradeerror.h"

#include "aiccrc32.h"

#include <openssl/evp.h>

#include <QFile>
#include <QSet>

namespace BuiltinAic::detail {

namespace {

constexpr qint64 kHeaderSize = 0x800;
constexpr qint64 kEntrySize = 512;
constexpr qint64 kMaximumMetaSize = 0x200000;

QStringList splitWords(const QString &text)
{
    QStringList words;
    for (const QString &part : text.split(QLatin1Char(';'), Qt::SkipEmptyParts))
        words << part.trimmed();
    return words;
}

// OpenSSL's SHA-256 uses the processor's hash instructions: a whole image hashes at memory speed.
QString sha256Hex(const QByteArray &bytes)
{
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    EVP_Digest(bytes.constData(), size_t(bytes.size()), digest, &length, EVP_sha256(), nullptr);
    return QString::fromLatin1(QByteArray(reinterpret_cast<const char *>(digest), int(length)).toHex());
}

QString normalised(const QString &name)
{
    return name == QLatin1String("env_r") ? QStringLiteral("env") : name;
}

}

struct FirmwareImage::SpecialFilter
{
    QString specialName;
    QString requiredTarget;
    QString word;
    QString malformed;
    QString alsoTargets;
    QString finalCondition;
};

quint32 FirmwareImage::crc32(const QByteArray &bytes)
{
    return AicCrc32::compute(bytes.constData(), std::size_t(bytes.size()));
}

quint32 FirmwareImage::read32(const QByteArray &bytes, qint64 offset)
{
    if (offset < 0 || offset + 4 > bytes.size())
        throw UpgradeError(QStringLiteral("A firmware field lies outside the image."));
    const auto *p = reinterpret_cast<const uchar *>(bytes.constData() + offset);
    return quint32(p[0]) | (quint32(p[1]) << 8) | (quint32(p[2]) << 16) | (quint32(p[3]) << 24);
}

QString FirmwareImage::field(const QByteArray &bytes, qint64 offset, int width)
{
    if (offset >= bytes.size())
        return {};
    const qint64 available = qMin<qint64>(width, bytes.size() - offset);
    const char *start = bytes.constData() + offset;
    const char *end = static_cast<const char *>(memchr(start, 0, size_t(available)));
    return QString::fromUtf8(start, end ? int(end - start) : int(available));
}

FirmwareImage FirmwareImage::fromFile(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw UpgradeError(QStringLiteral("Cannot read the firmware: %1").arg(file.errorString()));
    // The size is judged before a byte is read, so a huge (even sparse) file costs nothing.
    if (file.size() > kMaximumFileSize)
        throw UpgradeError(QStringLiteral("The firmware is larger than 512 MiB; check the chosen file."));
    QByteArray bytes(file.size(), Qt::Uninitialized);
    qint64 done = 0;
    while (done < bytes.size()) {
        const qint64 count = file.read(bytes.data() + done, bytes.size() - done);
        if (count <= 0)
            throw UpgradeError(QStringLiteral("Reading the firmware failed: %1").arg(file.errorString()));
        done += count;
    }
    if (!file.atEnd())
        throw UpgradeError(QStringLiteral("Reading the firmware failed: %1").arg(QStringLiteral("the file grew while it was being read.")));
    return parse(bytes);
}

FirmwareImage FirmwareImage::parse(const QByteArray &bytes)
{
    // A file that begins with something else is no AIC.FW image at all, whatever its length.
    static const QByteArray magic("AIC.FW");
    if (bytes.size() >= magic.size() && !bytes.startsWith(magic))
        throw UpgradeError(QStringLiteral("Not an AIC.FW image: the file does not begin with the magic \"AIC.FW\"."));
    if (bytes.size() < kHeaderSize || !bytes.startsWith(magic))
        throw UpgradeError(QStringLiteral("Not a complete AIC.FW image (the header needs at least 0x800 bytes)."));
    const quint64 metaOffset = read32(bytes, 332);
    const quint64 metaSize = read32(bytes, 336);
    if (metaOffset < quint64(kHeaderSize) || metaSize == 0 || metaSize % kEntrySize != 0
        || metaOffset + metaSize > quint64(bytes.size()) || metaSize > quint64(kMaximumMetaSize))
        throw UpgradeError(QStringLiteral("The firmware META area is incomplete, empty or of invalid length."));

    FirmwareImage image;
    image.data = bytes;
    image.sha256 = sha256Hex(bytes);
    image.product = field(bytes, 72);
    for (quint64 p = 0; p < metaSize; p += kEntrySize) {
        const qint64 entry = qint64(metaOffset + p);
        if (bytes.mid(entry, 4) != "META")
            throw UpgradeError(QStringLiteral("META entry %1 has an invalid tag; refusing a partial burn.").arg(p / kEntrySize + 1));
        FirmwarePartition partition;
        partition.name = field(bytes, entry + 8);
        partition.target = field(bytes, entry + 72);
        partition.offset = read32(bytes, entry + 136);
        partition.size = read32(bytes, entry + 140);
        partition.crc = read32(bytes, entry + 144);
        for (const QString &word : splitWords(field(bytes, entry + 152))) {
            if (word.compare(QLatin1String("run"), Qt::CaseInsensitive) == 0)
                partition.run = true;
        }
        partition.meta = bytes.mid(entry, kEntrySize);
        if (partition.name.isEmpty() || partition.size == 0
            || quint64(partition.offset) + partition.size > quint64(bytes.size()))
            throw UpgradeError(QStringLiteral("Partition %1 has an invalid name, offset or length.").arg(partition.name));
        if (AicCrc32::compute(bytes.constData() + partition.offset, partition.size) != partition.crc)
            throw UpgradeError(QStringLiteral("Partition %1 failed its local CRC32 check.").arg(partition.name));
        image.partitions.append(partition);
        image.totalSize += partition.size;
    }
    return image;
}

FirmwareImage FirmwareImage::forBurn(const QString &path, bool preserveData, bool skipSpl, const QStringList &skippedPartitions)
{
    if (!skippedPartitions.isEmpty() && (preserveData || skipSpl))
        throw UpgradeError(QStringLiteral("The server partition plan cannot be combined with the local model exclusion rules."));
    FirmwareImage image = fromFile(path);
    if (preserveData)
        image = image.withoutDataPartition();
    if (skipSpl)
        image = image.withoutSplPartition();
    if (!skippedPartitions.isEmpty())
        image = image.withoutTargetPartitions(skippedPartitions);
    return image;
}

QByteArray FirmwareImage::componentData(const FirmwarePartition &partition, quint32 from, quint32 length) const
{
    return QByteArray::fromRawData(data.constData() + partition.offset + from, int(length));
}

FirmwareImage FirmwareImage::emptyCopy() const
{
    FirmwareImage copy = *this;
    copy.partitions.clear();
    copy.totalSize = 0;
    return copy;
}

FirmwareImage FirmwareImage::withoutSpecial(const SpecialFilter &filter) const
{
    FirmwareImage copy = emptyCopy();
    int specials = 0;
    for (const FirmwarePartition &partition : partitions) {
        if (partition.name == filter.specialName) {
            if (partition.target != filter.requiredTarget || partition.run)
                throw UpgradeError(filter.malformed);
            ++specials;
            continue;
        }
        if (splitWords(partition.target).contains(filter.word))
            throw UpgradeError(filter.alsoTargets.arg(partition.name));
        copy.partitions.append(partition);
        copy.totalSize += partition.size;
    }
    if (specials != 1 || copy.partitions.isEmpty() || copy.totalSize == 0)
        throw UpgradeError(filter.finalCondition);
    return copy;
}

FirmwareImage FirmwareImage::withoutDataPartition() const
{
    return withoutSpecial({QStringLiteral("image.target.data"), QStringLiteral("data"), QStringLiteral("data"),
                           QStringLiteral("The data component's target or attributes do not allow keeping it; refusing to write."),
                           QStringLiteral("Component %1 also points at data; refusing a partial burn."),
                           QStringLiteral("Keeping data needs an image with exactly one image.target.data and other upgradable components.")});
}

FirmwareImage FirmwareImage::withoutSplPartition() const
{
    return withoutSpecial({QStringLiteral("image.target.spl"), QStringLiteral("spl"), QStringLiteral("spl"),
                           QStringLiteral("The target or attributes of target.spl are unclear; refusing the verification upgrade that skips SPL."),
                           QStringLiteral("Component %1 also points at spl; refusing the verification upgrade."),
                           QStringLiteral("Skipping SPL needs an image with exactly one image.target.spl and other upgradable components.")});
}

FirmwareImage FirmwareImage::withoutTargetPartitions(const QStringList &names) const
{
    if (names.isEmpty())
        return *this;
    static const QSet<QString> supported{QStringLiteral("spl"), QStringLiteral("env"), QStringLiteral("os"),
                                         QStringLiteral("rodata"), QStringLiteral("data")};
    QSet<QString> requested;
    for (const QString &name : names) {
        const QString key = normalised(name);
        if (!supported.contains(key))
            throw UpgradeError(QStringLiteral("Excluding the target partition %1 is not supported.").arg(name));
        requested.insert(key);
    }
    FirmwareImage copy = emptyCopy();
    QSet<QString> matched;
    QSet<QString> seen;
    static const QString prefix = QStringLiteral("image.target.");
    for (const FirmwarePartition &partition : partitions) {
        const QString key = partition.name.startsWith(prefix) ? normalised(partition.name.mid(prefix.size())) : QString();
        QSet<QString> targets;
        for (const QString &word : splitWords(partition.target))
            targets.insert(normalised(word));
        if (!key.isEmpty() && requested.contains(key)) {
            const bool clean = !partition.run && targets.contains(key) && requested.contains(targets)
                && !seen.contains(partition.name);
            if (!clean)
                throw UpgradeError(QStringLiteral("The target, attributes or duplicate entries of component %1 do not allow keeping partitions.").arg(partition.name));
            seen.insert(partition.name);
            matched.insert(key);
            continue;
        }
        if (targets.intersects(requested))
            throw UpgradeError(QStringLiteral("Component %1 also writes a partition that must be kept; refusing to go on.").arg(partition.name));
        copy.partitions.append(partition);
        copy.totalSize += partition.size;
    }
    if (matched != requested)
        throw UpgradeError(QStringLiteral("The partitions the server asks to keep were not all found in the image; refusing to go on."));
    return copy;
}

}
