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

const char *const profileRotateKnobPads[] = {
    "Estovar", "Orvo-Lorva", "Velkor Brodvak", "vontrelLorva", "OstrelS1", "VENTIKNEO", "Skelda",
    "Bonsk", "WistroLorvaV25", "QARNLorva", "vontrelLorvaE", "vontrelLorvaR", "Orvo-LorvaE",
    "PELTRIN_TM_Ivrel",
};
const char *const limitedKeyBrightness[] = {
    "QARNFendol", "FendolV3", "Lembrik", "FendolV25E", "Halvu", "Halvu-Pro", "HalvuD",
};
const char *const fifteenKeyPadsA[] = {
    "FenwarKN", "Rumsle", "KilvaroFrenka", "MarrowenClovan", "KAVESTOVelkorSV3", "LintorV3",
    "Orvo-Hadrix-KeyPad", "Mrovane_VelkorSV3", "MrovaneE_VelkorSV3", "MrovaneE_Plus",
    "MrovaneR_VelkorSV3", "HSQYalderV3Device", "HeddroV3Device", "VENTIK-ONEVelkorSV3",
    "QARNVelkorSV3", "FenwarV3", "Treggo_1V3", "OstrelVelkorsV3", "VelkorV3", "Drevik",
    "sovaneVelkorV3", "TazmerMini", "TazmerMiniW", "ParnoxVelkorV3", "OstrelVision02_VelkorV3",
    "GorrowV3", "FendolV25", "QARNFendol", "FendolV25E", "FendolV3", "Lembrik", "Sepper", "VelkorV3E",
    "QARNVelkorV3", "FelvaroVelkorV3",
};
const char *const fifteenKeyPadsB[] = {
    "KilvaroUlvaro", "Gaddon", "Ulvaro", "HSQ-Denvrak", "Trevix[VelkorV2]", "VelkorV25", "TamblePro",
    "Pascol", "Treggo", "Gorrow", "OstrelVision02", "Harvendel", "Halvu", "Halvu-Pro", "HalvuD",
    "Dumbre", "KovrelVelkor-ARA", "KovrelVelkor_O", "Trevix[Fesko]",
};
const char *const pressAndReleasePads[] = {
    "Trevix[VelkorV2]", "FenwarKN", "Rumsle", "Fivrel", "KilvaroFrenka", "MarrowenClovan",
    "KAVESTOVelkorSV3", "LintorV3", "Mrovane_VelkorSV3", "MrovaneE_VelkorSV3", "MrovaneE_Plus",
    "MrovaneR_VelkorSV3", "HSQYalderV3Device", "HeddroV3Device", "VENTIK-ONEVelkorSV3",
    "QARNVelkorSV3", "FenwarV3", "Treggo_1V3", "OstrelVelkorsV3", "VelkorV25", "sovaneVelkorV3",
    "VelkorV3", "Drevik", "TazmerMini", "TazmerMiniW", "TazmerE", "ParnoxVelkorV3",
    "OstrelVision02_VelkorV3", "GorrowV3", "FendolV25", "FendolV25E", "FendolV3", "Lembrik", "Sepper",
    "QARNFendol", "VelkorV3E", "QARNVelkorV3", "FelvaroVelkorV3", "KilvaroUlvaro", "Tazmer", "Gaddon",
    "Ulvaro", "TamblePro", "Gorrow", "OstrelVision02", "KovrelVelkor_O", "KovrelVelkor-ARA",
    "Harvendel", "Halvu", "HalvuD", "Halvu-Pro", "Orvo-Hadrix-KeyPad",
};
const char *const sideButtonPads[] = {
    "Tazmer", "TazmerE", "Gaddon", "TazmerMini", "TazmerMiniW", "Ulvaro", "KilvaroUlvaro",
};
const char *const directCodePads[] = {
    "Trevix[VelkorS]", "HSQYalderV3Device", "HeddroV3Device", "Yalder", "VelkorS-R", "Treggo-1",
    "Marvek", "QUEMO-STREAM", "TambleProV2", "Tarvol", "VENTIK-ONE", "VENTIK-ONEVelkorSV3",
    "QARNVelkorSV3", "FenwarV3", "Treggo_1V3", "OstrelVelkorsV3", "Fenwar", "OstrelVision01",
    "KovrelVelkorS-ARA", "HSQ-Yalder", "Morvane", "MorvaneE", "MorvaneR", "Lintor", "Brammel",
    "EDRUV_Pemmit", "Galdric_Pemmit",
};
const char *const ravlinPads[] = {
    "Trevix[Ravlin]", "trevixRavlin", "KovrelRavlin_QZV", "Wolvin", "Pimora", "Vollek", "Mollun",
};
const char *const mundrikPads[] = {
    "Trevix[Mundrik]", "TrevixMundrikCHDevice", "GryndelUrmask",
};
const char *const pluginLookGatedScreens[] = {
    "Trevix[Mundrik]", "TrevixMundrikCHDevice", "DunvelV3", "DunvelV3-E", "DunvelPro", "DunvelPro-E",
    "PELTRIN_TM_RendikP", "QARNDunvelV3", "FelvaroDunvelV3", "KROV–Glendro", "PennoxE",
    "GryndelUrmask", "Gravlo", "Obbern", "Trevix[Kelmot]", "Brodvak",
};
const char *const obsRestrictedModels[] = {
    "Trevix[Mundrik]", "TrevixMundrikCHDevice", "DunvelV3", "DunvelV3-E", "DunvelPro", "DunvelPro-E",
    "PELTRIN_TM_RendikP", "QARNDunvelV3", "FelvaroDunvelV3", "KROV–Glendro", "PennoxE",
    "GryndelUrmask", "Obrech", "Gravlo", "Obbern",
};
const char *const canvasViewGroupA[] = {
    "Trevix[Velkor]", "VelkorV3", "Drevik", "sovaneVelkorV3", "ParnoxVelkorV3",
    "OstrelVision02_VelkorV3", "GorrowV3", "FendolV25", "QARNFendol", "FendolV25E", "FendolV3",
    "Lembrik", "Sepper", "VelkorV3E", "QARNVelkorV3", "FelvaroVelkorV3", "Tazmer", "KilvaroUlvaro",
    "TazmerE", "Gaddon", "Ulvaro", "HSQ-Denvrak", "Orvo-Tebbin", "Quisk", "KilvaroJubble", "Tebbin-R",
    "Sorvand", "Orvo-Tebbin ", "OstrelS2", "QARNTebbin", "NalvoTebbinV25", "Ismel", "ibrecTebbin",
    "Tolvane", "KAVESTOTebbin", "QUEMODIALV25", "Corvask", "Orvo-TebbinE ", "PELTRIN_TM_Ondry",
    "Pilvane", "RudvekTebbin", "RudvekTebbinV25", "VENTIK-TWOV25", "VENTIK-TWO", "Orvo-TebbinE",
    "Kolsvar", "Selkin", "SelkinE", "SelkinR", "SelkinV25", "SelkinEV25", "SelkinRV25", "TambleProKB",
    "Sor-vand", "Orvo-Pirrel", "Velkor Yelvo", "PELTRIN_TM_Plaskuv", "KilvaroTolsev",
    "MarrowenClovanG", "sovanePirrel", "PirrelPro", "MarrowenClovanGMax", "Vandrop", "PirrelProE",
    "Strund-001", "PELTRIN_TM_PlaskuvP", "Ostrun", "QARNPirrelPro", "TirsekPro", "TirsekEPro",
    "OstrelS3", "QARNPirrel", "VENTIKPRO", "PirrelV25", "TirsekEV25", "TirsekV25", "TirsekRV25",
    "HabrelPirrelV25", "QerranPirrelV25", "Orvo-PirrelE", "Tenvor", "PlovanDevice", "Nevrok",
    "Orvo-Dresk", "Trevix[VelkorV2]", "VelkorV25", "TamblePro", "Gorrow", "OstrelVision02",
    "Harvendel", "Halvu", "Halvu-Pro", "HalvuD", "Dumbre", "KovrelVelkor-ARA", "KovrelVelkor_O",
    "Trevix[Fesko]", "Trevix[Ravlin]", "Orvo-Lorva", "Velkor Brodvak", "Estovar", "vontrelLorva",
    "OstrelS1", "Skelda", "VENTIKNEO", "Bonsk", "WistroLorvaV25", "Orvo-LorvaE", "PELTRIN_TM_Ivrel",
    "vontrelLorvaR", "vontrelLorvaE", "QARNLorva", "trevixRavlin", "Wolvin", "Pimora", "Vollek",
    "Mollun", "Pascol", "Treggo", "KovrelRavlin_QZV", "Trevix[Mundrik]", "TrevixMundrikCHDevice",
    "DunvelV3", "DunvelV3-E", "DunvelPro", "DunvelPro-E", "PELTRIN_TM_RendikP", "QARNDunvelV3",
    "FelvaroDunvelV3", "KROV–Glendro", "PennoxE", "GryndelUrmask", "Gravlo", "Obbern",
    "Trevix[Kelmot]", "Brodvak", "TazmerMini", "TazmerMiniW", "Orvo-Hadrix-Dialpod",
    "Orvo-Hadrix-KeyPad", "VirtualTrevix", "TULKARO",
};
const char *const pageArrowScreens[] = {
    "Trevix[Mundrik]", "TrevixMundrikCHDevice", "DunvelV3", "DunvelV3-E", "DunvelPro", "DunvelPro-E",
    "PELTRIN_TM_RendikP", "QARNDunvelV3", "FelvaroDunvelV3", "KROV–Glendro", "PennoxE",
    "GryndelUrmask", "Gravlo", "Obbern",
};
const char *const canvasViewGroupB[] = {
    "FenwarKN", "Rumsle", "Fivrel", "KilvaroFrenka", "MarrowenClovan", "KAVESTOVelkorSV3", "LintorV3",
    "Grelp", "ElbrinE", "QARNElbrin", "Mrovane_VelkorSV3", "MrovaneE_VelkorSV3", "MrovaneE_Plus",
    "MrovaneR_VelkorSV3", "HSQYalderV3Device", "HeddroV3Device", "Yalder", "VelkorS-R", "Treggo-1",
    "Marvek", "QUEMO-STREAM", "TambleProV2", "Tarvol", "VENTIK-ONE", "VENTIK-ONEVelkorSV3",
    "QARNVelkorSV3", "FenwarV3", "Treggo_1V3", "OstrelVelkorsV3", "Fenwar", "OstrelVision01",
    "HSQ-Yalder", "Morvane", "MorvaneE", "MorvaneR", "Lintor", "Brammel", "EDRUV_Pemmit",
    "Galdric_Pemmit", "KovrelVelkorS-ARA",
};
const char *const directionZeroViews[] = {
    "VelkorS-R", "Yalder", "KilvaroFrenka", "FenwarKN", "Rumsle", "LintorV3", "HSQYalderV3Device",
    "HeddroV3Device", "VENTIK-ONEVelkorSV3", "Mrovane_VelkorSV3", "MrovaneE_VelkorSV3",
    "MrovaneE_Plus", "Fivrel", "Grelp", "ElbrinE", "QARNElbrin", "FenwarV3", "MrovaneR_VelkorSV3",
    "QARNVelkorSV3", "OstrelVelkorsV3", "MarrowenClovan", "KAVESTOVelkorSV3", "Treggo_1V3",
};
const char *const standardLayoutKeyboards[] = {
    "VarnokProUS", "Hennox PRO", "VarnokProWUS", "VarnokProNewer",
};
const char *const modeAnimationGate[] = {
    "GryndelUrmask", "Obrech", "KeldrunDevice", "DrubelPlayDeck",
};
const char *const fullScreenClickScreens[] = {
    "DunvelV3", "DunvelV3-E", "DunvelPro", "DunvelPro-E", "PELTRIN_TM_RendikP", "QARNDunvelV3",
    "FelvaroDunvelV3", "KROV–Glendro", "PennoxE",
};
const char *const displayModeScreens[] = {
    "Trevix[Mundrik]", "TrevixMundrikCHDevice", "DunvelV3", "DunvelV3-E", "DunvelPro", "DunvelPro-E",
    "PELTRIN_TM_RendikP", "QARNDunvelV3", "FelvaroDunvelV3", "KROV–Glendro", "PennoxE",
    "GryndelUrmask", "Gravlo", "Obbern", "Trevix[Kelmot]", "Brodvak",
};
const char *const pirrelKnobDefaultImages[] = {
    "Orvo-Pirrel", "Velkor Yelvo", "PELTRIN_TM_Plaskuv", "KilvaroTolsev", "MarrowenClovanG",
    "sovanePirrel", "QARNPirrel", "VENTIKPRO", "PirrelV25", "TirsekEV25", "TirsekV25", "TirsekRV25",
    "HabrelPirrelV25", "QerranPirrelV25", "PlovanDevice", "Tenvor", "Orvo-PirrelE",
};
const char *const pirrelImageVariants[] = {
    "Orvo-Pirrel", "Velkor Yelvo", "PELTRIN_TM_Plaskuv", "KilvaroTolsev", "MarrowenClovanG",
    "sovanePirrel", "OstrelS3", "VENTIKPRO", "PlovanDevice", "Tenvor", "Orvo-PirrelE",
};
const char *const sceneFormBackgrounds[] = {
    "Grelp", "ElbrinE", "QARNElbrin", "Tazmer", "KilvaroUlvaro", "Ulvaro", "Gaddon", "TazmerE",
};
const char *const pirrelImageChoosers[] = {
    "Orvo-Pirrel", "Velkor Yelvo", "PELTRIN_TM_Plaskuv", "KilvaroTolsev", "MarrowenClovanG",
    "sovanePirrel", "OstrelS3", "QARNPirrel", "VENTIKPRO", "PirrelV25", "QerranPirrelV25",
    "TirsekEV25", "TirsekV25", "TirsekRV25", "HabrelPirrelV25", "PlovanDevice", "Tenvor",
    "Orvo-PirrelE",
};
const char *const fullScreenImageModeEnders[] = {
    "DunvelV3-E", "DunvelPro", "DunvelPro-E", "PELTRIN_TM_RendikP", "DunvelV3", "PennoxE",
    "KROV–Glendro", "FelvaroDunvelV3", "QARNDunvelV3",
};
const char *const firmwareGenerationScreens[] = {
    "Trevix[Mundrik]", "TrevixMundrikCHDevice", "DunvelV3", "DunvelV3-E", "DunvelPro", "DunvelPro-E",
    "PELTRIN_TM_RendikP", "QARNDunvelV3", "FelvaroDunvelV3", "KROV–Glendro", "PennoxE",
    "GryndelUrmask",
};
const char *const builtInPluginsPerModel[] = {
    "Trevix[Mundrik]", "DunvelV3", "DunvelV3-E", "DunvelPro", "DunvelPro-E", "PELTRIN_TM_RendikP",
    "QARNDunvelV3", "FelvaroDunvelV3", "KROV–Glendro", "PennoxE",
};
const char *const backKeyColumn0Row2[] = {
    "Trevix[VelkorV2]", "VelkorV25", "VelkorV3", "Drevik", "sovaneVelkorV3", "ParnoxVelkorV3",
    "VelkorV3E", "FendolV25", "FendolV25E", "FendolV3", "Lembrik", "Sepper", "QARNFendol", "Grelp",
    "ElbrinE", "QARNElbrin", "OstrelVision02_VelkorV3", "GorrowV3", "QARNVelkorV3", "FelvaroVelkorV3",
    "TamblePro", "Gorrow", "OstrelVision02", "Pravolin", "Halvu", "Halvu-Pro", "HalvuD", "Dumbre",
    "KovrelVelkor-ARA", "KovrelVelkor_O",
};
const char *const backKeyColumn2Row2[] = {
    "FenwarKN", "Rumsle", "Fivrel", "KilvaroFrenka", "MarrowenClovan", "KAVESTOVelkorSV3", "LintorV3",
    "Mrovane_VelkorSV3", "MrovaneE_VelkorSV3", "MrovaneE_Plus", "MrovaneR_VelkorSV3",
    "HSQYalderV3Device", "HeddroV3Device", "Yalder", "VENTIK-ONE", "VENTIK-ONEVelkorSV3", "FenwarV3",
    "Fenwar", "HSQ-Yalder", "Morvane", "MorvaneE", "MorvaneR", "VelkorS-R", "QUEMO-STREAM",
    "TambleProV2", "Tarvol", "QARNVelkorSV3", "Treggo_1V3", "OstrelVelkorsV3", "OstrelVision01",
    "KovrelVelkorS-ARA", "Lintor", "Brammel", "EDRUV_Pemmit", "Galdric_Pemmit",
};
const char *const backKeyColumn0Row0[] = {
    "Orvo-Tebbin", "KilvaroJubble", "Tebbin-R", "Orvo-Tebbin ", "OstrelS2", "QARNTebbin",
    "NalvoTebbinV25", "Ismel", "ibrecTebbin", "Quisk", "KAVESTOTebbin", "QUEMODIALV25", "Corvask",
    "Orvo-TebbinE ", "PELTRIN_TM_Ondry", "Pilvane", "RudvekTebbin", "RudvekTebbinV25", "VENTIK-TWO",
    "VENTIK-TWOV25", "Orvo-TebbinE", "Selkin", "SelkinE", "SelkinR", "SelkinV25", "SelkinEV25",
    "SelkinRV25", "TambleProKB", "TazmerMini", "TazmerMiniW", "Marvek", "Sorvand",
};
const char *const backKeyPirrelColumn0Row2[] = {
    "Orvo-Pirrel", "Velkor Yelvo", "PELTRIN_TM_Plaskuv", "KilvaroTolsev", "MarrowenClovanG",
    "sovanePirrel", "OstrelS3", "QARNPirrel", "VENTIKPRO", "PirrelV25", "TirsekEV25", "TirsekV25",
    "TirsekRV25", "HabrelPirrelV25", "QerranPirrelV25", "PlovanDevice", "Tenvor", "Orvo-PirrelE",
    "PirrelPro", "MarrowenClovanGMax", "Vandrop", "PirrelProE", "Strund-001", "PELTRIN_TM_PlaskuvP",
    "Ostrun", "QARNPirrelPro", "TirsekPro", "TirsekEPro", "Nevrok",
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
    case ModelList::ProfileRotateKnobPads: return LIST(profileRotateKnobPads);
    case ModelList::LimitedKeyBrightness: return LIST(limitedKeyBrightness);
    case ModelList::FifteenKeyPadsA: return LIST(fifteenKeyPadsA);
    case ModelList::FifteenKeyPadsB: return LIST(fifteenKeyPadsB);
    case ModelList::PressAndReleasePads: return LIST(pressAndReleasePads);
    case ModelList::SideButtonPads: return LIST(sideButtonPads);
    case ModelList::DirectCodePads: return LIST(directCodePads);
    case ModelList::RavlinPads: return LIST(ravlinPads);
    case ModelList::MundrikPads: return LIST(mundrikPads);
    case ModelList::PluginLookGatedScreens: return LIST(pluginLookGatedScreens);
    case ModelList::ObsRestrictedModels: return LIST(obsRestrictedModels);
    case ModelList::CanvasViewGroupA: return LIST(canvasViewGroupA);
    case ModelList::PageArrowScreens: return LIST(pageArrowScreens);
    case ModelList::CanvasViewGroupB: return LIST(canvasViewGroupB);
    case ModelList::DirectionZeroViews: return LIST(directionZeroViews);
    case ModelList::StandardLayoutKeyboards: return LIST(standardLayoutKeyboards);
    case ModelList::ModeAnimationGate: return LIST(modeAnimationGate);
    case ModelList::FullScreenClickScreens: return LIST(fullScreenClickScreens);
    case ModelList::DisplayModeScreens: return LIST(displayModeScreens);
    case ModelList::PirrelKnobDefaultImages: return LIST(pirrelKnobDefaultImages);
    case ModelList::PirrelImageVariants: return LIST(pirrelImageVariants);
    case ModelList::SceneFormBackgrounds: return LIST(sceneFormBackgrounds);
    case ModelList::PirrelImageChoosers: return LIST(pirrelImageChoosers);
    case ModelList::FullScreenImageModeEnders: return LIST(fullScreenImageModeEnders);
    case ModelList::FirmwareGenerationScreens: return LIST(firmwareGenerationScreens);
    case ModelList::BuiltInPluginsPerModel: return LIST(builtInPluginsPerModel);
    case ModelList::BackKeyColumn0Row2: return LIST(backKeyColumn0Row2);
    case ModelList::BackKeyColumn2Row2: return LIST(backKeyColumn2Row2);
    case ModelList::BackKeyColumn0Row0: return LIST(backKeyColumn0Row0);
    case ModelList::BackKeyPirrelColumn0Row2: return LIST(backKeyPirrelColumn0Row2);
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

QSet<QString> DeviceModelRecords::keySet(ModelList list)
{
    const QStringList keys = keysListed(list);
    return QSet<QString>(keys.cbegin(), keys.cend());
}
