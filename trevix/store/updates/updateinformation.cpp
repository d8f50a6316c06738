/*
 * Turns the bytes of a downloaded JSON document into an UpdateInformation, or refuses the whole
 * document. parse reads the fields first and then tests them in turn, and the first failed test
 * ends it with a translated reason. The caller tells success from refusal by the version alone: it
 * is empty in each refused result and a checked dotted number in an accepted one.
 */
#include "store/updates/updateinformation.h"

#include "common/languageutilities.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <QUrl>

bool UpdateInformation::isHttps(const QString &address)
{
    const QUrl url(address, QUrl::StrictMode);
    return url.isValid() && url.scheme() == QLatin1String("https") && !url.host().isEmpty();
}

bool UpdateInformation::isShortDottedVersion(const QString &version)
{
    static const QRegularExpression dotted(QStringLiteral("^[0-9]{1,9}(\\.[0-9]{1,9}){0,5}$"));
    return version.size() <= kMaxVersionLength && dotted.match(version).hasMatch();
}

UpdateInformation UpdateInformation::parse(const QByteArray &document, QString *error)
{
    // Returns a fresh object instead of the half-filled info, so no field of a refused document
    // reaches the caller.
    auto refuse = [error](const QString &why) {
        if (error)
            *error = why;
        return UpdateInformation();
    };
    QJsonParseError parseError{};
    const QJsonDocument json = QJsonDocument::fromJson(document, &parseError);
    if (parseError.error != QJsonParseError::NoError || !json.isObject())
        return refuse(LanguageUtilities::text("UpdateInfoNotObject", QStringLiteral("The update information is not a JSON object.")));
    // A missing or non-object "Software" gives an empty object here, which then ends in the "names
    // no version" refusal.
    const QJsonObject software = json.object().value(QStringLiteral("Software")).toObject();
    UpdateInformation info;
    info.version = software.value(QStringLiteral("Version")).toString().trimmed();
    if (info.version.isEmpty())
        return refuse(LanguageUtilities::text("UpdateInfoNoVersion", QStringLiteral("The update information names no version.")));
    if (!isShortDottedVersion(info.version))
        return refuse(LanguageUtilities::text("UpdateInfoBadVersion", QStringLiteral("The update information names a version that is not a short dotted number.")));
    info.packageUrl = software.value(QStringLiteral("packageURL")).toString().trimmed();
    // Lowered because the pattern below and the updater's comparison with a computed digest both
    // use lower-case hex.
    info.sha256 = software.value(QStringLiteral("sha256")).toString().trimmed().toLower();
    info.notesUrl = software.value(QStringLiteral("notesURL")).toString().trimmed();
    info.downloadPage = software.value(QStringLiteral("downloadPage")).toString().trimmed();
    // An absent address is allowed at this point; whether enough addresses are present is tested
    // last.
    for (const QString &address : {info.packageUrl, info.notesUrl, info.downloadPage}) {
        if (!address.isEmpty() && !isHttps(address))
            return refuse(LanguageUtilities::text("UpdateInfoAddressNotHttps", QStringLiteral("The update information names an address that is not https: %1")).arg(address));
    }
    static const QRegularExpression hex(QStringLiteral("^[0-9a-f]{64}$"));
    if (!info.packageUrl.isEmpty() && !hex.match(info.sha256).hasMatch())
        return refuse(LanguageUtilities::text("UpdateInfoBadChecksum", QStringLiteral("The update information gives the package without a valid SHA-256.")));
    // Callers rely on this: when packageUrl is empty, downloadPage can be opened without another
    // test.
    if (info.packageUrl.isEmpty() && info.downloadPage.isEmpty())
        return refuse(LanguageUtilities::text("UpdateInfoNoPackage", QStringLiteral("The update information names neither a package nor a download page.")));
    // Clears a message left in the caller's string by an earlier call.
    if (error)
        error->clear();
    return info;
}
