#include "interfacelanguage.h"

#include "languageutilities.h"
#include "utilities.h"

#include <QGuiApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QLoggingCategory>
#include <QTranslator>

#include <memory>

Q_LOGGING_CATEGORY(lcInterfaceLanguage, "trevix.language")

namespace {

// The translators of this run, removed again when the language is chosen anew.
struct InstalledTranslators
{
    std::unique_ptr<QTranslator> own;
    std::unique_ptr<QTranslator> qt;
};

InstalledTranslators &installed()
{
    static InstalledTranslators translators;
    return translators;
}

// Qt names its Portuguese by Brazil's and its Traditional Chinese by Taiwan's.
QString qtFileName(const QString &code)
{
    if (code == QLatin1String("pt"))
        return QStringLiteral("qtbase_pt_BR");
    if (code == QLatin1String("zh_HK"))
        return QStringLiteral("qtbase_zh_TW");
    return QStringLiteral("qtbase_") + code;
}

std::unique_ptr<QTranslator> loadTranslator(const QString &file, const QString &folder)
{
    auto translator = std::make_unique<QTranslator>();
    if (!translator->load(file, folder)) {
        qCWarning(lcInterfaceLanguage) << "No translation" << file << "in" << folder;
        return nullptr;
    }
    QCoreApplication::installTranslator(translator.get());
    return translator;
}

} // namespace

QString InterfaceLanguage::start(const QString &edition)
{
    LanguageUtilities *texts = LanguageUtilities::instance();
    texts->initLanguage(edition);
    texts->setLanguageString(Utilities::getLanguageString(edition));
    const QString code = texts->getLanguageString();

    InstalledTranslators &translators = installed();
    for (const std::unique_ptr<QTranslator> *old : {&translators.own, &translators.qt}) {
        if (*old)
            QCoreApplication::removeTranslator(old->get());
    }
    translators.own.reset();
    translators.qt.reset();
    // English is the language the tr() texts are written in.
    if (code != QLatin1String("en")) {
        // Qt's first, ours after it: the translator installed last is asked first.
        translators.qt = loadTranslator(qtFileName(code), QLibraryInfo::path(QLibraryInfo::TranslationsPath));
        translators.own = loadTranslator(QStringLiteral("trevix_") + code, QStringLiteral(":/translations"));
    }
    // Right to left for a language written that way; otherwise Qt's own choice (left to right,
    // unless started with -reverse). Set in any case: a language chosen anew in the same process
    // may be written the other way.
    QGuiApplication::setLayoutDirection(QLocale(code).textDirection() == Qt::RightToLeft ? Qt::RightToLeft
                                                                                         : Qt::LayoutDirectionAuto);
    return code;
}

QString InterfaceLanguage::trailingSide()
{
    return QGuiApplication::layoutDirection() == Qt::RightToLeft ? QStringLiteral("left") : QStringLiteral("right");
}
