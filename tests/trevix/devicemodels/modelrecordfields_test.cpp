// The model fields the device bar and the default scenes read, against the lists those areas
// held before the record carried them: the device bar's model pictures (first row that names
// the key or its family wins) and the default-scene folders, for every model key and a few
// near misses; the first start's folder lists for every edition and language index.
#include "devicemodels/defaultscenefolders.h"
#include "devicemodels/devicedatasheet.h"
#include "devicemodels/devicemodelrecord.h"

#include <QHash>
#include <QList>
#include <QPair>
#include <QSet>

#include <functional>
#include <initializer_list>

#include <gtest/gtest.h>

namespace {

// QString::fromUtf16 with no length reads up to the terminating zero, so the items must be
// terminated strings, as u"" literals are. Order and duplicates are kept, which matters because
// the folder lists built from this are compared entry by entry.
QStringList strings(std::initializer_list<const char16_t *> items)
{
    QStringList list;
    for (const char16_t *item : items)
        list.append(QString::fromUtf16(item));
    return list;
}

// ---- The device bar's picture table (the pictures of the views that differ stand apart) ----

struct PictureRow
{
    const char *picture; // empty: no picture
    // Compared with the cast result of DeviceDatasheet::getOriginType. An empty list means the row
    // can match by key alone, and an empty key list, as in the Telvo row, means it can match by
    // family alone.
    QList<int> families;
    // Matched exactly, case and spaces included. That is why "Orvo-Tebbin" and "Orvo-Tebbin " with
    // its trailing space both stand in the VelkorTebbin row.
    QStringList keys;
};

// Hands out a reference to one static table, so a row keeps the same address across calls. The
// picture test depends on that when it compares a row's address with that of the first row.
const QList<PictureRow> &oldPictureTable()
{
    // Row order is part of the expectation. A family row takes its whole family, so a key of that
    // family listed further down would get the family's picture and not its own row's. Rows with
    // an empty picture also end the search: "Sor-vand" stops at its row and expects no picture.
    // The dash in "KROV–Glendro" is an en dash, and the plain literals become QString as UTF-8, so
    // the source must stay in that encoding.
    static const QList<PictureRow> rows = {
        {":/images/EquipmentModel/Velkor.png", {},
         {"Trevix[Velkor]", "VelkorV3", "Drevik", "sovaneVelkorV3", "ParnoxVelkorV3", "OstrelVision02_VelkorV3", "GorrowV3",
          "VelkorV3E", "QARNVelkorV3", "FelvaroVelkorV3", "HSQ-Denvrak", "Trevix[VelkorV2]", "VelkorV25", "TamblePro",
          "Gorrow", "OstrelVision02", "Quillmar", "Halvu", "Halvu-Pro", "HalvuD", "Dumbre", "KovrelVelkor-ARA",
          "KovrelVelkor_O", "Trevix[Fesko]"}},
        {":/images/EquipmentModel/Tazmer.png", {OriginTazmer}, {"KilvaroUlvaro", "Gaddon", "Ulvaro", "TazmerE"}},
        {":/images/EquipmentModel/VelkorS.png", {},
         {"Trevix[VelkorS]", "Trevix[VelkorSV3]", "Strund-002", "FenwarKN", "Rumsle", "Fivrel", "KilvaroFrenka",
          "MarrowenClovan", "KAVESTOVelkorSV3", "LintorV3", "Mrovane_VelkorSV3", "MrovaneE_VelkorSV3", "MrovaneE_Plus",
          "MrovaneR_VelkorSV3", "HSQYalderV3Device", "HeddroV3Device", "Yalder", "VelkorS-R", "Treggo-1",
          "QUEMO-STREAM", "TambleProV2", "Tarvol", "VENTIK-ONE", "VENTIK-ONEVelkorSV3", "QARNVelkorSV3", "FenwarV3",
          "Treggo_1V3", "OstrelVelkorsV3", "Fenwar", "OstrelVision01", "KovrelVelkorS-ARA", "HSQ-Yalder", "Morvane",
          "MorvaneE", "MorvaneR", "Lintor", "Brammel", "EDRUV_Pemmit", "Galdric_Pemmit"}},
        {":/images/EquipmentModel/Marvek.png", {}, {"Marvek"}},
        {":/images/EquipmentModel/Grelp.png", {}, {"Grelp", "ElbrinE", "QARNElbrin"}},
        {":/images/EquipmentModel/VelkorTebbin.png", {},
         {"Orvo-Tebbin", "KilvaroJubble", "NalvoTebbinV25", "Orvo-Tebbin ", "OstrelS2", "QARNTebbin", "Ismel",
          "Corvask", "Orvo-TebbinE ", "PELTRIN_TM_Ondry", "VENTIK-TWOV25", "VENTIK-TWO", "Orvo-TebbinE", "SelkinV25",
          "SelkinEV25", "SelkinRV25", "KAVESTOTebbin", "Kolsvar"}},
        {":/images/EquipmentModel/Tebbin6.png", {},
         {"Tebbin-R", "QUEMODIALV25", "Pilvane", "RudvekTebbin", "RudvekTebbinV25", "Selkin", "SelkinE", "SelkinR",
          "TambleProKB"}},
        {":/images/EquipmentModel/Sorvand.png", {}, {"Sorvand"}},
        {":/images/EquipmentModel/Telvo.png", {OriginVarnok}, {}},
        {"", {}, {"Sor-vand"}},
        {":/images/EquipmentModel/Pirrel_xiao.png", {},
         {"Orvo-Pirrel", "Velkor Yelvo", "PELTRIN_TM_Plaskuv", "KilvaroTolsev", "MarrowenClovanG", "sovanePirrel",
          "OstrelS3", "QARNPirrel", "VENTIKPRO", "TirsekEV25", "TirsekV25", "TirsekRV25", "PirrelV25", "HabrelPirrelV25",
          "QerranPirrelV25", "PlovanDevice", "Orvo-PirrelE", "Tenvor", "Nevrok"}},
        {":/images/EquipmentModel/Pirrel_PRO.png", {},
         {"PirrelPro", "MarrowenClovanGMax", "Vandrop", "Strund-001", "PELTRIN_TM_PlaskuvP", "QARNPirrelPro", "TirsekPro",
          "TirsekEPro"}},
        // Ten keys and four knobs.
        {":/images/EquipmentModel/Pirrel_PRO_E.png", {}, {"PirrelProE"}},
        {":/images/EquipmentModel/Ostrun.png", {}, {"Ostrun"}},
        {":/images/EquipmentModel/VelkorDresk.png", {}, {"Orvo-Dresk"}},
        {"", {}, {"Trevix[Wimbo]"}},
        {":/images/EquipmentModel/Ravlin.png", {}, {"Trevix[Ravlin]", "trevixRavlin", "KovrelRavlin_QZV"}},
        {"", {}, {"Wolvin", "Pimora", "Vollek", "Mollun"}},
        {":/images/EquipmentModel/Pascol.png", {}, {"Pascol"}},
        {":/images/EquipmentModel/Mundrik.png", {},
         {"Trevix[Mundrik]", "Gravlo", "DunvelV3", "DunvelV3-E", "DunvelPro", "DunvelPro-E", "PELTRIN_TM_RendikP",
          "QARNDunvelV3", "FelvaroDunvelV3", "KROV–Glendro", "PennoxE", "TrevixMundrikCHDevice"}},
        {":/images/EquipmentModel/Obrech.png", {OriginObrech}, {}},
        {":/images/EquipmentModel/GryndelUrmask.png", {}, {"GryndelUrmask"}},
        {"", {}, {"Obbern"}},
        {":/images/EquipmentModel/Kelmot.png", {}, {"Trevix[Kelmot]"}},
        {":/images/EquipmentModel/OrvoLorva.png", {},
         {"Orvo-Lorva", "Velkor Brodvak", "Estovar", "vontrelLorva", "OstrelS1", "VENTIKNEO", "Skelda", "WistroLorvaV25",
          "Bonsk", "QARNLorva", "vontrelLorvaE", "vontrelLorvaR", "PELTRIN_TM_Ivrel", "Orvo-LorvaE"}},
        {":/images/EquipmentModel/Fendol_no1.png", {},
         {"FendolV25", "QARNFendol", "Sepper", "FendolV25E", "FendolV3", "Lembrik"}},
        {":/images/IBRECDeck/ibrec.png", {}, {"ibrecTebbin"}},
        {":/images/EquipmentModel/Mini.png", {}, {"TazmerMini", "TazmerMiniW"}},
    };
    return rows;
}

// ---- The default-scene folder map as it stood ----

struct FolderRow
{
    // Plain pointers to literals keep the struct a literal type, so the table can be constexpr.
    // They turn into QString or QStringView where they are compared.
    const char16_t *modelKey;
    const char16_t *folder;
};

// A model missing here uses its own key as the folder, so "Quillmar" maps to "Quillmar". Spelling
// decides the row: "Orvo-Tebbin" gives "Tebbin", while "Orvo-Tebbin " with one trailing space
// gives "TebbinV25". No key stands twice, so the order of the rows has no effect.
constexpr FolderRow kOldFolderRows[] = {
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
    // Must equal the edition exactly, case included. With another edition the model falls back to
    // its own key.
    const char16_t *editionId;
    const char16_t *folder;
};

// These keys depend on the edition: "HSQ-Denvrak" gives "Heddro" under "Hestrand-Heddro" and stays
// "HSQ-Denvrak" elsewhere. None of them is also in kOldFolderRows. If one were added there, that
// row would win, because the folder test looks there first.
constexpr EditionFolderRow kOldEditionFolderRows[] = {
    {u"HSQ-Denvrak", u"Hestrand-Heddro", u"Heddro"},
    {u"HSQ-Yalder", u"Hestrand-Heddro", u"HSQ-Heddro"},
    {u"HeddroV3Device", u"Hestrand-Heddro", u"HeddroV3"},
    {u"KeldrunDevice", u"Keldrun", u"Keldrun"},
};

// ---- The first start's folder lists as they stood ----

struct EditionRule
{
    QString editionId;
    // Pairs of language index and language code that override the fallback. An index without a
    // pair, such as -1, takes the fallback.
    QList<QPair<int, QString>> byIndex;
    // The language for indexes without a pair. Empty means such an index yields no folders at all,
    // not folders without a language.
    QString otherwise;
    // Folder names without the language part, in the order the first start is expected to return
    // them.
    QStringList folders;
};

const QList<EditionRule> &oldEditionRules()
{
    // Three shapes occur. "QUEMO" has no pairs, so its folders come in "ja" for each index.
    // "Lochvale" gives "zh" at 0, "ko" at 8 and "en" otherwise. "QuenbyQOVW" has a pair for 0 and
    // an empty fallback, so index 0 gives its folders in "zh" and index 1 gives an empty list.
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

const QHash<QString, QStringList> &oldCommonRuleEditions()
{
    // These editions share one language rule, applied in the first-start test: "zh" at index 0 and
    // "en" at the others. They therefore need just their folders here. QHash has no fixed
    // iteration order, which does no harm because the table serves for lookups and for collecting
    // edition names; the order that counts is inside each list.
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

// Appends the language as a last path part and keeps the order: {"Velgard"} with "ko" becomes
// {"Velgard/ko"}. An empty language would leave a bare trailing slash, so the caller that can have
// one checks for it first.
QStringList inLanguage(const QStringList &folders, const QString &language)
{
    QStringList entries;
    for (const QString &folder : folders)
        entries.append(folder + QLatin1Char('/') + language);
    return entries;
}

// Builds three groups in a fixed order, 11, 7 and 8 entries long. The code is used just when
// chinese is true; for "en" and "ru" the groups come in "en", "ru" and "zh" alike, so index 9
// expects the same list as index 2.
QStringList oldVontrelFolders(bool chinese, const QString &code)
{
    // Heads each of the three groups, so it occurs three times in the result. With code "zh" that
    // gives "WolvinWolvin/zh", "WolvinWolvin/ru" and "WolvinWolvin/zh" again. The repeats are
    // expected output: removing duplicates would change the list and fail the comparison.
    const QString wolvin = QStringLiteral("WolvinWolvin");
    QStringList entries;
    entries += inLanguage(QStringList{wolvin} + strings({u"MorvaneE", u"MorvaneEV3", u"MorvaneEPlus", u"SelkinE", u"TirsekEV25",
                                                         u"SelkinEV25", u"vontrelLorvaE", u"TirsekEPro", u"PennoxE", u"Gaddon"}),
                          chinese ? code : QStringLiteral("en"));
    // This group stays in "ru" whatever the language index, also for the Chinese codes.
    entries += inLanguage(QStringList{wolvin} + strings({u"MorvaneR", u"MorvaneRV3", u"SelkinR", u"TirsekRV25", u"SelkinRV25",
                                                         u"vontrelLorvaR"}),
                          QStringLiteral("ru"));
    // Falls back to "zh" where the first group falls back to "en", so a language that is not
    // Chinese still gets this group in Chinese. With "zh_HK" both groups use "zh_HK".
    entries += inLanguage(QStringList{wolvin} + strings({u"Morvane", u"MorvaneV3", u"Selkin", u"TirsekV25", u"SelkinV25",
                                                         u"vontrelLorva", u"TirsekPro"}),
                          chinese ? code : QStringLiteral("zh"));
    return entries;
}

// ---- The Lorva screens' "do not ask again" settings keys as they stood ----

const QHash<QString, QString> &oldDontAskAgainKeys()
{
    // The settings name can't be derived from the model key: "Estovar" has "EstovarLorva/checkbox"
    // and "QARNLorva" has "QARN/checkbox". These strings name stored settings, so a changed
    // spelling would no longer find an answer saved under the old one.
    static const QHash<QString, QString> keys{
        {QStringLiteral("Orvo-Lorva"), QStringLiteral("Lorva/checkbox")},
        {QStringLiteral("Velkor Brodvak"), QStringLiteral("Brodvak/checkbox")},
        {QStringLiteral("OstrelS1"), QStringLiteral("OstrelS1/checkbox")},
        {QStringLiteral("Estovar"), QStringLiteral("EstovarLorva/checkbox")},
        {QStringLiteral("vontrelLorva"), QStringLiteral("vontrelLorva/checkbox")},
        {QStringLiteral("Orvo-LorvaE"), QStringLiteral("LorvaE/checkbox")},
        {QStringLiteral("PELTRIN_TM_Ivrel"), QStringLiteral("PELTRIN_TM_Ivrel/checkbox")},
        {QStringLiteral("vontrelLorvaR"), QStringLiteral("vontrelLorvaR/checkbox")},
        {QStringLiteral("vontrelLorvaE"), QStringLiteral("vontrelLorvaE/checkbox")},
        {QStringLiteral("VENTIKNEO"), QStringLiteral("VENTIKNEO/checkbox")},
        {QStringLiteral("Skelda"), QStringLiteral("Skelda/checkbox")},
        {QStringLiteral("Bonsk"), QStringLiteral("Bonsk/checkbox")},
        {QStringLiteral("WistroLorvaV25"), QStringLiteral("Wistro/checkbox")},
        {QStringLiteral("QARNLorva"), QStringLiteral("QARN/checkbox")},
    };
    return keys;
}

// Every key the record table names, every key the old tables named, and near misses.
QStringList everyKey()
{
    // Starting from the record table means a newly added model is tested against the old lists at
    // once. If its key or family is not in them, the tests expect it to have no picture, no named
    // feature and its own key as the folder.
    QStringList keys = DeviceModelRecords::allKeys();
    QSet<QString> seen(keys.cbegin(), keys.cend());
    // Skips keys already collected, so a key named by several tables is tested once and counted
    // once in the picture total.
    const auto add = [&](const QString &key) {
        if (!seen.contains(key)) {
            seen.insert(key);
            keys.append(key);
        }
    };
    // The tables' own keys are added as well, so a model that was dropped from the records still
    // gets tested, and fails wherever its old row expects something.
    for (const PictureRow &row : oldPictureTable()) {
        for (const QString &key : row.keys)
            add(key);
    }
    for (const FolderRow &row : kOldFolderRows)
        add(QString::fromUtf16(row.modelKey));
    for (const EditionFolderRow &row : kOldEditionFolderRows)
        add(QString::fromUtf16(row.modelKey));
    // Misses by one detail: the empty key, another case ("trevix[fesko]", "HSQ-denvrak"), an extra
    // trailing space ("Orvo-Tebbin  " has two, the real key one) and a hyphen in place of the en
    // dash in "KROV-Glendro". A lookup that trims, folds case or normalises dashes would fail on
    // them.
    for (const char16_t *near : {u"", u"UnknownDevice", u"trevix[fesko]", u"Orvo-Tebbin  ", u"KROV-Glendro", u"Quillmar ",
                                 u"NoSuchModel", u"Tazmer ", u"HSQ-denvrak"})
        add(QString::fromUtf16(near));
    return keys;
}

} // namespace

TEST(ModelRecordFields, DeviceBarPictureIsTheFirstRowThatNamesTheKeyOrItsFamily)
{
    // Counts keys with an expected picture. Without a floor on this number, an emptied table could
    // pass the loop with nothing compared but empty strings.
    int pictured = 0;
    for (const QString &key : everyKey()) {
        // The family comes from the datasheet and not from the record under test, so a wrong
        // family in the record can't make the expectation wrong in the same way.
        const int family = int(DeviceDatasheet::getOriginType(key));
        // Stays null when no row matches. QString treats null and empty as equal, so this compares
        // the same as a row with an empty picture.
        QString expected;
        bool saveButton = false;
        for (const PictureRow &row : oldPictureTable()) {
            if (row.keys.contains(key) || row.families.contains(family)) {
                expected = QLatin1String(row.picture);
                // True for "Trevix[Fesko]" alone, and just when it is the first row that matched,
                // which is told by the row's address. If another row were put in front of the
                // Velkor one, the flag would be expected false for that key too.
                saveButton = &row == &oldPictureTable().first() && key == QLatin1String("Trevix[Fesko]");
                // Ends the search at the first match; without it a later row that names the same
                // key or family would overwrite the picture.
                break;
            }
        }
        const DeviceModelRecord &record = DeviceModelRecords::of(key);
        EXPECT_EQ(record.modelPicture, expected) << key.toStdString();
        EXPECT_EQ(record.savesSettingsToDevice(), saveButton) << key.toStdString();
        pictured += expected.isEmpty() ? 0 : 1;
    }
    EXPECT_GE(pictured, 180) << "the table must not have gone empty";
}

TEST(ModelRecordFields, DefaultSceneFolderIsTheMappedFolderOrTheKey)
{
    // "Quenby" has no row of its own in the edition table and stands for an ordinary edition. The
    // lower-case "hestrand-heddro" requires an exact comparison of the edition, and the null
    // string covers a missing one.
    const QStringList editions = {QStringLiteral("Quenby"), QStringLiteral("Hestrand-Heddro"), QStringLiteral("Keldrun"),
                                  QStringLiteral("hestrand-heddro"), QString()};
    for (const QString &key : everyKey()) {
        for (const QString &edition : editions) {
            QString expected = key;
            bool found = false;
            for (const FolderRow &row : kOldFolderRows) {
                // The view lets the literal be compared without building a QString for each row,
                // key and edition.
                if (key == QStringView(row.modelKey)) {
                    expected = QString::fromUtf16(row.folder);
                    found = true;
                    break;
                }
            }
            for (const EditionFolderRow &row : kOldEditionFolderRows) {
                // A key found in the general map keeps that folder, so the edition rows can't
                // override it.
                if (found || key != QStringView(row.modelKey))
                    continue;
                // The key alone selects the row, and the edition then chooses the folder.
                // "KeldrunDevice" expects "Keldrun" under edition "Keldrun" and "KeldrunDevice"
                // under "Quenby".
                expected = edition == QStringView(row.editionId) ? QString::fromUtf16(row.folder) : key;
                break;
            }
            // Also run for keys without a record, such as "NoSuchModel", which must come back
            // unchanged.
            EXPECT_EQ(DeviceModelRecords::defaultSceneFolder(key, edition), expected)
                << key.toStdString() << " / " << edition.toStdString();
        }
    }
}

TEST(ModelRecordFields, FirstStartFoldersOfEveryEditionAndLanguageIndex)
{
    QStringList editions;
    for (const EditionRule &rule : oldEditionRules())
        editions.append(rule.editionId);
    for (auto it = oldCommonRuleEditions().cbegin(); it != oldCommonRuleEditions().cend(); ++it)
        editions.append(it.key());
    // "VONTREL_zh_CN" shows that VONTREL is matched as part of the name and not as the whole.
    // "quemo" differs from "QUEMO" in case and so expects an empty list, as do "Quenby",
    // "Olvestra" and the null edition, which no rule names.
    editions << QStringLiteral("VONTREL") << QStringLiteral("VONTREL_zh_CN") << QStringLiteral("Quenby")
             << QStringLiteral("Olvestra") << QStringLiteral("quemo") << QString();
    for (const QString &edition : std::as_const(editions)) {
        // Runs past both ends of the indexes the rules mention, 0 to 9, so -1 and 10 show that an
        // index without a rule takes the fallback instead of being used to look up a table out of
        // range.
        for (int index = -1; index <= 10; ++index) {
            QStringList expected;
            bool ruled = false;
            // Tested before the tables because it matches by substring. Setting ruled then keeps
            // the other two lookups from replacing the list.
            if (edition.contains(QLatin1String("VONTREL"))) {
                QString code = QStringLiteral("en");
                if (index == 0)
                    code = QStringLiteral("zh");
                else if (index == 1)
                    code = QStringLiteral("zh_HK");
                else if (index == 9)
                    code = QStringLiteral("ru");
                // Passes true for "zh" and "zh_HK" only, that is for indexes 0 and 1.
                expected = oldVontrelFolders(code == QLatin1String("zh") || code == QLatin1String("zh_HK"), code);
                ruled = true;
            }
            for (const EditionRule &rule : oldEditionRules()) {
                if (ruled || edition != rule.editionId)
                    continue;
                // Set before the language is known, so an edition whose language turns out empty
                // still counts as ruled and keeps its empty list.
                ruled = true;
                QString language = rule.otherwise;
                // Has no break, so a later pair with the same index would win. The indexes within
                // each rule differ, and at most one pair applies.
                for (const auto &[at, code] : rule.byIndex) {
                    if (at == index)
                        language = code;
                }
                // "Kobbel" at index 2 has neither a pair nor a fallback and must give an empty
                // list, not entries such as "Tebbin-R/".
                if (!language.isEmpty())
                    expected = inLanguage(rule.folders, language);
            }
            const auto common = oldCommonRuleEditions().constFind(edition);
            if (!ruled && common != oldCommonRuleEditions().cend())
                expected = inLanguage(common.value(), index == 0 ? QStringLiteral("zh") : QStringLiteral("en"));
            // QStringList equality covers order, length and repeats, so a result with the right
            // folders in another order fails.
            EXPECT_EQ(DefaultSceneFolders::firstStartFolders(edition, index), expected)
                << edition.toStdString() << " " << index;
        }
    }
}

TEST(ModelRecordFields, LorvaDontAskAgainKeyIsTheOldTableRow)
{
    // For a key outside the table, value() gives a null string, so the other models are required
    // to have an empty settings key.
    for (const QString &key : everyKey())
        EXPECT_EQ(DeviceModelRecords::of(key).dontAskAgainSettingsKey(), oldDontAskAgainKeys().value(key)) << key.toStdString();
}

// Named features against the lists and family tests the windows spelled before.
TEST(ModelRecordFields, NamedFeaturesAnswerAsTheWindowsListsDid)
{
    struct Row
    {
        const char *name;
        // Takes pointers to members as well as lambdas, since std::function can call both with a
        // record as the argument. That lets the family row sit beside the named features.
        std::function<bool(const DeviceModelRecord &)> feature;
        QStringList keys;
        QList<int> families;
    };
    // A feature is expected when either the key or the family matches, with no precedence between
    // rows. Models outside both lists are tested for false, so a feature that spreads to another
    // model fails here. "sharesPageChangeKnob", for instance, names "Sorvand" by key and four
    // families whole.
    const QList<Row> rows = {
        {"nestsKeysTwoDeep", &DeviceModelRecord::nestsKeysTwoDeep,
         {"Trevix[Mundrik]", "TrevixMundrikCHDevice", "GryndelUrmask", "DunvelV3", "DunvelV3-E", "DunvelPro", "DunvelPro-E",
          "PELTRIN_TM_RendikP", "QARNDunvelV3", "FelvaroDunvelV3", QString::fromUtf8("KROV\u2013Glendro"), "PennoxE",
          "TazmerMini", "TazmerMiniW"},
         {OriginVarnok, OriginTazmer, OriginGrelp, OriginObrech, OriginLorva}},
        {"hasSceneWebButton", &DeviceModelRecord::hasSceneWebButton,
         {"VarnokPro", "VarnokProEU", "VarnokProWUS", "VarnokProUS", "VarnokProNewer"}, {}},
        {"hasQarnSupport", &DeviceModelRecord::hasQarnSupport,
         {"QARNVelkorSV3", "QARNVelkorV3", "QARNDunvelV3", "QARNVarnokPro", "VarnokProNewer", "QARNElbrin", "QARNFendol",
          "QARNLorva", "QARNTebbin", "QARNPirrel", "QARNPirrelPro", "QARNTazmer"},
         {}},
        {"family Varnok (support pages)", [](const DeviceModelRecord &r) { return r.family == OriginVarnok; },
         {"VarnokPro", "VarnokProUS", "Hennox PRO", "VarnokProWUS", "VarnokProEU", "QARNVarnokPro", "VarnokProNewer"}, {}},
        {"hasThemeScenes", &DeviceModelRecord::hasThemeScenes, {"Trevix[Wimbo]", "Bexmoor_HOME"}, {}},
        {"showsThemesOnly", &DeviceModelRecord::showsThemesOnly, {"Trevix[Wimbo]"}, {}},
        {"sharesPageChangeKnob", &DeviceModelRecord::sharesPageChangeKnob, {"Sorvand"},
         {OriginTebbin, OriginPirrel, OriginPirrelPro, OriginVarnok}},
        {"isKeyboard", &DeviceModelRecord::isKeyboard, {"Tolvane"}, {OriginVarnok}},
        {"hasCardStrip", &DeviceModelRecord::hasCardStrip, {"Tolvane"}, {}},
        {"isHalvuPad", &DeviceModelRecord::isHalvuPad, {"Halvu", "HalvuD", "Halvu-Pro"}, {}},
        {"hasScreenSwitch", &DeviceModelRecord::hasScreenSwitch, {"Zebrun"}, {}},
        {"hasPullDownPanel", &DeviceModelRecord::hasPullDownPanel, {"Jorsk"}, {}},
        {"hasObrechModeButtons", &DeviceModelRecord::hasObrechModeButtons, {"Trevix[Mundrik]", "TrevixMundrikCHDevice"},
         {OriginObrech}},
        {"hasTwoInterfaces", &DeviceModelRecord::hasTwoInterfaces, {"VarnokProWUS", "TazmerMiniW", "Orvo-Hadrix-Dialpod"}, {}},
        {"opensCableWithReportZero", &DeviceModelRecord::opensCableWithReportZero, {"Orvo-Hadrix-Dialpod", "TazmerMiniW"}, {}},
        {"isTazmerLine (paint)", &DeviceModelRecord::isTazmerLine, {"TazmerE", "Gaddon", "Ulvaro", "KilvaroUlvaro", "Tazmer"},
         {OriginTazmer}},
    };
    for (const Row &row : rows) {
        for (const QString &key : everyKey()) {
            const DeviceModelRecord &record = DeviceModelRecords::of(key);
            // The record's own family isn't used for the expectation; the datasheet gives it, so
            // the two sources must agree for the row to pass.
            const bool expected = row.keys.contains(key) || row.families.contains(int(DeviceDatasheet::getOriginType(key)));
            EXPECT_EQ(row.feature(record), expected) << row.name << " " << key.toStdString();
        }
    }
    // The receiver interfaces the device view paired by hand: direct product and vendor id, then
    // the second interface's.
    const TwoInterfaces wus = DeviceModelRecords::of(QStringLiteral("VarnokProWUS")).twoInterfaces;
    // Lists let the four ids be compared in one check that prints them together on failure. The
    // product id comes first here, the reverse of DeviceModelRecords::usbInterface, which takes
    // the vendor id first.
    EXPECT_EQ(QList<int>({wus.directProductId, wus.directVendorId, wus.secondProductId, wus.secondVendorId}),
              QList<int>({0x1020, 0x6603, 0x1021, 0x6603}));
    // Unlike VarnokProWUS, the second product id is lower than the direct one, 0x1037 against
    // 0x1040, so it can't be had by adding one to the first.
    const TwoInterfaces mini = DeviceModelRecords::of(QStringLiteral("TazmerMiniW")).twoInterfaces;
    EXPECT_EQ(QList<int>({mini.directProductId, mini.directVendorId, mini.secondProductId, mini.secondVendorId}),
              QList<int>({0x1040, 0x5548, 0x1037, 0x5548}));
    const TwoInterfaces dial = DeviceModelRecords::of(QStringLiteral("Orvo-Hadrix-Dialpod")).twoInterfaces;
    EXPECT_EQ(QList<int>({dial.directProductId, dial.directVendorId, dial.secondProductId, dial.secondVendorId}),
              QList<int>({0x1015, 0x5548, 0x1016, 0x5548}));

    // The folder back key as the scene manager placed it, for a few models of each rule.
    const QList<QPair<const char *, QPoint>> backKeys = {
        {"VelkorV3", {0, 2}},   {"Trevix[VelkorS]", {2, 2}}, {"Treggo-1", {2, 0}}, {"Orvo-Tebbin", {0, 0}},
        {"VarnokPro", {1, 1}},  {"Sor-vand", {0, 0}},        {"Gaddon", {0, 0}},   {"Kolsvar", {2, 1}},
        {"Orvo-Pirrel", {0, 2}}, {"Orvo-Dresk", {2, 0}},     {"Mollun", {2, 4}},   {"NoSuchModel", {0, 0}},
    };
    // Point {0, 0} is expected for "Orvo-Tebbin" as well as for the unknown "NoSuchModel", so it
    // is a normal position and can't be read as a sign that a model has no entry.
    for (const auto &[key, point] : backKeys)
        EXPECT_EQ(DeviceModelRecords::of(QString::fromUtf8(key)).folderBackKey(), point) << key;
}

// The rules the device view, the settings window, the controller and the market check wrote
// as USB ids: the ids each rule holds, over every interface of every record, and the market
// lists the canvas builds from them (each ids once, though two models hold some).
TEST(ModelRecordFields, UsbInterfaceRulesHoldTheIdsTheWindowsCompared)
{
    using Ids = QPair<quint32, quint32>;
    struct Rule
    {
        const char *name;
        std::function<bool(const UsbInterface &)> holds;
        // Vendor id first, then product id. As a set it holds a pair once, however many models
        // share it.
        QSet<Ids> ids;
    };
    // The opensAsReceiver pairs are the second interfaces of VarnokProWUS and TazmerMiniW from the
    // test above; the second interface of Orvo-Hadrix-Dialpod is not among them. Rules may
    // overlap: 0x5548/0x6676 reports its firmware generation and is on the China list too.
    const QList<Rule> rules = {
        {"opensAsReceiver", [](const UsbInterface &f) { return f.opensAsReceiver; }, {{0x6603, 0x1021}, {0x5548, 0x1037}}},
        {"opensWithoutOpenFlag", [](const UsbInterface &f) { return f.opensWithoutOpenFlag; }, {{0x5548, 0x6667}}},
        {"checksFirmwareAtAnyVersion", [](const UsbInterface &f) { return f.checksFirmwareAtAnyVersion; },
         {{0x6603, 0x1015}}},
        {"reportsFirmwareGeneration", [](const UsbInterface &f) { return f.reportsFirmwareGeneration; },
         {{0x5548, 0x6667}, {0x5548, 0x6676}, {0x5548, 0x1009}, {0x5548, 0x1010}, {0x5548, 0x1024}, {0x5548, 0x1030},
          {0x5548, 0x1033}, {0x0600, 0x3002}, {0x0300, 0x3015}, {0x1200, 0x2006}, {0x1200, 0x2009}}},
        {"China", [](const UsbInterface &f) { return f.market == UsbMarket::China; },
         {{0x6602, 0x1000}, {0x6603, 0x1002}, {0x6603, 0x1005}, {0x6603, 0x1011}, {0x6602, 0x1001}, {0x5548, 0x1008},
          {0x5548, 0x6676}, {0x5548, 0x1009}, {0x5548, 0x1012}, {0x6603, 0x1016}}},
        {"NoMarket", [](const UsbInterface &f) { return f.market == UsbMarket::NoMarket; }, {{0x5548, 0x6672}}},
    };
    for (const Rule &rule : rules) {
        // Adds the rule's name to failures inside the loop, which would otherwise show just the
        // ids or the model key.
        SCOPED_TRACE(rule.name);
        // Collects the ids for which the records themselves set the rule, to be compared as a
        // whole with the expected set.
        QSet<Ids> held;
        for (const QString &key : DeviceModelRecords::allKeys()) {
            for (const UsbInterface &face : DeviceModelRecords::of(key).usbInterfaces) {
                if (rule.holds(face))
                    held.insert({face.vendorId, face.productId});
                // Every record holding the ids holds their rules.
                const UsbInterface looked = DeviceModelRecords::usbInterface(face.vendorId, face.productId);
                // The lookup by ids must answer like the record it was taken from. When two models
                // share a pair but differ in a rule, one of them fails here, whichever the lookup
                // picks.
                EXPECT_EQ(rule.holds(looked), rule.holds(face)) << key.toStdString();
            }
        }
        // Equality works in both directions: an id that lost the rule fails, and so does one that
        // gained it without being added to the set.
        EXPECT_EQ(held, rule.ids);
        // Asks the lookup for the expected ids directly, which also reaches a pair that no record
        // holds any more and that the loop over the records would therefore skip.
        for (const Ids &ids : rule.ids)
            EXPECT_TRUE(rule.holds(DeviceModelRecords::usbInterface(ids.first, ids.second)));
    }
    // Both models of 0x5548/0x6672 are out of every market; 0x6602/0x1000 (two models) is
    // listed once.
    EXPECT_EQ(DeviceModelRecords::of(QStringLiteral("Pimora")).usbInterfaces.value(0).market, UsbMarket::NoMarket);
    // value(0) gives a default interface when a record has none, so an emptied record can't cause
    // an access out of range here.
    EXPECT_EQ(DeviceModelRecords::of(QStringLiteral("Wolvin")).usbInterfaces.value(0).market, UsbMarket::NoMarket);
    // The China rule above has already compared the ids as a set, where repeats vanish. The size
    // adds that the returned list holds no repeats: 10 pairs in the set, 10 entries in the list.
    EXPECT_EQ(DeviceModelRecords::usbInterfacesOf(UsbMarket::China).size(), 10);
    EXPECT_EQ(DeviceModelRecords::usbInterfacesOf(UsbMarket::NoMarket).size(), 1);
    // The cable interface of a model with a receiver has none of the receiver's rules, nor
    // have ids no record holds.
    const UsbInterface cable = DeviceModelRecords::usbInterface(0x6603, 0x1020);
    // 0x6603/0x1020 is the direct interface of VarnokProWUS, and 0x1021, its second one, does
    // carry the flag. A rule kept per model instead of per interface would fail here.
    EXPECT_FALSE(cable.opensAsReceiver);
    const UsbInterface unknown = DeviceModelRecords::usbInterface(0x1234, 0x5678);
    // An unknown pair still comes back with the vendor id that was asked for, not as a blank
    // interface.
    EXPECT_EQ(unknown.vendorId, 0x1234u);
    EXPECT_FALSE(unknown.opensAsReceiver || unknown.opensWithoutOpenFlag || unknown.checksFirmwareAtAnyVersion
                 || unknown.reportsFirmwareGeneration);
    // Ids without a record fall under EditionLists, so they are neither on the China list nor out
    // of the market.
    EXPECT_EQ(unknown.market, UsbMarket::EditionLists);
}
