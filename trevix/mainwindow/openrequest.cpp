#include "mainwindow/openrequest.h"

#include <QRegularExpression>
#include <QStringList>
#include <QUrl>

OpenRequest::Kind OpenRequest::kindOf(const QString &name)
{
    const QString lower = name.toLower();
    const auto endsWith = [&lower](const char *suffix) { return lower.endsWith(QLatin1String(suffix)); };
    if (endsWith(".kxscenepack"))
        return Kind::ScenePack;
    if (endsWith(".trevixprofile") || endsWith(".kxprofile") || endsWith(".polvekprofile"))
        return Kind::SceneArchive;
    if (endsWith(".dovideva") || endsWith(".polvekplugin"))
        return Kind::PluginArchive;
    if (endsWith(".kxicon"))
        return Kind::IconPack;
    if (endsWith(".polvekicon"))
        return Kind::OtherLineIconPack;
    if (endsWith(".kxaction"))
        return Kind::Action;
    if (endsWith(".kxbundle"))
        return Kind::Bundle;
    if (endsWith(".kxtheme"))
        return Kind::Theme;
    return Kind::None;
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
