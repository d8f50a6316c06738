#include "utilities.h"

#include "editionlanguageorder.h"
#include "languageutilities.h"
#include "translatedfilecodes.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLocale>
#include <QMutex>
#include <QMutexLocker>

namespace {

const QString kLanguageKey = QStringLiteral("TrevixLanguage/language");

// The stored index, read from the settings store on first use and kept for the process.
struct CachedLanguage
{
    QMutex mutex;
    bool loaded = false;
    int index = -1;
};

CachedLanguage &cachedLanguage()
{
    static CachedLanguage cache;
    return cache;
}

QJsonObject readJsonObject(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    const QJsonDocument document = QJsonDocument::fromJson(file.readAll());
    return document.isObject() ? document.object() : QJsonObject();
}

} // namespace

int Utilities::getLanguage(const QString &edition)
{
    int stored;
    {
        CachedLanguage &cache = cachedLanguage();
        QMutexLocker locker(&cache.mutex);
        if (!cache.loaded) {
            bool ok = false;
            cache.index = settingsValue(kLanguageKey, -1).toInt(&ok);
            if (!ok)
                cache.index = -1;
            cache.loaded = true;
        }
        stored = cache.index;
    }
    return stored == -1 ? EditionLanguageOrder::defaultIndex(edition, QLocale::system()) : stored;
}

void Utilities::saveLanguage(int index)
{
    CachedLanguage &cache = cachedLanguage();
    QMutexLocker locker(&cache.mutex);
    setSettingsValue(kLanguageKey, index);
    cache.index = index;
    cache.loaded = true;
}

void Utilities::forgetCachedLanguage()
{
    CachedLanguage &cache = cachedLanguage();
    QMutexLocker locker(&cache.mutex);
    cache.loaded = false;
    cache.index = -1;
}

QString Utilities::getLanguageString(const QString &edition)
{
    const QString code = EditionLanguageOrder::codeAt(edition, getLanguage(edition));
    return code.isEmpty() ? QStringLiteral("en") : code;
}

int Utilities::getEnglishCode(const QString &edition)
{
    return EditionLanguageOrder::indexOf(edition, QStringLiteral("en"));
}

int Utilities::getRussianCode(const QString &edition)
{
    return EditionLanguageOrder::indexOf(edition, QStringLiteral("ru"));
}

int Utilities::getSimplifiedChineseCode(const QString &edition)
{
    return EditionLanguageOrder::indexOf(edition, QStringLiteral("zh_CN"));
}

int Utilities::getTraditionalChinesesCode(const QString &edition)
{
    return EditionLanguageOrder::indexOf(edition, QStringLiteral("zh_HK"));
}

QString Utilities::getTranslatedFileName(const QString &edition)
{
    const QString code = getLanguageString(edition);
    return TranslatedFileCodes::contains(code) ? code : QStringLiteral("en");
}

QString Utilities::getTranslatedFilePath(const QString &edition, const QString &folder)
{
    // A folder may carry a file for a language that plug-in registration does not name
    // (Turkish); use it when it is there.
    const QString candidate = QDir::cleanPath(folder + QLatin1Char('/') + getLanguageString(edition) + QStringLiteral(".json"));
    if (QFileInfo(candidate).isFile())
        return QDir::toNativeSeparators(candidate);
    return QDir::toNativeSeparators(QDir::cleanPath(folder + QStringLiteral("/en.json")));
}

QString Utilities::getTranslatedFilePath(const QString &edition, const QString &root, const QString &name)
{
    return getTranslatedFilePath(edition, QDir::toNativeSeparators(root + QLatin1Char('/') + name));
}

QString Utilities::getActionTranslatedText(const QString &languageFile, const QString &actionUuid,
                                           const QString &key)
{
    const QJsonObject action = readJsonObject(languageFile).value(actionUuid).toObject();
    return action.value(key).toString();
}

QString Utilities::getPluginOrLocalizationTranslatedText(const QString &file, const QString &key)
{
    return readJsonObject(file).value(key).toString();
}

bool Utilities::isSceneNameExist(const QString &key, const QString &text)
{
    return LanguageUtilities::instance()->isTranslationExist(key, text);
}

QString Utilities::getCurrentLanguageSceneName(const QString &key, const QString &defaultText)
{
    return LanguageUtilities::instance()->getTranslation(key, defaultText, QString());
}
