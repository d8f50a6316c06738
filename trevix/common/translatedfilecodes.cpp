#include "translatedfilecodes.h"

#include "languageutilities.h"

#include <QStringList>

bool TranslatedFileCodes::contains(const QString &code)
{
    static const QStringList codes{QStringLiteral("zh_CN"), QStringLiteral("zh_HK"), QStringLiteral("en"),
                                   QStringLiteral("ja"),    QStringLiteral("ko"),    QStringLiteral("de"),
                                   QStringLiteral("fr"),    QStringLiteral("es"),    QStringLiteral("it"),
                                   QStringLiteral("pt"),    QStringLiteral("ru"),    QStringLiteral("pl"),
                                   QStringLiteral("ar")};
    return codes.contains(code);
}

QString TranslatedFileCodes::ofInterface()
{
    const QString code = LanguageUtilities::instance()->getLanguageString();
    return contains(code) ? code : QStringLiteral("en");
}
