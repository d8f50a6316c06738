#include "languageutilities.h"

#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLoggingCategory>
#include <QMutex>
#include <QMutexLocker>

Q_LOGGING_CATEGORY(lcLanguage, "trevix.language")

namespace {

QMutex s_instanceMutex;
LanguageUtilities *s_instance = nullptr;

} // namespace

LanguageUtilities *LanguageUtilities::instance(QObject *parent)
{
    QMutexLocker locker(&s_instanceMutex);
    if (!s_instance)
        s_instance = new LanguageUtilities(parent);
    return s_instance;
}

LanguageUtilities::LanguageUtilities(QObject *parent)
    : QObject(parent)
{
}

LanguageUtilities::~LanguageUtilities()
{
    for (const std::future<void> &reader : m_background)
        reader.wait();
    QMutexLocker locker(&s_instanceMutex);
    if (s_instance == this)
        s_instance = nullptr;
}

QStringList LanguageUtilities::supportedLanguageCodes()
{
    return {QStringLiteral("ar"), QStringLiteral("de"), QStringLiteral("en"), QStringLiteral("es"),
            QStringLiteral("fr"), QStringLiteral("it"), QStringLiteral("ja"), QStringLiteral("ko"),
            QStringLiteral("pl"), QStringLiteral("pt"), QStringLiteral("ru"), QStringLiteral("tr"),
            QStringLiteral("zh_CN"), QStringLiteral("zh_HK")};
}

bool LanguageUtilities::readTable(const QString &resourcePath, Table &into)
{
    QFile file(resourcePath);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(file.readAll(), &error);
    if (error.error != QJsonParseError::NoError || !document.isObject()) {
        qCWarning(lcLanguage) << "UI text table is not a JSON object:" << resourcePath << error.errorString();
        return false;
    }
    const QJsonObject object = document.object();
    for (auto it = object.begin(); it != object.end(); ++it) {
        if (it.value().isString())
            into.insert(it.key(), it.value().toString());
    }
    return true;
}

void LanguageUtilities::initLanguage(const QString &edition, const QString &tablesRoot)
{
    // A start shows one language, but scene loading asks whether a name is a built-in one in
    // any of them: the tables are read on workers meanwhile, and a table asked for before the
    // workers reached it is read by whoever asks first.
    for (const std::future<void> &reader : m_background)
        reader.wait();
    m_background.clear();
    {
        QWriteLocker locker(&m_lock);
        m_edition = edition;
        m_tablesRoot = tablesRoot;
        m_tables.clear();
        m_read.clear();
        m_stored.clear();
        ++m_generation;
        m_tablesTaken = true;
    }
    m_tableStored.wakeAll();
    // English first: every lookup falls back to it. A few workers share the tables, each
    // taking the next one nobody reads yet, so that all of them are there before the scenes
    // are listed (one worker alone is still reading then).
    constexpr int kReaders = 3;
    for (int i = 0; i < kReaders; ++i) {
        m_background.push_back(std::async(std::launch::async, [this] {
            ensureTable(QStringLiteral("en"), false);
            for (const QString &code : supportedLanguageCodes())
                ensureTable(code, false);
        }));
    }
}

void LanguageUtilities::ensureTable(const QString &code, bool waitForOtherReader) const
{
    {
        QReadLocker locker(&m_lock);
        if (!m_tablesTaken || m_stored.contains(code))
            return;
    }
    QString root;
    QString edition;
    quint64 generation = 0;
    {
        QWriteLocker locker(&m_lock);
        // Another thread reads this table: wait for it, and only for it.
        while (waitForOtherReader && m_tablesTaken && m_read.contains(code) && !m_stored.contains(code))
            m_tableStored.wait(&m_lock);
        if (!m_tablesTaken || m_read.contains(code))
            return;
        m_read.insert(code);
        root = m_tablesRoot;
        edition = m_edition;
        generation = m_generation;
    }
    const bool supported = supportedLanguageCodes().contains(code);
    Table table;
    bool loaded = supported && readTable(QStringLiteral("%1/%2.json").arg(root, code), table);
    // The edition's own texts (brand names, wording) win over the common ones.
    if (supported && !edition.isEmpty())
        loaded = readTable(QStringLiteral("%1/%2/%3.json").arg(root, edition, code), table) || loaded;
    if (supported && !loaded)
        qCWarning(lcLanguage) << "No UI text table for language" << code;
    QWriteLocker locker(&m_lock);
    if (generation != m_generation)
        return;
    if (loaded)
        m_tables.insert(code, table);
    m_stored.insert(code);
    m_tableStored.wakeAll();
}

void LanguageUtilities::ensureAllTables() const
{
    for (const QString &code : supportedLanguageCodes())
        ensureTable(code);
}

QString LanguageUtilities::text(const char *key, const QString &defaultText)
{
    // Keys are UTF-8 literals; a few carry a full-width colon ("Led：").
    return instance()->getTranslation(QString::fromUtf8(key), defaultText);
}

QString LanguageUtilities::withColon(const QString &caption, const QString &value)
{
    const bool chinese = instance()->getLanguageString().startsWith(QLatin1String("zh"));
    QString text = caption.trimmed();
    if (!text.endsWith(QLatin1Char(':')) && !text.endsWith(QChar(0xFF1A)))
        text += chinese ? QString(QChar(0xFF1A)) : QStringLiteral(":");
    if (value.isEmpty())
        return text;
    return chinese ? text + value : text + QLatin1Char(' ') + value;
}

bool LanguageUtilities::setLanguageString(const QString &code)
{
    ensureTable(code);
    QWriteLocker locker(&m_lock);
    if (!m_tables.contains(code))
        return false;
    m_currentLanguage = code;
    return true;
}

QString LanguageUtilities::getLanguageString() const
{
    QReadLocker locker(&m_lock);
    return m_currentLanguage;
}

QStringList LanguageUtilities::loadedLanguages() const
{
    ensureAllTables();
    QReadLocker locker(&m_lock);
    QStringList codes;
    for (const QString &code : supportedLanguageCodes()) {
        if (m_tables.contains(code))
            codes.append(code);
    }
    return codes;
}

QString LanguageUtilities::getTranslation(const QString &key, const QString &defaultText,
                                          const QString &language) const
{
    const QString code = language.isEmpty() ? getLanguageString() : language;
    ensureTable(code);
    ensureTable(QStringLiteral("en"));
    QReadLocker locker(&m_lock);
    const auto table = m_tables.constFind(code);
    if (table == m_tables.constEnd())
        return defaultText;
    QString text = table->value(key);
    // A key added to the English table before the others still shows in a language the
    // user can read more likely than the built-in default.
    if (text.isEmpty() && table.key() != QLatin1String("en"))
        text = m_tables.value(QStringLiteral("en")).value(key);
    return text.isEmpty() ? defaultText : text;
}

bool LanguageUtilities::hasTable(const QString &code) const
{
    ensureTable(code);
    QReadLocker locker(&m_lock);
    return m_tables.contains(code);
}

bool LanguageUtilities::isTranslationExist(const QString &key, const QString &text) const
{
    ensureAllTables();
    QReadLocker locker(&m_lock);
    for (const Table &table : m_tables) {
        const auto it = table.constFind(key);
        if (it != table.constEnd() && *it == text)
            return true;
    }
    return false;
}
