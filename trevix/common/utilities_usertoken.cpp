// The signed-in user's account token. It is kept in the settings store sealed with
// AES-256-GCM under a random key of this installation, which lives in a file only the user
// may read; neither the token nor a key of it ever sits in the settings file in the clear.
#include "utilities.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <fcntl.h>
#include <openssl/rand.h>
#include <unistd.h>

#include "packagecipher.h"

namespace {

constexpr int kKeySize = 32;
const QString kTokenKey = QStringLiteral("UserToken/token");

QString keyFilePath()
{
    return QDir(Utilities::getTrevixConfigPath()).filePath(QStringLiteral("UserToken.key"));
}

QByteArray readKey()
{
    QFile file(keyFilePath());
    if (!file.open(QIODevice::ReadOnly))
        return QByteArray();
    const QByteArray key = file.read(kKeySize + 1);
    return key.size() == kKeySize ? key : QByteArray();
}

// A new key, created readable and writable by the owner only from its first byte on.
QByteArray createKey()
{
    QByteArray key(kKeySize, '\0');
    if (RAND_bytes(reinterpret_cast<unsigned char *>(key.data()), kKeySize) != 1)
        return QByteArray();
    QDir().mkpath(Utilities::getTrevixConfigPath());
    const QByteArray path = QFile::encodeName(keyFilePath());
    ::unlink(path.constData());
    const int fd = ::open(path.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (fd < 0)
        return QByteArray();
    const bool written = ::write(fd, key.constData(), kKeySize) == kKeySize;
    ::close(fd);
    return written ? key : QByteArray();
}

} // namespace

bool Utilities::saveUserToken(const QString &token)
{
    if (token.isEmpty()) {
        removeUserToken();
        return true;
    }
    QByteArray key = readKey();
    if (key.isEmpty())
        key = createKey();
    if (key.isEmpty())
        return false;
    const QByteArray sealed = PackageCipher::encrypt(token.toUtf8(), PackageCipher::Kind::Token, key);
    if (sealed.isEmpty())
        return false;
    setSettingsValue(kTokenKey, QString::fromLatin1(sealed.toBase64()));
    return true;
}

void Utilities::removeUserToken()
{
    removeSettingsValue(kTokenKey);
}

QString Utilities::getUserTokenDecryptECB()
{
    const QByteArray sealed = QByteArray::fromBase64(settingsValue(kTokenKey).toString().toLatin1());
    if (sealed.isEmpty())
        return QString();
    return QString::fromUtf8(PackageCipher::decrypt(sealed, PackageCipher::Kind::Token, readKey()));
}

QString Utilities::getUserToken()
{
    return getUserTokenDecryptECB();
}
