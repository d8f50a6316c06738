#include "mainwindow/openrequest.h"

#include "common/languageutilities.h"

#include <QRegularExpression>
#include <QStringList>
#include <QUrl>

namespace {

// The packages a second start or a file-open installs, by suffix (any case).
struct PackageType
{
    const char *suffix;
    OpenRequest::Kind kind;
    const char *whatKey; // the kind's name in the tables
    const char *what;
};
const PackageType kPackageTypes[] = {
    {".doVideva", OpenRequest::Kind::PluginArchive, "PackageKindPlugins", "plug-ins"},
    {".polvekPlugin", OpenRequest::Kind::PluginArchive, "PackageKindPlugins", "plug-ins"},
    {".kxScenePack", OpenRequest::Kind::ScenePack, "PackageKindScenePacks", "scene packs"},
    {".trevixProfile", OpenRequest::Kind::SceneArchive, "PackageKindScenes", "scenes"},
    {".kxprofile", OpenRequest::Kind::SceneArchive, "PackageKindScenes", "scenes"},
    {".polvekProfile", OpenRequest::Kind::SceneArchive, "PackageKindScenes", "scenes"},
    {".kxicon", OpenRequest::Kind::IconPack, "PackageKindIconPacks", "icon packs"},
    {".polvekIcon", OpenRequest::Kind::OtherLineIconPack, "PackageKindIconPacks", "icon packs"},
    {".kxaction", OpenRequest::Kind::Action, "PackageKindActions", "actions"},
    {".kxbundle", OpenRequest::Kind::Bundle, "PackageKindBundles", "bundles"},
    {".kxtheme", OpenRequest::Kind::Theme, "PackageKindThemes", "themes"},
};

} // namespace

OpenRequest::Kind OpenRequest::kindOf(const QString &name)
{
    for (const PackageType &type : kPackageTypes) {
        if (name.endsWith(QLatin1String(type.suffix), Qt::CaseInsensitive))
            return type.kind;
    }
    return Kind::None;
}

QString OpenRequest::packageTypesText()
{
    // "plug-ins (.doVideva, .polvekPlugin), scene packs (.kxScenePack), ..."
    QStringList groups;
    QStringList suffixes;
    const PackageType *group = nullptr;
    const auto close = [&] {
        if (group)
            groups << QStringLiteral("%1 (%2)").arg(LanguageUtilities::text(group->whatKey, QLatin1String(group->what)),
                                                   suffixes.join(QStringLiteral(", ")));
        suffixes.clear();
    };
    for (const PackageType &type : kPackageTypes) {
        if (!group || qstrcmp(group->what, type.what) != 0) {
            close();
            group = &type;
        }
        suffixes << QLatin1String(type.suffix);
    }
    close();
    return groups.join(QStringLiteral(", "));
}

OpenRequest OpenRequest::parse(const QString &request)
{
    OpenRequest parsed;
    const QStringList parts = request.split(QLatin1Char(';'), Qt::KeepEmptyParts);
    if (parts.size() < 2 || parts.at(1) == QLatin1String("--RunInBackground"))
        return parsed;
    parsed.windowOnly = false;
    QString payload = parts.at(1);

    const QUrl url(payload, QUrl::TolerantMode);
    parsed.localPath = url.isLocalFile() ? url.toLocalFile() : payload;
    const QStringList schemeParts = payload.split(QStringLiteral("://"), Qt::KeepEmptyParts);
    if (schemeParts.size() >= 2) {
        payload = schemeParts.at(1);
        parsed.isLink = !url.isLocalFile();
    }
    parsed.payload = payload;
    if (!parsed.isLink)
        parsed.kind = kindOf(parsed.localPath);

    const QStringList query = payload.split(QLatin1Char('?'), Qt::KeepEmptyParts);
    if (query.size() >= 2) {
        parsed.hasQuery = true;
        parsed.origin = query.at(0);
        for (const QString &item : query.at(1).split(QLatin1Char('&'), Qt::KeepEmptyParts)) {
            if (item.startsWith(QLatin1String("event=")))
                parsed.event = item.mid(6);
            else if (item.startsWith(QLatin1String("token=")))
                parsed.token = item.mid(6);
            else if (item.startsWith(QLatin1String("productID=")))
                parsed.productId = item.mid(10);
        }
    }
    return parsed;
}

QString OpenRequest::redacted(const QString &request)
{
    static const QRegularExpression token(QStringLiteral("token=[^&;#]*"));
    QString text = request;
    return text.replace(token, QStringLiteral("token=(hidden)"));
}
