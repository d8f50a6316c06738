#include "plugindevicedescriptions.h"

#include "devicemodels/catalogueservices.h"
#include "devicemodels/devicedatasheet.h"
#include "devicemodels/devicemodelrecord.h"

#include <QCryptographicHash>

namespace {

const QString kId = QStringLiteral("id");

QJsonObject sizeObject(const QSize &grid)
{
    return {{QStringLiteral("columns"), grid.width()}, {QStringLiteral("rows"), grid.height()}};
}

} // namespace

PluginDeviceDescriptions &PluginDeviceDescriptions::instance()
{
    static PluginDeviceDescriptions descriptions;
    return descriptions;
}

QSize PluginDeviceDescriptions::gridFor(const QString &modelKey)
{
    return DeviceModelRecords::of(modelKey).pluginGrid;
}

QString PluginDeviceDescriptions::digestId(const QString &text)
{
    return QString::fromLatin1(QCryptographicHash::hash(text.toUtf8(), QCryptographicHash::Md5).toHex());
}

QString PluginDeviceDescriptions::hidDeviceName(int vendorId, int productId)
{
    const auto hex = [](int value) { return QStringLiteral("%1").arg(uint(value), 4, 16, QLatin1Char('0')); };
    return hex(vendorId) + QLatin1Char(':') + hex(productId);
}

QString PluginDeviceDescriptions::uniqueId(const QString &candidate) const
{
    QString id = candidate;
    for (bool clash = true; clash;) {
        clash = false;
        for (const QJsonObject &description : m_cache) {
            if (description.value(kId).toString() == id) {
                id = CatalogueServices::randomDeviceId();
                clash = true;
                break;
            }
        }
    }
    return id;
}

QJsonObject PluginDeviceDescriptions::describe(const QString &modelKey, const QString &serialNumber)
{
    return cachedOrMade(modelKey, serialNumber, [&] {
        QJsonObject description;
        description.insert(kId, uniqueId(digestId(modelKey + serialNumber)));
        description.insert(QStringLiteral("name"), modelKey);
        description.insert(QStringLiteral("size"), sizeObject(gridFor(modelKey)));
        description.insert(QStringLiteral("type"), int(DeviceDatasheet::getOriginType(modelKey)));
        return description;
    });
}

QJsonObject PluginDeviceDescriptions::describeHidDevice(int vendorId, int productId, const QString &serialNumber)
{
    const QString name = hidDeviceName(vendorId, productId);
    // Each unit is its own entry: two light strips with the same ids must not share one
    // description, or plug-ins would address both under the first one's id and serial.
    // The first unit keeps the digest of the name as its id; later ones get unique ids.
    return cachedOrMade(name, serialNumber, [&] {
        QJsonObject description;
        description.insert(kId, uniqueId(digestId(name)));
        description.insert(QStringLiteral("name"), name);
        description.insert(QStringLiteral("size"), sizeObject(QSize(1, 1)));
        description.insert(QStringLiteral("type"), 0);
        description.insert(QStringLiteral("hardwareInfo"),
                           QJsonObject{{QStringLiteral("vid"), vendorId},
                                       {QStringLiteral("pid"), productId},
                                       {QStringLiteral("serialNumber"), serialNumber}});
        return description;
    });
}

QJsonObject PluginDeviceDescriptions::cachedOrMade(const QString &name, const QString &serialNumber,
                                                   const std::function<QJsonObject()> &make)
{
    // The cache key keeps name and serial number apart (the id digest does not), so
    // "AB" + "C" and "A" + "BC" are two devices.
    const QString cacheKey = name + QChar(0x1F) + serialNumber;
    QMutexLocker locker(&m_mutex);
    const auto cached = m_cache.constFind(cacheKey);
    if (cached != m_cache.cend())
        return cached.value();
    const QJsonObject description = make();
    m_cache.insert(cacheKey, description);
    return description;
}
