// Package manifests, icon lists and animated key images, plain or enciphered.
#include "utilities.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QJsonDocument>
#include <QMutex>

#include "checkedsavefile.h"
#include "packagecipher.h"

namespace {

const QString kEncryptedManifest = QStringLiteral("manifest.loadingPackage");
const QString kEncryptedIcons = QStringLiteral("icons.loadingPackage");

QByteArray readAll(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return QByteArray();
    return file.readAll();
}

bool writeAll(const QString &path, const QByteArray &data)
{
    if (data.isEmpty())
        return false;
    return CheckedSaveFile::writeFile(path, data);
}

QJsonObject parseObject(const QByteArray &text)
{
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(text, &error);
    return error.error == QJsonParseError::NoError && document.isObject() ? document.object() : QJsonObject();
}

QByteArray decipherPackage(const QByteArray &data)
{
    return PackageCipher::decrypt(data, PackageCipher::Kind::Package);
}

} // namespace

bool Utilities::isEncryptedPackage(const QString &folder)
{
    return QFileInfo(QDir(folder).filePath(kEncryptedManifest)).isFile();
}

QJsonObject Utilities::getManifestJsonData(const QString &folder)
{
    const QDir dir(folder);
    QJsonObject manifest;
    if (isEncryptedPackage(folder)) {
        manifest = parseObject(decipherPackage(readAll(dir.filePath(kEncryptedManifest))));
    } else {
        const QByteArray content = readAll(dir.filePath(QStringLiteral("manifest.json")));
        manifest = parseObject(content);
        if (manifest.isEmpty())
            manifest = parseObject(decipherPackage(content)); // an enciphered manifest under the plain name
    }
    // A copy of its own, sharing nothing with the parser's buffers.
    return parseObject(QJsonDocument(manifest).toJson(QJsonDocument::Compact));
}

bool Utilities::createLoadingPackageFile(const QJsonDocument &document, const QString &path)
{
    return writeAll(path, PackageCipher::encrypt(document.toJson(QJsonDocument::Compact), PackageCipher::Kind::Package));
}

bool Utilities::createIconsPackageFile(const QJsonArray &icons, const QString &path)
{
    return writeAll(path, PackageCipher::encrypt(QJsonDocument(icons).toJson(QJsonDocument::Compact),
                                                 PackageCipher::Kind::Package));
}

QJsonArray Utilities::getIconsJsonData(const QString &packFolder)
{
    const QDir dir(packFolder);
    const QString encrypted = dir.filePath(kEncryptedIcons);
    const QFileInfo encryptedInfo(encrypted);
    if (encryptedInfo.isFile()) {
        // Deciphering a large list is slow, so it is done once per file version.
        static QMutex mutex;
        static QHash<QString, QPair<QDateTime, QJsonArray>> cache;
        const QString key = encryptedInfo.absoluteFilePath();
        const QDateTime modified = encryptedInfo.lastModified();
        {
            QMutexLocker lock(&mutex);
            const auto it = cache.constFind(key);
            if (it != cache.constEnd() && it->first == modified)
                return it->second;
        }
        const QJsonDocument document = QJsonDocument::fromJson(decipherPackage(readAll(encrypted)));
        const QJsonArray icons = document.isArray() ? document.array() : QJsonArray();
        QMutexLocker lock(&mutex);
        cache.insert(key, qMakePair(modified, icons));
        return icons;
    }
    const QJsonDocument document = QJsonDocument::fromJson(readAll(dir.filePath(QStringLiteral("icons.json"))));
    return document.isArray() ? document.array() : QJsonArray();
}

QByteArray Utilities::decryptImageGif(const QString &mbgPath)
{
    return PackageCipher::decrypt(readAll(mbgPath), PackageCipher::Kind::Animation);
}

bool Utilities::createMbgFile(const QByteArray &gif, const QString &mbgPath)
{
    return writeAll(mbgPath, PackageCipher::encrypt(gif, PackageCipher::Kind::Animation));
}
