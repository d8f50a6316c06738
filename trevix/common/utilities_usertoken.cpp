// The signed-in user's account token. The settings store keeps only the form the device
// library's token store gives (QtAESHandler): a reference to the desktop's keyring, or the
// token sealed under this installation's key; never the token in the clear.
//
// Earlier versions sealed it under a key file of their own (config/UserToken.key). Such a
// record still reads back once; it is then sealed again the current way and that key file
// goes.
#include "utilities.h"

#include "kxlibrary/qtaeshandler.h"
#include "packagecipher.h"

#include <QDir>
#include <QFile>

namespace {

constexpr int kLegacyKeySize = 32;
const QString kTokenKey = QStringLiteral("UserToken/token");

QString legacyKeyFilePath()
{
    return QDir(Utilities::getTrevixConfigPath()).filePath(QStringLiteral("UserToken.key"));
}

QString storedRecord()
{
    return Utilities::settingsValue(kTokenKey).toString();
}

// The token of a record of the earlier form; "" when it is not one or its key is gone.
QString openLegacyRecord(const QString &record)
{
    QFile file(legacyKeyFilePath());
    if (!file.open(QIODevice::ReadOnly))
        return QString();
    const QByteArray key = file.read(kLegacyKeySize + 1);
    if (key.size() != kLegacyKeySize)
        return QString();
    const QByteArray sealed = QByteArray::fromBase64(record.toLatin1());
    if (!PackageCipher::hasMagic(sealed, PackageCipher::Kind::Token))
        return QString();
    return QString::fromUtf8(PackageCipher::decrypt(sealed, PackageCipher::Kind::Token, key));
}

// Reads a record of the earlier form and stores its token the current way. When that cannot
// be done now, the old record stays and is tried again at the next read.
QString migrateLegacyRecord(const QString &record)
{
    const QString token = openLegacyRecord(record);
    if (token.isEmpty())
        return QString();
    const QString sealed = QtAESHandler::encryptECB(token);
    if (!sealed.isEmpty()) {
        Utilities::setSettingsValue(kTokenKey, sealed);
        QFile::remove(legacyKeyFilePath());
    }
    return token;
}

} // namespace

bool Utilities::saveUserToken(const QString &token)
{
    if (token.isEmpty()) {
        removeUserToken();
        return true;
    }
    const QString sealed = QtAESHandler::encryptECB(token);
    if (sealed.isEmpty())
        return false;
    // A keyring entry left behind when the new form went to the key file instead.
    const QString previous = storedRecord();
    if (previous != sealed)
        QtAESHandler::forgetToken(previous);
    setSettingsValue(kTokenKey, sealed);
    QFile::remove(legacyKeyFilePath());
    return true;
}

void Utilities::removeUserToken()
{
    QtAESHandler::forgetToken(storedRecord());
    removeSettingsValue(kTokenKey);
    QFile::remove(legacyKeyFilePath());
}

QString Utilities::getUserTokenDecryptECB()
{
    const QString record = storedRecord();
    if (record.isEmpty())
        return QString();
    if (QtAESHandler::isStoredForm(record))
        return QtAESHandler::decryptECB(record);
    return migrateLegacyRecord(record);
}

QString Utilities::getUserToken()
{
    // The stored (enciphered) form; QtAESHandler::decryptECB gives the token from it.
    QString record = storedRecord();
    if (!record.isEmpty() && !QtAESHandler::isStoredForm(record)) {
        migrateLegacyRecord(record);
        record = storedRecord();
    }
    return QtAESHandler::isStoredForm(record) ? record : QString();
}
