// The default-scene folders the first start reads per edition and the family fallback
// folders, as data. Folder names are spelled exactly as the shipped default-data tree names
// them; several are a model's key.
#include "devicemodels/defaultscenefolders.h"

#include <QHash>
#include <QList>
#include <QPair>

#include <initializer_list>

namespace {

QStringList strings(std::initializer_list<const char16_t *> items)
{
    QStringList list;
    for (const char16_t *item : items)
        list.append(QString::fromUtf16(item));
    return list;
}

QStringList inLanguage(const QStringList &folders, const QString &language)
{
    QStringList entries;
    for (const QString &folder : folders)
        entries.append(folder + QLatin1Char('/') + language);
    return entries;
}

// Editions with a language rule of their own: index -> folder, with a fallback ("" = none).
struct EditionRule
{
    QString editionId;
    QList<QPair<int, QString>> byIndex;
    QString otherwise;
    QStringList folders;
};

const QList<EditionRule> &editionRules()
{
    static const QList<EditionRule> rules = {
        {"QUEMO", {}, "ja", {"QUEMO-STREAM", "QUEMODIAL"}},
        {"GRAVOS_DECK", {}, "ko", {"Lintor", "Mollun", "RudvekTebbin", "Gravlo", "HabrelPirrelV25", "RudvekTebbinV25", "Sepper"}},
        {"VENTIK-ONE", {}, "en", {"VENTIK-ONE", "VENTIK-ONEV3", "VENTIK-TWO", "VENTIK-TWOV25", "VENTIKPRO", "VENTIKNEO", "VarnokProEU"}},
        {"Felvaro", {}, "en", {"FelvaroVelkorV3", "FelvaroDunvelV3", "VarnokProUS"}},
        {"PELTRIN_TM_GRID", {}, "en", {"PELTRIN_TM_Ivrel", "PELTRIN_TM_Ondry", "PELTRIN_TM_PlaskuvP", "PELTRIN_TM_Plaskuv", "PELTRIN_TM_RendikP", "VarnokProUS"}},
        {"sovane", {}, "en", {"sovaneVelkorV3", "sovaneVelkorPirrel"}},
        {"TROSKEL", {qMakePair(1, QStringLiteral("en"))}, "pl", {"Fenwar", "FenwarV3", "FenwarKN"}},
        {"Kobbel", {qMakePair(0, QStringLiteral("ru")), qMakePair(1, QStringLiteral("en"))}, "", {"Tebbin-R", "VelkorS-R"}},
        {"Bexlin", {qMakePair(0, QStringLiteral("ko"))}, "en", {"WistroLorvaV25", "VarnokProUS", "Ulvaro"}},
        {"ESCARO", {qMakePair(0, QStringLiteral("zh"))}, "ko", {"Velgard"}},
        {"Lochvale", {qMakePair(0, QStringLiteral("zh")), qMakePair(8, QStringLiteral("ko"))}, "en", {"KROVGlendro"}},
        {"QARNDovrin", {qMakePair(0, QStringLiteral("zh")), qMakePair(7, QStringLiteral("ja"))}, "en",
         {"QARNVelkorV3", "QARNVelkorSV3", "QARNFendol", "QARNLorva", "QARNTebbin", "QARNPirrel", "QARNPirrelPro",
          "QARNVarnokPro", "QARNDunvelV3", "Elbrin", "QARNElbrin", "QARNTazmer", "Mini", "MiniW", "VarnokProNewer"}},
        {"QuenbyQOVW", {qMakePair(0, QStringLiteral("zh"))}, "",
         {"VelkorV3", "Velkor", "VelkorV2", "VelkorV25", "VelkorS", "Ravlin", "Kelmot", "Mundrik", "Tebbin",
          "TebbinE", "TebbinV25", "TebbinV25E", "VelkorPirrel", "VelkorPirrelE", "Nevrok", "Lorva", "LorvaE",
          "FendolV25", "FendolV25E"}},
    };
    return rules;
}

// Editions of the common rule: index 0 gives "zh", every other index "en".
const QHash<QString, QStringList> &commonRuleEditions()
{
    static const QHash<QString, QStringList> editions = {
        {QStringLiteral("TOLKEV"), strings({u"Bonsk"})},
        {QStringLiteral("Vindret"), strings({u"VelkorV3"})},
        {QStringLiteral("Scorvane"), strings({u"VarnokProUS"})},
        {QStringLiteral("EDRUV"), strings({u"EDRUV_Pemmit"})},
        {QStringLiteral("Zandro"), strings({u"OstrelVision01", u"OstrelVision01V3", u"OstrelVision02", u"OstrelV2_VelkorV3", u"OstrelS2", u"OstrelS3", u"OstrelS1"})},
        {QStringLiteral("pelbrix"), strings({u"Halvu", u"HalvuD", u"Halvu-Pro", u"Ostrun"})},
        {QStringLiteral("PELSKO"), strings({u"Tarvol", u"Obbern"})},
        {QStringLiteral("Hestrand-Hathermo"), strings({u"Cobbel"})},
        {QStringLiteral("VOSKAR"), strings({u"TamblePro", u"TambleProV2", u"TambleProKB"})},
        {QStringLiteral("Parnox"), strings({u"ParnoxVelkorV3"})},
        {QStringLiteral("TULKARO"), strings({u"TULKARO"})},
        {QStringLiteral("Karvash"), strings({u"Gorrow", u"Pilvane", u"GorrowV3", u"PirrelV25", u"Estovar", u"DrubelPlayDeck"})},
        {QStringLiteral("Droskavel"), strings({u"Dumbre", u"Brammel", u"Kolsvar"})},
        {QStringLiteral("OrvoRavlinTC"), strings({u"OrvoRavlinTC"})},
        {QStringLiteral("Ondavis"), strings({u"BrisvalOne"})},
        {QStringLiteral("trevixRavlin"), strings({u"trevixRavlin"})},
        {QStringLiteral("TREVIX_Treggo"), strings({u"Treggo", u"Treggo-1", u"Treggo-1V3", u"Vollek", u"Marvek"})},
        {QStringLiteral("TREVIX_Galdric"), strings({u"Galdric"})},
        {QStringLiteral("TrevixSor-vand"), strings({u"Sor-vand"})},
        {QStringLiteral("TrevixVollek"), strings({u"Vollek"})},
        {QStringLiteral("Hestrand-Heddro"), strings({u"Heddro", u"HeddroV3", u"HSQ-Heddro", u"Ismel", u"Plovan"})},
        {QStringLiteral("Tandrell_Gryndel"), strings({u"Tandrell_Gryndel"})},
        {QStringLiteral("Hestrand-Quorvel"), strings({u"HSQYalderV3Device", u"Corvask"})},
        {QStringLiteral("Keldrun"), strings({u"Keldrun"})},
        {QStringLiteral("IBRECDeck"), strings({u"ibrecTebbin"})},
        {QStringLiteral("BARSKO"), strings({u"VelkorSV3"})},
        {QStringLiteral("MarrowenHub"), strings({u"Marrowen_Clovan", u"Marrowen_Clovan_G", u"Marrowen_Clovan_G_Max"})},
        {QStringLiteral("KAVESTO"), strings({u"KAVESTOTebbin", u"KAVESTOVelkorSV3"})},
        {QStringLiteral("Kilvaro"), strings({u"KilvaroFrenka", u"KilvaroJubble", u"KilvaroTolsev", u"KilvaroUlvaro"})},
        {QStringLiteral("Vosterra"), strings({u"Fivrel", u"Tenvor"})},
        {QStringLiteral("Norrvik_JEMSK"), strings({u"Rumsle"})},
        {QStringLiteral("CORVASH"), strings({u"Vandrop", u"Quisk", u"Lembrik", u"Drevik", u"QARNVarnokPro"})},
    };
    return editions;
}

QStringList vontrelFolders(int languageIndex)
{
    QString code = QStringLiteral("en");
    if (languageIndex == 0)
        code = QStringLiteral("zh");
    else if (languageIndex == 1)
        code = QStringLiteral("zh_HK");
    else if (languageIndex == 9)
        code = QStringLiteral("ru");
    const bool chinese = code == QLatin1String("zh") || code == QLatin1String("zh_HK");
    // Each group starts with the Wolvin pads' folder, which the shipped data names after the
    // model twice.
    const QString wolvin = QStringLiteral("WolvinWolvin");
    QStringList entries;
    entries += inLanguage(QStringList{wolvin} + strings({u"MorvaneE", u"MorvaneEV3", u"MorvaneEPlus", u"SelkinE", u"TirsekEV25",
                                                         u"SelkinEV25", u"vontrelLorvaE", u"TirsekEPro", u"PennoxE", u"Gaddon"}),
                          chinese ? code : QStringLiteral("en"));
    entries += inLanguage(QStringList{wolvin} + strings({u"MorvaneR", u"MorvaneRV3", u"SelkinR", u"TirsekRV25", u"SelkinRV25",
                                                         u"vontrelLorvaR"}),
                          QStringLiteral("ru"));
    entries += inLanguage(QStringList{wolvin} + strings({u"Morvane", u"MorvaneV3", u"Selkin", u"TirsekV25", u"SelkinV25",
                                                         u"vontrelLorva", u"TirsekPro"}),
                          chinese ? code : QStringLiteral("zh"));
    return entries;
}

} // namespace

namespace DefaultSceneFolders {

QStringList firstStartFolders(const QString &editionId, int languageIndex)
{
    if (editionId.contains(QLatin1String("VONTREL")))
        return vontrelFolders(languageIndex);
    for (const EditionRule &rule : editionRules()) {
        if (editionId != rule.editionId)
            continue;
        QString language = rule.otherwise;
        for (const auto &[index, code] : rule.byIndex) {
            if (index == languageIndex)
                language = code;
        }
        if (language.isEmpty())
            return {};
        return inLanguage(rule.folders, language);
    }
    const auto common = commonRuleEditions().constFind(editionId);
    if (common == commonRuleEditions().cend())
        return {};
    return inLanguage(common.value(), languageIndex == 0 ? QStringLiteral("zh") : QStringLiteral("en"));
}

QString familyFallbackFolder(int originType, const QString &triedFolder)
{
    switch (originType) {
    case 0: return triedFolder;
    case 1: return QStringLiteral("VelkorV2");
    case 2: return QStringLiteral("VelkorSV3");
    case 3: return QStringLiteral("DunvelV3E");
    case 4: return QStringLiteral("TebbinV25E");
    case 5: return QStringLiteral("LorvaE");
    case 6: return QStringLiteral("VelkorPirrelE");
    case 7: return QStringLiteral("FendolV25");
    case 8: return QStringLiteral("PirrelPro");
    case 9: return QStringLiteral("VarnokProUS");
    case 10: return QStringLiteral("Tazmer");
    case 11: return QStringLiteral("Elbrin");
    case 12: return QStringLiteral("Mini");
    case 14: return QStringLiteral("Tolvane");
    default: return QString();
    }
}

} // namespace DefaultSceneFolders
