#include "keys/globaltitlestyle.h"

#include "common/utilities.h"

namespace {

struct Table
{
    QMutex mutex;
    QHash<QString, FontStyleGlobalData> entries;
};

Table &table()
{
    static Table instance;
    return instance;
}

FontStyleGlobalData readFromSettings(const QString &modelKey, const QString &serialNumber)
{
    const QString group = QStringLiteral("%1-%2-TitleStyle/").arg(modelKey, serialNumber);
    auto value = [&group](const char *key, const QVariant &fallback) {
        return Utilities::settingsValue(group + QLatin1String(key), fallback);
    };
    FontStyleGlobalData style;
    style.FontStyle = value("FontStyle", QString()).toString();
    style.TitleAlignment = value("TitleAlignment", QStringLiteral("bottom")).toString();
    style.FontUnderline = value("FontUnderline", false).toBool();
    style.FontFamily = value("FontFamily", Utilities::getSoftwareDefaultFontFamily()).toString();
    style.FontSize = value("FontSize", 10).toInt();
    style.ShowTitle = value("ShowTitle", true).toBool();
    style.TitleColor = value("TitleColor", QStringLiteral("#ffffff")).toString();
    return style;
}

} // namespace

FontStyleGlobalData GlobalTitleStyleTable::styleFor(const QString &modelKey, const QString &serialNumber)
{
    const QString key = modelKey + serialNumber;
    {
        QMutexLocker lock(&table().mutex);
        const auto it = table().entries.constFind(key);
        if (it != table().entries.constEnd())
            return *it;
    }
    insertDeviceFontStyleGlobal(modelKey, serialNumber);
    QMutexLocker lock(&table().mutex);
    return table().entries.value(key);
}

void GlobalTitleStyleTable::insertDeviceFontStyleGlobal(const QString &modelKey, const QString &serialNumber)
{
    const FontStyleGlobalData style = readFromSettings(modelKey, serialNumber);
    QMutexLocker lock(&table().mutex);
    table().entries.insert(modelKey + serialNumber, style);
}

bool GlobalTitleStyleTable::contains(const QString &modelKey, const QString &serialNumber)
{
    QMutexLocker lock(&table().mutex);
    return table().entries.contains(modelKey + serialNumber);
}

void GlobalTitleStyleTable::clear()
{
    QMutexLocker lock(&table().mutex);
    table().entries.clear();
}
