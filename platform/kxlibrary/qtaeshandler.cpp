#include "kxlibrary/qtaeshandler.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMutex>
#include <QStandardPaths>

#include <openssl/evp.h>
#include <openssl/rand.h>

#include <memory>

#include <cerrno>
#include <cstdlib>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

// libsecret's headers use "signals" as a member name, which Qt defines as a macro.
#undef signals
#include <libsecret/secret.h>
#define signals Q_SIGNALS

namespace {

const QString kSecretForm = QStringLiteral("secret-service:user-token");
const QString kSealedPrefix = QStringLiteral("gcm1:");
const QByteArray kAssociatedData = "trevix-user-token-v1";
constexpr int kKeyBytes = 32;
constexpr int kNonceBytes = 12;
constexpr int kTagBytes = 16;

struct TokenSettings
{
    QMutex mutex;
    bool secretServiceEnabled = true;
    QString keyFilePath;
    QString keyringEdition;
    QString keyringLocation;
};

TokenSettings &settings()
{
    static TokenSettings s;
    return s;
}

const SecretSchema *tokenSchema()
{
    static const SecretSchema schema = {
        "org.quenby.Trevix.UserToken",
        SECRET_SCHEMA_NONE,
        {{"kind", SECRET_SCHEMA_ATTRIBUTE_STRING},
         {"edition", SECRET_SCHEMA_ATTRIBUTE_STRING},
         {"location", SECRET_SCHEMA_ATTRIBUTE_STRING},
         {nullptr, SecretSchemaAttributeType(0)}},
        0, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr};
    return &schema;
}

// Only a bus that is already there: asking GLib for one would start a new one on demand.
bool sessionBusRunning()
{
    if (!qEnvironmentVariableIsEmpty("DBUS_SESSION_BUS_ADDRESS"))
        return true;
    const QByteArray runtime = qgetenv("XDG_RUNTIME_DIR");
    return !runtime.isEmpty() && QFileInfo::exists(QFile::decodeName(runtime) + QStringLiteral("/bus"));
}

bool secretServiceWanted()
{
    QMutexLocker lock(&settings().mutex);
    return settings().secretServiceEnabled && sessionBusRunning();
}

// The keyring entry of this edition and data location: installations and editions that share
// a desktop session never read or clear each other's token.
struct KeyringScope
{
    QByteArray edition;
    QByteArray location;
};

KeyringScope keyringScope()
{
    QMutexLocker lock(&settings().mutex);
    const QString edition = settings().keyringEdition.isEmpty() ? QCoreApplication::applicationName()
                                                                : settings().keyringEdition;
    const QString location = settings().keyringLocation.isEmpty()
        ? QStandardPaths::writableLocation(QStandardPaths::AppDataLocation)
        : settings().keyringLocation;
    return {edition.toUtf8(), QDir::cleanPath(location).toUtf8()};
}

bool storeInSecretService(const QString &token)
{
    const KeyringScope scope = keyringScope();
    const QByteArray label = "Trevix user token (" + scope.edition + ")";
    const QByteArray secret = token.toUtf8();
    GError *error = nullptr;
    const gboolean stored = secret_password_store_sync(
        tokenSchema(), SECRET_COLLECTION_DEFAULT, label.constData(), secret.constData(), nullptr, &error, "kind",
        "user-token", "edition", scope.edition.constData(), "location", scope.location.constData(), nullptr);
    if (error) {
        qInfo("Secret Service not used for the user token: %s", error->message);
        g_error_free(error);
        return false;
    }
    return stored;
}

QString lookUpInSecretService()
{
    const KeyringScope scope = keyringScope();
    GError *error = nullptr;
    gchar *password = secret_password_lookup_sync(tokenSchema(), nullptr, &error, "kind", "user-token", "edition",
                                                  scope.edition.constData(), "location", scope.location.constData(),
                                                  nullptr);
    if (error) {
        qWarning("The user token cannot be read from the Secret Service: %s", error->message);
        g_error_free(error);
    }
    if (!password)
        return QString();
    const QString token = QString::fromUtf8(password);
    secret_password_free(password);
    return token;
}

void clearSecretService()
{
    const KeyringScope scope = keyringScope();
    GError *error = nullptr;
    secret_password_clear_sync(tokenSchema(), nullptr, &error, "kind", "user-token", "edition",
                               scope.edition.constData(), "location", scope.location.constData(), nullptr);
    if (error) {
        qWarning("The user token cannot be removed from the Secret Service: %s", error->message);
        g_error_free(error);
    }
}

QString defaultKeyFilePath()
{
    return QStandardPaths::writableLocation(QStandardPaths::AppDataLocation) + QStringLiteral("/config/token.key");
}

// Writes a new random key beside path through a temporary file, so that the key file is
// never seen empty or short: linked into place when there is none (another process that
// made one meanwhile wins), renamed over an incomplete one when replace is set.
QByteArray writeNewKey(const QString &path, bool replace = false)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QByteArray key(kKeyBytes, '\0');
    if (RAND_bytes(reinterpret_cast<unsigned char *>(key.data()), kKeyBytes) != 1)
        return QByteArray();
    QByteArray temporary = QFile::encodeName(path) + ".XXXXXX";
    const int out = ::mkostemp(temporary.data(), O_CLOEXEC); // mode 0600
    if (out < 0)
        return QByteArray();
    const bool written = ::write(out, key.constData(), kKeyBytes) == kKeyBytes && ::fsync(out) == 0;
    ::close(out);
    const QByteArray nativePath = QFile::encodeName(path);
    bool placed = false;
    if (written)
        placed = replace ? ::rename(temporary.constData(), nativePath.constData()) == 0
                         : ::link(temporary.constData(), nativePath.constData()) == 0;
    ::unlink(temporary.constData());
    return placed ? key : QByteArray();
}

// Moves whatever lies at the key's path out of the way (a file, a folder or a link, never
// what a link points to) under "<name>.damaged-<time>", kept for whoever wants to look at it.
void setKeyFileAside(const QString &path, const char *why)
{
    const QByteArray nativePath = QFile::encodeName(path);
    const QString stamp = QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd-HHmmss"));
    for (int n = 0; n < 100; ++n) {
        const QString aside = n == 0 ? QStringLiteral("%1.damaged-%2").arg(path, stamp)
                                     : QStringLiteral("%1.damaged-%2-%3").arg(path, stamp).arg(n);
        struct stat existing {};
        if (::lstat(QFile::encodeName(aside).constData(), &existing) == 0)
            continue;
        if (::rename(nativePath.constData(), QFile::encodeName(aside).constData()) == 0) {
            qWarning("The token key file %s %s; it was set aside as %s and a new key is made at the next sign-in",
                     qPrintable(path), why, qPrintable(aside));
        }
        return; // renamed, or gone meanwhile (another process set it aside)
    }
}

// Reads the installation key, creating it (mode 0600, never readable by others even for a
// moment) when create is set and there is none. Only a regular file of exactly 32 bytes that
// belongs to this user is a key. An empty or short file of this user's is what a crash while
// the key was first written leaves; nothing can have been sealed under it, and it is
// replaced. Anything else at the path (a longer file, a folder, a link, a file of another
// user) cannot be a key this installation sealed anything under either: it counts as absent
// and is set aside, so the next sign-in makes a new key.
QByteArray installationKey(bool create)
{
    const QString path = QtAESHandler::keyFilePath();
    const QByteArray nativePath = QFile::encodeName(path);
    for (int attempt = 0; attempt < 3; ++attempt) {
        // No link is followed and nothing waits for a writer (a FIFO at the path).
        const int fd = ::open(nativePath.constData(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK);
        if (fd < 0) {
            if (errno == ELOOP) {
                setKeyFileAside(path, "is a symbolic link");
                continue;
            }
            if (!create || errno != ENOENT)
                return QByteArray();
            const QByteArray key = writeNewKey(path);
            if (!key.isEmpty())
                return key;
            continue; // another process made it meanwhile: use theirs
        }
        struct stat info {};
        const char *problem = nullptr;
        if (::fstat(fd, &info) != 0)
            problem = "cannot be examined";
        else if (!S_ISREG(info.st_mode))
            problem = S_ISDIR(info.st_mode) ? "is a folder" : "is not a regular file";
        else if (info.st_uid != ::geteuid())
            problem = "belongs to another user";
        else if (info.st_size < kKeyBytes && create) {
            ::close(fd);
            qWarning("The token key file %s is incomplete and is replaced", qPrintable(path));
            return writeNewKey(path, true);
        } else if (info.st_size != kKeyBytes)
            problem = "does not hold a key of 32 bytes";
        if (problem) {
            ::close(fd);
            setKeyFileAside(path, problem);
            continue;
        }
        if (info.st_mode & 077)
            ::fchmod(fd, 0600); // a key others could read is tightened at once
        QByteArray key(kKeyBytes + 1, '\0');
        const ssize_t got = ::read(fd, key.data(), key.size());
        ::close(fd);
        if (got == kKeyBytes) {
            key.truncate(kKeyBytes);
            return key;
        }
        // It changed between the check and the read: look again.
    }
    return QByteArray();
}

} // namespace

void QtAESHandler::setSecretServiceEnabled(bool enabled)
{
    QMutexLocker lock(&settings().mutex);
    settings().secretServiceEnabled = enabled;
}

void QtAESHandler::setKeyringScope(const QString &edition, const QString &dataLocation)
{
    QMutexLocker lock(&settings().mutex);
    settings().keyringEdition = edition;
    settings().keyringLocation = dataLocation;
}

void QtAESHandler::setKeyFilePath(const QString &path)
{
    QMutexLocker lock(&settings().mutex);
    settings().keyFilePath = path;
}

QString QtAESHandler::keyFilePath()
{
    QMutexLocker lock(&settings().mutex);
    return settings().keyFilePath.isEmpty() ? defaultKeyFilePath() : settings().keyFilePath;
}

QString QtAESHandler::sealWithKey(const QString &token, const QByteArray &key)
{
    if (key.size() != kKeyBytes)
        return QString();
    const QByteArray plain = token.toUtf8();
    QByteArray nonce(kNonceBytes, '\0');
    if (RAND_bytes(reinterpret_cast<unsigned char *>(nonce.data()), kNonceBytes) != 1)
        return QString();
    QByteArray cipher(plain.size() + kTagBytes, '\0');
    std::unique_ptr<EVP_CIPHER_CTX, void (*)(EVP_CIPHER_CTX *)> ctx(EVP_CIPHER_CTX_new(), EVP_CIPHER_CTX_free);
    int length = 0, total = 0;
    auto *out = reinterpret_cast<unsigned char *>(cipher.data());
    const bool ok = ctx
        && EVP_EncryptInit_ex(ctx.get(), EVP_aes_256_gcm(), nullptr, nullptr, nullptr) == 1
        && EVP_CIPHER_CTX_ctrl(ctx.get(), EVP_CTRL_GCM_SET_IVLEN, kNonceBytes, nullptr) == 1
        && EVP_EncryptInit_ex(ctx.get(), nullptr, nullptr, reinterpret_cast<const unsigned char *>(key.constData()),
                              reinterpret_cast<const unsigned char *>(nonce.constData())) == 1
        && EVP_EncryptUpdate(ctx.get(), nullptr, &length, reinterpret_cast<const unsigned char *>(kAssociatedData.constData()),
                             int(kAssociatedData.size())) == 1
        && EVP_EncryptUpdate(ctx.get(), out, &length, reinterpret_cast<const unsigned char *>(plain.constData()),
                             int(plain.size())) == 1
        && ((total = length), EVP_EncryptFinal_ex(ctx.get(), out + total, &length) == 1)
        && EVP_CIPHER_CTX_ctrl(ctx.get(), EVP_CTRL_GCM_GET_TAG, kTagBytes, out + total + length) == 1;
    if (!ok)
        return QString();
    return kSealedPrefix + QString::fromLatin1((nonce + cipher).toBase64());
}

QString QtAESHandler::openWithKey(const QString &sealed, const QByteArray &key)
{
    if (key.size() != kKeyBytes || !sealed.startsWith(kSealedPrefix))
        return QString();
    const auto decoded = QByteArray::fromBase64Encoding(sealed.mid(kSealedPrefix.size()).toLatin1(),
                                                        QByteArray::AbortOnBase64DecodingErrors);
    if (!decoded || decoded.decoded.size() < kNonceBytes + kTagBytes)
        return QString();
    const QByteArray &bytes = decoded.decoded;
    const QByteArray nonce = bytes.left(kNonceBytes);
    const QByteArray cipher = bytes.mid(kNonceBytes, bytes.size() - kNonceBytes - kTagBytes);
    QByteArray tag = bytes.right(kTagBytes);
    QByteArray plain(cipher.size(), '\0');
    std::unique_ptr<EVP_CIPHER_CTX, void (*)(EVP_CIPHER_CTX *)> ctx(EVP_CIPHER_CTX_new(), EVP_CIPHER_CTX_free);
    int length = 0;
    auto *out = reinterpret_cast<unsigned char *>(plain.data());
    const bool ok = ctx
        && EVP_DecryptInit_ex(ctx.get(), EVP_aes_256_gcm(), nullptr, nullptr, nullptr) == 1
        && EVP_CIPHER_CTX_ctrl(ctx.get(), EVP_CTRL_GCM_SET_IVLEN, kNonceBytes, nullptr) == 1
        && EVP_DecryptInit_ex(ctx.get(), nullptr, nullptr, reinterpret_cast<const unsigned char *>(key.constData()),
                              reinterpret_cast<const unsigned char *>(nonce.constData())) == 1
        && EVP_DecryptUpdate(ctx.get(), nullptr, &length, reinterpret_cast<const unsigned char *>(kAssociatedData.constData()),
                             int(kAssociatedData.size())) == 1
        && EVP_DecryptUpdate(ctx.get(), out, &length, reinterpret_cast<const unsigned char *>(cipher.constData()),
                             int(cipher.size())) == 1
        && EVP_CIPHER_CTX_ctrl(ctx.get(), EVP_CTRL_GCM_SET_TAG, kTagBytes, tag.data()) == 1
        && EVP_DecryptFinal_ex(ctx.get(), out + length, &length) == 1;
    return ok ? QString::fromUtf8(plain) : QString();
}

QString QtAESHandler::encryptECB(const QString &token)
{
    if (token.isEmpty())
        return QString();
    if (secretServiceWanted() && storeInSecretService(token))
        return kSecretForm;
    return sealWithKey(token, installationKey(true));
}

QString QtAESHandler::decryptECB(const QString &stored)
{
    if (stored == kSecretForm)
        return secretServiceWanted() ? lookUpInSecretService() : QString();
    if (stored.startsWith(kSealedPrefix))
        return openWithKey(stored, installationKey(false));
    return QString();
}

QString QtAESHandler::sealWithInstallationKey(const QString &text)
{
    return sealWithKey(text, installationKey(true));
}

QString QtAESHandler::openWithInstallationKey(const QString &sealed)
{
    return openWithKey(sealed, installationKey(false));
}

bool QtAESHandler::isStoredForm(const QString &text)
{
    return text == kSecretForm || text.startsWith(kSealedPrefix);
}

void QtAESHandler::forgetToken(const QString &stored)
{
    if (stored == kSecretForm && secretServiceWanted())
        clearSecretService();
}
