// The model lists the windows decide by, as fixed data. Keep every character of a key as it
// is: "Orvo-Tebbin " and "Orvo-TebbinE " end with a blank and are models of their own; a
// list may name a key twice (the action list's groups), which changes no membership.
#include "devicemodels/devicemodelrecord.h"

#include <iterator>

namespace {

struct KeyList
{
    const char *const *items;
    int count;
};

#define LIST(array) KeyList{array, int(std::size(array))}

const char *const actionListGroupA[] = {
    "Trevix[Velkor]", "VelkorV3", "Drevik", "sovaneVelkorV3", "ParnoxVelkorV3", "TazmerMini",
    "TazmerMiniW", "OstrelVision02_VelkorV3", "GorrowV3", "FendolV25", "QARNFendol", "FendolV25E",
    "FendolV3", "Lembrik", "Sepper", "VelkorV3E", "QARNVelkorV3", "FelvaroVelkorV3", "QARNTazmer",
    "Tazmer", "KilvaroUlvaro", "TazmerE", "Gaddon", "Ulvaro", "HSQ-Denvrak", "Yalder",
    "Trevix[VelkorV2]", "VelkorV25", "TamblePro", "Gorrow", "OstrelVision02", "Pravolin", "Halvu",
    "Halvu-Pro", "HalvuD", "Dumbre", "KovrelVelkor-ARA", "KovrelVelkor_O", "Trevix[VelkorS]", "Jorsk",
    "Zebrun", "Trevix[VelkorSV3]", "Strund-002", "FenwarKN", "Tolvane", "Rumsle", "Fivrel",
    "KilvaroFrenka", "MarrowenClovan", "KAVESTOVelkorSV3", "LintorV3", "Mrovane_VelkorSV3",
    "MrovaneE_VelkorSV3", "MrovaneE_Plus", "MrovaneR_VelkorSV3", "HSQYalderV3Device", "HeddroV3Device",
    "Yalder", "VelkorS-R", "Treggo-1", "Marvek", "QUEMO-STREAM", "TambleProV2", "Tarvol", "VENTIK-ONE",
    "VENTIK-ONEVelkorSV3", "QARNVelkorSV3", "FenwarV3", "Treggo_1V3", "OstrelVelkorsV3", "Fenwar",
    "OstrelVision01", "HSQ-Yalder", "Morvane", "MorvaneE", "MorvaneR", "Lintor", "Brammel",
    "EDRUV_Pemmit", "Galdric_Pemmit", "KovrelVelkorS-ARA", "Sor-vand", "Trevix[Fesko]",
    "Trevix-Pexley", "Orvo-Hadrix-Dialpod", "Orvo-Hadrix-KeyPad", "VirtualTrevix",
};
const char *const actionListGroupB[] = {
    "Trevix[Ravlin]", "trevixRavlin", "Wolvin", "Pimora", "Vollek", "Mollun", "Pascol", "Treggo",
    "KovrelRavlin_QZV", "Tolvane",
};
const char *const actionListGroupC[] = {
    "Trevix[Mundrik]", "TrevixMundrikCHDevice", "DunvelV3", "DunvelV3-E", "DunvelPro", "DunvelPro-E",
    "PELTRIN_TM_RendikP", "QARNDunvelV3", "FelvaroDunvelV3", "KROV–Glendro", "PennoxE",
    "GryndelUrmask", "Obrech", "KeldrunDevice", "DrubelPlayDeck", "Gravlo", "Obbern", "Trevix[Kelmot]",
    "Brodvak", "VarnokPro", "VarnokProUS", "Hennox PRO", "VarnokProWUS", "VarnokProEU",
    "QARNVarnokPro", "VarnokProNewer",
};
const char *const actionListGroupD[] = {
    "Orvo-Tebbin", "KilvaroJubble", "Tebbin-R", "Grelp", "ElbrinE", "QARNElbrin", "Sorvand",
    "VarnokPro", "VarnokProUS", "Hennox PRO", "VarnokProWUS", "VarnokProEU", "QARNVarnokPro",
    "VarnokProNewer", "Pilvane", "Orvo-Tebbin ", "OstrelS2", "QARNTebbin", "NalvoTebbinV25", "Ismel",
    "ibrecTebbin", "Quisk", "KAVESTOTebbin", "QUEMODIALV25", "Corvask", "Orvo-TebbinE ",
    "PELTRIN_TM_Ondry", "VENTIKNEO", "Orvo-Lorva", "Velkor Brodvak", "vontrelLorva", "OstrelS1",
    "Skelda", "Bonsk", "WistroLorvaV25", "Orvo-LorvaE", "PELTRIN_TM_Ivrel", "vontrelLorvaR",
    "vontrelLorvaE", "Estovar", "QARNLorva", "RudvekTebbin", "RudvekTebbinV25", "VENTIK-TWO",
    "VENTIK-TWOV25", "Orvo-TebbinE", "Kolsvar", "Selkin", "SelkinE", "SelkinR", "SelkinV25",
    "SelkinEV25", "SelkinRV25", "TambleProKB", "Orvo-Pirrel", "Velkor Yelvo", "PELTRIN_TM_Plaskuv",
    "KilvaroTolsev", "MarrowenClovanG", "sovanePirrel", "PirrelPro", "MarrowenClovanGMax", "Vandrop",
    "PirrelProE", "Strund-001", "PELTRIN_TM_PlaskuvP", "Ostrun", "QARNPirrelPro", "TirsekPro",
    "TirsekEPro", "OstrelS3", "QARNPirrel", "VENTIKPRO", "PirrelV25", "TirsekEV25", "TirsekV25",
    "TirsekRV25", "HabrelPirrelV25", "QerranPirrelV25", "Orvo-PirrelE", "Tenvor", "PlovanDevice",
    "Nevrok", "Orvo-Dresk", "TULKARO", "Orvo-Hadrix-Dialpod", "Orvo-Hadrix-KeyPad",
};
const char *const actionListGroupE[] = {
    "Trevix[Wimbo]", "Bexmoor_HOME",
};
const char *const lorvaScreens[] = {
    "Orvo-Lorva", "Velkor Brodvak", "Estovar", "vontrelLorva", "OstrelS1", "Bonsk", "Skelda",
    "VENTIKNEO", "WistroLorvaV25", "QARNLorva", "vontrelLorvaE", "vontrelLorvaR", "PELTRIN_TM_Ivrel",
    "Orvo-LorvaE",
};
const char *const grelpScreens[] = {
    "Grelp", "ElbrinE", "QARNElbrin",
};
const char *const fendolPads[] = {
    "FendolV25", "QARNFendol", "Sepper", "FendolV25E", "FendolV3", "Lembrik",
};
const char *const tazmerLine[] = {
    "Tazmer", "KilvaroUlvaro", "Gaddon", "Ulvaro", "TazmerE",
};
const char *const dunvelV3Line[] = {
    "DunvelV3", "DunvelV3-E", "DunvelPro", "DunvelPro-E", "PELTRIN_TM_RendikP", "QARNDunvelV3",
    "FelvaroDunvelV3", "KROV–Glendro", "PennoxE",
};
const char *const tebbinButtonPads[] = {
    "Orvo-Tebbin ", "OstrelS2", "NalvoTebbinV25", "QARNTebbin", "SelkinV25", "SelkinEV25",
    "SelkinRV25", "Orvo-TebbinE ", "PELTRIN_TM_Ondry", "Orvo-Tebbin", "KilvaroJubble", "Orvo-TebbinE",
    "Ismel", "ibrecTebbin", "Quisk", "KAVESTOTebbin", "Corvask",
};
const char *const keyImageModeScreens[] = {
    "Trevix[Mundrik]", "TrevixMundrikCHDevice", "DunvelV3", "DunvelV3-E", "DunvelPro", "DunvelPro-E",
    "PELTRIN_TM_RendikP", "QARNDunvelV3", "FelvaroDunvelV3", "KROV–Glendro", "PennoxE",
    "GryndelUrmask", "Gravlo", "Obbern", "Trevix[Kelmot]", "Brodvak",
};
const char *const sleepWakeScreens[] = {
    "PELTRIN_TM_RendikP", "QARNDunvelV3", "DunvelV3", "DunvelV3-E", "FelvaroDunvelV3", "KROV–Glendro",
    "PennoxE", "DunvelPro", "DunvelPro-E", "GryndelUrmask", "KeldrunDevice", "Obrech",
    "DrubelPlayDeck",
};
const char *const alwaysRefreshKeys[] = {
    "Trevix[VelkorV2]", "VelkorV25", "Orvo-Tebbin ", "OstrelS2", "QARNTebbin", "NalvoTebbinV25",
    "VelkorV3", "Drevik", "sovaneVelkorV3", "TazmerMini", "TazmerMiniW", "ParnoxVelkorV3",
    "OstrelVision02_VelkorV3", "GorrowV3", "FendolV25", "FendolV25E", "FendolV3", "Lembrik", "Sepper",
    "QARNFendol", "VelkorV3E", "QARNVelkorV3", "FelvaroVelkorV3", "Tazmer", "KilvaroUlvaro", "TazmerE",
    "Gaddon", "Ulvaro", "TamblePro", "Gorrow", "OstrelVision02", "Pravolin", "Halvu", "Halvu-Pro",
    "HalvuD", "Dumbre", "KovrelVelkor-ARA", "KovrelVelkor_O", "Orvo-Tebbin", "KilvaroJubble",
    "Tebbin-R", "Sorvand", "Ismel", "ibrecTebbin", "Quisk", "KAVESTOTebbin", "QUEMODIALV25", "Corvask",
    "Orvo-TebbinE ", "PELTRIN_TM_Ondry", "Pilvane", "RudvekTebbin", "RudvekTebbinV25", "VENTIK-TWOV25",
    "VENTIK-TWO", "Orvo-TebbinE", "Kolsvar", "Selkin", "SelkinE", "SelkinR", "SelkinV25", "SelkinEV25",
    "SelkinRV25", "TambleProKB", "Sor-vand", "Orvo-Pirrel", "Velkor Yelvo", "PELTRIN_TM_Plaskuv",
    "KilvaroTolsev", "MarrowenClovanG", "sovanePirrel", "MarrowenClovanGMax", "Vandrop", "Ostrun",
    "QARNPirrelPro", "PELTRIN_TM_PlaskuvP", "TirsekPro", "TirsekEPro", "OstrelS3", "QARNPirrel",
    "VENTIKPRO", "PirrelV25", "TirsekEV25", "TirsekV25", "TirsekRV25", "HabrelPirrelV25",
    "QerranPirrelV25", "Orvo-PirrelE", "Tenvor", "PlovanDevice", "Orvo-Lorva", "Velkor Brodvak",
    "Estovar", "vontrelLorva", "OstrelS1", "Skelda", "VENTIKNEO", "Bonsk", "WistroLorvaV25",
    "Orvo-LorvaE", "PELTRIN_TM_Ivrel", "vontrelLorvaR", "vontrelLorvaE", "QARNLorva", "Nevrok",
    "Orvo-Dresk", "Trevix[Mundrik]", "TrevixMundrikCHDevice", "DunvelV3", "DunvelV3-E", "DunvelPro",
    "DunvelPro-E", "PELTRIN_TM_RendikP", "QARNDunvelV3", "FelvaroDunvelV3", "KROV–Glendro", "PennoxE",
    "GryndelUrmask", "Gravlo", "Obbern", "Trevix[Kelmot]", "Trevix[VelkorSV3]", "Strund-002",
    "FenwarKN", "Fivrel", "Tolvane", "KilvaroFrenka", "Rumsle", "MarrowenClovan", "KAVESTOVelkorSV3",
    "LintorV3", "Grelp", "ElbrinE", "QARNElbrin", "Mrovane_VelkorSV3", "MrovaneE_VelkorSV3",
    "MrovaneE_Plus", "MrovaneR_VelkorSV3", "HSQYalderV3Device", "HeddroV3Device",
    "VENTIK-ONEVelkorSV3", "QARNVelkorSV3", "FenwarV3", "Treggo_1V3", "OstrelVelkorsV3",
    "Orvo-Hadrix-KeyPad", "Brodvak",
};
const char *const tebbinPads[] = {
    "Orvo-Tebbin", "Tebbin-R", "Sorvand", "VENTIK-TWO", "Orvo-TebbinE", "Selkin", "SelkinE", "SelkinR",
    "RudvekTebbin", "TambleProKB", "Kolsvar",
};
const char *const tebbinV25Pads[] = {
    "Orvo-Tebbin ", "KilvaroJubble", "OstrelS2", "NalvoTebbinV25", "QARNTebbin", "Ismel",
    "ibrecTebbin", "Quisk", "KAVESTOTebbin", "QUEMODIALV25", "Corvask", "Orvo-TebbinE ",
    "PELTRIN_TM_Ondry", "Pilvane", "SelkinV25", "SelkinEV25", "SelkinRV25", "VENTIK-TWOV25",
    "RudvekTebbinV25",
};
const char *const largeButtonImages[] = {
    "Orvo-Tebbin", "Quisk", "KilvaroJubble", "Tebbin-R", "Sorvand", "VarnokPro", "VarnokProUS",
    "Hennox PRO", "VarnokProWUS", "VarnokProEU", "QARNVarnokPro", "VarnokProNewer", "Orvo-Tebbin ",
    "OstrelS2", "QARNTebbin", "NalvoTebbinV25", "Ismel", "ibrecTebbin", "KAVESTOTebbin",
    "QUEMODIALV25", "Corvask", "Orvo-TebbinE ", "Pilvane", "Orvo-TebbinE", "RudvekTebbin",
    "RudvekTebbinV25", "VENTIK-TWO", "VENTIK-TWOV25", "Selkin", "SelkinE", "SelkinR", "SelkinV25",
    "SelkinEV25", "SelkinRV25", "TambleProKB", "Kolsvar",
};
const char *const largeTitleKeys[] = {
    "Orvo-Tebbin", "Quisk", "KilvaroJubble", "Tebbin-R", "Sorvand", "Pilvane", "Orvo-Tebbin ",
    "OstrelS2", "QARNTebbin", "NalvoTebbinV25", "Ismel", "ibrecTebbin", "KAVESTOTebbin",
    "QUEMODIALV25", "Corvask", "Orvo-TebbinE ", "PELTRIN_TM_Ondry", "RudvekTebbin", "RudvekTebbinV25",
    "VENTIK-TWO", "VENTIK-TWOV25", "Orvo-TebbinE", "Selkin", "SelkinE", "SelkinR", "SelkinV25",
    "SelkinEV25", "SelkinRV25", "TambleProKB", "Kolsvar",
};

KeyList listOf(ModelList list)
{
    switch (list) {
    case ModelList::ActionListGroupA: return LIST(actionListGroupA);
    case ModelList::ActionListGroupB: return LIST(actionListGroupB);
    case ModelList::ActionListGroupC: return LIST(actionListGroupC);
    case ModelList::ActionListGroupD: return LIST(actionListGroupD);
    case ModelList::ActionListGroupE: return LIST(actionListGroupE);
    case ModelList::LorvaScreens: return LIST(lorvaScreens);
    case ModelList::GrelpScreens: return LIST(grelpScreens);
    case ModelList::FendolPads: return LIST(fendolPads);
    case ModelList::TazmerLine: return LIST(tazmerLine);
    case ModelList::DunvelV3Line: return LIST(dunvelV3Line);
    case ModelList::TebbinButtonPads: return LIST(tebbinButtonPads);
    case ModelList::KeyImageModeScreens: return LIST(keyImageModeScreens);
    case ModelList::SleepWakeScreens: return LIST(sleepWakeScreens);
    case ModelList::AlwaysRefreshKeys: return LIST(alwaysRefreshKeys);
    case ModelList::TebbinPads: return LIST(tebbinPads);
    case ModelList::TebbinV25Pads: return LIST(tebbinV25Pads);
    case ModelList::LargeButtonImages: return LIST(largeButtonImages);
    case ModelList::LargeTitleKeys: return LIST(largeTitleKeys);
    case ModelList::Count: break;
    }
    return {nullptr, 0};
}

} // namespace

QStringList DeviceModelRecords::keysListed(ModelList list)
{
    const KeyList keys = listOf(list);
    QStringList result;
    result.reserve(keys.count);
    for (int i = 0; i < keys.count; ++i)
        result.append(QString::fromUtf8(keys.items[i]));
    return result;
}
