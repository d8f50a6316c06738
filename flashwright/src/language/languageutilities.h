#pragma once

#include <QHash>
#include <QObject>
#include <QReadWriteLock>
#include <QString>
#include <QStringList>

// Flashwright's UI text table: one table per language, loaded from the program's own
// resources. A lookup names a key and a default; a key the language's table lacks (or holds
// an empty text for) shows the English text, and the default only when English lacks it too.
class LanguageUtilities : public QObject
{
    Q_OBJECT
public:
    static LanguageUtilities *instance(QObject *parent = nullptr);

    void initLanguage();
    void setLanguageString(const QString &code);
    QString languageString() const;
    QStringList languageCodes() const;

    // An empty language means the current one.
    QString getTranslation(const QString &key, const QString &defaultText,
                           const QString &language = QString()) const;
    // The status key whose text equals this text in any language, or empty.
    QString translationKeyForText(const QString &text) const;
    bool isTranslationExist(const QString &key, const QString &text) const;

    // The name the language box shows for a code.
    static QString nativeName(const QString &code);

    // The start-up choice of the UI language from the launch mode, the launch language, the
    // saved setting and the system locale's name (for example "pt_BR").
    static QString chooseStartupLanguage(bool trevixOrDovrinMode, const QString &launchLanguage,
                                         const QString &savedLanguage, const QString &systemLocaleName,
                                         const QStringList &supported);

private:
    explicit LanguageUtilities(QObject *parent);

    // Workers read the current language while the language box may change it.
    mutable QReadWriteLock currentLock;
    QString current = QStringLiteral("en");
    QStringList codes;
    QHash<QString, QHash<QString, QString>> tables;
};

// Shorthand for the lookups of every caption: key, default, current language.
inline QString flashwrightText(const char *key, const QString &defaultText)
{
    return LanguageUtilities::instance()->getTranslation(QString::fromUtf8(key), defaultText);
}
