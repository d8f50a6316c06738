#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

namespace BuiltinAic::detail {

// One component of an AIC.FW image, described by offset and size into the image buffer.
struct FirmwarePartition
{
    QString name;
    QString target;
    bool run = false;
    quint32 offset = 0;
    quint32 size = 0;
    quint32 crc = 0;
    QByteArray meta; // the 512-byte META entry, byte for byte
};

// An AIC.FW image read once and checked before any byte goes to a device: header, META table
// and every component's CRC-32. Copies and filtered images share the one file buffer.
class FirmwareImage
{
public:
    static constexpr qint64 kMaximumFileSize = 0x20000000; // 512 MiB

    QByteArray data;
    QString sha256;
    QString product; // the header's product string
    QList<FirmwarePartition> partitions;
    quint64 totalSize = 0;

    static FirmwareImage fromFile(const QString &path);
    static FirmwareImage parse(const QByteArray &bytes);
    static quint32 crc32(const QByteArray &bytes);

    // The image a burn writes: read and checked, then without data, without SPL, without
    // the server's partitions, in that order. The server's list excludes the other two.
    static FirmwareImage forBurn(const QString &path, bool preserveData, bool skipSpl, const QStringList &skippedPartitions);

    FirmwareImage withoutDataPartition() const;
    FirmwareImage withoutSplPartition() const;
    FirmwareImage withoutTargetPartitions(const QStringList &names) const;

    // The bytes of one component, sharing the image buffer.
    QByteArray componentData(const FirmwarePartition &partition, quint32 from, quint32 length) const;

private:
    static quint32 read32(const QByteArray &bytes, qint64 offset);
    static QString field(const QByteArray &bytes, qint64 offset, int width = 64);

    struct SpecialFilter;
    FirmwareImage withoutSpecial(const SpecialFilter &filter) const;
    FirmwareImage emptyCopy() const;
};

}
