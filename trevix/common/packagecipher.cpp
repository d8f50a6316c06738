/*
 * Seals and opens byte arrays with AES-256-GCM through OpenSSL, keeping no state between calls.
 * The two-argument forms fetch the key and pass it to the three-argument ones, which do the work.
 * The kind picks the magic, so a container of one kind does not open as another. Failures return
 * an empty array, and so does opening a container that was sealed from empty content.
 */
#include "packagecipher.h"

#include <QCryptographicHash>

#include <openssl/evp.h>
#include <openssl/rand.h>

#include <memory>

#include "utilities.h"

namespace {

constexpr int kMagicSize = 8;
constexpr int kNonceSize = 12;
constexpr int kTagSize = 16;
constexpr int kKeySize = 32;

using CipherContext = std::unique_ptr<EVP_CIPHER_CTX, decltype(&EVP_CIPHER_CTX_free)>;

// The default key is derived rather than written out, so it does not sit in the binary as
// one searchable block; it is the same on every installation by design.
QByteArray defaultKey()
{
    // The parts, their order and the 0x1f byte after each one all feed the hash: changing any of
    // them changes the key, and containers sealed with the old one no longer open.
    QByteArray seed;
    const char parts[][8] = {"Trevix", "package", "content", "v1"};
    for (const char *part : parts)
        seed.append(part).append('\x1f');
    return QCryptographicHash::hash(seed, QCryptographicHash::Sha256);
}

} // namespace

QByteArray PackageCipher::magic(Kind kind)
{
    switch (kind) {
    case Kind::Animation: return QByteArrayLiteral("TRVXMBG1");
    case Kind::Token: return QByteArrayLiteral("TRVXTOK1");
    case Kind::Package: break;
    }
    return QByteArrayLiteral("TRVXPKG1");
}

bool PackageCipher::hasMagic(const QByteArray &data, Kind kind)
{
    return data.startsWith(magic(kind));
}

QByteArray PackageCipher::key()
{
    // Read again on each call. 64 hexadecimal digits decode to the 32 bytes needed; another
    // length, such as 62 digits giving 31 bytes, silently selects the default key.
    const QByteArray configured =
        QByteArray::fromHex(Utilities::settingsValue(QStringLiteral("PackageCipher/key")).toString().toLatin1());
    return configured.size() == kKeySize ? configured : defaultKey();
}

QByteArray PackageCipher::encrypt(const QByteArray &plain, Kind kind)
{
    return encrypt(plain, kind, key());
}

QByteArray PackageCipher::decrypt(const QByteArray &data, Kind kind)
{
    return decrypt(data, kind, key());
}

QByteArray PackageCipher::encrypt(const QByteArray &plain, Kind kind, const QByteArray &keyBytes)
{
    const QByteArray header = magic(kind);
    if (keyBytes.size() != kKeySize)
        return QByteArray();
    // A fresh nonce for each container, because GCM breaks down when one repeats under the same
    // key; without random bytes nothing is sealed.
    QByteArray nonce(kNonceSize, '\0');
    if (RAND_bytes(reinterpret_cast<unsigned char *>(nonce.data()), kNonceSize) != 1)
        return QByteArray();

    CipherContext context(EVP_CIPHER_CTX_new(), EVP_CIPHER_CTX_free);
    if (!context)
        return QByteArray();
    QByteArray out = header + nonce;
    // Sized before the pointer below is taken, since resizing may move the buffer. For 100 plain
    // bytes: 8 + 12 + 100 + 16 = 136, cipher text from offset 20, tag from 120.
    out.resize(kMagicSize + kNonceSize + plain.size() + kTagSize);
    auto *cipherText = reinterpret_cast<unsigned char *>(out.data()) + kMagicSize + kNonceSize;
    int length = 0;
    int total = 0;
    // The update with a null output passes the magic as authenticated data and has to precede the
    // content.
    if (EVP_EncryptInit_ex(context.get(), EVP_aes_256_gcm(), nullptr,
                           reinterpret_cast<const unsigned char *>(keyBytes.constData()),
                           reinterpret_cast<const unsigned char *>(nonce.constData())) != 1
        || EVP_EncryptUpdate(context.get(), nullptr, &length,
                             reinterpret_cast<const unsigned char *>(header.constData()), kMagicSize) != 1
        || EVP_EncryptUpdate(context.get(), cipherText, &length,
                             reinterpret_cast<const unsigned char *>(plain.constData()), int(plain.size())) != 1)
        return QByteArray();
    // Each update overwrites the length, so only the last one's value, the content's, is counted.
    total = length;
    if (EVP_EncryptFinal_ex(context.get(), cipherText + total, &length) != 1)
        return QByteArray();
    total += length;
    // The tag exists only once the final call has succeeded.
    if (EVP_CIPHER_CTX_ctrl(context.get(), EVP_CTRL_GCM_GET_TAG, kTagSize, cipherText + total) != 1)
        return QByteArray();
    return out;
}

QByteArray PackageCipher::decrypt(const QByteArray &data, Kind kind, const QByteArray &keyBytes)
{
    const QByteArray header = magic(kind);
    // The size check keeps the cipher length below from going negative; 36 bytes, an empty
    // content, is the least accepted.
    if (!data.startsWith(header) || data.size() < kMagicSize + kNonceSize + kTagSize || keyBytes.size() != kKeySize)
        return QByteArray();
    const auto *bytes = reinterpret_cast<const unsigned char *>(data.constData());
    const unsigned char *nonce = bytes + kMagicSize;
    const unsigned char *cipherText = nonce + kNonceSize;
    const int cipherSize = int(data.size()) - kMagicSize - kNonceSize - kTagSize;
    QByteArray tag = data.right(kTagSize);

    CipherContext context(EVP_CIPHER_CTX_new(), EVP_CIPHER_CTX_free);
    if (!context)
        return QByteArray();
    QByteArray plain(cipherSize, '\0');
    int length = 0;
    int total = 0;
    if (EVP_DecryptInit_ex(context.get(), EVP_aes_256_gcm(), nullptr,
                           reinterpret_cast<const unsigned char *>(keyBytes.constData()), nonce) != 1
        || EVP_DecryptUpdate(context.get(), nullptr, &length, bytes, kMagicSize) != 1
        || EVP_DecryptUpdate(context.get(), reinterpret_cast<unsigned char *>(plain.data()), &length,
                             cipherText, cipherSize) != 1)
        return QByteArray();
    total = length;
    // The expected tag must be set before the final call, which compares it. Until that succeeds
    // the decrypted bytes are unverified and must not be returned.
    if (EVP_CIPHER_CTX_ctrl(context.get(), EVP_CTRL_GCM_SET_TAG, kTagSize, tag.data()) != 1)
        return QByteArray();
    if (EVP_DecryptFinal_ex(context.get(), reinterpret_cast<unsigned char *>(plain.data()) + total, &length) != 1)
        return QByteArray(); // wrong key or altered content
    total += length;
    plain.truncate(total);
    return plain;
}
