#include "customsoftwareinfofetcher.h"

#include <QHash>

namespace {

struct ProviderRecord
{
    QString portalBaseUrl; // ends with "/"; empty: the edition has no portal
    QSize mainWindowSize;
};

const QSize kDefaultMainWindowSize(1120, 800);

// Only editions whose owner runs a portal or asks for another window size have a record.
const QHash<QString, ProviderRecord> &providerRecords()
{
    static const QHash<QString, ProviderRecord> records = {
        {QStringLiteral("Quenby"), {QStringLiteral("https://ondrel.quenby.example/"), kDefaultMainWindowSize}},
        {QStringLiteral("VONTREL"), {QStringLiteral("https://ondrel.vontrel.example/"), kDefaultMainWindowSize}},
        {QStringLiteral("GRAVOS_DECK"), {QStringLiteral("https://portal.gravosdeck.example/"), QSize(1180, 820)}},
        {QStringLiteral("Ondavis"), {QString(), QSize(1200, 820)}},
        {QStringLiteral("pelbrix"), {QStringLiteral("https://ondrel.pelbrix.example/"), kDefaultMainWindowSize}},
    };
    return records;
}

} // namespace

QSize CustomSoftwareInfoFetcher::buildMainWindowSize(const QString &editionId)
{
    const auto record = providerRecords().constFind(editionId);
    return record == providerRecords().constEnd() ? kDefaultMainWindowSize : record->mainWindowSize;
}

QString CustomSoftwareInfoFetcher::buildOndrelBaseUrl(const QString &editionId)
{
    return providerRecords().value(editionId).portalBaseUrl;
}

QString CustomSoftwareInfoFetcher::buildOndrelHomeUrl(const QString &editionId)
{
    return buildOndrelBaseUrl(editionId);
}

QString CustomSoftwareInfoFetcher::buildOndrelContentUploadUrl(const QString &editionId)
{
    const QString base = buildOndrelBaseUrl(editionId);
    return base.isEmpty() ? QString() : base + QStringLiteral("contentUpload");
}
