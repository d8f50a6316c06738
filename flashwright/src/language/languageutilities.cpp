#include "languageutilities.h"

#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QReadLocker>
#include <QWriteLocker>

#include "startup/checkandapplyrunparams.h"

static void initFlashwrightLanguageResources()
{
    Q_INIT_RESOURCE(flashwrightlanguages);
}

LanguageUtilities::LanguageUtilities(QObject *parent)
    : QObject(parent)
{
}

LanguageUtilities *LanguageUtilities::instance(QObject *parent)
{
    static LanguageUtilities *single = new LanguageUtilities(parent);
    return single;
}

void LanguageUtilities::initLanguage()
{
    initFlashwrightLanguageResources();
    codes = checkAndApplyRunParams::supportedLanguages();
    tables.clear();
    for (const QString &code : std::as_const(codes)) {
        const QString path = QStringLiteral(":/JsonLanguage/") + code + QStringLiteral(".json");
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly)) {
            qCritical().noquote() << QStringLiteral("Unable to open file %1, error info: %2").arg(path, file.errorString());
            continue;
        }
        QByteArray data = file.readAll();
        if (data.startsWith("\xEF\xBB\xBF"))
            data.remove(0, 3);
        const QJsonObject object = QJsonDocument::fromJson(data).object();
        QHash<QString, QString> table;
        for (auto it = object.begin(); it != object.end(); ++it)
            table.insert(it.key(), it.value().toString());
        tables.insert(code, table);
    }
}

void LanguageUtilities::setLanguageString(const QString &code)
{
    if (!codes.contains(code))
        return;
    QWriteLocker locker(&currentLock);
    current = code;
}

QString LanguageUtilities::languageString() const
{
    QReadLocker locker(&currentLock);
    return current;
}

QStringList LanguageUtilities::languageCodes() const
{
    return codes;
}

QString LanguageUtilities::getTranslation(const QString &key, const QString &defaultText,
                                          const QString &language) const
{
    const QString code = language.isEmpty() ? languageString() : language;
    const auto table = tables.constFind(code);
    if (table == tables.constEnd())
        return defaultText;
    QString text = table->value(key);
    // A key the language's table lacks shows the English text: the defaults are Chinese
    // texts or the keys themselves.
    if (text.isEmpty()) {
        const auto english = tables.constFind(QStringLiteral("en"));
        if (english != tables.constEnd())
            text = english->value(key);
    }
    return text.isEmpty() ? defaultText : text;
}

QString LanguageUtilities::translationKeyForText(const QString &text) const
{
    for (const QString &code : codes) {
        const auto table = tables.constFind(code);
        if (table == tables.constEnd())
            continue;
        for (auto it = table->constBegin(); it != table->constEnd(); ++it) {
            const QString &key = it.key();
            const bool statusKey = key == QLatin1String("Current Status") || key.startsWith(QLatin1String("Current Status:"))
                                   || key.startsWith(QLatin1String("Status."));
            if (statusKey && it.value() == text)
                return key;
        }
    }
    return QString();
}

bool LanguageUtilities::isTranslationExist(const QString &key, const QString &text) const
{
    for (const QString &code : codes) {
        const auto table = tables.constFind(code);
        if (table != tables.constEnd() && table->contains(key) && table->value(key) == text)
            return true;
    }
    return false;
}

QString LanguageUtilities::nativeName(const QString &code)
{
    static const QHash<QString, QString> names{
        {QStringLiteral("ar"), QStringLiteral("العربية")},   {QStringLiteral("de"), QStringLiteral("Deutsch")},
        {QStringLiteral("en"), QStringLiteral("English")},   {QStringLiteral("es"), QStringLiteral("Español")},
        {QStringLiteral("fr"), QStringLiteral("Français")},  {QStringLiteral("it"), QStringLiteral("Italiano")},
        {QStringLiteral("ja"), QStringLiteral("日本語")},     {QStringLiteral("ko"), QStringLiteral("한국어")},
        {QStringLiteral("pl"), QStringLiteral("Polski")},    {QStringLiteral("pt"), QStringLiteral("Português")},
        {QStringLiteral("ru"), QStringLiteral("Русский")},   {QStringLiteral("tr"), QStringLiteral("Türkçe")},
        {QStringLiteral("zh_CN"), QStringLiteral("简体中文")}, {QStringLiteral("zh_HK"), QStringLiteral("繁體中文")}};
    return names.value(code);
}

QString LanguageUtilities::chooseStartupLanguage(bool trevixOrDovrinMode, const QString &launchLanguage,
                                                 const QString &savedLanguage, const QString &systemLocaleName,
                                                 const QStringList &supported)
{
    QString choice;
    if (trevixOrDovrinMode)
        choice = supported.contains(launchLanguage) ? launchLanguage : QString();
    else
        choice = savedLanguage;
    if (supported.contains(choice))
        return choice;

    static const QStringList traditional{QStringLiteral("zh_HK"), QStringLiteral("zh_TW"), QStringLiteral("zh_MO")};
    for (const QString &name : traditional) {
        if (systemLocaleName.compare(name, Qt::CaseInsensitive) == 0)
            return QStringLiteral("zh_HK");
    }
    const QString language = systemLocaleName.section(QLatin1Char('_'), 0, 0).toLower();
    if (language == QLatin1String("zh"))
        return QStringLiteral("zh_CN");
    if (supported.contains(language))
        return language;
    return QStringLiteral("en");
}
