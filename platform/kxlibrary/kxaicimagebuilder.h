#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

// Writes AIC.FW images for tests and benchmarks: a 0x800-byte header, the META table right
// after it and the component data behind, each component with its CRC-32.
class KXAicImageBuilder
{
public:
    struct Component
    {
        QString name;
        QString partition;
        QByteArray data;
        QString attributes;
    };

    KXAicImageBuilder &add(const Component &component);
    KXAicImageBuilder &add(const QString &name, const QString &partition, const QByteArray &data,
                           const QString &attributes = QString());

    // The usual two-stage image: the updater the boot ROM runs, then target partitions.
    static KXAicImageBuilder typical(int targetSize = 300000);
    // Deterministic filler bytes, different per seed.
    static QByteArray pattern(int size, quint32 seed);

    // The header's product string ("trevix-test" unless set).
    KXAicImageBuilder &setProduct(const QString &product)
    {
        m_product = product;
        return *this;
    }

    QByteArray build() const;

    const QList<Component> &components() const { return m_components; }

    static constexpr int kHeaderSize = 0x800;
    static constexpr int kEntrySize = 512;

private:
    QList<Component> m_components;
    QString m_product = QStringLiteral("trevix-test");
};
