#include "mainwindow/openrequest.h"

#include <QRegularExpression>
#include <QStringList>
#include <QUrl>

namespace {

// The packages a second start or a file-open installs, by suffix (any case).
struct PackageType
{
    const char *suffix;
    OpenRequest::Kind kind;
    const char *what;
};
const PackageType kPackageTypes[] = {
    {".doVideva", OpenRequest::Kind::PluginArchive, "plug-ins"},
    {".polvekPlugin", OpenRequest::Kind::PluginArchive, "plug-ins"},
    {".kxScenePack", OpenRequest::Kind::ScenePack, "scene packs"},
    {".trevixProfile", OpenRequest::Kind::SceneArchive, "scenes"},
    {".kxprofile", OpenRequest::Kind::SceneArchive, "scenes"},
    {".polvekProfile", OpenRequest::Kind::SceneArchive, "scenes"},
    {".kxicon", OpenRequest::Kind::IconPack, "icon packs"},
    {".polvekIcon", OpenRequest::Kind::OtherLineIconPack, "icon packs"},
    {".kxaction", OpenRequest::Kind::Action, "actions"},
    {".kxbundle", OpenRequest::Kind::Bundle, "bundles"},
    {".kxtheme", OpenRequest::Kind::Theme, "themes"},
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
    QString what;
    const auto close = [&] {
        if (!what.isEmpty())
            groups << QStringLiteral("%1 (%2)").arg(what, suffixes.join(QStringLiteral(", ")));
        suffixes.clear();
    };
    for (const PackageType &type : kPackageTypes) {
        if (what != QLatin1String(type.what)) {
            close();
            what = QLatin1String(type.what);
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
