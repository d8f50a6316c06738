// The boot-logo tables as fixed data. Keep every character of a key as it is: "Orvo-Tebbin "
// and "Orvo-TebbinE " end with a blank and are keys of their own.
#include "devicemodels/bootlogomodels.h"

#include "devicemodels/devicedatasheet.h"
#include "devicemodels/utilities_devicemodels.h"

#include <QStringList>

#include <algorithm>
#include <climits>
#include <vector>

namespace {

using R = BootLogoConversion::Routine;
// Short names that let the ladder rows below stay on one line; the limits themselves live in
// BootLogoModels, 302080 bytes being 295 KiB and the second stage's 204800 being 200 KiB.
constexpr int kStillLadderTarget = BootLogoModels::kStillLadderTarget;
constexpr int kSecondStageLadderTarget = BootLogoModels::kSecondStageLadderTarget;

// The keys of one entry, and a family whose every model the entry holds as well.
struct Keys
{
    // OriginUnknown means the entry has no family and holds only the keys it names.
    DeviceOriginType family = OriginUnknown;
    // Plain pointers, not copies of the text: they must point to string literals, which live as
    // long as the program.
    std::vector<const char *> keys;

    // Tries the names first and asks the data sheet for the model's family only when no name
    // matches. The comparison is byte by byte on UTF-8, with no trimming and no case folding, so
    // "orvo-tebbin" does not match "Orvo-Tebbin".
    bool holds(const QString &modelKey) const
    {
        const QByteArray key = modelKey.toUtf8();
        if (std::any_of(keys.begin(), keys.end(), [&key](const char *item) { return key == item; }))
            return true;
        // The first test is needed: without it, a model whose origin type comes back as
        // OriginUnknown would match every entry that has no family.
        return family != OriginUnknown && DeviceDatasheet::getOriginType(modelKey) == family;
    }
};

struct SizeEntry
{
    QSize size;
    Keys keys;
};

// One entry type serves both conversion tables. Entries made by row() leave the size invalid
// because the general upload takes its sizes from uploadSizes(); entries made by rule() fill it
// in.
struct RuleEntry
{
    QSize size;
    BootLogoConversion conversion;
    Keys keys;
};

// An entry may have a family and no names at all; it then catches whatever models of that family
// no earlier group has taken.
struct ButtonEntry
{
    QSize size;
    bool shown = true;
    Keys keys;
};

// The builders take the key list by value and move it into the entry, so the braces in a table row
// become the entry's vector without a second copy.
SizeEntry size(QSize s, DeviceOriginType family, std::vector<const char *> keys)
{
    return {s, {family, std::move(keys)}};
}

// Builds an entry of the general upload. The last parameter overwrites keepsCopy whatever the
// conversion's own braces say, so a row that keeps the picture must pass true after its key list,
// as the row with "Wolvin", "Pimora" and "Mollun" does.
RuleEntry row(BootLogoConversion c, DeviceOriginType family, std::vector<const char *> keys, bool keepsCopy = false)
{
    c.keepsCopy = keepsCopy;
    return {QSize(), c, {family, std::move(keys)}};
}

// Builds an entry of the second stage, with its size. Nothing sets keepsCopy here, so it keeps its
// default of false in that whole table; the flag has to be read from the general upload's
// conversion.
RuleEntry rule(QSize s, BootLogoConversion c, DeviceOriginType family, std::vector<const char *> keys)
{
    return {s, c, {family, std::move(keys)}};
}

// Builds a button group; shown = false marks models that are known but get no button.
ButtonEntry group(QSize s, bool shown, DeviceOriginType family, std::vector<const char *> keys)
{
    return {s, shown, {family, std::move(keys)}};
}

// Conversion fields: routine, quality, ladder target, raw layout, rotate, angle, mirrored, key
// index, payload limit.

// The general upload: the size a picture must have, looked up first and on its own.
const std::vector<SizeEntry> &uploadSizes()
{
    // Built on the first call and kept until the program ends. Entry order matters where a family
    // is given: a model of the Tazmer or Varnok family that is named in an earlier entry takes
    // that entry's size, and only the rest fall to the family. A model missing from every entry
    // can still get a size through its family.
    static const std::vector<SizeEntry> table = {
        size(QSize(800, 480), OriginUnknown, {"Trevix[Velkor]", "VelkorV3", "Drevik", "sovaneVelkorV3", "ParnoxVelkorV3", "OstrelVision02_VelkorV3", "GorrowV3", "VelkorV3E", "QARNVelkorV3", "FelvaroVelkorV3", "HSQ-Denvrak", "Trevix[VelkorV2]", "VelkorV25", "TamblePro", "Orvo-Pirrel", "Velkor Yelvo", "PELTRIN_TM_Plaskuv", "KilvaroTolsev", "MarrowenClovanG", "sovanePirrel", "PirrelPro", "MarrowenClovanGMax", "Vandrop", "PirrelProE", "Strund-001", "PELTRIN_TM_PlaskuvP", "Ostrun", "QARNPirrelPro", "TirsekPro", "TirsekEPro", "OstrelS3", "QARNPirrel", "VENTIKPRO", "PirrelV25", "TirsekEV25", "TirsekV25", "TirsekRV25", "HabrelPirrelV25", "QerranPirrelV25", "Orvo-PirrelE", "Tenvor", "PlovanDevice", "Nevrok", "Gorrow", "OstrelVision02", "KovrelVelkor_O", "KovrelVelkor-ARA", "Pravolin", "Halvu", "Halvu-Pro", "HalvuD", "Trevix[Fesko]"}),
        size(QSize(320, 240), OriginUnknown, {"TazmerMini", "TazmerMiniW"}),
        size(QSize(480, 272), OriginUnknown, {"FendolV25", "QARNFendol", "Sepper", "FendolV25E", "FendolV3", "Lembrik"}),
        size(QSize(1024, 600), OriginTazmer, {"TazmerE", "Gaddon", "Ulvaro", "KilvaroUlvaro", "Tazmer"}),
        size(QSize(272, 480), OriginUnknown, {"Dumbre"}),
        size(QSize(320, 240), OriginUnknown, {"Orvo-Tebbin", "KilvaroJubble", "Tebbin-R", "Orvo-Tebbin ", "OstrelS2", "QARNTebbin", "NalvoTebbinV25", "Ismel", "ibrecTebbin", "Quisk", "KAVESTOTebbin", "QUEMODIALV25", "Corvask", "Orvo-TebbinE ", "PELTRIN_TM_Ondry", "Pilvane", "RudvekTebbin", "RudvekTebbinV25", "VENTIK-TWOV25", "VENTIK-TWO", "Orvo-TebbinE", "Kolsvar", "Selkin", "SelkinE", "SelkinR", "SelkinV25", "SelkinEV25", "SelkinRV25", "TambleProKB"}),
        size(QSize(240, 320), OriginVarnok, {"Sorvand"}),
        size(QSize(320, 240), OriginUnknown, {"Sor-vand"}),
        size(QSize(480, 800), OriginUnknown, {"KovrelRavlin_QZV"}),
        size(QSize(480, 854), OriginUnknown, {"Wolvin", "Pimora", "Trevix[Ravlin]", "trevixRavlin", "Vollek", "Mollun", "Orvo-Lorva", "Velkor Brodvak", "Estovar", "vontrelLorva", "OstrelS1", "Bonsk", "Skelda", "VENTIKNEO", "WistroLorvaV25", "Orvo-LorvaE", "PELTRIN_TM_Ivrel", "vontrelLorvaR", "vontrelLorvaE", "QARNLorva", "Marvek"}),
        size(QSize(854, 480), OriginUnknown, {"Trevix[VelkorS]", "Trevix[VelkorSV3]", "Strund-002", "FenwarKN", "Rumsle", "Fivrel", "KilvaroFrenka", "MarrowenClovan", "KAVESTOVelkorSV3", "LintorV3", "Grelp", "ElbrinE", "QARNElbrin", "Mrovane_VelkorSV3", "MrovaneE_VelkorSV3", "MrovaneE_Plus", "MrovaneR_VelkorSV3", "HSQYalderV3Device", "HeddroV3Device", "Yalder", "QUEMO-STREAM", "VelkorS-R", "Treggo", "Treggo-1", "TambleProV2", "Tarvol", "VENTIK-ONE", "VENTIK-ONEVelkorSV3", "QARNVelkorSV3", "FenwarV3", "Treggo_1V3", "OstrelVelkorsV3", "Fenwar", "OstrelVision01", "KovrelVelkorS-ARA", "HSQ-Yalder", "Morvane", "MorvaneE", "MorvaneR", "Lintor", "Brammel", "EDRUV_Pemmit", "Galdric_Pemmit", "Orvo-Dresk", "Pascol"}),
    };
    return table;
}

// The general upload's still conversions, in the order they are tested. Treggo is tested
// with the 800 x 480 models here but takes its size from the 854 x 480 list.
const std::vector<RuleEntry> &uploadConversions()
{
    // The braces are positional: a field added to or moved within BootLogoConversion shifts the
    // values of every row here and in secondStageRules(). Three things hold in both tables and are
    // worth keeping in a new row: JPEG rows have the payload limit on and no raw layout, FileRaw
    // rows have the limit off and name a layout, and rows with rotate off have angle 0. RGB16
    // takes 2 bytes a pixel and BGR888 takes 3, so 320 x 240 is 153600 bytes of pixels in the one
    // and 230400 in the other.
    static const std::vector<RuleEntry> table = {
        row({R::PixmapJpeg, 100, 0, QImage::Format_Invalid, false, 0, false, 0, true}, OriginUnknown, {"Trevix[Velkor]", "HSQ-Denvrak", "Trevix[Fesko]"}),
        row({R::PixmapJpeg, 100, 0, QImage::Format_Invalid, true, 180, false, 0, true}, OriginTazmer, {"VelkorV3", "Drevik", "sovaneVelkorV3", "ParnoxVelkorV3", "OstrelVision02_VelkorV3", "GorrowV3", "VelkorV25", "KilvaroUlvaro", "Tazmer", "TazmerE", "Gaddon", "Ulvaro", "QARNVelkorV3", "FelvaroVelkorV3", "VelkorV3E", "HalvuD", "Halvu-Pro"}),
        row({R::PixmapJpeg, 100, 0, QImage::Format_Invalid, true, 270, false, 0, true}, OriginUnknown, {"TazmerMini", "TazmerMiniW"}),
        row({R::PixmapJpeg, 100, 0, QImage::Format_Invalid, true, 0, false, 1, true}, OriginUnknown, {"FendolV25", "QARNFendol", "Sepper", "FendolV25E", "FendolV3", "Lembrik"}),
        row({R::FileRaw, 100, 0, QImage::Format_BGR888, false, 0, true, 1, false}, OriginUnknown, {"Trevix[VelkorV2]", "TamblePro", "Nevrok", "Gorrow", "OstrelVision02", "KovrelVelkor_O", "KovrelVelkor-ARA", "Halvu", "Pravolin"}),
        row({R::ImageJpeg, 100, 0, QImage::Format_Invalid, false, 0, true, 1, true}, OriginUnknown, {"Orvo-Pirrel", "Velkor Yelvo", "PELTRIN_TM_Plaskuv", "KilvaroTolsev", "MarrowenClovanG", "sovanePirrel", "OstrelS3", "PirrelPro", "MarrowenClovanGMax", "Vandrop", "PirrelProE", "Strund-001", "PELTRIN_TM_PlaskuvP", "Ostrun", "QARNPirrelPro", "TirsekPro", "TirsekEPro", "VENTIKPRO", "PirrelV25", "QARNPirrel", "TirsekEV25", "TirsekV25", "TirsekRV25", "HabrelPirrelV25", "QerranPirrelV25", "PlovanDevice", "Tenvor", "Orvo-PirrelE"}),
        row({R::FileRaw, 100, 0, QImage::Format_BGR888, true, -270, false, 1, false}, OriginUnknown, {"Dumbre"}),
        row({R::ImageJpeg, 100, kStillLadderTarget, QImage::Format_Invalid, false, 0, false, 1, true}, OriginUnknown, {"Orvo-Lorva", "Velkor Brodvak", "Estovar", "vontrelLorva", "OstrelS1", "Bonsk", "Skelda", "VENTIKNEO", "WistroLorvaV25", "QARNLorva", "vontrelLorvaE", "vontrelLorvaR", "PELTRIN_TM_Ivrel", "Orvo-LorvaE"}),
        row({R::ImageJpeg, 100, 0, QImage::Format_Invalid, true, 180, false, 1, true}, OriginVarnok, {"Sorvand"}),
        row({R::FileRaw, 100, 0, QImage::Format_BGR888, false, 0, false, 1, false}, OriginUnknown, {"Trevix[Ravlin]", "trevixRavlin", "Vollek", "KovrelRavlin_QZV"}),
        row({R::FileRaw, 100, 0, QImage::Format_RGB16, true, 90, false, 1, false}, OriginUnknown, {"Orvo-Tebbin", "Tebbin-R", "VENTIK-TWO", "Orvo-TebbinE", "Selkin", "SelkinE", "SelkinR", "TambleProKB", "RudvekTebbin"}),
        row({R::ImageJpeg, 100, 0, QImage::Format_Invalid, true, 90, false, 0, true}, OriginUnknown, {"SelkinV25", "SelkinEV25", "RudvekTebbinV25", "VENTIK-TWOV25", "SelkinRV25"}),
        row({R::ImageJpeg, 100, 0, QImage::Format_Invalid, true, 90, false, 1, true}, OriginUnknown, {"Orvo-Tebbin ", "OstrelS2", "NalvoTebbinV25", "QARNTebbin", "Ismel", "ibrecTebbin", "Quisk", "KilvaroJubble", "KAVESTOTebbin", "QUEMODIALV25", "Corvask", "Orvo-TebbinE ", "PELTRIN_TM_Ondry", "Pilvane"}),
        row({R::FileRaw, 100, 0, QImage::Format_RGB16, true, 270, false, 1, false}, OriginUnknown, {"Kolsvar"}),
        row({R::FileRaw, 100, 0, QImage::Format_RGB16, true, 90, false, 1, false}, OriginUnknown, {"Sor-vand"}),
        row({R::FileRaw, 100, 0, QImage::Format_BGR888, true, 180, false, 1, false}, OriginUnknown, {"Wolvin", "Pimora", "Mollun"}, true),
        row({R::FileRaw, 100, 0, QImage::Format_BGR888, true, 270, false, 1, false}, OriginUnknown, {"Trevix[VelkorS]", "Yalder", "VelkorS-R", "QUEMO-STREAM", "TambleProV2", "Tarvol", "VENTIK-ONE", "Fenwar", "OstrelVision01", "KovrelVelkorS-ARA", "HSQ-Yalder", "Morvane", "MorvaneE", "MorvaneR", "Lintor", "Brammel", "EDRUV_Pemmit", "Galdric_Pemmit"}),
        row({R::FileRaw, 100, 0, QImage::Format_BGR888, true, 90, false, 1, false}, OriginUnknown, {"Treggo", "Treggo-1", "Orvo-Dresk", "Pascol"}),
        row({R::FileRaw, 100, 0, QImage::Format_BGR888, true, 0, false, 1, false}, OriginUnknown, {"Marvek"}),
        row({R::ImageJpeg, 100, 0, QImage::Format_Invalid, true, 270, false, 1, true}, OriginUnknown, {"Trevix[VelkorSV3]", "Strund-002", "FenwarKN", "KilvaroFrenka", "Rumsle", "Fivrel", "MarrowenClovan", "KAVESTOVelkorSV3", "LintorV3", "ElbrinE", "QARNElbrin", "Grelp", "Mrovane_VelkorSV3", "MrovaneE_VelkorSV3", "MrovaneE_Plus", "MrovaneR_VelkorSV3", "HSQYalderV3Device", "HeddroV3Device", "VENTIK-ONEVelkorSV3", "QARNVelkorSV3", "FenwarV3", "OstrelVelkorsV3"}),
        row({R::ImageJpeg, 100, 0, QImage::Format_Invalid, true, 90, false, 1, true}, OriginUnknown, {"Treggo_1V3"}),
    };
    return table;
}

// The second stage's rules, size and conversion together; Halvu and the Lorva pads' ladder
// target differ from the general upload.
const std::vector<RuleEntry> &secondStageRules()
{
    // One lookup here answers for size and conversion alike, so the two cannot come from different
    // entries. The models of the Tazmer and Varnok rows are named as well as covered by the
    // family, and the named ones match without the data sheet. A model added to
    // uploadConversions() is not known here until it gets an entry of its own.
    static const std::vector<RuleEntry> table = {
        rule(QSize(800, 480), {R::PixmapJpeg, 100, 0, QImage::Format_Invalid, false, 0, false, 0, true}, OriginUnknown, {"HSQ-Denvrak", "Trevix[Fesko]", "Trevix[Velkor]"}),
        rule(QSize(800, 480), {R::PixmapJpeg, 100, 0, QImage::Format_Invalid, true, 180, false, 0, true}, OriginUnknown, {"Drevik", "FelvaroVelkorV3", "GorrowV3", "Halvu", "Halvu-Pro", "HalvuD", "OstrelVision02_VelkorV3", "ParnoxVelkorV3", "QARNVelkorV3", "sovaneVelkorV3", "VelkorV25", "VelkorV3", "VelkorV3E"}),
        rule(QSize(800, 480), {R::PixmapJpeg, 100, 0, QImage::Format_Invalid, true, 0, false, 1, true}, OriginUnknown, {"TazmerMini", "TazmerMiniW"}),
        rule(QSize(800, 480), {R::ImageJpeg, 100, 0, QImage::Format_Invalid, false, 0, true, 1, true}, OriginUnknown, {"HabrelPirrelV25", "KilvaroTolsev", "MarrowenClovanG", "MarrowenClovanGMax", "Orvo-Pirrel", "Orvo-PirrelE", "OstrelS3", "Ostrun", "PELTRIN_TM_Plaskuv", "PELTRIN_TM_PlaskuvP", "PirrelPro", "PirrelProE", "PirrelV25", "PlovanDevice", "QARNPirrel", "QARNPirrelPro", "QerranPirrelV25", "sovanePirrel", "Strund-001", "Tenvor", "TirsekEPro", "TirsekEV25", "TirsekPro", "TirsekRV25", "TirsekV25", "Vandrop", "Velkor Yelvo", "VENTIKPRO"}),
        rule(QSize(800, 480), {R::FileRaw, 100, 0, QImage::Format_BGR888, false, 0, true, 1, false}, OriginUnknown, {"Gorrow", "KovrelVelkor-ARA", "KovrelVelkor_O", "Nevrok", "OstrelVision02", "Pravolin", "TamblePro", "Trevix[VelkorV2]"}),
        rule(QSize(480, 272), {R::PixmapJpeg, 100, 0, QImage::Format_Invalid, true, 0, false, 1, true}, OriginUnknown, {"FendolV25", "FendolV25E", "FendolV3", "Lembrik", "QARNFendol", "Sepper"}),
        rule(QSize(1024, 600), {R::PixmapJpeg, 100, 0, QImage::Format_Invalid, true, 180, false, 0, true}, OriginTazmer, {"Gaddon", "KilvaroUlvaro", "QARNTazmer", "Tazmer", "TazmerE", "Ulvaro"}),
        rule(QSize(272, 480), {R::FileRaw, 100, 0, QImage::Format_BGR888, true, -270, false, 1, false}, OriginUnknown, {"Dumbre"}),
        rule(QSize(320, 240), {R::FileRaw, 100, 0, QImage::Format_RGB16, true, 90, false, 1, false}, OriginUnknown, {"Orvo-Tebbin", "Orvo-TebbinE", "RudvekTebbin", "Selkin", "SelkinE", "SelkinR", "Sor-vand", "TambleProKB", "Tebbin-R", "VENTIK-TWO"}),
        rule(QSize(320, 240), {R::FileRaw, 100, 0, QImage::Format_RGB16, true, 270, false, 1, false}, OriginUnknown, {"Kolsvar"}),
        rule(QSize(320, 240), {R::ImageJpeg, 100, 0, QImage::Format_Invalid, true, 90, false, 0, true}, OriginUnknown, {"RudvekTebbinV25", "SelkinEV25", "SelkinRV25", "SelkinV25", "VENTIK-TWOV25"}),
        rule(QSize(320, 240), {R::ImageJpeg, 100, 0, QImage::Format_Invalid, true, 90, false, 1, true}, OriginUnknown, {"Corvask", "ibrecTebbin", "Ismel", "KAVESTOTebbin", "KilvaroJubble", "NalvoTebbinV25", "Orvo-Tebbin ", "Orvo-TebbinE ", "OstrelS2", "PELTRIN_TM_Ondry", "Pilvane", "QARNTebbin", "QUEMODIALV25", "Quisk"}),
        rule(QSize(240, 320), {R::ImageJpeg, 100, 0, QImage::Format_Invalid, true, 180, false, 1, true}, OriginVarnok, {"Sorvand", "Hennox PRO", "QARNVarnokPro", "VarnokPro", "VarnokProEU", "VarnokProNewer", "VarnokProUS", "VarnokProWUS"}),
        rule(QSize(480, 800), {R::FileRaw, 100, 0, QImage::Format_BGR888, false, 0, false, 1, false}, OriginUnknown, {"KovrelRavlin_QZV"}),
        rule(QSize(480, 854), {R::FileRaw, 100, 0, QImage::Format_BGR888, true, 180, false, 1, false}, OriginUnknown, {"Mollun", "Pimora", "Wolvin"}),
        rule(QSize(480, 854), {R::FileRaw, 100, 0, QImage::Format_BGR888, false, 0, false, 1, false}, OriginUnknown, {"Trevix[Ravlin]", "trevixRavlin", "Vollek"}),
        rule(QSize(480, 854), {R::FileRaw, 100, 0, QImage::Format_BGR888, true, 0, false, 1, false}, OriginUnknown, {"Marvek"}),
        rule(QSize(480, 854), {R::ImageJpeg, 100, kSecondStageLadderTarget, QImage::Format_Invalid, false, 0, false, 1, true}, OriginUnknown, {"Bonsk", "Estovar", "Orvo-Lorva", "Orvo-LorvaE", "OstrelS1", "PELTRIN_TM_Ivrel", "QARNLorva", "Skelda", "Velkor Brodvak", "VENTIKNEO", "vontrelLorva", "vontrelLorvaE", "vontrelLorvaR", "WistroLorvaV25"}),
        rule(QSize(854, 480), {R::FileRaw, 100, 0, QImage::Format_BGR888, true, 270, false, 1, false}, OriginUnknown, {"Brammel", "EDRUV_Pemmit", "Fenwar", "Galdric_Pemmit", "HSQ-Yalder", "KovrelVelkorS-ARA", "Lintor", "Morvane", "MorvaneE", "MorvaneR", "OstrelVision01", "QUEMO-STREAM", "TambleProV2", "Tarvol", "Trevix[VelkorS]", "VelkorS-R", "VENTIK-ONE", "Yalder"}),
        rule(QSize(854, 480), {R::FileRaw, 100, 0, QImage::Format_BGR888, true, 90, false, 1, false}, OriginUnknown, {"Orvo-Dresk", "Pascol", "Treggo", "Treggo-1"}),
        rule(QSize(854, 480), {R::ImageJpeg, 100, 0, QImage::Format_Invalid, true, 270, false, 1, true}, OriginUnknown, {"ElbrinE", "FenwarKN", "FenwarV3", "Fivrel", "Grelp", "HeddroV3Device", "HSQYalderV3Device", "KAVESTOVelkorSV3", "KilvaroFrenka", "LintorV3", "MarrowenClovan", "Mrovane_VelkorSV3", "MrovaneE_Plus", "MrovaneE_VelkorSV3", "MrovaneR_VelkorSV3", "OstrelVelkorsV3", "QARNElbrin", "QARNVelkorSV3", "Rumsle", "Strund-002", "Trevix[VelkorSV3]", "VENTIK-ONEVelkorSV3"}),
        rule(QSize(854, 480), {R::ImageJpeg, 100, 0, QImage::Format_Invalid, true, 90, false, 1, true}, OriginUnknown, {"Treggo_1V3"}),
    };
    return table;
}

// The button's size groups, in the order they are walked.
const std::vector<ButtonEntry> &buttonGroups()
{
    // The two hidden groups name no keys and catch the rest of the Varnok and Tolvane families. A
    // model of either family therefore shows its button only if a group above the family's names
    // it: "Sorvand" stands just before the Varnok group and is shown, while a Varnok model that no
    // earlier group names ends in the hidden one. Moving the family groups up would hide such
    // models.
    static const std::vector<ButtonEntry> table = {
        group(QSize(800, 480), true, OriginUnknown, {"Trevix[Velkor]", "VelkorV3", "Drevik", "sovaneVelkorV3", "ParnoxVelkorV3", "OstrelVision02_VelkorV3", "GorrowV3", "VelkorV3E", "QARNVelkorV3", "FelvaroVelkorV3", "HSQ-Denvrak", "Trevix[VelkorV2]", "VelkorV25", "TamblePro", "Orvo-Pirrel", "Velkor Yelvo", "PELTRIN_TM_Plaskuv", "KilvaroTolsev", "MarrowenClovanG", "sovanePirrel", "PirrelPro", "MarrowenClovanGMax", "Vandrop", "PirrelProE", "Strund-001", "PELTRIN_TM_PlaskuvP", "Ostrun", "QARNPirrelPro", "TirsekPro", "TirsekEPro", "OstrelS3", "QARNPirrel", "VENTIKPRO", "PirrelV25", "TirsekEV25", "TirsekV25", "TirsekRV25", "HabrelPirrelV25", "QerranPirrelV25", "Orvo-PirrelE", "Tenvor", "PlovanDevice", "Nevrok", "Gorrow", "OstrelVision02", "Pravolin", "Halvu", "Halvu-Pro", "HalvuD", "KovrelVelkor-ARA", "KovrelVelkor_O", "Trevix[Fesko]"}),
        group(QSize(272, 480), true, OriginUnknown, {"Dumbre"}),
        group(QSize(480, 272), true, OriginUnknown, {"FendolV25", "QARNFendol", "Sepper", "FendolV25E", "FendolV3", "Lembrik"}),
        group(QSize(480, 800), true, OriginUnknown, {"KovrelRavlin_QZV"}),
        group(QSize(1024, 600), true, OriginUnknown, {"TazmerE", "Gaddon", "Ulvaro", "KilvaroUlvaro"}),
        group(QSize(1024, 600), true, OriginTazmer, {"Tazmer"}),
        group(QSize(480, 854), true, OriginUnknown, {"Wolvin", "Pimora", "Vollek", "Trevix[Ravlin]", "trevixRavlin", "Mollun", "Orvo-Lorva", "Velkor Brodvak", "Estovar", "vontrelLorva", "OstrelS1", "Bonsk", "Skelda", "VENTIKNEO", "WistroLorvaV25", "QARNLorva", "vontrelLorvaE", "vontrelLorvaR", "Orvo-LorvaE", "Marvek"}),
        group(QSize(854, 480), true, OriginUnknown, {"Trevix[VelkorS]", "Yalder", "VelkorS-R", "Treggo", "Treggo-1", "QUEMO-STREAM", "TambleProV2", "Tarvol", "VENTIK-ONE", "Fenwar", "OstrelVision01", "KovrelVelkorS-ARA", "HSQ-Yalder", "Morvane", "MorvaneE", "MorvaneR", "Lintor", "Brammel", "EDRUV_Pemmit", "Galdric_Pemmit", "Orvo-Dresk", "Pascol"}),
        group(QSize(320, 240), true, OriginUnknown, {"Orvo-Tebbin", "KilvaroJubble", "Tebbin-R"}),
        group(QSize(240, 320), true, OriginUnknown, {"Sorvand"}),
        group(QSize(240, 320), false, OriginVarnok, {}),
        group(QSize(320, 240), false, OriginTolvane, {}),
        group(QSize(320, 240), true, OriginUnknown, {"Orvo-Tebbin ", "OstrelS2", "QARNTebbin", "NalvoTebbinV25", "Ismel", "ibrecTebbin", "Quisk", "KAVESTOTebbin", "QUEMODIALV25", "Corvask", "Orvo-TebbinE ", "PELTRIN_TM_Ondry", "Pilvane", "RudvekTebbin", "RudvekTebbinV25", "VENTIK-TWOV25", "VENTIK-TWO", "Orvo-TebbinE", "Kolsvar", "Selkin", "SelkinE", "SelkinR", "SelkinV25", "SelkinEV25", "SelkinRV25", "TambleProKB"}),
        group(QSize(320, 240), true, OriginUnknown, {"Sor-vand"}),
        group(QSize(854, 480), true, OriginUnknown, {"Trevix[VelkorSV3]", "Strund-002", "FenwarKN", "Rumsle", "Fivrel", "KilvaroFrenka", "MarrowenClovan", "KAVESTOVelkorSV3", "LintorV3", "ElbrinE", "QARNElbrin", "Grelp", "Mrovane_VelkorSV3", "MrovaneE_VelkorSV3", "MrovaneE_Plus", "MrovaneR_VelkorSV3", "HSQYalderV3Device", "HeddroV3Device", "VENTIK-ONEVelkorSV3", "QARNVelkorSV3", "FenwarV3", "Treggo_1V3", "OstrelVelkorsV3"}),
        group(QSize(320, 240), true, OriginUnknown, {"TazmerMini", "TazmerMiniW"}),
    };
    return table;
}

// These are the same 14 models as in the ladder rows of uploadConversions() and
// secondStageRules(). The lists are separate, so a pad that needs both the ladder and the gate
// must be added to each.
const std::vector<const char *> &firmwareGateModels()
{
    static const std::vector<const char *> keys = {
        "Orvo-Lorva", "Velkor Brodvak", "Estovar", "vontrelLorva", "OstrelS1", "Skelda", "Orvo-LorvaE",
        "PELTRIN_TM_Ivrel", "vontrelLorvaR", "vontrelLorvaE", "QARNLorva", "VENTIKNEO", "Bonsk", "WistroLorvaV25",
    };
    return keys;
}

// Models that take animations whatever their firmware; canUploadGif() adds the others by firmware
// text.
const std::vector<const char *> &gifModels()
{
    static const std::vector<const char *> keys = {"Wolvin", "Pimora", "Vollek", "Mollun"};
    return keys;
}

// Wraps a bare list in Keys to get the same exact comparison as the tables. OriginUnknown switches
// the family test off, so only the names count.
bool listed(const std::vector<const char *> &list, const QString &modelKey)
{
    return Keys{OriginUnknown, list}.holds(modelKey);
}

// The result points into the table itself and stays valid only as long as the table does. The
// callers pass the static tables, which last until the program ends; a temporary table would leave
// the pointer dangling. Null means that no entry holds the model.
const RuleEntry *find(const std::vector<RuleEntry> &table, const QString &modelKey)
{
    for (const RuleEntry &entry : table)
        if (entry.keys.holds(modelKey))
            return &entry;
    return nullptr;
}

} // namespace

// The size for a model without an entry, -1 x -1, is what QSize::isValid() reports as invalid, so
// callers can test for it that way.
QSize BootLogoModels::uploadSize(const QString &modelKey)
{
    for (const SizeEntry &entry : uploadSizes())
        if (entry.keys.holds(modelKey))
            return entry.size;
    return QSize(-1, -1);
}

// Hands out a copy of the row's conversion, so a caller may change it without touching the table.
std::optional<BootLogoConversion> BootLogoModels::uploadConversion(const QString &modelKey)
{
    if (const RuleEntry *entry = find(uploadConversions(), modelKey))
        return entry->conversion;
    return std::nullopt;
}

// Reduces the stored setting to the four turns the overloads below can handle: 45, 360 or -90 all
// become 0, which means no turn.
int BootLogoModels::deviceRotation(const QString &modelKey, const QString &serialNumber)
{
    const int angle = Utilities::getRotationAngleDevice(modelKey, serialNumber);
    return angle == 90 || angle == 180 || angle == 270 ? angle : 0;
}

// Expects a value from deviceRotation(), and the same one that goes to the matching
// uploadConversion(). With -90, for example, the size would stay unswapped while the conversion
// still turned the picture.
QSize BootLogoModels::uploadSize(const QString &modelKey, int deviceRotation)
{
    const QSize size = uploadSize(modelKey);
    // For "Trevix[Velkor]", 800 x 480, a turn of 90 or 270 asks for a 480 x 800 picture; a half
    // turn keeps 800 x 480.
    return (deviceRotation == 90 || deviceRotation == 270) && size.isValid() ? size.transposed() : size;
}

std::optional<BootLogoConversion> BootLogoModels::uploadConversion(const QString &modelKey, int deviceRotation)
{
    std::optional<BootLogoConversion> conversion = uploadConversion(modelKey);
    // With no device turn the row's conversion goes out as it is, including rotate = false.
    // Otherwise the sum is brought below a full turn: 270 from the row and 180 from the device
    // make 450, which becomes 90. The remainder keeps its sign, so "Dumbre" with -270 and a device
    // turn of 90 gives -180, the same half turn as 180. The mirror flag needs no change: both
    // mirrors together equal a half turn, which gives the same picture before or after another
    // turn.
    if (conversion && deviceRotation != 0) {
        // The key images are turned by the model's angle, then by the device's (both the same
        // way round): one turn by the sum does both.
        conversion->angle = (conversion->angle + deviceRotation) % 360;
        // Rows such as that of "Orvo-Lorva" have rotate off, and the encoders receive this flag
        // apart from the angle, so a new angle has to switch it on too. This relies on those rows
        // having angle 0; any other value would suddenly count in the sum.
        conversion->rotate = true;
    }
    return conversion;
}

// Takes no device rotation, unlike the general upload: the conversion is the table's own, whatever
// turn the user has set.
std::optional<BootLogoConversion> BootLogoModels::secondStageConversion(const QString &modelKey)
{
    if (const RuleEntry *entry = find(secondStageRules(), modelKey))
        return entry->conversion;
    return std::nullopt;
}

// Reads the same entry as secondStageConversion(), so a model has either both a size and a
// conversion or neither.
QSize BootLogoModels::secondStageSize(const QString &modelKey)
{
    const RuleEntry *entry = find(secondStageRules(), modelKey);
    return entry ? entry->size : QSize(-1, -1);
}

// Says only that an animation is accepted, not in which form. A listed model may also run firmware
// that takes single frames, so the form has to be chosen with takesFramesOneByOne().
bool BootLogoModels::canUploadGif(const QString &modelKey, const QString &firmwareVersion)
{
    return listed(gifModels(), modelKey) || takesFramesOneByOne(firmwareVersion);
}

// A case-sensitive test of the first three characters: "V25.1" passes, while "v25.1", "1.V25" and
// an empty text do not.
bool BootLogoModels::takesFramesOneByOne(const QString &firmwareVersion)
{
    return firmwareVersion.startsWith(QLatin1String("V25"));
}

// Starts from the defaults and fills them from the first group that holds the model. A model in no
// group comes back with found and shown false and an invalid size.
BootLogoButton BootLogoModels::button(const QString &modelKey)
{
    BootLogoButton button;
    // The caption is chosen apart from the groups, so it is set even for a model whose group is
    // hidden or that has none. "Sorvand" is compared by name and gets this caption without relying
    // on its family.
    if (modelKey == QLatin1String("Sorvand") || DeviceDatasheet::getOriginType(modelKey) == OriginVarnok)
        button.captionKey = "ReplaceBtnBootLogo";
    for (const ButtonEntry &entry : buttonGroups()) {
        if (!entry.keys.holds(modelKey))
            continue;
        // found and shown differ for the hidden groups: there the model is known and has a size,
        // but shown is false.
        button.found = true;
        button.size = entry.size;
        button.shown = entry.shown;
        // Without the break, a later group would overwrite the first match, and the named models
        // placed ahead of a hidden family group could lose their button.
        break;
    }
    return button;
}

bool BootLogoModels::hasFirmwareGate(const QString &modelKey) { return listed(firmwareGateModels(), modelKey); }

bool BootLogoModels::firmwareGateOpens(const QString &firmwareVersion)
{
    // Empty fields are kept so that the later ones stay at their index: "1..3.0" has four fields
    // with "3" third, and opens. Dropping the empty one would leave three fields and a closed
    // gate.
    const QStringList fields = firmwareVersion.split(QLatin1Char('.'), Qt::KeepEmptyParts);
    // Guards the two at() calls below, which need indexes 2 and 3 to exist; an empty version text
    // ends here as well. Fields past the fourth are ignored.
    if (fields.size() < 4)
        return false;
    // A field without digits, or with a number too large for an int, yields -1 and so fails its
    // comparison; unreadable fields cannot open the gate. Text around the digits does no harm:
    // "12b" counts as 12.
    return extractNumber(fields.at(2)) > 2 || extractNumber(fields.at(3)) > 11;
}

// Skips to the first digit, then reads until the first character that is not one: "V25.1" gives 25
// and "rc-7b" gives 7. A minus sign is skipped like any other character, so a negative result can
// only mean that no number was read.
int extractNumber(const QString &text)
{
    // Accepts ASCII digits only. QChar::isDigit() also accepts the digits of other scripts, for
    // which subtracting '0' further down would give wrong values.
    const auto isDigit = [](QChar c) { return c >= QLatin1Char('0') && c <= QLatin1Char('9'); };
    qsizetype at = 0;
    while (at < text.size() && !isDigit(text.at(at)))
        ++at;
    // Reached without a digit, which includes the empty text.
    if (at == text.size())
        return -1;
    // Wider than int so that a step past INT_MAX can be seen: the value is at most INT_MAX before
    // each step, and ten times that plus 9 still fits.
    long long value = 0;
    for (; at < text.size() && isDigit(text.at(at)); ++at) {
        value = value * 10 + (text.at(at).unicode() - '0');
        // Tested after each digit, not once at the end, so that a very long run of digits stops
        // before it could overflow the long long. "2147483647" is returned as it is; "2147483648"
        // gives -1.
        if (value > INT_MAX)
            return -1;
    }
    return int(value);
}
