#include "editionlanguageorder.h"

#include "languageutilities.h"

#include <QHash>

namespace {

using Entry = EditionLanguageOrder::Entry;

const Entry zhCN{QStringLiteral("zh_CN"), QStringLiteral("中文")};
const Entry zhCNSimplified{QStringLiteral("zh_CN"), QStringLiteral("中文简体")};
const Entry zhHK{QStringLiteral("zh_HK"), QStringLiteral("繁体中文")};
const Entry zhHKAfterChinese{QStringLiteral("zh_HK"), QStringLiteral("中文繁体")};
const Entry en{QStringLiteral("en"), QStringLiteral("English")};
const Entry pt{QStringLiteral("pt"), QStringLiteral("Portugués")};
const Entry es{QStringLiteral("es"), QStringLiteral("Español")};
const Entry it{QStringLiteral("it"), QStringLiteral("Italiano")};
const Entry de{QStringLiteral("de"), QStringLiteral("Deutsch")};
const Entry fr{QStringLiteral("fr"), QStringLiteral("Français")};
const Entry ja{QStringLiteral("ja"), QStringLiteral("日本語")};
const Entry ko{QStringLiteral("ko"), QStringLiteral("한국어")};
const Entry ru{QStringLiteral("ru"), QStringLiteral("Русский")};
const Entry pl{QStringLiteral("pl"), QStringLiteral("Polski")};
const Entry tr{QStringLiteral("tr"), QStringLiteral("Türkçe")};
const Entry ar{QStringLiteral("ar"), QStringLiteral("العربية")};

QList<Entry> commonList() { return {zhCN, en, pt, es, it, de, fr, ja}; }

QList<Entry> commonListWith(const QList<Entry> &more) { return commonList() + more; }

const QHash<QString, QList<Entry>> &editionLists()
{
    static const QHash<QString, QList<Entry>> lists{
        {QStringLiteral("Kobbel"), {ru, en}},
        {QStringLiteral("VONTREL_ru"), {ru}},
        {QStringLiteral("Bexlin"), {ko, en}},
        {QStringLiteral("OrvoRavlinTC"), {zhHK, en, ja}},
        {QStringLiteral("QuenbyQOVW"), {zhCN}},
        {QStringLiteral("VONTREL_zh_CN"), {zhCN, zhHK}},
        {QStringLiteral("GRAVOS_DECK"), {ko, en}},
        {QStringLiteral("Olvestra"), {ru, en}},
        {QStringLiteral("TROSKEL"), {pl, en}},
        {QStringLiteral("ESCARO"), {zhCN, en, pt, es, it, de, fr, ja, ko}},
        {QStringLiteral("trevixRavlin"), {zhCN, en, ja}},
        {QStringLiteral("VONTREL"), {zhCNSimplified, zhHKAfterChinese, en, pt, es, it, de, fr, ja, ru, ko}},
        {QStringLiteral("QUEMO"), {ja, en}},
        {QStringLiteral("BARSKO"), {en}},
        {QStringLiteral("PELTRIN_TM_GRID"), {en}},
        {QStringLiteral("VENTIK-ONE"), {en, pt, es, it, fr, de}},
        {QStringLiteral("IBRECDeck"), {tr}},
        {QStringLiteral("QARNDovrin"), {zhCN, en, pt, es, it, de, fr, ja, zhHKAfterChinese, ko}},
        {QStringLiteral("Lochvale"), {zhCN, en, pt, es, it, de, fr, ja, ko}},
        {QStringLiteral("sovane"), {en, de, fr, ja, it, es}},
        {QStringLiteral("pelbrix"), commonListWith({ru})},
        {QStringLiteral("Quenby"), commonListWith({ru, ko, zhHK})},
        {QStringLiteral("Karvash"), commonListWith({ru, ar})},
        {QStringLiteral("CORVASH"), commonListWith({ru, ko, zhHK})},
    };
    return lists;
}

} // namespace

QList<EditionLanguageOrder::Entry> EditionLanguageOrder::entries(const QString &edition)
{
    const auto &lists = editionLists();
    const auto found = lists.constFind(edition);
    return found != lists.constEnd() ? *found : commonList();
}

QStringList EditionLanguageOrder::codes(const QString &edition)
{
    QStringList result;
    for (const Entry &entry : entries(edition))
        result.append(entry.code);
    return result;
}

QString EditionLanguageOrder::codeAt(const QString &edition, int index)
{
    const QList<Entry> list = entries(edition);
    return index >= 0 && index < list.size() ? list.at(index).code : QString();
}

int EditionLanguageOrder::indexOf(const QString &edition, const QString &code)
{
    return codes(edition).indexOf(code);
}

QString EditionLanguageOrder::codeForLocale(const QLocale &locale)
{
    if (locale.language() == QLocale::Chinese) {
        const bool traditional = locale.script() == QLocale::TraditionalHanScript
            || locale.territory() == QLocale::HongKong || locale.territory() == QLocale::Taiwan
            || locale.territory() == QLocale::Macao;
        return traditional ? QStringLiteral("zh_HK") : QStringLiteral("zh_CN");
    }
    const QString language = locale.name().section(QLatin1Char('_'), 0, 0).toLower();
    return LanguageUtilities::supportedLanguageCodes().contains(language) ? language : QStringLiteral("en");
}

int EditionLanguageOrder::defaultIndex(const QString &edition, const QLocale &locale)
{
    int index = indexOf(edition, codeForLocale(locale));
    if (index < 0)
        index = indexOf(edition, QStringLiteral("en"));
    return index < 0 ? 0 : index;
}
