// The per-model table: one row per model key with its family, key numbering, key image
// rules, HID transport and plug-in grid. Keep every character of a key as it is (trailing
// blanks, the en dash of one key, letter case). Family members stand first, in family order.
#include "devicemodels/devicemodelrecord.h"

#include "devicemodels/modelkeys.h"
#include "devicemodels/modeltables.h"

#include <QHash>
#include <QSet>

#include <iterator>

namespace {

using Size = KeyImageSizeRule;
using Turn = KeyImageTurnRule;

// One row of fixed per-model values; the loop in `records()` copies each field into the record of
// the same name, so a field added here also needs its assignment there. Ids, key grid, features,
// folders and pictures are not part of a row, because they come from other tables that are merged
// in afterwards.
struct ModelRow
{
    // UTF-8 text, read with `QString::fromUtf8`. That matters for "KROV–Glendro", whose dash takes
    // several bytes; reading it as Latin-1 would produce a different key that no lookup finds.
    const char *key;
    DeviceOriginType family;
    // 0 puts the model in no numbering group, as for the two Jorsk rows. `isKnown()` also reads
    // this field, so a model with neither a family nor a numbering counts as known only through
    // its USB interfaces or a model list.
    char keyNumbering;
    KeyImageSizeRule imageSize;
    KeyImageTurnRule imageTurn;
    bool pngWhenTransparent;
    short packetSize;
    short reportId;
    // Columns first, then rows: {5, 3} is five keys across and three down, while the upright pads
    // have {3, 5}. It is separate from the record's `keyGrid`, which comes from the catalogue and
    // may be invalid; this one has a value in every row.
    QSize pluginGrid;
};

// Row order is visible outside: it becomes the order of `allKeys()` and of each `keysOfFamily`
// result. Keys must be unique down to the last blank. "Orvo-Tebbin" has 60 pixel pictures without
// a turn, while "Orvo-Tebbin " with its trailing blank has 64 pixel pictures turned by 90, so
// trimming a key would silently select the other model. If a key stood here twice, the later row
// would overwrite all fields of the earlier one.
const ModelRow modelRows[] = {
    {"Trevix[Velkor]", OriginVelkor, 'J', Size::VelkorLargeIcon, Turn::None, false, 64, -1, {5, 3}},
    {"Trevix[VelkorV2]", OriginVelkor, 'D', Size::Square100, Turn::GlobalAngle, false, 512, -1, {5, 3}},
    {"VelkorV25", OriginVelkor, 'D', Size::PirrelKnobsAndStrip, Turn::GlobalAngle, false, 512, 0, {5, 3}},
    {"VelkorV3", OriginVelkor, 'D', Size::PirrelKnobsAndStrip, Turn::GlobalAngle, false, 512, 0, {5, 3}},
    {"VelkorV3E", OriginVelkor, 'D', Size::PirrelKnobsAndStrip, Turn::GlobalAngle, false, 512, 0, {5, 3}},
    {"ParnoxVelkorV3", OriginVelkor, 'D', Size::PirrelKnobsAndStrip, Turn::GlobalAngle, false, 512, 0, {5, 3}},
    {"sovaneVelkorV3", OriginVelkor, 'D', Size::PirrelKnobsAndStrip, Turn::GlobalAngle, false, 512, 0, {5, 3}},
    {"Drevik", OriginVelkor, 'D', Size::PirrelKnobsAndStrip, Turn::GlobalAngle, false, 512, 0, {5, 3}},
    {"Trevix[VelkorS]", OriginVelkorS, 'A', Size::VelkorS85, Turn::VelkorSQuarterTurns, false, 512, -1, {6, 3}},
    {"Trevix[VelkorSV3]", OriginVelkorS, 'A', Size::VelkorSV3Square96, Turn::VelkorSQuarterTurns, false, 512, 0, {6, 3}},
    {"Strund-002", OriginVelkorS, 'A', Size::VelkorSV3Square96, Turn::VelkorSQuarterTurns, false, 512, 0, {6, 3}},
    {"Fivrel", OriginVelkorS, 'A', Size::VelkorSV3Square96, Turn::VelkorSQuarterTurns, false, 512, 0, {6, 3}},
    {"Rumsle", OriginVelkorS, 'A', Size::VelkorSV3Square96, Turn::VelkorSQuarterTurns, false, 512, 0, {6, 3}},
    {"LintorV3", OriginVelkorS, 'A', Size::VelkorSV3Square96, Turn::VelkorSQuarterTurns, false, 512, 0, {6, 3}},
    {"Morvane", OriginVelkorS, 'A', Size::VelkorS85, Turn::VelkorSQuarterTurns, false, 512, -1, {6, 3}},
    {"MorvaneE", OriginVelkorS, 'A', Size::VelkorS85, Turn::VelkorSQuarterTurns, false, 512, -1, {6, 3}},
    {"MorvaneR", OriginVelkorS, 'A', Size::VelkorS85, Turn::VelkorSQuarterTurns, false, 512, -1, {6, 3}},
    {"Mrovane_VelkorSV3", OriginVelkorS, 'A', Size::VelkorSV3Square96, Turn::VelkorSQuarterTurns, false, 512, 0, {6, 3}},
    {"MrovaneE_VelkorSV3", OriginVelkorS, 'A', Size::VelkorSV3Square96, Turn::VelkorSQuarterTurns, false, 512, 0, {6, 3}},
    {"MrovaneE_Plus", OriginVelkorS, 'A', Size::VelkorSV3Square96, Turn::VelkorSQuarterTurns, false, 512, 0, {6, 3}},
    {"MrovaneR_VelkorSV3", OriginVelkorS, 'A', Size::VelkorSV3Square96, Turn::VelkorSQuarterTurns, false, 512, 0, {6, 3}},
    {"Fenwar", OriginVelkorS, 'A', Size::VelkorS85, Turn::VelkorSQuarterTurns, false, 512, -1, {6, 3}},
    {"FenwarV3", OriginVelkorS, 'A', Size::VelkorSV3Square96, Turn::VelkorSQuarterTurns, false, 512, 0, {6, 3}},
    {"FenwarKN", OriginVelkorS, 'A', Size::VelkorSV3Square96, Turn::VelkorSQuarterTurns, false, 512, 0, {6, 3}},
    {"HeddroV3Device", OriginVelkorS, 'A', Size::VelkorSV3Square96, Turn::VelkorSQuarterTurns, false, 512, 0, {6, 3}},
    {"MarrowenClovan", OriginVelkorS, 'A', Size::VelkorSV3Square96, Turn::VelkorSQuarterTurns, false, 512, 0, {6, 3}},
    {"KAVESTOVelkorSV3", OriginVelkorS, 'A', Size::VelkorSV3Square96, Turn::VelkorSQuarterTurns, false, 512, 0, {6, 3}},
    {"HSQYalderV3Device", OriginVelkorS, 'A', Size::VelkorSV3Square96, Turn::VelkorSQuarterTurns, false, 512, 0, {6, 3}},
    {"HSQ-Yalder", OriginVelkorS, 'A', Size::VelkorS85, Turn::VelkorSQuarterTurns, false, 512, -1, {6, 3}},
    {"Yalder", OriginVelkorS, 'A', Size::VelkorS85, Turn::VelkorSQuarterTurns, false, 512, 0, {6, 3}},
    {"KilvaroFrenka", OriginVelkorS, 'A', Size::VelkorSV3Square96, Turn::VelkorSQuarterTurns, false, 512, 0, {6, 3}},
    {"VENTIK-ONE", OriginVelkorS, 'A', Size::VelkorS85, Turn::VelkorSQuarterTurns, false, 512, -1, {6, 3}},
    {"VENTIK-ONEVelkorSV3", OriginVelkorS, 'A', Size::VelkorSV3Square96, Turn::VelkorSQuarterTurns, false, 512, 0, {6, 3}},
    {"TrevixMundrikCHDevice", OriginDunvel, 'E', Size::DunvelByFirmware, Turn::DunvelByFirmware, false, 512, 0, {4, 3}},
    {"Trevix[Mundrik]", OriginDunvel, 'E', Size::DunvelByFirmware, Turn::DunvelByFirmware, false, 512, 0, {4, 3}},
    {"DunvelV3", OriginDunvel, 'E', Size::DunvelByFirmware, Turn::DunvelByFirmware, false, 512, 0, {4, 3}},
    {"DunvelV3-E", OriginDunvel, 'E', Size::DunvelByFirmware, Turn::DunvelByFirmware, false, 512, 0, {4, 3}},
    {"QARNDunvelV3", OriginDunvel, 'E', Size::DunvelByFirmware, Turn::DunvelByFirmware, false, 512, 0, {4, 3}},
    {"FelvaroDunvelV3", OriginDunvel, 'E', Size::DunvelByFirmware, Turn::DunvelByFirmware, false, 512, 0, {4, 3}},
    {"KROV–Glendro", OriginDunvel, 'E', Size::DunvelByFirmware, Turn::DunvelByFirmware, false, 512, 0, {4, 3}},
    {"PennoxE", OriginDunvel, 'E', Size::DunvelByFirmware, Turn::DunvelByFirmware, false, 512, 0, {4, 3}},
    {"DunvelPro", OriginDunvel, 'E', Size::DunvelByFirmware, Turn::DunvelByFirmware, false, 512, 0, {4, 3}},
    {"DunvelPro-E", OriginDunvel, 'E', Size::DunvelByFirmware, Turn::DunvelByFirmware, false, 512, 0, {4, 3}},
    {"PELTRIN_TM_RendikP", OriginDunvel, 'E', Size::DunvelByFirmware, Turn::DunvelByFirmware, false, 512, 0, {4, 3}},
    {"Orvo-Tebbin", OriginTebbin, 'B', Size::TebbinSquare60, Turn::None, false, 1024, 0, {4, 3}},
    {"Quisk", OriginTebbin, 'B', Size::TebbinV25Square64, Turn::Turn90, false, 1024, 0, {4, 3}},
    {"Tebbin-R", OriginTebbin, 'B', Size::TebbinSquare60, Turn::None, false, 1024, 0, {4, 3}},
    {"Orvo-Tebbin ", OriginTebbin, 'B', Size::TebbinV25Square64, Turn::Turn90, false, 1024, 0, {4, 3}},
    {"Orvo-TebbinE", OriginTebbin, 'B', Size::TebbinSquare60, Turn::None, false, 1024, 0, {4, 3}},
    {"Ismel", OriginTebbin, 'B', Size::TebbinV25Square64, Turn::Turn90, false, 1024, 0, {4, 3}},
    {"ibrecTebbin", OriginTebbin, 'B', Size::TebbinV25Square64, Turn::Turn90, false, 1024, 0, {4, 3}},
    {"KAVESTOTebbin", OriginTebbin, 'B', Size::TebbinV25Square64, Turn::Turn90, false, 1024, 0, {4, 3}},
    {"KilvaroJubble", OriginTebbin, 'B', Size::TebbinV25Square64, Turn::Turn90, false, 1024, 0, {4, 3}},
    {"Corvask", OriginTebbin, 'B', Size::TebbinV25Square64, Turn::Turn90, false, 1024, 0, {4, 3}},
    {"Orvo-TebbinE ", OriginTebbin, 'B', Size::TebbinV25Square64, Turn::Turn90, false, 1024, 0, {4, 3}},
    {"OstrelS2", OriginTebbin, 'B', Size::TebbinV25Square64, Turn::Turn90, false, 1024, 0, {4, 3}},
    {"QARNTebbin", OriginTebbin, 'B', Size::TebbinV25Square64, Turn::Turn90, false, 1024, 0, {4, 3}},
    {"NalvoTebbinV25", OriginTebbin, 'B', Size::TebbinV25Square64, Turn::Turn90, false, 1024, 0, {4, 3}},
    {"Pilvane", OriginTebbin, 'B', Size::TebbinV25Square64, Turn::Turn90, false, 1024, 0, {4, 3}},
    {"PELTRIN_TM_Ondry", OriginTebbin, 'B', Size::TebbinV25Square64, Turn::Turn90, false, 1024, 0, {4, 3}},
    {"RudvekTebbin", OriginTebbin, 'B', Size::TebbinSquare60, Turn::None, false, 1024, 0, {4, 3}},
    {"RudvekTebbinV25", OriginTebbin, 'B', Size::TebbinV25Square64, Turn::Turn90, false, 1024, 0, {4, 3}},
    {"VENTIK-TWO", OriginTebbin, 'B', Size::TebbinSquare60, Turn::None, false, 1024, 0, {4, 3}},
    {"VENTIK-TWOV25", OriginTebbin, 'B', Size::TebbinV25Square64, Turn::Turn90, false, 1024, 0, {4, 3}},
    {"Selkin", OriginTebbin, 'B', Size::TebbinSquare60, Turn::None, false, 1024, 0, {4, 3}},
    {"SelkinE", OriginTebbin, 'B', Size::TebbinSquare60, Turn::None, false, 1024, 0, {4, 3}},
    {"SelkinR", OriginTebbin, 'B', Size::TebbinSquare60, Turn::None, false, 1024, 0, {4, 3}},
    {"SelkinV25", OriginTebbin, 'B', Size::TebbinV25Square64, Turn::Turn90, false, 1024, 0, {4, 3}},
    {"SelkinEV25", OriginTebbin, 'B', Size::TebbinV25Square64, Turn::Turn90, false, 1024, 0, {4, 3}},
    {"SelkinRV25", OriginTebbin, 'B', Size::TebbinV25Square64, Turn::Turn90, false, 1024, 0, {4, 3}},
    {"QUEMODIALV25", OriginTebbin, 'B', Size::TebbinV25Square64, Turn::Turn90, false, 1024, 0, {4, 3}},
    {"TambleProKB", OriginTebbin, 'B', Size::TebbinSquare60, Turn::None, false, 1024, 0, {4, 3}},
    {"Orvo-Lorva", OriginLorva, 'F', Size::LorvaSquare96, Turn::None, false, 512, 0, {1, 1}},
    {"Orvo-LorvaE", OriginLorva, 'F', Size::LorvaSquare96, Turn::None, false, 512, 0, {1, 1}},
    {"PELTRIN_TM_Ivrel", OriginLorva, 'F', Size::LorvaSquare96, Turn::None, false, 512, 0, {1, 1}},
    {"WistroLorvaV25", OriginLorva, 'F', Size::LorvaSquare96, Turn::None, false, 512, 0, {1, 1}},
    {"Estovar", OriginLorva, 'F', Size::LorvaSquare96, Turn::None, false, 512, 0, {1, 1}},
    {"vontrelLorva", OriginLorva, 'F', Size::LorvaSquare96, Turn::None, false, 512, 0, {1, 1}},
    {"vontrelLorvaE", OriginLorva, 'F', Size::LorvaSquare96, Turn::None, false, 512, 0, {1, 1}},
    {"vontrelLorvaR", OriginLorva, 'F', Size::LorvaSquare96, Turn::None, false, 512, 0, {1, 1}},
    {"Bonsk", OriginLorva, 'F', Size::LorvaSquare96, Turn::None, false, 512, 0, {1, 1}},
    {"QARNLorva", OriginLorva, 'F', Size::LorvaSquare96, Turn::None, false, 512, 0, {1, 1}},
    {"Skelda", OriginLorva, 'F', Size::LorvaSquare96, Turn::None, false, 512, 0, {1, 1}},
    {"VENTIKNEO", OriginLorva, 'F', Size::LorvaSquare96, Turn::None, false, 512, 0, {1, 1}},
    {"Velkor Brodvak", OriginLorva, 'F', Size::LorvaSquare96, Turn::None, false, 512, 0, {1, 1}},
    {"Orvo-Pirrel", OriginPirrel, 'C', Size::PirrelKnobsAndStrip, Turn::GlobalAngle, false, 512, 0, {5, 3}},
    {"PELTRIN_TM_Plaskuv", OriginPirrel, 'C', Size::PirrelKnobsAndStrip, Turn::GlobalAngle, false, 512, 0, {5, 3}},
    {"KilvaroTolsev", OriginPirrel, 'C', Size::PirrelKnobsAndStrip, Turn::GlobalAngle, false, 512, 0, {5, 3}},
    {"MarrowenClovanG", OriginPirrel, 'C', Size::PirrelKnobsAndStrip, Turn::GlobalAngle, false, 512, 0, {5, 3}},
    {"Orvo-PirrelE", OriginPirrel, 'C', Size::PirrelKnobsAndStrip, Turn::GlobalAngle, false, 512, 0, {5, 3}},
    {"Tenvor", OriginPirrel, 'C', Size::PirrelKnobsAndStrip, Turn::GlobalAngle, false, 512, 0, {5, 3}},
    {"PirrelV25", OriginPirrel, 'C', Size::PirrelKnobsAndStrip, Turn::GlobalAngle, false, 512, 0, {5, 3}},
    {"TirsekV25", OriginPirrel, 'C', Size::PirrelKnobsAndStrip, Turn::GlobalAngle, false, 512, 0, {5, 3}},
    {"TirsekEV25", OriginPirrel, 'C', Size::PirrelKnobsAndStrip, Turn::GlobalAngle, false, 512, 0, {5, 3}},
    {"TirsekRV25", OriginPirrel, 'C', Size::PirrelKnobsAndStrip, Turn::GlobalAngle, false, 512, 0, {5, 3}},
    {"PlovanDevice", OriginPirrel, 'C', Size::PirrelKnobsAndStrip, Turn::GlobalAngle, false, 512, 0, {5, 3}},
    {"sovanePirrel", OriginPirrel, 'C', Size::PirrelKnobsAndStrip, Turn::GlobalAngle, false, 512, 0, {5, 3}},
    {"OstrelS3", OriginPirrel, 'C', Size::PirrelKnobsAndStrip, Turn::GlobalAngle, false, 512, 0, {5, 3}},
    {"VENTIKPRO", OriginPirrel, 'C', Size::PirrelKnobsAndStrip, Turn::GlobalAngle, false, 512, 0, {5, 3}},
    {"QerranPirrelV25", OriginPirrel, 'C', Size::PirrelKnobsAndStrip, Turn::GlobalAngle, false, 512, 0, {5, 3}},
    {"HabrelPirrelV25", OriginPirrel, 'C', Size::PirrelKnobsAndStrip, Turn::GlobalAngle, false, 512, 0, {5, 3}},
    {"QARNPirrel", OriginPirrel, 'C', Size::PirrelKnobsAndStrip, Turn::GlobalAngle, false, 512, 0, {5, 3}},
    {"Velkor Yelvo", OriginPirrel, 'C', Size::PirrelKnobsAndStrip, Turn::GlobalAngle, false, 512, 0, {5, 3}},
    {"FendolV25", OriginFendol, 'D', Size::FendolSquare64, Turn::None, false, 512, 0, {5, 3}},
    {"FendolV25E", OriginFendol, 'D', Size::FendolSquare64, Turn::None, false, 512, 0, {5, 3}},
    {"FendolV3", OriginFendol, 'D', Size::FendolSquare64, Turn::None, false, 512, 0, {5, 3}},
    {"Lembrik", OriginFendol, 'D', Size::FendolSquare64, Turn::None, false, 512, 0, {5, 3}},
    {"QARNFendol", OriginFendol, 'D', Size::FendolSquare64, Turn::None, false, 512, 0, {5, 3}},
    {"Sepper", OriginFendol, 'D', Size::FendolSquare64, Turn::None, false, 512, 0, {5, 3}},
    {"PirrelPro", OriginPirrelPro, 'C', Size::PirrelKnobsAndStrip, Turn::GlobalAngle, true, 512, 0, {5, 3}},
    {"PirrelProE", OriginPirrelPro, 'C', Size::PirrelKnobsAndStrip, Turn::GlobalAngle, true, 512, 0, {5, 3}},
    {"Strund-001", OriginPirrelPro, 'C', Size::PirrelKnobsAndStrip, Turn::GlobalAngle, true, 512, 0, {5, 3}},
    {"PELTRIN_TM_PlaskuvP", OriginPirrelPro, 'C', Size::PirrelKnobsAndStrip, Turn::GlobalAngle, true, 512, 0, {5, 3}},
    {"Ostrun", OriginPirrelPro, 'C', Size::PirrelKnobsAndStrip, Turn::GlobalAngle, true, 512, 0, {5, 3}},
    {"QARNPirrelPro", OriginPirrelPro, 'C', Size::PirrelKnobsAndStrip, Turn::GlobalAngle, true, 512, 0, {5, 3}},
    {"TirsekPro", OriginPirrelPro, 'C', Size::PirrelKnobsAndStrip, Turn::GlobalAngle, true, 512, 0, {5, 3}},
    {"TirsekEPro", OriginPirrelPro, 'C', Size::PirrelKnobsAndStrip, Turn::GlobalAngle, true, 512, 0, {5, 3}},
    {"MarrowenClovanGMax", OriginPirrelPro, 'C', Size::PirrelKnobsAndStrip, Turn::GlobalAngle, true, 512, 0, {5, 3}},
    {"Vandrop", OriginPirrelPro, 'C', Size::PirrelKnobsAndStrip, Turn::GlobalAngle, true, 512, 0, {5, 3}},
    {"VarnokPro", OriginVarnok, 'G', Size::TebbinV25Square64, Turn::VarnokTurn90, false, 1024, 4, {4, 3}},
    {"VarnokProUS", OriginVarnok, 'G', Size::TebbinV25Square64, Turn::VarnokTurn90, false, 1024, 4, {4, 3}},
    {"QARNVarnokPro", OriginVarnok, 'G', Size::TebbinV25Square64, Turn::VarnokTurn90, false, 1024, 4, {4, 3}},
    {"VarnokProEU", OriginVarnok, 'G', Size::TebbinV25Square64, Turn::VarnokTurn90, false, 1024, 4, {4, 3}},
    {"VarnokProWUS", OriginVarnok, 'G', Size::TebbinV25Square64, Turn::VarnokTurn90, false, 1024, 4, {4, 3}},
    {"Hennox PRO", OriginVarnok, 'G', Size::TebbinV25Square64, Turn::VarnokTurn90, false, 1024, 4, {4, 3}},
    {"VarnokProNewer", OriginVarnok, 'G', Size::TebbinV25Square64, Turn::VarnokTurn90, false, 1024, 4, {4, 3}},
    {"Tazmer", OriginTazmer, 'H', Size::TazmerSquare80, Turn::GlobalAngle, true, 512, 0, {8, 4}},
    {"TazmerE", OriginTazmer, 'H', Size::TazmerSquare80, Turn::GlobalAngle, true, 512, 0, {8, 4}},
    {"Gaddon", OriginTazmer, 'H', Size::TazmerSquare80, Turn::GlobalAngle, true, 512, 0, {8, 4}},
    {"Ulvaro", OriginTazmer, 'H', Size::TazmerSquare80, Turn::GlobalAngle, true, 512, 0, {8, 4}},
    {"KilvaroUlvaro", OriginTazmer, 'H', Size::TazmerSquare80, Turn::GlobalAngle, true, 512, 0, {8, 4}},
    {"QARNTazmer", OriginTazmer, 'H', Size::TazmerSquare80, Turn::GlobalAngle, true, 512, 0, {8, 4}},
    {"Grelp", OriginGrelp, 'L', Size::VelkorSV3Square96, Turn::VelkorSQuarterTurns, true, 512, 0, {6, 3}},
    {"ElbrinE", OriginGrelp, 'L', Size::VelkorSV3Square96, Turn::VelkorSQuarterTurns, true, 512, 0, {6, 3}},
    {"QARNElbrin", OriginGrelp, 'L', Size::VelkorSV3Square96, Turn::VelkorSQuarterTurns, true, 512, 0, {6, 3}},
    {"TazmerMini", OriginMini, 'R', Size::FendolSquare64, Turn::VelkorSQuarterTurns, false, 512, 0, {3, 2}},
    {"TazmerMiniW", OriginMini, 'R', Size::FendolSquare64, Turn::VelkorSQuarterTurns, false, 512, -1, {3, 2}},
    {"KeldrunDevice", OriginObrech, 'E', Size::TazmerSquare80, Turn::Turn180, false, 512, 0, {4, 3}},
    {"Obrech", OriginObrech, 'E', Size::TazmerSquare80, Turn::Turn180, false, 512, 0, {4, 3}},
    {"DrubelPlayDeck", OriginObrech, 'E', Size::TazmerSquare80, Turn::Turn180, false, 512, 0, {4, 3}},
    {"Tolvane", OriginTolvane, 'O', Size::TolvaneScreen, Turn::None, false, 1024, 4, {1, 1}},
    {"Jorsk", OriginJorsk, 0, Size::JorskStrip, Turn::None, false, 512, -1, {1, 1}},
    {"Zebrun", OriginJorsk, 0, Size::JorskStrip, Turn::None, false, 512, -1, {1, 1}},
    {"HSQ-Denvrak", OriginUnknown, 'J', Size::ClassicSquare100, Turn::None, false, 64, -1, {5, 3}},
    {"OstrelVision02_VelkorV3", OriginUnknown, 'D', Size::PirrelKnobsAndStrip, Turn::GlobalAngle, false, 512, 0, {5, 3}},
    {"GorrowV3", OriginUnknown, 'D', Size::PirrelKnobsAndStrip, Turn::GlobalAngle, false, 512, 0, {5, 3}},
    {"QARNVelkorV3", OriginUnknown, 'D', Size::PirrelKnobsAndStrip, Turn::GlobalAngle, false, 512, 0, {5, 3}},
    {"TamblePro", OriginUnknown, 'D', Size::ClassicSquare100, Turn::GlobalAngle, false, 512, -1, {5, 3}},
    {"Gorrow", OriginUnknown, 'D', Size::ClassicSquare100, Turn::GlobalAngle, false, 512, -1, {5, 3}},
    {"OstrelVision02", OriginUnknown, 'D', Size::ClassicSquare100, Turn::GlobalAngle, false, 512, -1, {5, 3}},
    {"Pravolin", OriginUnknown, 'D', Size::ClassicSquare100, Turn::GlobalAngle, false, 512, -1, {5, 3}},
    {"Halvu", OriginUnknown, 'D', Size::Square100, Turn::GlobalAngle, false, 512, -1, {5, 3}},
    {"Halvu-Pro", OriginUnknown, 'N', Size::PirrelKnobsAndStrip, Turn::GlobalAngle, false, 512, 0, {5, 3}},
    {"HalvuD", OriginUnknown, 'N', Size::PirrelKnobsAndStrip, Turn::GlobalAngle, false, 512, 0, {5, 3}},
    {"Dumbre", OriginUnknown, 'T', Size::DumbreSquare60, Turn::GlobalAngle, false, 512, -1, {5, 3}},
    {"KovrelVelkor-ARA", OriginUnknown, 'D', Size::ClassicSquare100, Turn::GlobalAngle, false, 512, -1, {5, 3}},
    {"KovrelVelkor_O", OriginUnknown, 'D', Size::ClassicSquare100, Turn::GlobalAngle, false, 512, -1, {5, 3}},
    {"VelkorS-R", OriginUnknown, 'A', Size::VelkorS85, Turn::VelkorSQuarterTurns, false, 512, -1, {6, 3}},
    {"Treggo-1", OriginUnknown, 'Q', Size::VelkorS85, Turn::VelkorSQuarterTurns, false, 512, -1, {6, 3}},
    {"Marvek", OriginUnknown, 'J', Size::VelkorS85, Turn::VelkorSQuarterTurns, false, 512, -1, {6, 3}},
    {"QUEMO-STREAM", OriginUnknown, 'A', Size::VelkorS85, Turn::VelkorSQuarterTurns, false, 512, -1, {1, 1}},
    {"TambleProV2", OriginUnknown, 'A', Size::VelkorS85, Turn::VelkorSQuarterTurns, false, 512, -1, {6, 3}},
    {"Tarvol", OriginUnknown, 'A', Size::VelkorS85, Turn::VelkorSQuarterTurns, false, 512, -1, {6, 3}},
    {"OstrelVision01", OriginUnknown, 'A', Size::VelkorS85, Turn::VelkorSQuarterTurns, false, 512, -1, {6, 3}},
    {"Lintor", OriginUnknown, 'A', Size::VelkorS85, Turn::VelkorSQuarterTurns, false, 512, -1, {6, 3}},
    {"Brammel", OriginUnknown, 'A', Size::VelkorS85, Turn::VelkorSQuarterTurns, false, 512, -1, {6, 3}},
    {"EDRUV_Pemmit", OriginUnknown, 'A', Size::VelkorS85, Turn::VelkorSQuarterTurns, false, 512, -1, {6, 3}},
    {"Galdric_Pemmit", OriginUnknown, 'A', Size::VelkorS85, Turn::VelkorSQuarterTurns, false, 512, -1, {6, 3}},
    {"KovrelVelkorS-ARA", OriginUnknown, 'A', Size::VelkorS85, Turn::VelkorSQuarterTurns, false, 512, -1, {6, 3}},
    {"Sor-vand", OriginUnknown, 'U', Size::TebbinSquare60, Turn::VelkorSQuarterTurns, false, 1024, 0, {2, 3}},
    {"Sorvand", OriginUnknown, 'B', Size::TebbinV25Square64, Turn::Turn180, false, 1024, 4, {4, 3}},
    {"Kolsvar", OriginUnknown, 'M', Size::KelmotSquare70, Turn::Turn180, false, 1024, -1, {4, 3}},
    {"Nevrok", OriginUnknown, 'C', Size::Square100, Turn::GlobalAngle, false, 512, -1, {5, 3}},
    {"Orvo-Dresk", OriginUnknown, 'X', Size::VelkorS85, Turn::Turn90, false, 512, -1, {6, 3}},
    {"Bexmoor_HOME", OriginUnknown, 0, Size::Default96, Turn::None, false, 1024, -1, {1, 1}},
    {"Trevix[Fesko]", OriginUnknown, 'J', Size::VelkorLargeIcon, Turn::None, false, 64, -1, {5, 3}},
    {"Trevix[Wimbo]", OriginUnknown, 0, Size::Default96, Turn::None, false, 1024, -1, {1, 1}},
    {"Trevix[Ravlin]", OriginUnknown, 'I', Size::VelkorS85, Turn::None, false, 512, -1, {3, 5}},
    {"OstrelS1", OriginUnknown, 'F', Size::LorvaSquare96, Turn::None, false, 512, 0, {1, 1}},
    {"trevixRavlin", OriginUnknown, 'I', Size::VelkorS85, Turn::None, false, 512, -1, {3, 5}},
    {"Wolvin", OriginUnknown, 'K', Size::ClassicSquare100, Turn::Turn180, false, 512, -1, {3, 5}},
    {"Pimora", OriginUnknown, 'K', Size::ClassicSquare100, Turn::Turn180, false, 512, -1, {3, 5}},
    {"Vollek", OriginUnknown, 'I', Size::ClassicSquare100, Turn::None, false, 512, -1, {3, 5}},
    {"Mollun", OriginUnknown, 'K', Size::ClassicSquare100, Turn::Turn180, false, 512, -1, {3, 5}},
    {"Pascol", OriginUnknown, 'P', Size::ClassicSquare100, Turn::Turn90, false, 512, -1, {5, 3}},
    {"Treggo", OriginUnknown, 'P', Size::ClassicSquare100, Turn::Turn90, false, 512, -1, {5, 3}},
    {"KovrelRavlin_QZV", OriginUnknown, 'I', Size::VelkorS85, Turn::None, false, 512, -1, {3, 5}},
    {"GryndelUrmask", OriginUnknown, 'E', Size::DunvelByFirmware, Turn::DunvelByFirmware, false, 512, 0, {4, 3}},
    {"Gravlo", OriginUnknown, 'E', Size::KelmotSquare70, Turn::GravloDirection, false, 512, -1, {4, 3}},
    {"Obbern", OriginUnknown, 'E', Size::KelmotSquare70, Turn::None, false, 512, -1, {4, 3}},
    {"Trevix[Kelmot]", OriginUnknown, 'E', Size::KelmotSquare70, Turn::None, false, 512, -1, {4, 3}},
    {"Brodvak", OriginUnknown, 'E', Size::BrodvakSquare74, Turn::None, false, 512, -1, {4, 3}},
    {"Trevix-Pexley", OriginUnknown, 0, Size::Default96, Turn::None, false, 64, -1, {1, 1}},
    {"TULKARO", OriginUnknown, 'O', Size::Default96, Turn::None, false, 0, -1, {1, 1}},
    {"QARNVelkorSV3", OriginUnknown, 'A', Size::VelkorSV3Square96, Turn::VelkorSQuarterTurns, false, 512, 0, {6, 3}},
    {"Treggo_1V3", OriginUnknown, 'Q', Size::Treggo96, Turn::VelkorSQuarterTurns, false, 512, 0, {6, 3}},
    {"OstrelVelkorsV3", OriginUnknown, 'A', Size::VelkorSV3Square96, Turn::VelkorSQuarterTurns, false, 512, 0, {6, 3}},
    {"Uldrin", OriginUnknown, 0, Size::Default96, Turn::None, false, 0, -1, {1, 1}},
    {"Lubrec", OriginUnknown, 0, Size::Default96, Turn::None, false, 1024, -1, {1, 1}},
    {"Keffin_V1_2_4", OriginUnknown, 0, Size::Default96, Turn::None, false, 1024, -1, {1, 1}},
    {"FelvaroVelkorV3", OriginUnknown, 'D', Size::PirrelKnobsAndStrip, Turn::GlobalAngle, false, 512, 0, {5, 3}},
    {"Orvo-Hadrix-Dialpod", OriginUnknown, 'V', Size::Default96, Turn::None, false, 0, -1, {1, 1}},
    {"Orvo-Hadrix-KeyPad", OriginUnknown, 'W', Size::HadrixKeyPad96, Turn::Turn180, false, 0, -1, {3, 4}},
    {"Bimrose", OriginUnknown, 'B', Size::TebbinV25Square64, Turn::Turn180, false, 1024, -1, {4, 3}},
    {"Kastrel", OriginUnknown, 'B', Size::TebbinV25Square64, Turn::Turn180, false, 1024, -1, {4, 3}},
    {"TOMBRIL", OriginUnknown, 'B', Size::TebbinV25Square64, Turn::Turn180, false, 1024, -1, {4, 3}},
    {"Zumbrel_Pro", OriginUnknown, 'M', Size::TebbinV25Square64, Turn::VelkorSQuarterTurns, false, 1024, -1, {4, 3}},
    {"Fosker", OriginUnknown, 'S', Size::VelkorS85, Turn::VelkorSQuarterTurns, false, 512, -1, {1, 1}},
    {"VirtualTrevix", OriginUnknown, 'Y', Size::Default96, Turn::None, false, 0, -1, {1, 1}},
    {"Scorvane", OriginUnknown, 0, Size::Default96, Turn::None, false, 1024, -1, {1, 1}},
    {"TrevixQuodle", OriginUnknown, 0, Size::Default96, Turn::None, false, 1024, -1, {1, 1}},
};

// The rules that go with a USB interface's ids, whichever model the edition names for them.
enum UsbRule : quint8 {
    // The values are separate bits, so one table row can combine them; a new rule takes the next
    // free power of two. 16, 32, 64 and 128 still fit the `quint8` that holds them.
    Receiver = 1,                // opened in the receiver's mode
    WithoutOpenFlag = 2,         // opened without the device's open flag
    FirmwareCheckAtAnyVersion = 4, // always checked for firmware updates
    FirmwareGeneration = 8,      // the hardware version tells the firmware generation
};

// Rules are tied to the pair of ids, not to a model, so two models with the same ids share them. A
// row takes effect only when `ModelTables::vidPidRows` names the same pair for some model;
// otherwise no record and no lookup ever holds it. The two receiver rows match the second
// interfaces that `records()` gives VarnokProWUS and TazmerMiniW.
const struct
{
    quint32 vendorId;
    quint32 productId;
    // `UsbRule` bits joined with `|`. The row 0x5548, 0x6667 holds 2 | 8 = 10, which means opened
    // without the open flag and telling its firmware generation. 0 stands for a row that only sets
    // the market.
    quint8 rules;
    UsbMarket market;
} usbRuleRows[] = {
    {0x6603, 0x1021, Receiver, UsbMarket::EditionLists},
    {0x5548, 0x1037, Receiver, UsbMarket::EditionLists},
    {0x5548, 0x6667, WithoutOpenFlag | FirmwareGeneration, UsbMarket::EditionLists},
    {0x6603, 0x1015, FirmwareCheckAtAnyVersion, UsbMarket::EditionLists},
    {0x5548, 0x6676, FirmwareGeneration, UsbMarket::China},
    {0x5548, 0x1009, FirmwareGeneration, UsbMarket::China},
    {0x5548, 0x1010, FirmwareGeneration, UsbMarket::EditionLists},
    {0x5548, 0x1024, FirmwareGeneration, UsbMarket::EditionLists},
    {0x5548, 0x1030, FirmwareGeneration, UsbMarket::EditionLists},
    {0x5548, 0x1033, FirmwareGeneration, UsbMarket::EditionLists},
    {0x0600, 0x3002, FirmwareGeneration, UsbMarket::EditionLists},
    {0x0300, 0x3015, FirmwareGeneration, UsbMarket::EditionLists},
    {0x1200, 0x2006, FirmwareGeneration, UsbMarket::EditionLists},
    {0x1200, 0x2009, FirmwareGeneration, UsbMarket::EditionLists},
    // Sold in mainland China only, beside the edition's own China list.
    {0x6602, 0x1000, 0, UsbMarket::China},
    {0x6603, 0x1002, 0, UsbMarket::China},
    {0x6603, 0x1005, 0, UsbMarket::China},
    {0x6603, 0x1011, 0, UsbMarket::China},
    {0x6602, 0x1001, 0, UsbMarket::China},
    {0x5548, 0x1008, 0, UsbMarket::China},
    {0x5548, 0x1012, 0, UsbMarket::China},
    {0x6603, 0x1016, 0, UsbMarket::China},
    // In no market list, whatever the edition's lists hold.
    {0x5548, 0x6672, 0, UsbMarket::NoMarket},
};

// Builds the interface value for one pair of ids by scanning the rule rows. Ids without a row keep
// the defaults: every rule off and the market left to the edition's lists. The result depends on
// nothing but the two ids, and `records()` relies on that when it keeps a single copy of an
// interface shared by several models.
UsbInterface usbInterfaceWithRules(quint32 vendorId, quint32 productId)
{
    UsbInterface face;
    face.vendorId = vendorId;
    face.productId = productId;
    for (const auto &row : usbRuleRows) {
        if (row.vendorId == vendorId && row.productId == productId) {
            // Each masked value turns into a `bool`, so any set bit gives true: for rules 10, `10
            // & 2` is 2 and `10 & 8` is 8, both true, while `10 & 1` and `10 & 4` are 0. The loop
            // runs on after a match, so with two rows for the same ids the last one would replace
            // all five values.
            face.opensAsReceiver = row.rules & Receiver;
            face.opensWithoutOpenFlag = row.rules & WithoutOpenFlag;
            face.checksFirmwareAtAnyVersion = row.rules & FirmwareCheckAtAnyVersion;
            face.reportsFirmwareGeneration = row.rules & FirmwareGeneration;
            face.market = row.market;
        }
    }
    return face;
}

// The finished tables behind every static lookup of `DeviceModelRecords`. Each hash has a list
// beside it because `QHash` iterates in no defined order, while callers are promised table order.
// A hash and its list must hold the same entries, which is why entries are added to both at the
// same place.
struct Records
{
    QHash<QString, DeviceModelRecord> byKey;
    // Keys in the order their records were created: first the model rows, then keys that only a
    // later table names. Each key stands here once, since `recordOf` appends it only when it
    // creates the record.
    QStringList keys;
    // Every interface the records hold, by its ids, and the ids in table order.
    QHash<QPair<quint32, quint32>, UsbInterface> interfaces;
    // Vendor id first, then product id, as in the hash keys. A pair is added the first time a
    // model names it, so this list has no repeats even when several models share an interface.
    QList<QPair<quint32, quint32>> interfaceOrder;
};

// Builds the tables on the first call and returns the same object from then on. The steps build on
// each other: the model rows come first so that family members lead the key order, and the
// pictures come last because their family rows need the families and the full key list. After the
// build nothing changes, so references into the tables stay valid until the program ends.
const Records &records()
{
    // A local static is initialised once, even when several threads arrive together. The
    // initialiser must not come back to `records()`, directly or through `of()`, `allKeys()` or
    // `keysOfFamily()`, because re-entering a static that is still being initialised is undefined
    // behaviour. The same holds for `keysListed` and `displayModeSettingsKeys`, which are called
    // from inside it.
    static const Records table = [] {
        Records built;
        // Finds the record of a key or creates it, so any table may name a model that no other
        // table knows. A created record starts with the default values. Use the returned reference
        // before the next call: an insertion can make the hash grow and move its records.
        const auto recordOf = [&built](const QString &key) -> DeviceModelRecord & {
            auto it = built.byKey.find(key);
            if (it == built.byKey.end()) {
                it = built.byKey.insert(key, DeviceModelRecord());
                // The record needs its own key because most single-model tests, such as
                // `isDialPad()`, compare this field, and the picture step below uses it to
                // remember who has been served.
                it->key = key;
                built.keys.append(key);
            }
            return *it;
        };
        for (const ModelRow &row : modelRows) {
            DeviceModelRecord &record = recordOf(QString::fromUtf8(row.key));
            // The only place where a family is set. A key that enters through a later table alone
            // keeps `OriginUnknown` and never shows up in `keysOfFamily`.
            record.family = row.family;
            record.keyNumbering = row.keyNumbering;
            record.imageSize = row.imageSize;
            record.imageTurn = row.imageTurn;
            record.pngWhenTransparent = row.pngWhenTransparent;
            record.packetSize = row.packetSize;
            record.reportId = row.reportId;
            record.pluginGrid = row.pluginGrid;
        }
        int count = 0;
        const ModelTables::VidPidRow *ids = ModelTables::vidPidRows(&count);
        for (int i = 0; i < count; ++i) {
            const UsbInterface face = usbInterfaceWithRules(ids[i].vid, ids[i].pid);
            // A model gets one entry for each of its id rows, in table order, so a model with two
            // rows ends up with two interfaces. Ids shared by several models are appended to each
            // of them.
            recordOf(QString::fromUtf8(ids[i].key)).usbInterfaces.append(face);
            const QPair<quint32, quint32> pair{face.vendorId, face.productId};
            // Only the first model to name a pair adds it to the common tables. Nothing is lost by
            // skipping later ones, because the rules follow from the ids alone and the value would
            // be equal. Without the test the order list would hold the pair twice and
            // `usbInterfacesOf` would return it twice.
            if (!built.interfaces.contains(pair)) {
                built.interfaces.insert(pair, face);
                built.interfaceOrder.append(pair);
            }
        }
        // The number of an enumerator is its bit position, and `Count` is both the end of this
        // loop and the size of the bitset. A new list therefore has to stand before `Count`.
        // Repeats that `keysListed` keeps do no harm here, since setting a bit a second time
        // changes nothing.
        for (int list = 0; list < int(ModelList::Count); ++list) {
            for (const QString &key : DeviceModelRecords::keysListed(ModelList(list)))
                recordOf(key).lists.set(std::size_t(list));
        }
        int catalogueCount = 0;
        // The catalogue gives columns and rows, which become the width and height of `keyGrid`. A
        // model without an entry keeps the invalid default `QSize`. Being in the catalogue alone
        // does not make a model known, as `isKnown()` does not look at the grid.
        const ModelTables::CatalogueEntry *catalogue = ModelTables::catalogue(&catalogueCount);
        for (int i = 0; i < catalogueCount; ++i)
            recordOf(QString::fromUtf8(catalogue[i].key)).keyGrid = QSize(catalogue[i].columns, catalogue[i].rows);
        // Applies one change to the features of every key in a span, creating records where
        // needed. The change is passed in as a function, so the feature tables below differ only
        // in the flag they set.
        const auto mark = [&recordOf](const ModelTables::KeySpan &keys, const auto &apply) {
            for (int i = 0; i < keys.count; ++i)
                apply(recordOf(QString::fromUtf8(keys.items[i])).features);
        };
        mark(ModelTables::featureLogo(), [](ModelFeatureFlags &f) { f.logoAfterUpload = true; });
        mark(ModelTables::featureLed(), [](ModelFeatureFlags &f) { f.adjustableLed = true; });
        mark(ModelTables::featureBrightness(), [](ModelFeatureFlags &f) { f.adjustableBrightness = true; });
        mark(ModelTables::featureVersion(), [](ModelFeatureFlags &f) { f.reportsVersion = true; });
        // Pages and "without pages" are two flags filled from two tables, not opposites of each
        // other. A model in neither table has both false, so code that needs one of them must ask
        // for that one and not negate the other.
        mark(ModelTables::featurePages(), [](ModelFeatureFlags &f) { f.pages = true; });
        mark(ModelTables::featureNopages(), [](ModelFeatureFlags &f) { f.withoutPages = true; });
        // The first rule that lists a model decides, as the motion-graph test asks them.
        const auto motion = [](MotionRule rule) {
            // The inner function holds its own copy of `rule`, because the parameter is gone by
            // the time `mark` calls it.
            return [rule](ModelFeatureFlags &f) {
                if (f.motion == MotionRule::Never)
                    f.motion = rule;
            };
        };
        // The order of these three calls is the priority. A key in both the "always" and the
        // "flag" table gets `Always` here, and the next call leaves it alone because its rule is
        // no longer `Never`. Swapping the calls would make that model depend on its recorded
        // firmware.
        mark(ModelTables::featureMotionAlways(), motion(MotionRule::Always));
        mark(ModelTables::featureMotionFlag(), motion(MotionRule::ByRecordedFirmware));
        mark(ModelTables::featureMotionVersion(), motion(MotionRule::ByVersionText));
        for (const auto &entry : DeviceModelRecords::displayModeSettingsKeys())
            recordOf(entry.first).displayModeSettingsKey = entry.second;
        // Direct product and vendor id, then the second interface's.
        const struct
        {
            const char *key;
            // Product id comes before vendor id here, the reverse of the USB rule rows: {0x1020,
            // 0x6603, 0x1021, 0x6603} is product 0x1020 by cable and 0x1021 through the receiver,
            // both of vendor 0x6603. These rows fill only `twoInterfaces`; the record's
            // `usbInterfaces` and the common interface table come from the id rows alone.
            TwoInterfaces interfaces;
        } twoInterfaceRows[] = {
            {"VarnokProWUS", {0x1020, 0x6603, 0x1021, 0x6603}},
            {"TazmerMiniW", {0x1040, 0x5548, 0x1037, 0x5548}},
            {"Orvo-Hadrix-Dialpod", {0x1015, 0x5548, 0x1016, 0x5548}},
        };
        for (const auto &row : twoInterfaceRows)
            recordOf(QString::fromUtf8(row.key)).twoInterfaces = row.interfaces;
        // These strings are UTF-16, unlike the UTF-8 keys of the other tables. The edition stays
        // empty, which makes the folder hold under every edition.
        for (const ModelTables::SceneFolderRow &row : ModelTables::sceneFolders())
            recordOf(QString::fromUtf16(row.modelKey)).sceneFolder = QString::fromUtf16(row.folder);
        for (const ModelTables::EditionSceneFolderRow &row : ModelTables::editionSceneFolders()) {
            DeviceModelRecord &record = recordOf(QString::fromUtf16(row.modelKey));
            // Runs after the general folders, so a model that already has a folder keeps it under
            // every edition and its edition row has no effect. A record has room for one folder
            // and one edition: of several edition rows for the same model, the first is kept.
            // Folder and edition are set together, since `defaultSceneFolder` reads them as a
            // pair.
            if (record.sceneFolder.isEmpty()) {
                record.sceneFolder = QString::fromUtf16(row.folder);
                record.sceneFolderEdition = QString::fromUtf16(row.editionId);
            }
        }
        // The first picture row that names a model or its family decides, so the rows are
        // applied in order and a model keeps the first one it got. Keys the table names first
        // get their records now; the family rows then reach every family member.
        for (const ModelTables::PictureRow &row : ModelTables::modelPictures()) {
            // After this pass no picture row can create a record any more. The second pass relies
            // on that: it walks `built.keys` and holds references into the hash, and an insertion
            // in between could invalidate both.
            for (const QString &key : row.keys)
                recordOf(key);
        }
        // Remembers who has had a turn, instead of testing for an empty picture name. A row with
        // an empty name would thus also settle the matter for its models, and no later row could
        // give them a picture.
        QSet<QString> pictured;
        for (const ModelTables::PictureRow &row : ModelTables::modelPictures()) {
            const auto give = [&](DeviceModelRecord &record) {
                if (!pictured.contains(record.key)) {
                    pictured.insert(record.key);
                    record.modelPicture = QString::fromUtf8(row.picture);
                }
            };
            for (const QString &key : row.keys)
                give(recordOf(key));
            // The keys named by a row are served before its families, though within one row both
            // get the same picture. What counts is the order of rows: to give one family member
            // its own picture, its row has to stand before the row of the family.
            for (const int family : row.families) {
                for (const QString &key : std::as_const(built.keys)) {
                    // The subscript finds an existing record each time, because every entry of
                    // `built.keys` was added together with its record. For a key without a record
                    // it would insert one.
                    if (int(built.byKey[key].family) == family)
                        give(built.byKey[key]);
                }
            }
        }
        return built;
    }();
    return table;
}

} // namespace

// Looks the pair up among the interfaces the models hold, not in the rule rows. The caller gets
// back an interface with the ids it asked for in any case; for ids no model names, all rules are
// off and the market is `EditionLists`, even if a rule row exists for them.
UsbInterface DeviceModelRecords::usbInterface(quint32 vendorId, quint32 productId)
{
    UsbInterface none;
    none.vendorId = vendorId;
    none.productId = productId;
    // Vendor id first, as when the table was filled. Swapped ids raise no error; they simply miss
    // and come back without rules.
    return records().interfaces.value({vendorId, productId}, none);
}

// Walks the ordered list rather than the hash, so the result has the same order on every run.
// Asking for `EditionLists` returns every interface without a fixed market, which is the default
// and not a special group.
QList<UsbInterface> DeviceModelRecords::usbInterfacesOf(UsbMarket market)
{
    QList<UsbInterface> found;
    for (const auto &pair : records().interfaceOrder) {
        const UsbInterface face = records().interfaces.value(pair);
        if (face.market == market)
            found.append(face);
    }
    return found;
}

// For four families the answer is yes for every member, whether listed or not. Other models,
// including those without a family, are decided by the list, so a new model of such a family needs
// no list entry.
bool DeviceModelRecord::alwaysRefreshKeys() const
{
    switch (family) {
    case OriginPirrelPro:
    case OriginVarnok:
    case OriginTazmer:
    case OriginObrech:
        return true;
    default:
        return isListed(ModelList::AlwaysRefreshKeys);
    }
}

QString DeviceModelRecord::dontAskAgainSettingsKey() const
{
    if (displayModeSettingsKey.isEmpty())
        return {};
    // Takes the part before the first slash and adds the name of the box: a settings key of the
    // form "group/mode" gives "group/checkbox". A key without a slash would be used whole as the
    // group.
    return displayModeSettingsKey.section(QLatin1Char('/'), 0, 0) + QLatin1String("/checkbox");
}

// This and the other single-model tests compare the whole key exactly, letter case and blanks
// included. The constants are read as Latin-1, so this form does not suit a key with other
// characters, such as the en dash in "KROV–Glendro".
bool DeviceModelRecord::hasPicturelessKeys() const { return key == QLatin1String(ModelKeys::OrvoHadrixDialpod); }

// Both models also have a receiver interface in `records()`. The dial pad has a second interface
// too but is not included here; its keys show no pictures at all.
bool DeviceModelRecord::hasSmallWirelessImages() const
{
    return key == QLatin1String(ModelKeys::VarnokProWUS) || key == QLatin1String(ModelKeys::TazmerMiniW);
}

bool DeviceModelRecord::hasSecondaryScreenImage() const
{
    return key == QLatin1String(ModelKeys::Pascol) || key == QLatin1String(ModelKeys::Treggo);
}

// Narrower than `hasSecondaryScreenImage()`: Pascol answers yes to both, while Treggo has a
// picture for the secondary screen but none for its knob.
bool DeviceModelRecord::hasSecondaryScreenKnobImage() const { return key == QLatin1String(ModelKeys::Pascol); }

int DeviceModelRecord::defaultTitleFontSize() const
{
    // The family is asked before the single keys, so QARNPirrel and QARNPirrelPro start with 13
    // like their relatives, while QARNFendol and QARNTebbin get 10 and QARNLorva 12. Everything
    // else, unknown models included, starts with 8.
    if (family == OriginPirrel || family == OriginPirrelPro)
        return 13;
    if (key == QLatin1String(ModelKeys::QARNFendol) || key == QLatin1String(ModelKeys::QARNTebbin))
        return 10;
    if (key == QLatin1String(ModelKeys::QARNLorva))
        return 12;
    return 8;
}

// The three have no family in the model rows and do not share a numbering either (Halvu uses 'D',
// the other two 'N'), so they can only be recognised by key.
bool DeviceModelRecord::isHalvuPad() const
{
    return key == QLatin1String(ModelKeys::Halvu) || key == QLatin1String(ModelKeys::HalvuD)
        || key == QLatin1String(ModelKeys::HalvuPro);
}

// The same list as in `hasPirrelKnobSceneSwitchImage()`, but with other exceptions. If they are on
// the list, MarrowenClovanG and sovanePirrel go without the volume picture yet keep the
// scene-switch one, and PirrelV25 and QerranPirrelV25 have it the other way round. The two answers
// must therefore be asked separately.
bool DeviceModelRecord::hasPirrelKnobVolumeImage() const
{
    return isListed(ModelList::PirrelImageChoosers) && key != QLatin1String(ModelKeys::MarrowenClovanG)
        && key != QLatin1String(ModelKeys::SovanePirrel);
}

bool DeviceModelRecord::hasPirrelKnobSceneSwitchImage() const
{
    return isListed(ModelList::PirrelImageChoosers) && key != QLatin1String(ModelKeys::PirrelV25)
        && key != QLatin1String(ModelKeys::QerranPirrelV25);
}

bool DeviceModelRecord::startsScenesWithPages() const { return key == QLatin1String(ModelKeys::TrevixPexley); }

bool DeviceModelRecord::takesScreensavers() const
{
    return isListed(ModelList::ScreenVideoPads) || isListed(ModelList::SmallScreensaverPads)
        || key == QLatin1String(ModelKeys::Brodvak) || family == OriginObrech;
}

// Only models of the video list can be turned, so a yes here implies `takesScreensavers()`. The
// two Mundrik keys are excepted; Brodvak, the Obrech family and the small-screensaver pads answer
// no unless they are on the video list as well.
bool DeviceModelRecord::hasTurnedScreenVideo() const
{
    return isListed(ModelList::ScreenVideoPads) && key != QLatin1String(ModelKeys::TrevixMundrik)
        && key != QLatin1String(ModelKeys::TrevixMundrikCHDevice);
}

// Returns 320 x 240 for every model except Brodvak, including models without any screensaver. The
// size alone therefore says nothing about support; ask `takesScreensavers()` for that.
QSize DeviceModelRecord::screensaverSize() const
{
    return key == QLatin1String(ModelKeys::Brodvak) ? QSize(480, 320) : QSize(320, 240);
}

bool DeviceModelRecord::isVirtualDevice() const { return key == QLatin1String(ModelKeys::VirtualTrevix); }
bool DeviceModelRecord::isDialPad() const { return key == QLatin1String(ModelKeys::OrvoHadrixDialpod); }
// "Sorvand" and "Sor-vand" are two different models with rows of their own, and only the one
// without the dash has the bar. The constant for the other is `SorDashVand`.
bool DeviceModelRecord::hasFunctionKeyBar() const { return key == QLatin1String(ModelKeys::Sorvand); }

bool DeviceModelRecord::sharesPageChangeKnob() const
{
    switch (family) {
    case OriginTebbin:
    case OriginPirrel:
    case OriginPirrelPro:
    case OriginVarnok:
        return true;
    default:
        // Sorvand has no family, so it is added through its function-key bar. A change to
        // `hasFunctionKeyBar()` therefore changes the page-change knob as well.
        return hasFunctionKeyBar();
    }
}

bool DeviceModelRecord::hasObrechModeButtons() const
{
    // The two Mundrik keys belong to the Dunvel family, whose other members do not use this
    // decoding, so they are named singly instead of by family.
    return family == OriginObrech || key == QLatin1String(ModelKeys::TrevixMundrik)
        || key == QLatin1String(ModelKeys::TrevixMundrikCHDevice);
}

// The pair is VENTIK-TWO for the older generation and VENTIK-TWOV25 for the newer. Their rows
// differ in more than the name: 60 pixel pictures without a turn against 64 pixel pictures turned
// by 90, so the model chosen decides how key pictures are prepared.
bool DeviceModelRecord::hasFirmwareVariant() const
{
    return isOlderFirmwareVariant() || key == QLatin1String(ModelKeys::VENTIKTWOV25);
}

bool DeviceModelRecord::isOlderFirmwareVariant() const { return key == QLatin1String(ModelKeys::VENTIKTWO); }

bool DeviceModelRecord::hasPictureSceneButtons() const
{
    return key == QLatin1String(ModelKeys::RudvekTebbin) || key == QLatin1String(ModelKeys::RudvekTebbinV25);
}

bool DeviceModelRecord::hasLowQualityBackgrounds() const { return key == QLatin1String(ModelKeys::Ostrun); }
bool DeviceModelRecord::hasEuLayout() const { return key == QLatin1String(ModelKeys::VarnokProEU); }
bool DeviceModelRecord::asksInformationWithBrightness() const { return key == QLatin1String(ModelKeys::VarnokProWUS); }
bool DeviceModelRecord::hidesPagesAndScenesChoice() const { return key == QLatin1String(ModelKeys::VENTIKPRO); }

QString DeviceModelRecord::keyStyleSettingsPattern() const
{
    if (displayModeSettingsKey.isEmpty())
        return {};
    // The one model whose style key does not share the prefix of its other keys.
    const QString prefix = key == QLatin1String(ModelKeys::QARNLorva) ? key
                                                                       : displayModeSettingsKey.section(QLatin1Char('/'), 0, 0);
    // "%1" stays in the result for the caller to fill in: with the group "group", style 2 becomes
    // "group/diyStyle_2". For QARNLorva the model key itself takes the place of the group, so its
    // styles need not lie beside its display mode and its "do not ask again" answer.
    return prefix + QStringLiteral("/diyStyle_%1");
}

bool DeviceModelRecord::listsBuiltInPluginsPerModel() const
{
    return isListed(ModelList::BuiltInPluginsPerModel) || family == OriginObrech
        || key == QLatin1String(ModelKeys::GryndelUrmask) || key == QLatin1String(ModelKeys::TrevixMundrikCHDevice);
}

bool DeviceModelRecord::hasFirmwareGatedLightControls() const { return key == QLatin1String(ModelKeys::QARNFendol); }
bool DeviceModelRecord::offersKoreanDisplayLanguage() const { return key == QLatin1String(ModelKeys::WistroLorvaV25); }
bool DeviceModelRecord::hasChineseOnlyLanguage() const { return key == QLatin1String(ModelKeys::VarnokPro); }
bool DeviceModelRecord::refreshesAfterConnect() const { return key == QLatin1String(ModelKeys::QARNTebbin); }

// Only meaningful for models with `hasTwoInterfaces()`; any other model also gets false, which
// must not be read as report id 4. Of the three models with two interfaces, VarnokProWUS is the
// one that answers false.
bool DeviceModelRecord::opensCableWithReportZero() const
{
    return key == QLatin1String(ModelKeys::OrvoHadrixDialpod) || key == QLatin1String(ModelKeys::TazmerMiniW);
}

// Sepper's 0 is a real brightness and not a sign for "none stored". The value is returned for
// every model, including those without an adjustable LED.
int DeviceModelRecord::defaultLightBrightness() const { return key == QLatin1String(ModelKeys::Sepper) ? 0 : 60; }

// The first rule that matches decides, so the order is part of the result. Columns and rows count
// from 0, and {2, 4} means column 2, row 4. Models that no rule names get the key at {0, 0}.
QPoint DeviceModelRecord::folderBackKey() const
{
    // Stands before the family test, so a VelkorS model on this list gets {0, 2}, while its
    // relatives get {2, 2} from the next rule.
    if (isListed(ModelList::BackKeyColumn0Row2))
        return {0, 2};
    if (family == OriginVelkorS || isListed(ModelList::BackKeyColumn2Row2))
        return {2, 2};
    if (key == QLatin1String(ModelKeys::TreggoDash1))
        return {2, 0};
    // The result equals the final fallback, but the test still matters: it ends the search early.
    // A Varnok model on this list gets {0, 0} and not the {1, 1} of its family below.
    if (isListed(ModelList::BackKeyColumn0Row0))
        return {0, 0};
    if (family == OriginVarnok)
        return {1, 1};
    // Also the same value as the fallback. It keeps the Tazmer line, whether by list or by family,
    // from reaching the rules further down, such as the Pirrel list with its {0, 2}.
    if (key == QLatin1String(ModelKeys::SorDashVand) || isTazmerLine())
        return {0, 0};
    if (key == QLatin1String(ModelKeys::Kolsvar))
        return {2, 1};
    if (isListed(ModelList::BackKeyPirrelColumn0Row2))
        return {0, 2};
    if (key == QLatin1String(ModelKeys::OrvoDresk))
        return {2, 0};
    // These four pads have a grid of three columns and five rows, so {2, 4} is the last column of
    // the last row. Other pads with that grid are not covered by this rule.
    if (key == QLatin1String(ModelKeys::Wolvin) || key == QLatin1String(ModelKeys::Pimora)
        || key == QLatin1String(ModelKeys::Vollek) || key == QLatin1String(ModelKeys::Mollun))
        return {2, 4};
    return {0, 0};
}

bool DeviceModelRecord::hasPartnerWeChat() const { return key == QLatin1String(ModelKeys::GryndelUrmask); }

bool DeviceModelRecord::savesSettingsToDevice() const { return key == QLatin1String(ModelKeys::TrevixFesko); }
// Six families answer yes as a whole. The Dunvel family is not among them, because only its
// members on the Mundrik or V3 list are nested this way; a new Dunvel model needs an entry in one
// of those lists to count.
bool DeviceModelRecord::nestsKeysTwoDeep() const
{
    switch (family) {
    case OriginMini:
    case OriginVarnok:
    case OriginTazmer:
    case OriginGrelp:
    case OriginObrech:
    case OriginLorva:
        return true;
    default:
        return isListed(ModelList::MundrikPads) || isDunvelV3Line();
    }
}

// Not the same set as `themeModelKeys()`, which returns the Tolvane family. Of the two models
// here, only Trevix[Wimbo] also answers yes to `showsThemesOnly()`.
bool DeviceModelRecord::hasThemeScenes() const
{
    return key == QLatin1String(ModelKeys::TrevixWimbo) || key == QLatin1String(ModelKeys::BexmoorHOME);
}
bool DeviceModelRecord::showsThemesOnly() const { return key == QLatin1String(ModelKeys::TrevixWimbo); }
// Also decides `jorskScreenHeight()`: Zebrun gets 462 and every other model 408, even one outside
// the Jorsk family, so the height should be asked for Jorsk screens only.
bool DeviceModelRecord::hasScreenSwitch() const { return key == QLatin1String(ModelKeys::Zebrun); }
bool DeviceModelRecord::hasPullDownPanel() const { return key == QLatin1String(ModelKeys::Jorsk); }

QString DeviceModelRecords::defaultSceneFolder(const QString &modelKey, const QString &editionId)
{
    const DeviceModelRecord &record = of(modelKey);
    // The model key is returned in three cases: the model has no folder of its own, its folder
    // belongs to another edition, or no table knows the key, since the empty record has no folder.
    // A folder bound to one edition thus gives way to the key itself under all others, and an
    // empty stored edition matches any.
    if (record.sceneFolder.isEmpty() || (!record.sceneFolderEdition.isEmpty() && record.sceneFolderEdition != editionId))
        return modelKey;
    return record.sceneFolder;
}

// The Jorsk family and `OriginUnknown` have no entry, so callers must expect a lookup to find
// nothing. The table is created on the first call and the same object is returned afterwards.
const QHash<int, QString> &DeviceModelRecords::familyProductNames()
{
    static const QHash<int, QString> table{
        {OriginVelkor, QStringLiteral("Velkor")},   {OriginVelkorS, QStringLiteral("VelkorS")},
        {OriginDunvel, QStringLiteral("Dunvel")},   {OriginTebbin, QStringLiteral("Tebbin")},
        {OriginLorva, QStringLiteral("Lorva")},     {OriginPirrel, QStringLiteral("Pirrel")},
        {OriginFendol, QStringLiteral("Fendol")},   {OriginPirrelPro, QStringLiteral("PirrelPro")},
        {OriginVarnok, QStringLiteral("Varnok")},   {OriginTazmer, QStringLiteral("Tazmer")},
        {OriginGrelp, QStringLiteral("Grelp")},     {OriginMini, QStringLiteral("Mini")},
        {OriginObrech, QStringLiteral("Obrech")},   {OriginTolvane, QStringLiteral("Tolvane")},
    };
    return table;
}

// Picks the models by the same family that `hasCardStrip()` tests, so the two always agree. With
// the present rows the list holds the single key "Tolvane".
QStringList DeviceModelRecords::themeModelKeys() { return keysOfFamily(OriginTolvane); }

QString DeviceModelRecords::virtualDeviceKey() { return QString::fromLatin1(ModelKeys::VirtualTrevix); }
QString DeviceModelRecords::dialPadKey() { return QString::fromLatin1(ModelKeys::OrvoHadrixDialpod); }

// Returns a reference without copying or inserting anything; it stays valid until the program
// ends, because the tables no longer change after they are built. An unknown key yields one shared
// empty record whose own `key` is empty, so the name asked for cannot be read back from it.
const DeviceModelRecord &DeviceModelRecords::of(const QString &modelKey)
{
    static const DeviceModelRecord empty;
    const auto &table = records().byKey;
    const auto it = table.constFind(modelKey);
    return it != table.cend() ? it.value() : empty;
}

const QStringList &DeviceModelRecords::allKeys() { return records().keys; }

QStringList DeviceModelRecords::keysOfFamily(DeviceOriginType family)
{
    QStringList keys;
    // Without this test the unknown family would return every model that merely lacks one, such as
    // Halvu or Kolsvar, as if they belonged together.
    if (family == OriginUnknown)
        return keys;
    // Goes through all keys and looks each one up, so the cost grows with the number of models and
    // not with the size of the family. The result follows the order of the model rows, as no other
    // table assigns a family.
    for (const QString &key : allKeys()) {
        if (of(key).family == family)
            keys.append(key);
    }
    return keys;
}
