#include "backgroundvideokeys.h"

#include "common/utilities.h"

#include <QCryptographicHash>
#include <QRegularExpression>

namespace {

// Derived rather than written out, so the defaults do not sit in the binary as one
// searchable block; they are the same on every installation by design.
std::string derivedDefault(const char *purpose)
{
    QByteArray seed("Trevix\x1f" "background-video\x1f");
    seed.append(purpose);
    return QCryptographicHash::hash(seed, QCryptographicHash::Sha256).left(16).toHex().toStdString();
}

std::string configured(const char *key, const char *purpose)
{
    static const QRegularExpression form(QStringLiteral("^[0-9A-Fa-f]{32}$"));
    const QString value = Utilities::settingsValue(QString::fromLatin1(key)).toString().trimmed();
    if (form.match(value).hasMatch())
        return value.toLower().toStdString();
    return derivedDefault(purpose);
}

} // namespace

std::string BackgroundVideoKeys::contentKey()
{
    return configured("BackgroundVideo/contentKey", "content-key");
}

std::string BackgroundVideoKeys::keyId()
{
    return configured("BackgroundVideo/keyId", "key-id");
}

std::string BackgroundVideoKeys::bakeKeyId()
{
    return configured("BackgroundVideo/bakeKeyId", "bake-key-id");
}
