// The device bar's model pictures and the models' default-scene folders, as data. Keep every
// character of a key as it is (trailing blanks, the en dash of one key, letter case).
#include "devicemodels/modeltables.h"

#include "devicemodels/deviceorigintype.h"

namespace ModelTables {

// In this order, the first row that names a model or its family gives its picture; an empty
// picture means none.
const QList<PictureRow> &modelPictures()
{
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
        // Nine keys and three knobs; the six-key pads and the Sorvand have pictures of their own.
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
        // The Obrech family's keys stand in four rows of three.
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

// Models whose default-scene folder is not their own key.
const QList<SceneFolderRow> &sceneFolders()
{
    static const QList<SceneFolderRow> rows = {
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
    return rows;
}

// Models whose default-scene folder differs from their key only under one edition.
const QList<EditionSceneFolderRow> &editionSceneFolders()
{
    static const QList<EditionSceneFolderRow> rows = {
        {u"HSQ-Denvrak", u"Hestrand-Heddro", u"Heddro"},
        {u"HSQ-Yalder", u"Hestrand-Heddro", u"HSQ-Heddro"},
        {u"HeddroV3Device", u"Hestrand-Heddro", u"HeddroV3"},
        {u"KeldrunDevice", u"Keldrun", u"Keldrun"},
    };
    return rows;
}

} // namespace ModelTables
