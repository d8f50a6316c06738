#pragma once

#include <QHash>
#include <QObject>
#include <QReadWriteLock>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QWaitCondition>

#include <future>
#include <vector>

// The program's UI texts: one table per language, each a flat JSON object from text key to
// text, compiled in as resources (":/languages/<code>.json"). An edition may override keys
// in ":/languages/<edition>/<code>.json".
//
// A lookup names a key and a default text; the default shows whenever the table lacks the
// key or holds an empty text, so a missing translation never leaves a blank label.
// Lookups may come from worker threads; the tables only change in initLanguage.
class LanguageUtilities : public QObject
{
    Q_OBJECT

public:
    // The process-wide object, created on first use (current language "en", no tables).
    // Never null. Whoever deletes it (main, at exit) makes the next call create a new one.
    static LanguageUtilities *instance(QObject *parent = nullptr);

    ~LanguageUtilities() override;

    // The language codes initLanguage loads, in file-name form.
    static QStringList supportedLanguageCodes();

    // Takes the tables of every supported language for the edition; a worker reads them, and a
    // table used before (a lookup in it, the switch to it, the list of loaded ones) is read
    // there and then. A table that is missing
    // or not a JSON object counts as not loaded. Calling it again replaces the tables.
    // The tables come from tablesRoot ("<root>/<code>.json", "<root>/<edition>/<code>.json").
    void initLanguage(const QString &edition, const QString &tablesRoot = QStringLiteral(":/languages"));

    // Makes the code the current language when its table is loaded; returns whether it did.
    bool setLanguageString(const QString &code);
    QString getLanguageString() const;
    QStringList loadedLanguages() const;

    // The key's text in the language (the current one when empty); a key that table lacks
    // falls back to the English table, then to the default text. A language without a
    // table gives the default text.
    QString getTranslation(const QString &key, const QString &defaultText,
                           const QString &language = QString()) const;
    // getTranslation in the current language of the process-wide object: what screens call.
    static QString text(const char *key, const QString &defaultText);
    // A caption: the text with the colon of the current language after it (full width in
    // Chinese, ":" in every other), unless it already ends with one; a value after it is
    // set off by a space outside Chinese ("Toolbox: Hotkey", "工具箱：热键").
    static QString withColon(const QString &caption, const QString &value = QString());

    // Whether some loaded language has exactly this text (case-sensitive) for the key;
    // used to tell a built-in name from one the user typed.
    bool isTranslationExist(const QString &key, const QString &text) const;
    // Whether the language's table is there: shipped, and a JSON object (a language without
    // one would show the English texts).
    bool hasTable(const QString &code) const;

private:
    explicit LanguageUtilities(QObject *parent);

    using Table = QHash<QString, QString>;
    static bool readTable(const QString &resourcePath, Table &into);
    // Reads the language's table once (whether or not it loads); while another thread reads
    // it, waits for that one unless told not to (a worker then goes on to the next table).
    void ensureTable(const QString &code, bool waitForOtherReader = true) const;
    void ensureAllTables() const;

    // Held only to look up or store a table, never while one is read: a lookup on the GUI
    // thread does not wait for the worker's other tables.
    mutable QReadWriteLock m_lock;
    mutable QWaitCondition m_tableStored;
    mutable QHash<QString, Table> m_tables;
    mutable QSet<QString> m_read; // the codes whose table someone took on to read
    mutable QSet<QString> m_stored; // the codes whose reading is over (loaded or not)
    quint64 m_generation = 0; // counts initLanguage: a table read for earlier tables is dropped
    QString m_edition;
    QString m_tablesRoot;
    bool m_tablesTaken = false; // initLanguage named the tables
    std::vector<std::future<void>> m_background; // the workers reading them
    QString m_currentLanguage = QStringLiteral("en");
};
