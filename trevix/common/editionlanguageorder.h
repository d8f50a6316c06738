#pragma once

#include <QList>
#include <QLocale>
#include <QString>
#include <QStringList>

// Each edition offers its own list of UI languages; the stored language is an index into
// that list, so one index can name different languages in different editions. This is the
// one table of those lists: the settings window shows the native names, the rest of the
// program turns the index into a language code.
class EditionLanguageOrder
{
public:
    struct Entry
    {
        QString code;       // table code: "zh_CN", "en", "pt", ...
        QString nativeName; // as the language chooser shows it
    };

    EditionLanguageOrder() = delete;

    // The edition's list, index 0 first. An edition without a list of its own gets the
    // common list ("zh_CN", "en", "pt", "es", "it", "de", "fr", "ja").
    static QList<Entry> entries(const QString &edition);
    static QStringList codes(const QString &edition);

    // The code at the index, empty when the index is outside the list.
    static QString codeAt(const QString &edition, int index);
    // The index of the code in the edition's list, -1 when the edition does not offer it.
    static int indexOf(const QString &edition, const QString &code);

    // The UI language code a system locale asks for: Traditional Chinese locales (Hong
    // Kong, Taiwan, Macao, or the Traditional Han script) give "zh_HK", other Chinese ones
    // "zh_CN"; otherwise the locale's language code when it is a UI language, else "en".
    static QString codeForLocale(const QLocale &locale);

    // The index used while the user has chosen none: the locale's language when the
    // edition offers it, else English, else the first entry.
    static int defaultIndex(const QString &edition, const QLocale &locale);
};
