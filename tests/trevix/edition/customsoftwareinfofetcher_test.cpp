#include "edition/customsoftwareinfofetcher.h"
#include "edition/kxcoreconfiguration.h"
#include "kxlibrary/kxwebsocketserver.h"

#include <gtest/gtest.h>

namespace {

TEST(CustomSoftwareInfoFetcher, ProviderRecordsAndTheirDefaults)
{
    const struct
    {
        const char *edition;
        QSize size;
        const char *home;
    } cases[] = {
        {"Quenby", QSize(1120, 800), "https://ondrel.quenby.example/"},
        {"GRAVOS_DECK", QSize(1180, 820), "https://portal.gravosdeck.example/"},
        {"Ondavis", QSize(1200, 820), ""},   // a record without a portal
        {"NoSuchEdition", QSize(1120, 800), ""},
        {"quenby", QSize(1120, 800), ""},    // ids are exact
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.edition);
        const QString edition = QString::fromUtf8(c.edition);
        EXPECT_EQ(CustomSoftwareInfoFetcher::buildMainWindowSize(edition), c.size);
        EXPECT_EQ(CustomSoftwareInfoFetcher::buildOndrelHomeUrl(edition), QString::fromUtf8(c.home));
        const QString upload = CustomSoftwareInfoFetcher::buildOndrelContentUploadUrl(edition);
        EXPECT_EQ(upload, *c.home ? QString::fromUtf8(c.home) + QStringLiteral("contentUpload") : QString());
    }
}

TEST(CustomSoftwareInfoFetcher, PortalOriginsAreTheOriginsOfTheEditionsPortalPages)
{
    const QString edition = KXCoreConfiguration::buildEditionId();
    const QString home = CustomSoftwareInfoFetcher::buildOndrelHomeUrl(edition);
    const QStringList expected = home.isEmpty() ? QStringList() : QStringList{KXWebsocketServer::normalisedOrigin(home)};
    EXPECT_EQ(KXCoreConfiguration::getPortalOrigins(), expected);
    if (edition == QLatin1String("Quenby")) {
        EXPECT_EQ(KXCoreConfiguration::getPortalOrigins(), QStringList{QStringLiteral("https://ondrel.quenby.example")});
    }
}

} // namespace
