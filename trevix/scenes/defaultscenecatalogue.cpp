#include "scenes/defaultscenecatalogue.h"

#include <QHash>
#include <QList>
#include <QPair>

#include <initializer_list>

namespace {

struct FolderRow
{
    const char16_t *modelKey;
    const char16_t *folder;
};

// Models whose folder is not their own key. Every key not listed here is its own folder
// (among them "VelkorV25", "PirrelPro", "Hennox PRO", ...). Blanks and the en dash belong to
// the keys.
constexpr FolderRow kFolderRows[] = {
    {u"Trevix[VelkorS]", u"VelkorS"},
    {u"Trevix[VelkorV2]", u"VelkorV2"},
    {u"Trevix[VelkorSV3]", u"VelkorSV3"},
    {u"Grelp", u"Elbrin"},
    {u"Trevix[Velkor]", u"Velkor"},
    {u"TazmerMini", u"Mini"},
    {u"TazmerMiniW", u"MiniW"},
    {u"MarrowenClovan", u"Marrowen_Clovan"},
    {u"OstrelVision02_VelkorV3", u"OstrelV2_VelkorV3"},
    {u"Orvo-Lorva", u"Lorva"},
    {u"Orvo-LorvaE", u"LorvaE"},
    {u"Orvo-Tebbin ", u"TebbinV25"},
    {u"KROV\u2013Glendro", u"KROVGlendro"},
    {u"OstrelVelkorsV3", u"OstrelVision01V3"},
    {u"Treggo_1V3", u"Treggo-1V3"},
    {u"Orvo-TebbinE ", u"TebbinV25E"},
    {u"Orvo-Tebbin", u"Tebbin"},
    {u"Trevix[Ravlin]", u"trevixRavlin"},
    {u"Trevix[Kelmot]", u"Kelmot"},
    {u"Trevix[Mundrik]", u"Mundrik"},
    {u"TrevixMundrikCHDevice", u"MundrikCH"},
    {u"DunvelV3-E", u"DunvelV3E"},
    {u"DunvelPro-E", u"DunvelProE"},
    {u"Orvo-Pirrel", u"VelkorPirrel"},
    {u"MarrowenClovanG", u"Marrowen_Clovan_G"},
    {u"sovanePirrel", u"sovaneVelkorPirrel"},
    {u"MarrowenClovanGMax", u"Marrowen_Clovan_G_Max"},
    {u"Orvo-PirrelE", u"VelkorPirrelE"},
    {u"PlovanDevice", u"Plovan"},
    {u"Galdric_Pemmit", u"Galdric"},
    {u"KovrelVelkor_O", u"Velgard"},
    {u"VENTIK-ONEVelkorSV3", u"VENTIK-ONEV3"},
    {u"MrovaneE_VelkorSV3", u"MorvaneEV3"},
    {u"MrovaneE_Plus", u"MorvaneEPlus"},
    {u"MrovaneR_VelkorSV3", u"MorvaneRV3"},
    {u"Mrovane_VelkorSV3", u"MorvaneV3"},
    {u"Orvo-Hadrix-Dialpod", u"HadrixDialpod"},
    {u"Orvo-Hadrix-KeyPad", u"HadrixKeyPad"},
};

struct EditionFolderRow
{
    const char16_t *modelKey;
    const char16_t *editionId;
    const char16_t *folder;
};

constexpr EditionFolderRow kEditionFolderRows[] = {
    {u"HSQ-Denvrak", u"Hestrand-Heddro", u"Heddro"},
    {u"HSQ-Yalder", u"Hestrand-Heddro", u"HSQ-Heddro"},
    {u"HeddroV3Device", u"Hestrand-Heddro", u"HeddroV3"},
    {u"KeldrunDevice", u"Keldrun", u"Keldrun"},
};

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
        {QStringLiteral("StreamDeck_JEMSK"), strings({u"Rumsle"})},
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

QString DefaultSceneCatalogue::folderForModel(const QString &modelKey, const QString &editionId)
{
    for (const FolderRow &row : kFolderRows) {
        if (modelKey == QStringView(row.modelKey))
            return QString::fromUtf16(row.folder);
    }
    for (const EditionFolderRow &row : kEditionFolderRows) {
        if (modelKey == QStringView(row.modelKey))
            return editionId == QStringView(row.editionId) ? QString::fromUtf16(row.folder) : modelKey;
    }
    return modelKey;
}

QStringList DefaultSceneCatalogue::firstStartFolders(const QString &editionId, int languageIndex)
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

QStringList DefaultSceneCatalogue::archiveNames(const QString &editionId, bool firstStart)
{
    if (editionId == QLatin1String("QUEMO"))
        return strings({u"Favorite Web.trevixProfile", u"Music Console.trevixProfile", u"Word.trevixProfile",
                        u"Excel.trevixProfile", u"Photoshop.trevixProfile", u"illustrator.trevixProfile",
                        u"Mail.trevixProfile"});
    if (editionId == QLatin1String("GRAVOS_DECK"))
        return strings({u"Information Panel.gravosdeckProfile", u"Go to webpage.gravosdeckProfile",
                        u"Windows Controller.gravosdeckProfile", u"Mac Controller.gravosdeckProfile",
                        u"Media Controllers.gravosdeckProfile"});
    QStringList names = strings({
        u"KeyBoard.trevixProfile", u"内网电脑默认面板.trevixProfile", u"外网电脑默认面板.trevixProfile", u"软件.trevixProfile",
        u"Premiere Pro .trevixProfile", u"AI.trevixProfile", u"ZANDRO MODE.trevixProfile", u"WINDOWS 控制.trevixProfile",
        u"Windows Controller.trevixProfile", u"Mac控制.trevixProfile", u"常用网站.trevixProfile",
        u"Favorite Web.trevixProfile", u"Favorite Websites.trevixProfile", u"信息看板.trevixProfile",
        u"Info. Board.trevixProfile", u"Touchbar.trevixProfile", u"音乐控制台.trevixProfile",
        u"Music Console.trevixProfile", u"直播 OBS 控制.trevixProfile", u"OBS.trevixProfile",
        u"OBS Live Stream.trevixProfile", u"Word.trevixProfile", u"Photoshop.trevixProfile", u"画图.trevixProfile",
        u"Windowspaint.trevixProfile", u"LOL.trevixProfile", u"tttttmp.trevixProfile",
        u"Информационная панель.trevixProfile", u"Консоль музыки.trevixProfile",
        u"Сцена по умолчанию.trevixProfile", u"Часто используемые сайты.trevixProfile", u"one.trevixProfile",
        u"two.trevixProfile", u"three.trevixProfile", u"four.trevixProfile", u"five.trevixProfile",
        u"six.trevixProfile", u"seven.trevixProfile", u"eight.trevixProfile", u"nine.trevixProfile",
        u"ten.trevixProfile"});
    if (!firstStart)
        names.removeAll(QStringLiteral("tttttmp.trevixProfile"));
    return names;
}

QString DefaultSceneCatalogue::deviceLanguage(const QString &uiLanguageCode, const QString &editionId)
{
    QString code = uiLanguageCode;
    static const QStringList englishEditions = {QStringLiteral("VENTIK-ONE"), QStringLiteral("IBRECDeck"),
                                                QStringLiteral("sovane"), QStringLiteral("Felvaro")};
    if (englishEditions.contains(editionId))
        code = QStringLiteral("en");
    if (code == QLatin1String("zh_CN"))
        code = QStringLiteral("zh");
    if (code.isEmpty())
        code = QStringLiteral("en");
    return code;
}

QString DefaultSceneCatalogue::familyFallbackFolder(int originType, const QString &triedFolder)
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
