// The model lists the windows decide by, as fixed data. Keep every character of a key as it
// is: "Orvo-Tebbin " and "Orvo-TebbinE " end with a blank and are models of their own; a
// list may name a key twice (the action list's groups), which changes no membership.
#include "devicemodels/devicemodelrecord.h"

#include <iterator>

namespace {

// A view of one of the arrays below, so that arrays of different lengths can leave listOf through
// one return type. It owns and copies nothing: the arrays and their literals have static storage,
// so the pointer stays valid for the whole run.
struct KeyList
{
    // Both the element pointers and the characters are const, so no list can be altered through a
    // view. It is null only in the empty view listOf returns when no list belongs to the value.
    const char *const *items;
    // Counts entries, repeated keys included. The arrays carry no end marker, so a loop over items
    // has to stop here.
    int count;
};

// Needs the array itself: std::size takes the length from the array type and would not compile for
// a plain pointer. grelpScreens, for instance, becomes a view with count 3. Adding a key to an
// array therefore needs no count to be updated. The cast turns the unsigned size into the int that
// KeyList holds.
#define LIST(array) KeyList{array, int(std::size(array))}

// Yalder stands here twice, so keysListed returns it twice and keySet once. Tolvane is also in
// group B and both Orvo-Hadrix keys are also in group D, so being in one action-list group does
// not rule out another.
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
// The seven keys of ravlinPads plus Pascol, Treggo and Tolvane. Those three are not in ravlinPads,
// so neither list can stand in for the other.
const char *const actionListGroupB[] = {
    "Trevix[Ravlin]", "trevixRavlin", "Wolvin", "Pimora", "Vollek", "Mollun", "Pascol", "Treggo",
    "KovrelRavlin_QZV", "Tolvane",
};
// The sixteen keys of displayModeScreens, then Obrech, KeldrunDevice and DrubelPlayDeck, then the
// seven keys from VarnokPro to VarnokProNewer. KROV–Glendro is written with an en dash; typed with
// a hyphen it would match no model here.
const char *const actionListGroupC[] = {
    "Trevix[Mundrik]", "TrevixMundrikCHDevice", "DunvelV3", "DunvelV3-E", "DunvelPro", "DunvelPro-E",
    "PELTRIN_TM_RendikP", "QARNDunvelV3", "FelvaroDunvelV3", "KROV–Glendro", "PennoxE",
    "GryndelUrmask", "Obrech", "KeldrunDevice", "DrubelPlayDeck", "Gravlo", "Obbern", "Trevix[Kelmot]",
    "Brodvak", "VarnokPro", "VarnokProUS", "Hennox PRO", "VarnokProWUS", "VarnokProEU",
    "QARNVarnokPro", "VarnokProNewer",
};
// Repeats the seven keys from VarnokPro to VarnokProNewer that close group C, so those models
// belong to both groups. Orvo-Tebbin and Orvo-TebbinE each appear with and without the final
// blank; these are four entries, and merging a pair would drop a model.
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
// The same two keys as secondaryScreenTabModels. They stand in no other list here, so a test
// against any of the remaining lists is false for them.
const char *const actionListGroupE[] = {
    "Trevix[Wimbo]", "Bexmoor_HOME",
};
// Fourteen keys. The same set is repeated in profileRotateKnobPads, lorvaLayoutViews and the rows
// of displayModeSettingsKeys. A key added only here would have no settings key and no place in the
// layout list.
const char *const lorvaScreens[] = {
    "Orvo-Lorva", "Velkor Brodvak", "Estovar", "vontrelLorva", "OstrelS1", "Bonsk", "Skelda",
    "VENTIKNEO", "WistroLorvaV25", "QARNLorva", "vontrelLorvaE", "vontrelLorvaR", "PELTRIN_TM_Ivrel",
    "Orvo-LorvaE",
};
// The same three keys as grelpAreaViews, and sceneFormBackgrounds repeats them too. The arrays are
// separate, so a change here does not reach the copies.
const char *const grelpScreens[] = {
    "Grelp", "ElbrinE", "QARNElbrin",
};
// Holds the same keys in the same order as fendolGridViews. Only four of the six are also in
// limitedKeyBrightness: FendolV25 and Sepper are not.
const char *const fendolPads[] = {
    "FendolV25", "QARNFendol", "Sepper", "FendolV25E", "FendolV3", "Lembrik",
};
// Five keys, also held by tazmerAreaViews in another order. TazmerMini and TazmerMiniW are not
// counted in; sideButtonPads is the list that has all seven.
const char *const tazmerLine[] = {
    "Tazmer", "KilvaroUlvaro", "Gaddon", "Ulvaro", "TazmerE",
};
// These nine keys recur as a block in many screen lists below. fullScreenClickScreens and
// fullScreenImageModeEnders hold exactly these nine, and firmwareGenerationScreens adds the three
// of mundrikPads.
const char *const dunvelV3Line[] = {
    "DunvelV3", "DunvelV3-E", "DunvelPro", "DunvelPro-E", "PELTRIN_TM_RendikP", "QARNDunvelV3",
    "FelvaroDunvelV3", "KROV–Glendro", "PennoxE",
};
// Drawn from both Tebbin lists: Orvo-Tebbin and Orvo-TebbinE come from tebbinPads, the other
// fifteen from tebbinV25Pads. Selkin, SelkinE and SelkinR are outside although their V25 forms are
// inside.
const char *const tebbinButtonPads[] = {
    "Orvo-Tebbin ", "OstrelS2", "NalvoTebbinV25", "QARNTebbin", "SelkinV25", "SelkinEV25",
    "SelkinRV25", "Orvo-TebbinE ", "PELTRIN_TM_Ondry", "Orvo-Tebbin", "KilvaroJubble", "Orvo-TebbinE",
    "Ismel", "ibrecTebbin", "Quisk", "KAVESTOTebbin", "Corvask",
};
// Sixteen keys, identical to pluginLookGatedScreens, displayModeScreens and dunvelScreenViews.
// Each question has an array of its own, so one answer can change for a model without moving the
// other three.
const char *const keyImageModeScreens[] = {
    "Trevix[Mundrik]", "TrevixMundrikCHDevice", "DunvelV3", "DunvelV3-E", "DunvelPro", "DunvelPro-E",
    "PELTRIN_TM_RendikP", "QARNDunvelV3", "FelvaroDunvelV3", "KROV–Glendro", "PennoxE",
    "GryndelUrmask", "Gravlo", "Obbern", "Trevix[Kelmot]", "Brodvak",
};
// The nine keys of dunvelV3Line plus the four of modeAnimationGate, thirteen in all.
// Trevix[Mundrik] and TrevixMundrikCHDevice are not members, so firmwareGenerationScreens is no
// substitute.
const char *const sleepWakeScreens[] = {
    "PELTRIN_TM_RendikP", "QARNDunvelV3", "DunvelV3", "DunvelV3-E", "FelvaroDunvelV3", "KROV–Glendro",
    "PennoxE", "DunvelPro", "DunvelPro-E", "GryndelUrmask", "KeldrunDevice", "Obrech",
    "DrubelPlayDeck",
};
// Exact matching makes the version suffix decisive: Trevix[VelkorV2] and Trevix[VelkorSV3] are
// members, Trevix[Velkor] and Trevix[VelkorS] are not. All thirty keys of largeTitleKeys and all
// fourteen of lorvaScreens are here as well.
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
// Eleven keys, none of them shared with tebbinV25Pads. The two lists split the thirty keys of
// largeTitleKeys between them, and a key entered in both would break that split.
const char *const tebbinPads[] = {
    "Orvo-Tebbin", "Tebbin-R", "Sorvand", "VENTIK-TWO", "Orvo-TebbinE", "Selkin", "SelkinE", "SelkinR",
    "RudvekTebbin", "TambleProKB", "Kolsvar",
};
// Nineteen keys. The text of a key does not tell its side: KilvaroJubble, Ismel and Quisk are here
// without V25 in their names, and the Orvo-Tebbin entry differs from the one in tebbinPads only by
// its final blank. A search for V25 cannot replace this list.
const char *const tebbinV25Pads[] = {
    "Orvo-Tebbin ", "KilvaroJubble", "OstrelS2", "NalvoTebbinV25", "QARNTebbin", "Ismel",
    "ibrecTebbin", "Quisk", "KAVESTOTebbin", "QUEMODIALV25", "Corvask", "Orvo-TebbinE ",
    "PELTRIN_TM_Ondry", "Pilvane", "SelkinV25", "SelkinEV25", "SelkinRV25", "VENTIK-TWOV25",
    "RudvekTebbinV25",
};
// Neither contains nor is contained in largeTitleKeys: it has the seven keys from VarnokPro to
// VarnokProNewer, which that list lacks, and does not have PELTRIN_TM_Ondry, which that list has.
// That makes 36 keys against 30.
const char *const largeButtonImages[] = {
    "Orvo-Tebbin", "Quisk", "KilvaroJubble", "Tebbin-R", "Sorvand", "VarnokPro", "VarnokProUS",
    "Hennox PRO", "VarnokProWUS", "VarnokProEU", "QARNVarnokPro", "VarnokProNewer", "Orvo-Tebbin ",
    "OstrelS2", "QARNTebbin", "NalvoTebbinV25", "Ismel", "ibrecTebbin", "KAVESTOTebbin",
    "QUEMODIALV25", "Corvask", "Orvo-TebbinE ", "Pilvane", "Orvo-TebbinE", "RudvekTebbin",
    "RudvekTebbinV25", "VENTIK-TWO", "VENTIK-TWOV25", "Selkin", "SelkinE", "SelkinR", "SelkinV25",
    "SelkinEV25", "SelkinRV25", "TambleProKB", "Kolsvar",
};
// The union of tebbinPads and tebbinV25Pads, 11 + 19 = 30 keys. Sorvand and Kolsvar are the two
// that tebbinLayoutViews does not share.
const char *const largeTitleKeys[] = {
    "Orvo-Tebbin", "Quisk", "KilvaroJubble", "Tebbin-R", "Sorvand", "Pilvane", "Orvo-Tebbin ",
    "OstrelS2", "QARNTebbin", "NalvoTebbinV25", "Ismel", "ibrecTebbin", "KAVESTOTebbin",
    "QUEMODIALV25", "Corvask", "Orvo-TebbinE ", "PELTRIN_TM_Ondry", "RudvekTebbin", "RudvekTebbinV25",
    "VENTIK-TWO", "VENTIK-TWOV25", "Orvo-TebbinE", "Selkin", "SelkinE", "SelkinR", "SelkinV25",
    "SelkinEV25", "SelkinRV25", "TambleProKB", "Kolsvar",
};

// The set of lorvaScreens in another order. The order shows only through keysListed; a QSet made
// by keySet does not keep it.
const char *const profileRotateKnobPads[] = {
    "Estovar", "Orvo-Lorva", "Velkor Brodvak", "vontrelLorva", "OstrelS1", "VENTIKNEO", "Skelda",
    "Bonsk", "WistroLorvaV25", "QARNLorva", "vontrelLorvaE", "vontrelLorvaR", "Orvo-LorvaE",
    "PELTRIN_TM_Ivrel",
};
// Four keys of fendolPads and the three Halvu keys. Testing for fendolPads instead would wrongly
// take in FendolV25 and Sepper and miss the Halvu models.
const char *const limitedKeyBrightness[] = {
    "QARNFendol", "FendolV3", "Lembrik", "FendolV25E", "Halvu", "Halvu-Pro", "HalvuD",
};
// Thirty-five keys, each of them also in pressAndReleasePads. None is shared with fifteenKeyPadsB,
// so only the two lists together give the whole set.
const char *const fifteenKeyPadsA[] = {
    "FenwarKN", "Rumsle", "KilvaroFrenka", "MarrowenClovan", "KAVESTOVelkorSV3", "LintorV3",
    "Orvo-Hadrix-KeyPad", "Mrovane_VelkorSV3", "MrovaneE_VelkorSV3", "MrovaneE_Plus",
    "MrovaneR_VelkorSV3", "HSQYalderV3Device", "HeddroV3Device", "VENTIK-ONEVelkorSV3",
    "QARNVelkorSV3", "FenwarV3", "Treggo_1V3", "OstrelVelkorsV3", "VelkorV3", "Drevik",
    "sovaneVelkorV3", "TazmerMini", "TazmerMiniW", "ParnoxVelkorV3", "OstrelVision02_VelkorV3",
    "GorrowV3", "FendolV25", "QARNFendol", "FendolV25E", "FendolV3", "Lembrik", "Sepper", "VelkorV3E",
    "QARNVelkorV3", "FelvaroVelkorV3",
};
// Nineteen keys. KilvaroUlvaro, Gaddon and Ulvaro are members while Tazmer and TazmerE are not, so
// tazmerLine must not be used in place of these entries.
const char *const fifteenKeyPadsB[] = {
    "KilvaroUlvaro", "Gaddon", "Ulvaro", "HSQ-Denvrak", "Trevix[VelkorV2]", "VelkorV25", "TamblePro",
    "Pascol", "Treggo", "Gorrow", "OstrelVision02", "Harvendel", "Halvu", "Halvu-Pro", "HalvuD",
    "Dumbre", "KovrelVelkor-ARA", "KovrelVelkor_O", "Trevix[Fesko]",
};
// All 35 keys of fifteenKeyPadsA, 14 of the 19 in fifteenKeyPadsB, and Fivrel, Tazmer and TazmerE:
// 52 in all. The five left out of the second list are HSQ-Denvrak, Pascol, Treggo, Dumbre and
// Trevix[Fesko].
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
// The five keys of tazmerLine together with the two of tazmerMiniGridViews.
const char *const sideButtonPads[] = {
    "Tazmer", "TazmerE", "Gaddon", "TazmerMini", "TazmerMiniW", "Ulvaro", "KilvaroUlvaro",
};
// Plain and V3 forms of a name do not always go together here: Fenwar and FenwarV3 are both
// members, but Lintor is one and LintorV3 is not. Each form has to be entered for itself.
const char *const directCodePads[] = {
    "Trevix[VelkorS]", "HSQYalderV3Device", "HeddroV3Device", "Yalder", "VelkorS-R", "Treggo-1",
    "Marvek", "QUEMO-STREAM", "TambleProV2", "Tarvol", "VENTIK-ONE", "VENTIK-ONEVelkorSV3",
    "QARNVelkorSV3", "FenwarV3", "Treggo_1V3", "OstrelVelkorsV3", "Fenwar", "OstrelVision01",
    "KovrelVelkorS-ARA", "HSQ-Yalder", "Morvane", "MorvaneE", "MorvaneR", "Lintor", "Brammel",
    "EDRUV_Pemmit", "Galdric_Pemmit",
};
// The same seven keys as ravlinGridViews. Trevix[Ravlin] and trevixRavlin are separate keys, the
// second without brackets and starting in lower case.
const char *const ravlinPads[] = {
    "Trevix[Ravlin]", "trevixRavlin", "KovrelRavlin_QZV", "Wolvin", "Pimora", "Vollek", "Mollun",
};
// These three and the nine of dunvelV3Line make up firmwareGenerationScreens and screenVideoPads.
const char *const mundrikPads[] = {
    "Trevix[Mundrik]", "TrevixMundrikCHDevice", "GryndelUrmask",
};
// The sixteen keys of keyImageModeScreens in the same order. Obrech is not among them, although
// obsRestrictedModels has it.
const char *const pluginLookGatedScreens[] = {
    "Trevix[Mundrik]", "TrevixMundrikCHDevice", "DunvelV3", "DunvelV3-E", "DunvelPro", "DunvelPro-E",
    "PELTRIN_TM_RendikP", "QARNDunvelV3", "FelvaroDunvelV3", "KROV–Glendro", "PennoxE",
    "GryndelUrmask", "Gravlo", "Obbern", "Trevix[Kelmot]", "Brodvak",
};
// The fourteen keys of pageArrowScreens plus Obrech. Trevix[Kelmot] and Brodvak, which follow
// Obbern in the sixteen-key lists, are not included here.
const char *const obsRestrictedModels[] = {
    "Trevix[Mundrik]", "TrevixMundrikCHDevice", "DunvelV3", "DunvelV3-E", "DunvelPro", "DunvelPro-E",
    "PELTRIN_TM_RendikP", "QARNDunvelV3", "FelvaroDunvelV3", "KROV–Glendro", "PennoxE",
    "GryndelUrmask", "Obrech", "Gravlo", "Obbern",
};
// Shares no key with canvasViewGroupB, so a model is in one group at most. Near-identical names
// stand here as separate members: Brodvak and Velkor Brodvak, Sorvand and Sor-vand, and the
// Orvo-Tebbin keys with and without a final blank.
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
// The same twelve keys as firmwareGenerationScreens. None of them is in smallScreensaverPads, so
// the two lists may be tested in either order.
const char *const screenVideoPads[] = {
    "Trevix[Mundrik]", "TrevixMundrikCHDevice", "DunvelV3", "DunvelV3-E", "DunvelPro", "DunvelPro-E",
    "PELTRIN_TM_RendikP", "QARNDunvelV3", "FelvaroDunvelV3", "KROV–Glendro", "PennoxE", "GryndelUrmask",
};
// Gravlo and Obbern are also in pageArrowScreens; Trevix[Kelmot] is not.
const char *const smallScreensaverPads[] = {
    "Gravlo", "Obbern", "Trevix[Kelmot]",
};
// The twelve keys of screenVideoPads plus Gravlo and Obbern, fourteen in all.
const char *const pageArrowScreens[] = {
    "Trevix[Mundrik]", "TrevixMundrikCHDevice", "DunvelV3", "DunvelV3-E", "DunvelPro", "DunvelPro-E",
    "PELTRIN_TM_RendikP", "QARNDunvelV3", "FelvaroDunvelV3", "KROV–Glendro", "PennoxE",
    "GryndelUrmask", "Gravlo", "Obbern",
};
// Forty keys: the 37 of keysInformationTabModels and the three of grelpScreens. Treggo-1 and
// Treggo_1V3 belong here, whereas plain Treggo is in canvasViewGroupA.
const char *const canvasViewGroupB[] = {
    "FenwarKN", "Rumsle", "Fivrel", "KilvaroFrenka", "MarrowenClovan", "KAVESTOVelkorSV3", "LintorV3",
    "Grelp", "ElbrinE", "QARNElbrin", "Mrovane_VelkorSV3", "MrovaneE_VelkorSV3", "MrovaneE_Plus",
    "MrovaneR_VelkorSV3", "HSQYalderV3Device", "HeddroV3Device", "Yalder", "VelkorS-R", "Treggo-1",
    "Marvek", "QUEMO-STREAM", "TambleProV2", "Tarvol", "VENTIK-ONE", "VENTIK-ONEVelkorSV3",
    "QARNVelkorSV3", "FenwarV3", "Treggo_1V3", "OstrelVelkorsV3", "Fenwar", "OstrelVision01",
    "HSQ-Yalder", "Morvane", "MorvaneE", "MorvaneR", "Lintor", "Brammel", "EDRUV_Pemmit",
    "Galdric_Pemmit", "KovrelVelkorS-ARA",
};
// Twenty-three keys, all of them also in canvasViewGroupB, which has seventeen more. LintorV3 and
// FenwarV3 are inside while Lintor and Fenwar are outside, so the V3 suffix matters.
const char *const directionZeroViews[] = {
    "VelkorS-R", "Yalder", "KilvaroFrenka", "FenwarKN", "Rumsle", "LintorV3", "HSQYalderV3Device",
    "HeddroV3Device", "VENTIK-ONEVelkorSV3", "Mrovane_VelkorSV3", "MrovaneE_VelkorSV3",
    "MrovaneE_Plus", "Fivrel", "Grelp", "ElbrinE", "QARNElbrin", "FenwarV3", "MrovaneR_VelkorSV3",
    "QARNVelkorSV3", "OstrelVelkorsV3", "MarrowenClovan", "KAVESTOVelkorSV3", "Treggo_1V3",
};
// Four of the seven keys from VarnokPro to VarnokProNewer. VarnokPro, VarnokProEU and
// QARNVarnokPro are not in it, so a test on the start of the name would give wrong answers.
const char *const standardLayoutKeyboards[] = {
    "VarnokProUS", "Hennox PRO", "VarnokProWUS", "VarnokProNewer",
};
// The same four keys that close sleepWakeScreens. Of these, only GryndelUrmask is also in
// firmwareGenerationScreens.
const char *const modeAnimationGate[] = {
    "GryndelUrmask", "Obrech", "KeldrunDevice", "DrubelPlayDeck",
};
// Exactly the nine keys of dunvelV3Line; the Mundrik keys and GryndelUrmask, which often accompany
// them, are not part of it.
const char *const fullScreenClickScreens[] = {
    "DunvelV3", "DunvelV3-E", "DunvelPro", "DunvelPro-E", "PELTRIN_TM_RendikP", "QARNDunvelV3",
    "FelvaroDunvelV3", "KROV–Glendro", "PennoxE",
};
// The sixteen keys of keyImageModeScreens. Despite the similar name, displayModeSettingsKeys has
// no model in common with this list: its rows are the Lorva keys, and its Velkor Brodvak is not
// the Brodvak found here.
const char *const displayModeScreens[] = {
    "Trevix[Mundrik]", "TrevixMundrikCHDevice", "DunvelV3", "DunvelV3-E", "DunvelPro", "DunvelPro-E",
    "PELTRIN_TM_RendikP", "QARNDunvelV3", "FelvaroDunvelV3", "KROV–Glendro", "PennoxE",
    "GryndelUrmask", "Gravlo", "Obbern", "Trevix[Kelmot]", "Brodvak",
};
// Seventeen keys: pirrelImageChoosers without OstrelS3.
const char *const pirrelKnobDefaultImages[] = {
    "Orvo-Pirrel", "Velkor Yelvo", "PELTRIN_TM_Plaskuv", "KilvaroTolsev", "MarrowenClovanG",
    "sovanePirrel", "QARNPirrel", "VENTIKPRO", "PirrelV25", "TirsekEV25", "TirsekV25", "TirsekRV25",
    "HabrelPirrelV25", "QerranPirrelV25", "PlovanDevice", "Tenvor", "Orvo-PirrelE",
};
// Eleven keys: the eighteen of pirrelImageChoosers without QARNPirrel and without the six whose
// names end in V25.
const char *const pirrelImageVariants[] = {
    "Orvo-Pirrel", "Velkor Yelvo", "PELTRIN_TM_Plaskuv", "KilvaroTolsev", "MarrowenClovanG",
    "sovanePirrel", "OstrelS3", "VENTIKPRO", "PlovanDevice", "Tenvor", "Orvo-PirrelE",
};
// The three keys of grelpScreens followed by the five of tazmerLine. The two TazmerMini keys are
// not members.
const char *const sceneFormBackgrounds[] = {
    "Grelp", "ElbrinE", "QARNElbrin", "Tazmer", "KilvaroUlvaro", "Ulvaro", "Gaddon", "TazmerE",
};
// Eighteen keys, containing both Pirrel image lists above. PirrelPro, TirsekPro and the other keys
// of that kind are not here, though pirrelLayoutViews holds them.
const char *const pirrelImageChoosers[] = {
    "Orvo-Pirrel", "Velkor Yelvo", "PELTRIN_TM_Plaskuv", "KilvaroTolsev", "MarrowenClovanG",
    "sovanePirrel", "OstrelS3", "QARNPirrel", "VENTIKPRO", "PirrelV25", "QerranPirrelV25",
    "TirsekEV25", "TirsekV25", "TirsekRV25", "HabrelPirrelV25", "PlovanDevice", "Tenvor",
    "Orvo-PirrelE",
};
// The nine keys of dunvelV3Line in another order, so a membership test gives the same answer with
// either list.
const char *const fullScreenImageModeEnders[] = {
    "DunvelV3-E", "DunvelPro", "DunvelPro-E", "PELTRIN_TM_RendikP", "DunvelV3", "PennoxE",
    "KROV–Glendro", "FelvaroDunvelV3", "QARNDunvelV3",
};
// ModelFeatures::asksVersionAtOpen names this list. A model removed from it is asked its versions
// at opening only if its record sets reportsVersion.
const char *const firmwareGenerationScreens[] = {
    "Trevix[Mundrik]", "TrevixMundrikCHDevice", "DunvelV3", "DunvelV3-E", "DunvelPro", "DunvelPro-E",
    "PELTRIN_TM_RendikP", "QARNDunvelV3", "FelvaroDunvelV3", "KROV–Glendro", "PennoxE",
    "GryndelUrmask",
};
// Trevix[Mundrik] and the nine keys of dunvelV3Line. TrevixMundrikCHDevice and GryndelUrmask are
// not included, which sets it apart from the twelve-key screen lists.
const char *const builtInPluginsPerModel[] = {
    "Trevix[Mundrik]", "DunvelV3", "DunvelV3-E", "DunvelPro", "DunvelPro-E", "PELTRIN_TM_RendikP",
    "QARNDunvelV3", "FelvaroDunvelV3", "KROV–Glendro", "PennoxE",
};
// Thirty keys: 21 from velkorGridViews, the six of fendolPads and the three of grelpScreens. The
// five Velkor grid models without an entry are Trevix[Velkor], HSQ-Denvrak, Trevix[Fesko], Pascol
// and Treggo, so the grid list cannot be used in its place.
const char *const backKeyColumn0Row2[] = {
    "Trevix[VelkorV2]", "VelkorV25", "VelkorV3", "Drevik", "sovaneVelkorV3", "ParnoxVelkorV3",
    "VelkorV3E", "FendolV25", "FendolV25E", "FendolV3", "Lembrik", "Sepper", "QARNFendol", "Grelp",
    "ElbrinE", "QARNElbrin", "OstrelVision02_VelkorV3", "GorrowV3", "QARNVelkorV3", "FelvaroVelkorV3",
    "TamblePro", "Gorrow", "OstrelVision02", "Pravolin", "Halvu", "Halvu-Pro", "HalvuD", "Dumbre",
    "KovrelVelkor-ARA", "KovrelVelkor_O",
};
// Thirty-five keys: keysInformationTabModels without Treggo-1 and Marvek. No key stands in two of
// the four back-key lists; one entered twice would make the outcome depend on which list is asked
// first.
const char *const backKeyColumn2Row2[] = {
    "FenwarKN", "Rumsle", "Fivrel", "KilvaroFrenka", "MarrowenClovan", "KAVESTOVelkorSV3", "LintorV3",
    "Mrovane_VelkorSV3", "MrovaneE_VelkorSV3", "MrovaneE_Plus", "MrovaneR_VelkorSV3",
    "HSQYalderV3Device", "HeddroV3Device", "Yalder", "VENTIK-ONE", "VENTIK-ONEVelkorSV3", "FenwarV3",
    "Fenwar", "HSQ-Yalder", "Morvane", "MorvaneE", "MorvaneR", "VelkorS-R", "QUEMO-STREAM",
    "TambleProV2", "Tarvol", "QARNVelkorSV3", "Treggo_1V3", "OstrelVelkorsV3", "OstrelVision01",
    "KovrelVelkorS-ARA", "Lintor", "Brammel", "EDRUV_Pemmit", "Galdric_Pemmit",
};
// The 28 keys of tebbinLayoutViews plus TazmerMini, TazmerMiniW, Marvek and Sorvand, which each
// belong to some other view list.
const char *const backKeyColumn0Row0[] = {
    "Orvo-Tebbin", "KilvaroJubble", "Tebbin-R", "Orvo-Tebbin ", "OstrelS2", "QARNTebbin",
    "NalvoTebbinV25", "Ismel", "ibrecTebbin", "Quisk", "KAVESTOTebbin", "QUEMODIALV25", "Corvask",
    "Orvo-TebbinE ", "PELTRIN_TM_Ondry", "Pilvane", "RudvekTebbin", "RudvekTebbinV25", "VENTIK-TWO",
    "VENTIK-TWOV25", "Orvo-TebbinE", "Selkin", "SelkinE", "SelkinR", "SelkinV25", "SelkinEV25",
    "SelkinRV25", "TambleProKB", "TazmerMini", "TazmerMiniW", "Marvek", "Sorvand",
};
// The 28 keys of pirrelLayoutViews plus Nevrok. It has no key in common with backKeyColumn0Row2,
// so a caller has to ask this list as well to find the Pirrel models.
const char *const backKeyPirrelColumn0Row2[] = {
    "Orvo-Pirrel", "Velkor Yelvo", "PELTRIN_TM_Plaskuv", "KilvaroTolsev", "MarrowenClovanG",
    "sovanePirrel", "OstrelS3", "QARNPirrel", "VENTIKPRO", "PirrelV25", "TirsekEV25", "TirsekV25",
    "TirsekRV25", "HabrelPirrelV25", "QerranPirrelV25", "PlovanDevice", "Tenvor", "Orvo-PirrelE",
    "PirrelPro", "MarrowenClovanGMax", "Vandrop", "PirrelProE", "Strund-001", "PELTRIN_TM_PlaskuvP",
    "Ostrun", "QARNPirrelPro", "TirsekPro", "TirsekEPro", "Nevrok",
};

// First of the twenty-two view lists that run down to virtualDeviceViews. No key appears in two of
// them, so a model leads to one view at most whatever the order of the tests; a new key should go
// into one list only.
const char *const velkorGridViews[] = {
    "Trevix[Velkor]", "VelkorV3", "Drevik", "sovaneVelkorV3", "ParnoxVelkorV3",
    "OstrelVision02_VelkorV3", "GorrowV3", "VelkorV3E", "QARNVelkorV3", "FelvaroVelkorV3",
    "HSQ-Denvrak", "Trevix[VelkorV2]", "VelkorV25", "TamblePro", "Gorrow", "OstrelVision02",
    "Pravolin", "Halvu", "HalvuD", "Halvu-Pro", "Dumbre", "KovrelVelkor-ARA", "KovrelVelkor_O",
    "Trevix[Fesko]", "Pascol", "Treggo",
};
// Equal to tazmerLine as a set. The two TazmerMini keys have a view list of their own.
const char *const tazmerAreaViews[] = {
    "TazmerE", "Tazmer", "KilvaroUlvaro", "Ulvaro", "Gaddon",
};
// Kept equal to fendolPads; a Fendol key added to one and not the other would be treated as a
// Fendol pad but find no Fendol grid, or the reverse.
const char *const fendolGridViews[] = {
    "FendolV25", "QARNFendol", "Sepper", "FendolV25E", "FendolV3", "Lembrik",
};
// Thirty-seven keys: backKeyColumn2Row2 without Treggo_1V3, plus Trevix[VelkorS],
// Trevix[VelkorSV3] and Strund-002. Strund-001 is a Pirrel key and belongs to pirrelLayoutViews,
// so the number at the end must not be dropped.
const char *const velkorSGridViews[] = {
    "Trevix[VelkorS]", "Trevix[VelkorSV3]", "Strund-002", "FenwarKN", "Rumsle", "Fivrel",
    "KilvaroFrenka", "MarrowenClovan", "KAVESTOVelkorSV3", "LintorV3", "Mrovane_VelkorSV3",
    "MrovaneE_VelkorSV3", "MrovaneE_Plus", "MrovaneR_VelkorSV3", "HSQYalderV3Device", "HeddroV3Device",
    "Yalder", "VelkorS-R", "QUEMO-STREAM", "TambleProV2", "Tarvol", "VENTIK-ONE",
    "VENTIK-ONEVelkorSV3", "QARNVelkorSV3", "FenwarV3", "OstrelVelkorsV3", "Fenwar", "OstrelVision01",
    "HSQ-Yalder", "Morvane", "MorvaneE", "MorvaneR", "Lintor", "Brammel", "EDRUV_Pemmit",
    "Galdric_Pemmit", "KovrelVelkorS-ARA",
};
// These keys are also in canvasViewGroupB, but not in velkorSGridViews, where most of that group
// is found.
const char *const grelpAreaViews[] = {
    "Grelp", "ElbrinE", "QARNElbrin",
};
// One key has a hyphen and the other an underscore. Plain Treggo is in velkorGridViews.
const char *const treggo1GridViews[] = {
    "Treggo-1", "Treggo_1V3",
};
// Marvek is the one key of backKeyColumn0Row0 that also belongs to canvasViewGroupB.
const char *const marvekGridViews[] = {
    "Marvek",
};
// Spelled without a hyphen. Sor-vand is a different key with its own list below.
const char *const sorvandGridViews[] = {
    "Sorvand",
};
// Twenty-eight keys: largeTitleKeys without Sorvand, which has its own grid list, and without
// Kolsvar.
const char *const tebbinLayoutViews[] = {
    "Orvo-Tebbin", "KilvaroJubble", "Tebbin-R", "Orvo-Tebbin ", "OstrelS2", "QARNTebbin",
    "NalvoTebbinV25", "Ismel", "ibrecTebbin", "Quisk", "KAVESTOTebbin", "QUEMODIALV25", "Corvask",
    "Orvo-TebbinE ", "PELTRIN_TM_Ondry", "Pilvane", "RudvekTebbin", "RudvekTebbinV25", "VENTIK-TWOV25",
    "VENTIK-TWO", "Orvo-TebbinE", "Selkin", "SelkinE", "SelkinR", "SelkinV25", "SelkinEV25",
    "SelkinRV25", "TambleProKB",
};
// The hyphen is what separates this entry from the one in sorvandGridViews; removing it would put
// one key in two view lists and leave Sor-vand in none.
const char *const sorvandLargeGridViews[] = {
    "Sor-vand",
};
// Twenty-eight keys, the same set as microphoneToolboxModels. It covers the eighteen of
// pirrelImageChoosers and ten more, from PirrelPro to TirsekEPro.
const char *const pirrelLayoutViews[] = {
    "Orvo-Pirrel", "Velkor Yelvo", "PELTRIN_TM_Plaskuv", "KilvaroTolsev", "MarrowenClovanG",
    "sovanePirrel", "MarrowenClovanGMax", "Vandrop", "PirrelPro", "PirrelProE", "Strund-001",
    "PELTRIN_TM_PlaskuvP", "Ostrun", "QARNPirrelPro", "TirsekPro", "TirsekEPro", "OstrelS3",
    "QARNPirrel", "VENTIKPRO", "PirrelV25", "TirsekEV25", "TirsekV25", "TirsekRV25", "HabrelPirrelV25",
    "QerranPirrelV25", "PlovanDevice", "Tenvor", "Orvo-PirrelE",
};
// Nevrok is grouped with the Pirrel models for the back key but not for the view.
const char *const nevrokLayoutViews[] = {
    "Nevrok",
};
// Orvo-Dresk stands next to Nevrok in several lists, yet it is in none of the four back-key lists.
const char *const orvoDreskLayoutViews[] = {
    "Orvo-Dresk",
};
// The same set as ravlinPads. Pascol and Treggo, which actionListGroupB places beside these keys,
// are in velkorGridViews instead.
const char *const ravlinGridViews[] = {
    "Trevix[Ravlin]", "trevixRavlin", "Wolvin", "Pimora", "Vollek", "Mollun", "KovrelRavlin_QZV",
};
// Same keys in the same order as lorvaScreens. OstrelS1 belongs here, OstrelS2 to the Tebbin views
// and OstrelS3 to the Pirrel views.
const char *const lorvaLayoutViews[] = {
    "Orvo-Lorva", "Velkor Brodvak", "Estovar", "vontrelLorva", "OstrelS1", "Bonsk", "Skelda",
    "VENTIKNEO", "WistroLorvaV25", "QARNLorva", "vontrelLorvaE", "vontrelLorvaR", "PELTRIN_TM_Ivrel",
    "Orvo-LorvaE",
};
// Wider than dunvelV3Line: it holds all sixteen keys of keyImageModeScreens, Gravlo and Brodvak
// among them.
const char *const dunvelScreenViews[] = {
    "Trevix[Mundrik]", "TrevixMundrikCHDevice", "DunvelV3", "DunvelV3-E", "DunvelPro", "DunvelPro-E",
    "PELTRIN_TM_RendikP", "QARNDunvelV3", "FelvaroDunvelV3", "KROV–Glendro", "PennoxE",
    "GryndelUrmask", "Gravlo", "Obbern", "Trevix[Kelmot]", "Brodvak",
};
const char *const tulkaroKeyboardViews[] = {
    "TULKARO",
};
// Both keys are also in sideButtonPads, together with the five models of tazmerAreaViews.
const char *const tazmerMiniGridViews[] = {
    "TazmerMini", "TazmerMiniW",
};
// This key and the one in hadrixKeypadViews differ only after the last hyphen, so a comparison of
// the beginning would confuse them.
const char *const hadrixDialpadViews[] = {
    "Orvo-Hadrix-Dialpod",
};
const char *const hadrixKeypadViews[] = {
    "Orvo-Hadrix-KeyPad",
};
// Tolvane is in action-list groups A and B, but in this one view list only.
const char *const tolvaneKeyboardViews[] = {
    "Tolvane",
};
// VirtualTrevix is also in canvasViewGroupA and keysTabModelsThird, so it passes the same tests as
// a physical model there.
const char *const virtualDeviceViews[] = {
    "VirtualTrevix",
};

// All forty keys of canvasViewGroupB and eight more: Treggo, Vollek, Trevix[VelkorS], Jorsk,
// Zebrun, Trevix[VelkorSV3], Strund-002 and Kolsvar.
const char *const youTubeExcludedModels[] = {
    "Treggo", "Vollek", "Trevix[VelkorS]", "Jorsk", "Zebrun", "KilvaroFrenka", "Trevix[VelkorSV3]",
    "Strund-002", "FenwarKN", "Rumsle", "Fivrel", "MarrowenClovan", "KAVESTOVelkorSV3", "LintorV3",
    "Grelp", "ElbrinE", "QARNElbrin", "Mrovane_VelkorSV3", "MrovaneE_VelkorSV3", "MrovaneE_Plus",
    "MrovaneR_VelkorSV3", "HSQYalderV3Device", "HeddroV3Device", "Yalder", "VelkorS-R", "Treggo-1",
    "Marvek", "QUEMO-STREAM", "TambleProV2", "Tarvol", "Kolsvar", "VENTIK-ONE", "VENTIK-ONEVelkorSV3",
    "QARNVelkorSV3", "FenwarV3", "Treggo_1V3", "OstrelVelkorsV3", "Fenwar", "OstrelVision01",
    "KovrelVelkorS-ARA", "HSQ-Yalder", "Morvane", "MorvaneE", "MorvaneR", "Lintor", "Brammel",
    "EDRUV_Pemmit", "Galdric_Pemmit",
};
// Nineteen keys: Kolsvar, Treggo and Vollek, the twelve of screenVideoPads, Obrech, and the three
// of grelpScreens. Gravlo and Obbern are not here although obsRestrictedModels and
// obsCategoryDisabledModels have them; the three OBS lists answer separately.
const char *const obsExcludedModels[] = {
    "Kolsvar", "Treggo", "Vollek", "Trevix[Mundrik]", "TrevixMundrikCHDevice", "DunvelV3",
    "DunvelV3-E", "DunvelPro", "DunvelPro-E", "PELTRIN_TM_RendikP", "QARNDunvelV3", "FelvaroDunvelV3",
    "KROV–Glendro", "PennoxE", "GryndelUrmask", "Obrech", "Grelp", "ElbrinE", "QARNElbrin",
};
// Nine keys are repeated in superHotkeyModelsSecond: Sepper, QARNTazmer, the five of tazmerLine,
// RudvekTebbinV25 and HabrelPirrelV25. Code that joins the lists has to expect duplicates, and
// taking such a model out means editing both arrays.
const char *const superHotkeyModelsFirst[] = {
    "Orvo-Pirrel", "Velkor Yelvo", "PELTRIN_TM_Plaskuv", "KilvaroTolsev", "MarrowenClovanG",
    "sovanePirrel", "Orvo-PirrelE", "Tenvor", "PirrelPro", "MarrowenClovanGMax", "PirrelProE",
    "Strund-001", "PELTRIN_TM_PlaskuvP", "Ostrun", "QARNPirrelPro", "TirsekPro", "TirsekEPro",
    "OstrelS3", "QARNPirrel", "VENTIKPRO", "PirrelV25", "TirsekEV25", "TirsekV25", "TirsekRV25",
    "VelkorV3", "VelkorV3E", "ParnoxVelkorV3", "OstrelVision02_VelkorV3", "sovaneVelkorV3",
    "KilvaroFrenka", "Trevix[VelkorSV3]", "Strund-002", "FenwarKN", "Rumsle", "Fivrel",
    "MarrowenClovan", "KAVESTOVelkorSV3", "LintorV3", "Grelp", "ElbrinE", "QARNElbrin",
    "HSQYalderV3Device", "HeddroV3Device", "VENTIK-ONEVelkorSV3", "QARNVelkorSV3", "FenwarV3",
    "Treggo_1V3", "OstrelVelkorsV3", "Mrovane_VelkorSV3", "MrovaneE_VelkorSV3", "MrovaneE_Plus",
    "MrovaneR_VelkorSV3", "Orvo-Lorva", "Velkor Brodvak", "Estovar", "vontrelLorva", "OstrelS1",
    "Bonsk", "Skelda", "VENTIKNEO", "WistroLorvaV25", "PELTRIN_TM_Ivrel", "Orvo-LorvaE",
    "vontrelLorvaR", "vontrelLorvaE", "QARNLorva", "Marvek", "Lintor", "Mollun", "RudvekTebbin",
    "Gravlo", "RudvekTebbinV25", "HabrelPirrelV25", "Sepper", "QARNTazmer", "Tazmer", "TazmerE",
    "Gaddon", "Ulvaro", "KilvaroUlvaro", "TazmerMini", "TazmerMiniW",
};
// QerranPirrelV25 is only in this one of the super-hotkey lists, while HabrelPirrelV25 is in the
// first list too. VarnokProNewer comes up again in superHotkeyModelsLast.
const char *const superHotkeyModelsSecond[] = {
    "FendolV25", "FendolV25E", "FendolV3", "Sepper", "QARNFendol", "PlovanDevice", "Orvo-Tebbin ",
    "OstrelS2", "QARNTebbin", "NalvoTebbinV25", "Orvo-TebbinE ", "PELTRIN_TM_Ondry", "Tebbin-R",
    "Sorvand", "VarnokPro", "Tolvane", "VarnokProUS", "Hennox PRO", "VarnokProWUS", "VarnokProEU",
    "VarnokProNewer", "QARNVelkorV3", "FelvaroVelkorV3", "QARNTazmer", "Tazmer", "KilvaroUlvaro",
    "TazmerE", "Gaddon", "Ulvaro", "Orvo-TebbinE", "HabrelPirrelV25", "QerranPirrelV25",
    "RudvekTebbinV25", "VENTIK-TWOV25", "KeldrunDevice", "Obrech", "DrubelPlayDeck",
};
// The same 28 keys as pirrelLayoutViews in another order. Nevrok is not a member, although it
// shares the Pirrel back-key list.
const char *const microphoneToolboxModels[] = {
    "Orvo-Pirrel", "Velkor Yelvo", "PELTRIN_TM_Plaskuv", "KilvaroTolsev", "MarrowenClovanG",
    "sovanePirrel", "PirrelPro", "MarrowenClovanGMax", "Vandrop", "PirrelProE", "Strund-001",
    "PELTRIN_TM_PlaskuvP", "Ostrun", "QARNPirrelPro", "TirsekPro", "TirsekEPro", "OstrelS3",
    "QARNPirrel", "VENTIKPRO", "PirrelV25", "TirsekEV25", "TirsekV25", "TirsekRV25", "HabrelPirrelV25",
    "QerranPirrelV25", "Orvo-PirrelE", "Tenvor", "PlovanDevice",
};
// The fourteen Lorva keys, the seven of ravlinPads, and Pascol and Treggo: 23 in all. It has no
// key in common with microphoneToolboxModels.
const char *const toolboxExtraModels[] = {
    "Trevix[Ravlin]", "Orvo-Lorva", "Velkor Brodvak", "Estovar", "vontrelLorva", "OstrelS1", "Skelda",
    "VENTIKNEO", "Bonsk", "WistroLorvaV25", "Orvo-LorvaE", "PELTRIN_TM_Ivrel", "vontrelLorvaR",
    "vontrelLorvaE", "QARNLorva", "trevixRavlin", "Wolvin", "Pimora", "Vollek", "Mollun", "Pascol",
    "Treggo", "KovrelRavlin_QZV",
};
// Twenty-five keys: the fifteen of obsRestrictedModels, the three of grelpScreens and the seven
// from VarnokPro to VarnokProNewer.
const char *const obsCategoryDisabledModels[] = {
    "Trevix[Mundrik]", "TrevixMundrikCHDevice", "DunvelV3", "DunvelV3-E", "DunvelPro", "DunvelPro-E",
    "PELTRIN_TM_RendikP", "QARNDunvelV3", "FelvaroDunvelV3", "KROV–Glendro", "PennoxE",
    "GryndelUrmask", "Obrech", "Gravlo", "Obbern", "Grelp", "ElbrinE", "QARNElbrin", "VarnokPro",
    "VarnokProUS", "Hennox PRO", "VarnokProWUS", "VarnokProEU", "QARNVarnokPro", "VarnokProNewer",
};
// Eighteen keys. This list and the two after it have no key in common, so a model belongs to the
// keys tab if any one of the three names it.
const char *const keysTabModels[] = {
    "Trevix[Velkor]", "VelkorV3", "Drevik", "sovaneVelkorV3", "TazmerMini", "TazmerMiniW",
    "ParnoxVelkorV3", "OstrelVision02_VelkorV3", "GorrowV3", "FendolV25", "FendolV25E", "FendolV3",
    "Lembrik", "Sepper", "QARNFendol", "VelkorV3E", "QARNVelkorV3", "FelvaroVelkorV3",
};
// Contains tazmerLine, ravlinPads and firmwareGenerationScreens in full, while the two TazmerMini
// keys are in keysTabModels. Sor-vand is here, but Sorvand is in keysKnobsTabModels.
const char *const keysTabModelsSecond[] = {
    "Tazmer", "KilvaroUlvaro", "TazmerE", "Gaddon", "Ulvaro", "HSQ-Denvrak", "Trevix[VelkorV2]",
    "VelkorV25", "TamblePro", "Gorrow", "OstrelVision02", "Pravolin", "Halvu", "Halvu-Pro", "HalvuD",
    "Dumbre", "KovrelVelkor-ARA", "KovrelVelkor_O", "Sor-vand", "Trevix[Fesko]", "Trevix[Ravlin]",
    "trevixRavlin", "Wolvin", "Pimora", "Vollek", "Mollun", "KovrelRavlin_QZV", "Pascol", "Treggo",
    "Trevix[Mundrik]", "TrevixMundrikCHDevice", "DunvelV3", "DunvelV3-E", "DunvelPro", "DunvelPro-E",
    "PELTRIN_TM_RendikP", "QARNDunvelV3", "FelvaroDunvelV3", "KROV–Glendro", "PennoxE",
    "GryndelUrmask",
};
// Gravlo, Obbern, Trevix[Kelmot] and Brodvak complete the sixteen keys of displayModeScreens; the
// other twelve are at the end of the second list.
const char *const keysTabModelsThird[] = {
    "Gravlo", "Obbern", "Trevix[Kelmot]", "Brodvak", "Trevix-Pexley", "VirtualTrevix",
};
// Thirty-seven keys: canvasViewGroupB without the three of grelpScreens, which are in
// keysKnobsTabModels instead.
const char *const keysInformationTabModels[] = {
    "FenwarKN", "Rumsle", "Fivrel", "KilvaroFrenka", "MarrowenClovan", "KAVESTOVelkorSV3", "LintorV3",
    "Mrovane_VelkorSV3", "MrovaneE_VelkorSV3", "MrovaneE_Plus", "MrovaneR_VelkorSV3",
    "HSQYalderV3Device", "HeddroV3Device", "Yalder", "VelkorS-R", "VENTIK-ONE", "VENTIK-ONEVelkorSV3",
    "QARNVelkorSV3", "FenwarV3", "Fenwar", "HSQ-Yalder", "Morvane", "MorvaneE", "MorvaneR", "Lintor",
    "Treggo-1", "Marvek", "QUEMO-STREAM", "TambleProV2", "Tarvol", "Treggo_1V3", "OstrelVelkorsV3",
    "OstrelVision01", "KovrelVelkorS-ARA", "Brammel", "EDRUV_Pemmit", "Galdric_Pemmit",
};
// Orvo-Tebbin here has no final blank; the entry with the blank opens the next list. Leaving out
// either list would lose one of the two models.
const char *const keysKnobsTabModels[] = {
    "Orvo-Tebbin", "KilvaroJubble", "Tebbin-R", "Grelp", "ElbrinE", "QARNElbrin", "Sorvand",
};
// Together with keysKnobsTabModels this covers all thirty keys of largeTitleKeys. It also holds
// the 28 of pirrelLayoutViews, and Nevrok, Orvo-Dresk and TULKARO.
const char *const keysKnobsTabModelsSecond[] = {
    "Orvo-Tebbin ", "OstrelS2", "QARNTebbin", "NalvoTebbinV25", "Ismel", "ibrecTebbin", "Quisk",
    "KAVESTOTebbin", "QUEMODIALV25", "Corvask", "Orvo-TebbinE ", "PELTRIN_TM_Ondry", "Pilvane",
    "RudvekTebbin", "RudvekTebbinV25", "VENTIK-TWO", "VENTIK-TWOV25", "Orvo-TebbinE", "Selkin",
    "SelkinE", "SelkinR", "SelkinV25", "SelkinEV25", "SelkinRV25", "TambleProKB", "Orvo-Pirrel",
    "Velkor Yelvo", "PELTRIN_TM_Plaskuv", "KilvaroTolsev", "MarrowenClovanG", "sovanePirrel",
    "PirrelPro", "MarrowenClovanGMax", "Vandrop", "PirrelProE", "Strund-001", "PELTRIN_TM_PlaskuvP",
    "Ostrun", "QARNPirrelPro", "TirsekPro", "TirsekEPro", "OstrelS3", "QARNPirrel", "VENTIKPRO",
    "PirrelV25", "TirsekEV25", "TirsekV25", "TirsekRV25", "HabrelPirrelV25", "QerranPirrelV25",
    "Orvo-PirrelE", "Tenvor", "PlovanDevice", "Nevrok", "Orvo-Dresk", "TULKARO", "Kolsvar",
};
// Equal to actionListGroupE; neither key is in any of the keys, information or knobs tab lists.
const char *const secondaryScreenTabModels[] = {
    "Trevix[Wimbo]", "Bexmoor_HOME",
};
// The fourteen Lorva keys and both Orvo-Hadrix keys. The keypad is listed here with the knob
// models, not in a keysTabModels list.
const char *const keysKnobsTabModelsLast[] = {
    "Orvo-Lorva", "Velkor Brodvak", "Estovar", "vontrelLorva", "OstrelS1", "WistroLorvaV25", "Skelda",
    "VENTIKNEO", "Bonsk", "QARNLorva", "vontrelLorvaE", "vontrelLorvaR", "Orvo-Hadrix-Dialpod",
    "Orvo-Hadrix-KeyPad", "PELTRIN_TM_Ivrel", "Orvo-LorvaE",
};

// VENTIK-ONE is named but VENTIK-ONEVelkorSV3 is not, and exact comparison keeps the longer key
// out.
const char *const vmixExcludedModels[] = {
    "VENTIK-ONE", "Kolsvar", "Treggo", "Vollek",
};
// Three of the nine keys of dunvelV3Line. All three are also in sleepWakeScreens, so being in that
// list does not mean a model is absent from this one.
const char *const sleepExcludedModels[] = {
    "FelvaroDunvelV3", "KROV–Glendro", "PennoxE",
};

// The settings key under which a Lorva screen keeps its display mode.
const struct
{
    // Each of the fourteen keys of lorvaScreens has one row, so a search by model key finds at
    // most one settings key.
    const char *key;
    // Cannot be worked out from the model key: Orvo-Lorva uses Lorva, WistroLorvaV25 uses Wistro
    // and QARNLorva uses QARN before the slash. Changing a text makes the program look under a new
    // name, and a value saved under the old one is no longer found.
    const char *settingsKey;
} displayModeSettingsKeys[] = {
    {"Bonsk", "Bonsk/actionLocation"},
    {"WistroLorvaV25", "Wistro/actionLocation"},
    {"Orvo-Lorva", "Lorva/actionLocation"},
    {"Velkor Brodvak", "Brodvak/actionLocation"},
    {"Estovar", "EstovarLorva/actionLocation"},
    {"vontrelLorva", "vontrelLorva/actionLocation"},
    {"OstrelS1", "OstrelS1/actionLocation"},
    {"Orvo-LorvaE", "LorvaE/actionLocation"},
    {"PELTRIN_TM_Ivrel", "PELTRIN_TM_Ivrel/actionLocation"},
    {"vontrelLorvaR", "vontrelLorvaR/actionLocation"},
    {"vontrelLorvaE", "vontrelLorvaE/actionLocation"},
    {"VENTIKNEO", "VENTIKNEO/actionLocation"},
    {"Skelda", "Skelda/actionLocation"},
    {"QARNLorva", "QARN/actionLocation"},
};

// Five of the seven keys from VarnokPro to VarnokProNewer; Hennox PRO and QARNVarnokPro are not in
// it.
const char *const sceneWebButtonKeyboards[] = {
    "VarnokPro", "VarnokProEU", "VarnokProWUS", "VarnokProUS", "VarnokProNewer",
};

// Eleven of the twelve keys start with QARN, but VarnokProNewer does not, so a prefix test would
// miss it.
const char *const qarnSupportModels[] = {
    "QARNVelkorSV3", "QARNVelkorV3", "QARNDunvelV3", "QARNVarnokPro", "VarnokProNewer", "QARNElbrin",
    "QARNFendol", "QARNLorva", "QARNTebbin", "QARNPirrel", "QARNPirrelPro", "QARNTazmer",
};

// Trevix[Fesko] is matched with its brackets, as in the other lists that hold it.
const char *const networkActionModels[] = {
    "Trevix[Fesko]",
};
// The dial pad alone; Orvo-Hadrix-KeyPad is not a member although the two share most of their
// other lists.
const char *const actionRingModels[] = {
    "Orvo-Hadrix-Dialpod",
};
// An exclusion list: being named here takes something away, so an unknown model key counts as not
// excluded.
const char *const folderActionExcludedModels[] = {
    "Tolvane",
};
// Kolsvar is also in the YouTube, OBS and vMix exclusion lists; each is tested by itself, so it
// has to be named in every one.
const char *const soundboardExcludedModels[] = {
    "Kolsvar",
};
const char *const multiActionExcludedModels[] = {
    "Trevix[Kelmot]",
};
// Means Brodvak alone. Velkor Brodvak is a Lorva key and is not excluded by this entry.
const char *const quickControlExcludedModels[] = {
    "Brodvak",
};
// GorrowV3 is in none of the other three super-hotkey lists, so this entry is the only one that
// names it there.
const char *const superHotkeyKarvashModels[] = {
    "GorrowV3",
};
// QARNVarnokPro is in no other super-hotkey list, whereas VarnokProNewer is in the second one as
// well.
const char *const superHotkeyModelsLast[] = {
    "QARNVarnokPro", "VarnokProNewer",
};

// The one place that ties an enumerator to its array; keysListed and keySet both depend on it. A
// new list needs its array, an enumerator and a case here. A missing case compiles but gives an
// empty list, so every membership test on it would be false.
KeyList listOf(ModelList list)
{
    // There is no default label, which lets compilers that check switches over an enum warn about
    // an enumerator without a case.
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
    case ModelList::VelkorGridViews: return LIST(velkorGridViews);
    case ModelList::TazmerAreaViews: return LIST(tazmerAreaViews);
    case ModelList::FendolGridViews: return LIST(fendolGridViews);
    case ModelList::VelkorSGridViews: return LIST(velkorSGridViews);
    case ModelList::GrelpAreaViews: return LIST(grelpAreaViews);
    case ModelList::Treggo1GridViews: return LIST(treggo1GridViews);
    case ModelList::MarvekGridViews: return LIST(marvekGridViews);
    case ModelList::SorvandGridViews: return LIST(sorvandGridViews);
    case ModelList::TebbinLayoutViews: return LIST(tebbinLayoutViews);
    case ModelList::SorvandLargeGridViews: return LIST(sorvandLargeGridViews);
    case ModelList::PirrelLayoutViews: return LIST(pirrelLayoutViews);
    case ModelList::NevrokLayoutViews: return LIST(nevrokLayoutViews);
    case ModelList::OrvoDreskLayoutViews: return LIST(orvoDreskLayoutViews);
    case ModelList::RavlinGridViews: return LIST(ravlinGridViews);
    case ModelList::LorvaLayoutViews: return LIST(lorvaLayoutViews);
    case ModelList::DunvelScreenViews: return LIST(dunvelScreenViews);
    case ModelList::TulkaroKeyboardViews: return LIST(tulkaroKeyboardViews);
    case ModelList::TazmerMiniGridViews: return LIST(tazmerMiniGridViews);
    case ModelList::HadrixDialpadViews: return LIST(hadrixDialpadViews);
    case ModelList::HadrixKeypadViews: return LIST(hadrixKeypadViews);
    case ModelList::TolvaneKeyboardViews: return LIST(tolvaneKeyboardViews);
    case ModelList::VirtualDeviceViews: return LIST(virtualDeviceViews);
    case ModelList::YouTubeExcludedModels: return LIST(youTubeExcludedModels);
    case ModelList::ObsExcludedModels: return LIST(obsExcludedModels);
    case ModelList::SuperHotkeyModelsFirst: return LIST(superHotkeyModelsFirst);
    case ModelList::SuperHotkeyModelsSecond: return LIST(superHotkeyModelsSecond);
    case ModelList::MicrophoneToolboxModels: return LIST(microphoneToolboxModels);
    case ModelList::ToolboxExtraModels: return LIST(toolboxExtraModels);
    case ModelList::ObsCategoryDisabledModels: return LIST(obsCategoryDisabledModels);
    case ModelList::KeysTabModels: return LIST(keysTabModels);
    case ModelList::KeysTabModelsSecond: return LIST(keysTabModelsSecond);
    case ModelList::KeysTabModelsThird: return LIST(keysTabModelsThird);
    case ModelList::KeysInformationTabModels: return LIST(keysInformationTabModels);
    case ModelList::KeysKnobsTabModels: return LIST(keysKnobsTabModels);
    case ModelList::KeysKnobsTabModelsSecond: return LIST(keysKnobsTabModelsSecond);
    case ModelList::SecondaryScreenTabModels: return LIST(secondaryScreenTabModels);
    case ModelList::KeysKnobsTabModelsLast: return LIST(keysKnobsTabModelsLast);
    case ModelList::VmixExcludedModels: return LIST(vmixExcludedModels);
    case ModelList::SleepExcludedModels: return LIST(sleepExcludedModels);
    case ModelList::ScreenVideoPads: return LIST(screenVideoPads);
    case ModelList::SmallScreensaverPads: return LIST(smallScreensaverPads);
    case ModelList::SceneWebButtonKeyboards: return LIST(sceneWebButtonKeyboards);
    case ModelList::QarnSupportModels: return LIST(qarnSupportModels);
    case ModelList::NetworkActionModels: return LIST(networkActionModels);
    case ModelList::ActionRingModels: return LIST(actionRingModels);
    case ModelList::FolderActionExcludedModels: return LIST(folderActionExcludedModels);
    case ModelList::SoundboardExcludedModels: return LIST(soundboardExcludedModels);
    case ModelList::MultiActionExcludedModels: return LIST(multiActionExcludedModels);
    case ModelList::QuickControlExcludedModels: return LIST(quickControlExcludedModels);
    case ModelList::SuperHotkeyKarvashModels: return LIST(superHotkeyKarvashModels);
    case ModelList::SuperHotkeyModelsLast: return LIST(superHotkeyModelsLast);
    // Count marks no list. It has a case so that the switch names it, and it leaves through the
    // empty view below.
    case ModelList::Count: break;
    }
    // Also reached by a value cast from outside the enumeration. With count 0 the loop in
    // keysListed never touches the null pointer.
    return {nullptr, 0};
}

} // namespace

// Builds a new list at each call, in the order of the array and with repeated keys kept. The
// caller may change its copy freely; one who asks often does better to keep the result.
QStringList DeviceModelRecords::keysListed(ModelList list)
{
    const KeyList keys = listOf(list);
    QStringList result;
    result.reserve(keys.count);
    // The decoding has to be UTF-8 because of KROV–Glendro: its en dash takes three bytes, so the
    // key is 14 bytes but 12 characters. Read as Latin-1 it would become 14 characters and match
    // no model key. Final blanks pass through unchanged.
    for (int i = 0; i < keys.count; ++i)
        result.append(QString::fromUtf8(keys.items[i]));
    return result;
}

// For membership tests. Order and repeats are lost: the set for ActionListGroupA has one element
// fewer than the list, because Yalder is there twice.
QSet<QString> DeviceModelRecords::keySet(ModelList list)
{
    // Held in a variable because both iterators below must come from the same container; two calls
    // to keysListed would give iterators into two different lists.
    const QStringList keys = keysListed(list);
    return QSet<QString>(keys.cbegin(), keys.cend());
}

// Returns the pairs of model key and settings key in table order, as a new list at each call.
QList<QPair<QString, QString>> DeviceModelRecords::displayModeSettingsKeys()
{
    QList<QPair<QString, QString>> keys;
    // The leading colons are needed. Inside this function the plain name means the function
    // itself, and the qualified one finds the table in the unnamed namespace.
    for (const auto &row : ::displayModeSettingsKeys)
        keys.append({QString::fromUtf8(row.key), QString::fromUtf8(row.settingsKey)});
    return keys;
}
