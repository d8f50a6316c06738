// Model tables of the device catalogue. The rows are data; keep every character as it is
// (trailing blanks, the en dash of one key, letter case).
#include "modeltables.h"

#include <iterator>

using namespace ModelTables;

// Expands to a braced pair of array and element count, so it can stand as a return value or as one
// nested element of a larger initialiser, as in hiddenDevices(). The argument has to be the array
// itself: std::size does not compile for a plain pointer, which rules out a wrong count from a
// decayed array. The count follows the rows, so adding or removing a row needs no second edit.
// SPAN(feature_nopages), for example, becomes {feature_nopages, 3}.
#define SPAN(array) {array, int(std::size(array))}

// Copies the keys into Qt strings in table order, without trimming, sorting or dropping
// duplicates. feature_pages holds "Yalder" twice, so its list holds it twice as well; the
// duplicate only goes when ModelSelector puts the list into its QSet. A count of zero gives an
// empty list. The result owns its strings and no longer depends on the table.
QStringList KeySpan::toList() const
{
    QStringList list;
    // Sets the capacity only; the list is still empty afterwards, so the appends below fill it
    // from index 0 without growing it step by step.
    list.reserve(count);
    // The end is set by count alone, since the tables carry no closing null entry. The text has to
    // be decoded as UTF-8 because of keys such as "KROV–Glendro": its en dash is three bytes but
    // one character. Decoding it byte by byte would give three characters there, and the key would
    // no longer equal the same key held elsewhere as a proper QString.
    for (int i = 0; i < count; ++i)
        list.append(QString::fromUtf8(items[i]));
    return list;
}

namespace {

// Links model keys to a pair of ids, one pair per row. Neither side is unique. "HSQ-Yalder" stands
// in rows 41, 62 and 64 with three different pairs, while 0x0483/0x5750 belongs to both
// "Trevix[Velkor]" (row 1) and "HSQ-Denvrak" (row 3). A search that stops at the first hit
// therefore depends on the row order, so do not sort the table. The trailing numbers count from 1,
// so row n is at index n - 1; an insertion shifts all later numbers. The id fields must hold more
// than 16 bits, as row 178 shows.
const VidPidRow vidPidRowData[] = {
    {"Trevix[Velkor]", 0x0483, 0x5750}, // 1
    {"Drevik", 0x1200, 0x2020}, // 2
    {"HSQ-Denvrak", 0x0483, 0x5750}, // 3
    {"Yalder", 0x1500, 0x1000}, // 4
    {"Trevix[VelkorV2]", 0x5500, 0x1001}, // 5
    {"VelkorV25", 0x6603, 0x1010}, // 6
    {"VelkorV3", 0x6603, 0x1005}, // 7
    {"sovaneVelkorV3", 0x1200, 0x2012}, // 8
    {"sovanePirrel", 0x1200, 0x2013}, // 9
    {"Tazmer", 0x5548, 0x1028}, // 10
    {"QARNTazmer", 0x5548, 0x1034}, // 11
    {"KilvaroUlvaro", 0x1500, 0x3008}, // 12
    {"TazmerE", 0x5548, 0x1031}, // 13
    {"TazmerMini", 0x5548, 0x1036}, // 14
    {"TazmerMiniW", 0x5548, 0x1040}, // 15
    {"TazmerMiniW", 0x5548, 0x1037}, // 16
    {"Gaddon", 0x0300, 0x3016}, // 17
    {"Ulvaro", 0x0B00, 0x3004}, // 18
    {"ParnoxVelkorV3", 0x5548, 0x1005}, // 19
    {"OstrelVision02_VelkorV3", 0x0A00, 0x1002}, // 20
    {"GorrowV3", 0x0200, 0x3000}, // 21
    {"FendolV25", 0x6603, 0x1009}, // 22
    {"FendolV25E", 0x6603, 0x1012}, // 23
    {"FendolV3", 0x5548, 0x1012}, // 24
    {"Lembrik", 0x1200, 0x2019}, // 25
    {"Sepper", 0x0400, 0x3003}, // 26
    {"QARNFendol", 0x5548, 0x1000}, // 27
    {"VelkorV3E", 0x6603, 0x1006}, // 28
    {"QARNVelkorV3", 0x5548, 0x1003}, // 29
    {"TamblePro", 0x0E00, 0x1000}, // 30
    {"Gorrow", 0x0200, 0x1000}, // 31
    {"OstrelVision02", 0x0A00, 0x1000}, // 32
    {"Pravolin", 0x0100, 0x1000}, // 33
    {"Halvu", 0x3142, 0x0007}, // 34
    {"Halvu-Pro", 0x3142, 0x0060}, // 35
    {"HalvuD", 0x3142, 0x006B}, // 36
    {"Dumbre", 0x0500, 0x1000}, // 37
    {"KovrelVelkor-ARA", 0x0700, 0x1000}, // 38
    {"KovrelVelkor_O", 0x0900, 0x1000}, // 39
    {"Trevix[VelkorS]", 0x5548, 0x6670}, // 40
    {"HSQ-Yalder", 0x5548, 0x6670}, // 41
    {"Trevix[VelkorSV3]", 0x6603, 0x1014}, // 42
    {"Strund-002", 0x1200, 0x2028}, // 43
    {"FenwarKN", 0x1200, 0x2026}, // 44
    {"Rumsle", 0x0100, 0x1008}, // 45
    {"Fivrel", 0x1200, 0x2015}, // 46
    {"KilvaroFrenka", 0x1500, 0x3005}, // 47
    {"MarrowenClovan", 0x0400, 0x3005}, // 48
    {"KAVESTOVelkorSV3", 0x1200, 0x2010}, // 49
    {"LintorV3", 0x0400, 0x3004}, // 50
    {"Jorsk", 0x5548, 0x1044}, // 51
    {"Zebrun", 0x5548, 0x0600}, // 52
    {"Grelp", 0x5548, 0x1020}, // 53
    {"ElbrinE", 0x5548, 0x1032}, // 54
    {"QARNElbrin", 0x5548, 0x1038}, // 55
    {"Mrovane_VelkorSV3", 0x0300, 0x3012}, // 56
    {"MrovaneE_VelkorSV3", 0x0300, 0x3010}, // 57
    {"MrovaneE_Plus", 0x0300, 0x3018}, // 58
    {"MrovaneR_VelkorSV3", 0x0300, 0x3011}, // 59
    {"HSQYalderV3Device", 0x1500, 0x3004}, // 60
    {"HeddroV3Device", 0x1500, 0x3003}, // 61
    {"HSQ-Yalder", 0x1500, 0x1000}, // 62
    {"VelkorS-R", 0x1100, 0x1000}, // 63
    {"HSQ-Yalder", 0x1100, 0x1000}, // 64
    {"Treggo-1", 0x0100, 0x1005}, // 65
    {"Marvek", 0x0100, 0x1006}, // 66
    {"QUEMO-STREAM", 0x1000, 0x1000}, // 67
    {"TambleProV2", 0x0E00, 0x1001}, // 68
    {"Tarvol", 0x0100, 0x1001}, // 69
    {"VENTIK-ONE", 0x0B00, 0x1000}, // 70
    {"VENTIK-ONEVelkorSV3", 0x0B00, 0x1005}, // 71
    {"Fenwar", 0x0C00, 0x1000}, // 72
    {"OstrelVision01", 0x0A00, 0x1001}, // 73
    {"Morvane", 0x5548, 0x6674}, // 74
    {"MorvaneE", 0x0300, 0x1010}, // 75
    {"MorvaneR", 0x0300, 0x1020}, // 76
    {"Selkin", 0x0300, 0x1001}, // 77
    {"SelkinE", 0x0300, 0x1002}, // 78
    {"SelkinR", 0x0300, 0x1003}, // 79
    {"SelkinV25", 0x0300, 0x3001}, // 80
    {"SelkinEV25", 0x0300, 0x3002}, // 81
    {"SelkinRV25", 0x0300, 0x3003}, // 82
    {"Lintor", 0x0400, 0x1000}, // 83
    {"Brammel", 0x0500, 0x1001}, // 84
    {"EDRUV_Pemmit", 0x0600, 0x1000}, // 85
    {"Galdric_Pemmit", 0x0600, 0x1000}, // 86
    {"KovrelVelkorS-ARA", 0x0700, 0x1001}, // 87
    {"Orvo-Tebbin", 0x6602, 0x1000}, // 88
    {"Quisk", 0x1200, 0x2018}, // 89
    {"KilvaroJubble", 0x1500, 0x3006}, // 90
    {"Sor-vand", 0x6602, 0x1000}, // 91
    {"Tebbin-R", 0x1100, 0x1001}, // 92
    {"Sor-vand", 0x1100, 0x1001}, // 93
    {"Sorvand", 0x1200, 0x2000}, // 94
    {"Sor-vand", 0x1200, 0x2000}, // 95
    {"VarnokPro", 0x6603, 0x1016}, // 96
    {"VarnokProUS", 0x6603, 0x1015}, // 97
    {"Hennox PRO", 0x1200, 0x2021}, // 98
    {"VarnokProWUS", 0x6603, 0x1020}, // 99
    {"VarnokProWUS", 0x6603, 0x1021}, // 100
    {"VarnokProEU", 0x6603, 0x1019}, // 101
    {"VarnokProNewer", 0x5548, 0x1049}, // 102
    {"Orvo-Tebbin ", 0x6603, 0x1002}, // 103
    {"OstrelS2", 0x0A00, 0x1003}, // 104
    {"QARNTebbin", 0x5548, 0x1001}, // 105
    {"NalvoTebbinV25", 0x0B00, 0x3003}, // 106
    {"Bonsk", 0x0B00, 0x3000}, // 107
    {"Ismel", 0x1500, 0x3001}, // 108
    {"ibrecTebbin", 0x0400, 0x3008}, // 109
    {"KAVESTOTebbin", 0x1200, 0x2011}, // 110
    {"QUEMODIALV25", 0x1000, 0x3000}, // 111
    {"Corvask", 0x1500, 0x3000}, // 112
    {"Orvo-TebbinE ", 0x6603, 0x1003}, // 113
    {"PELTRIN_TM_Ondry", 0x1200, 0x2024}, // 114
    {"Pilvane", 0x0200, 0x2000}, // 115
    {"RudvekTebbin", 0x0400, 0x1002}, // 116
    {"RudvekTebbinV25", 0x0400, 0x3002}, // 117
    {"Kolsvar", 0x0500, 0x1002}, // 118
    {"Orvo-TebbinE", 0x6602, 0x1002}, // 119
    {"TambleProKB", 0x0E00, 0x1002}, // 120
    {"Orvo-Pirrel", 0x6602, 0x1001}, // 121
    {"Velkor Yelvo", 0x5548, 0x1043}, // 122
    {"PELTRIN_TM_Plaskuv", 0x1200, 0x2022}, // 123
    {"KilvaroTolsev", 0x1500, 0x3007}, // 124
    {"MarrowenClovanG", 0x0400, 0x3006}, // 125
    {"PirrelPro", 0x5548, 0x1008}, // 126
    {"MarrowenClovanGMax", 0x0400, 0x3007}, // 127
    {"Vandrop", 0x1200, 0x2017}, // 128
    {"PirrelProE", 0x5548, 0x1021}, // 129
    {"Strund-001", 0x1200, 0x2027}, // 130
    {"PELTRIN_TM_PlaskuvP", 0x1200, 0x2023}, // 131
    {"Ostrun", 0x3142, 0x00B8}, // 132
    {"QARNPirrelPro", 0x5548, 0x1023}, // 133
    {"TirsekPro", 0x0300, 0x3014}, // 134
    {"TirsekEPro", 0x0300, 0x3013}, // 135
    {"OstrelS3", 0x0A00, 0x1004}, // 136
    {"VENTIKPRO", 0x0B00, 0x1003}, // 137
    {"PirrelV25", 0x0200, 0x3001}, // 138
    {"TirsekEV25", 0x0300, 0x3004}, // 139
    {"TirsekV25", 0x0300, 0x3006}, // 140
    {"TirsekRV25", 0x0300, 0x3005}, // 141
    {"HabrelPirrelV25", 0x0400, 0x3001}, // 142
    {"QerranPirrelV25", 0x0B00, 0x3001}, // 143
    {"Orvo-PirrelE", 0x6603, 0x1007}, // 144
    {"Tenvor", 0x1200, 0x2016}, // 145
    {"PlovanDevice", 0x1500, 0x3002}, // 146
    {"QARNPirrel", 0x5548, 0x1004}, // 147
    {"Nevrok", 0x0D00, 0x1000}, // 148
    {"Orvo-Dresk", 0x5548, 0x6671}, // 149
    {"Bexmoor_HOME", 0x5548, 0x6671}, // 150
    {"Trevix[Fesko]", 0x0483, 0x5751}, // 151
    {"Trevix[Wimbo]", 0x33C3, 0x6780}, // 152
    {"Trevix[Ravlin]", 0x5548, 0x6668}, // 153
    {"Orvo-Lorva", 0x6603, 0x1011}, // 154
    {"Velkor Brodvak", 0x5548, 0x1042}, // 155
    {"Estovar", 0x0200, 0x3003}, // 156
    {"vontrelLorva", 0x0300, 0x3009}, // 157
    {"OstrelS1", 0x0A00, 0x1005}, // 158
    {"Skelda", 0x6603, 0x1017}, // 159
    {"QARNLorva", 0x5548, 0x1002}, // 160
    {"VENTIKNEO", 0x0B00, 0x1004}, // 161
    {"WistroLorvaV25", 0x0B00, 0x3002}, // 162
    {"Orvo-LorvaE", 0x6603, 0x1000}, // 163
    {"PELTRIN_TM_Ivrel", 0x1200, 0x2025}, // 164
    {"vontrelLorvaR", 0x0300, 0x3008}, // 165
    {"vontrelLorvaE", 0x0300, 0x3007}, // 166
    {"trevixRavlin", 0x5548, 0x6669}, // 167
    {"Wolvin", 0x5548, 0x6672}, // 168
    {"Pimora", 0x5548, 0x6672}, // 169
    {"Vollek", 0x0100, 0x1003}, // 170
    {"Mollun", 0x0400, 0x1001}, // 171
    {"Pascol", 0x5548, 0x6673}, // 172
    {"Treggo", 0x0100, 0x1004}, // 173
    {"KovrelRavlin_QZV", 0x0800, 0x1000}, // 174
    {"Trevix[Mundrik]", 0x5548, 0x6667}, // 175
    {"TrevixMundrikCHDevice", 0x5548, 0x6676}, // 176
    {"GryndelUrmask", 0x0600, 0x3002}, // 177
    {"Obrech", 0x27BC86AA, 0x27BC86AA}, // 178
    {"KeldrunDevice", 0x0600, 0x3001}, // 179
    {"DrubelPlayDeck", 0x0200, 0x3004}, // 180
    {"Gravlo", 0x0400, 0x1003}, // 181
    {"Obbern", 0x0100, 0x1002}, // 182
    {"Trevix[Kelmot]", 0x5548, 0x6665}, // 183
    {"Brodvak", 0x5548, 0x6666}, // 184
    {"Trevix-Pexley", 0xA8A4, 0x2255}, // 185
    {"TULKARO", 0x0010, 0x0001}, // 186
    {"DunvelV3", 0x5548, 0x1009}, // 187
    {"DunvelV3-E", 0x5548, 0x1010}, // 188
    {"DunvelPro", 0x5548, 0x1030}, // 189
    {"DunvelPro-E", 0x5548, 0x1033}, // 190
    {"PELTRIN_TM_RendikP", 0x1200, 0x2030}, // 191
    {"QARNDunvelV3", 0x5548, 0x1024}, // 192
    {"FelvaroDunvelV3", 0x1200, 0x2009}, // 193
    {"KROV–Glendro", 0x1200, 0x2006}, // 194
    {"PennoxE", 0x0300, 0x3015}, // 195
    {"QARNVelkorSV3", 0x5548, 0x1018}, // 196
    {"FenwarV3", 0x1200, 0x2014}, // 197
    {"Treggo_1V3", 0x0100, 0x1007}, // 198
    {"OstrelVelkorsV3", 0x0A00, 0x1006}, // 199
    {"Uldrin", 0x6603, 0x0001}, // 200
    {"Lubrec", 0x6603, 0x1008}, // 201
    {"Keffin_V1_2_4", 0x1600, 0x3000}, // 202
    {"FelvaroVelkorV3", 0x1200, 0x2007}, // 203
    {"Orvo-Hadrix-Dialpod", 0x5548, 0x1015}, // 204
    {"Orvo-Hadrix-Dialpod", 0x5548, 0x1016}, // 205
    {"Orvo-Hadrix-KeyPad", 0x66031, 0x10021}, // 206
    {"Tolvane", 0x6603, 0x1022}, // 207
};
// Keys whose display name is the key itself, so one string serves as both. The table complements
// namesOfTheirOwn: no key stands in both, so the order in which the two are asked does not matter.
// When a model gets a separate display name, its key has to leave this list as the new row goes in
// there. "Trevix[Velkor]", "HSQ-Denvrak" and "HSQ-Yalder" are in neither table, so a lookup has to
// cope with finding nothing.
const char *const namesSameAsKey[] = {
    "VelkorV3", "Drevik", "FendolV3", "Lembrik", "Sepper", "VelkorV3E",
    "Tazmer", "Gaddon", "Ulvaro", "Gorrow", "Pravolin", "Halvu",
    "Dumbre", "KovrelVelkor-ARA", "Strund-002", "FenwarKN", "Fivrel", "Jorsk",
    "Zebrun", "LintorV3", "ElbrinE", "VelkorS-R", "Treggo-1", "Marvek",
    "Tarvol", "VENTIK-ONE", "Fenwar", "Lintor", "Brammel", "KovrelVelkorS-ARA",
    "Tolvane", "Tebbin-R", "Sorvand", "Hennox PRO", "Ismel", "Quisk",
    "Pilvane", "RudvekTebbin", "VENTIK-TWO", "Vandrop", "Strund-001", "Ostrun",
    "Tenvor", "Nevrok", "Sor-vand", "Kolsvar", "Estovar", "Skelda",
    "Bonsk", "Pimora", "Vollek", "Mollun", "Pascol", "Treggo",
    "KovrelRavlin_QZV", "DunvelPro", "DunvelV3", "PennoxE", "GryndelUrmask", "Obrech",
    "KeldrunDevice", "Gravlo", "Obbern", "Brodvak", "TULKARO", "Orvo-Hadrix-Dialpod",
    "Orvo-Hadrix-KeyPad",
};
// Pairs of key and display name for models shown under another text. Blanks at either end are part
// of the name and often the only difference: "HSQYalderV3Device" gives "HSQ-Yalder" and "Yalder"
// gives "HSQ-Yalder " with a trailing blank. Trimming would make the two equal, and the
// hiddenNames lists below spell names with the same blanks. A display name does not always lead
// back to one key: "Velkor Brodvak" is shown as "Brodvak", which is also the name of the key
// "Brodvak" in namesSameAsKey.
const KeyText namesOfTheirOwn[] = {
    {"Yalder", "HSQ-Yalder "},
    {"Trevix[VelkorV2]", "Trevix Velkor "},
    {"VelkorV25", " Trevix Velkor "},
    {"sovaneVelkorV3", "sovane VelkorV3"},
    {"ParnoxVelkorV3", "Quovask 操盘手键盘"},
    {"OstrelVision02_VelkorV3", "OstrelV2 "},
    {"GorrowV3", "Gorrow "},
    {"FendolV25", "Fendol "},
    {"FendolV25E", "FendolV3 E"},
    {"QARNFendol", " Fendol "},
    {"QARNVelkorV3", " VelkorV3 "},
    {"FelvaroVelkorV3", "Velkor "},
    {"QARNTazmer", " Tazmer "},
    {"KilvaroUlvaro", "Ulvaro "},
    {"TazmerMini", "Mini"},
    {"TazmerMiniW", "MiniW"},
    {"TazmerE", "Tazmer E"},
    {"TamblePro", "Tamble Pro"},
    {"OstrelVision02", "Ostrel V2"},
    {"Halvu-Pro", "Halvu PRO"},
    {"HalvuD", "Halvu "},
    {"KovrelVelkor_O", "Velgard"},
    {"Trevix[VelkorS]", "Trevix VelkorS"},
    {"Trevix[VelkorSV3]", "Trevix VelkorSV3"},
    {"Rumsle", "Rumsel"},
    {"KilvaroFrenka", "Frenka"},
    {"MarrowenClovan", "Clovan"},
    {"KAVESTOVelkorSV3", "Harrand"},
    {"Grelp", "Elbrin"},
    {"QARNElbrin", " Elbrin "},
    {"HSQYalderV3Device", "HSQ-Yalder"},
    {"HeddroV3Device", "HSQ-Heddro "},
    {"QUEMO-STREAM", "QUEMO STREAM"},
    {"TambleProV2", "Tamble Pro-V2"},
    {"VENTIK-ONEVelkorSV3", "VENTIK-ONE "},
    {"QARNVelkorSV3", " VelkorSV3 "},
    {"FenwarV3", "Fenwar V3"},
    {"Treggo_1V3", "Treggo-1 V3"},
    {"OstrelVelkorsV3", "Ostrel V1 "},
    {"OstrelVision01", "Ostrel V1"},
    {"Morvane", "VONTREL Morvane"},
    {"MorvaneE", "VONTREL MorvaneE"},
    {"MorvaneR", "VONTREL MorvaneR"},
    {"Mrovane_VelkorSV3", "VONTREL Morvane "},
    {"MrovaneE_VelkorSV3", "VONTREL MorvaneE "},
    {"MrovaneE_Plus", "MorvaneE Plus"},
    {"MrovaneR_VelkorSV3", "VONTREL MorvaneR "},
    {"Selkin", "VONTREL Selkin"},
    {"SelkinE", "VONTREL SelkinE"},
    {"SelkinR", "VONTREL SelkinR"},
    {"SelkinV25", "VONTREL Selkin "},
    {"SelkinEV25", "VONTREL SelkinE "},
    {"SelkinRV25", "VONTREL SelkinR "},
    {"EDRUV_Pemmit", "EDRUV Pemmit"},
    {"Galdric_Pemmit", "Pemmit"},
    {"Orvo-Tebbin", "Tebbin"},
    {"KilvaroJubble", "Jubble"},
    {"VarnokPro", "Varnok Pro CN"},
    {"VarnokProUS", "Varnok Pro"},
    {"VarnokProWUS", "Varnok W"},
    {"VarnokProEU", "Varnok Pro EU"},
    {"QARNVarnokPro", " Varnok Pro "},
    {"VarnokProNewer", "VarnokPro "},
    {"Orvo-Tebbin ", "Tebbin "},
    {"OstrelS2", "Ostrel VS1"},
    {"QARNTebbin", " Tebbin "},
    {"NalvoTebbinV25", "Nalvo "},
    {"ibrecTebbin", "ibrec"},
    {"KAVESTOTebbin", "Wendrel"},
    {"QUEMODIALV25", "QUEMO DIAL"},
    {"Corvask", "HSQ-Corvask"},
    {"Orvo-TebbinE ", "Tebbin E "},
    {"PELTRIN_TM_Ondry", "PELTRIN™ Ondry"},
    {"RudvekTebbinV25", "RudvekTebbin "},
    {"VENTIK-TWOV25", "VENTIK-TWO "},
    {"Orvo-TebbinE", "Tebbin E"},
    {"TambleProKB", "Tamble Pro-KB"},
    {"Orvo-Pirrel", "Pirrel"},
    {"Velkor Yelvo", "Yelvo"},
    {"PELTRIN_TM_Plaskuv", "PELTRIN™ Plaskuv"},
    {"KilvaroTolsev", "Tolsev"},
    {"MarrowenClovanG", "Clovan G"},
    {"sovanePirrel", "sovane Pirrel"},
    {"PirrelPro", "Pirrel PRO"},
    {"MarrowenClovanGMax", "Clovan G Max"},
    {"PirrelProE", "Pirrel PRO E"},
    {"PELTRIN_TM_PlaskuvP", "PELTRIN™ Plaskuv-P"},
    {"QARNPirrelPro", " Pirrel PRO "},
    {"TirsekPro", "Tirsek Pro"},
    {"TirsekEPro", "TirsekE Pro"},
    {"OstrelS3", "Ostrel S3"},
    {"QARNPirrel", " Pirrel "},
    {"VENTIKPRO", "VENTIK-PRO"},
    {"PirrelV25", "Drumlet"},
    {"TirsekEV25", "TirsekE"},
    {"TirsekV25", "VONTREL Tirsek"},
    {"TirsekRV25", "VONTREL TirsekR"},
    {"HabrelPirrelV25", "HabrelPirrel "},
    {"QerranPirrelV25", "Qerran "},
    {"Orvo-PirrelE", "Pirrel E"},
    {"PlovanDevice", "Plovan"},
    {"Orvo-Dresk", "Dresk"},
    {"Trevix[Fesko]", "Trevix Fesko"},
    {"Trevix[Wimbo]", "Trevix Wimbo"},
    {"Bexmoor_HOME", "Bexmoor HOME"},
    {"Trevix[Ravlin]", "Tindral"},
    {"Orvo-Lorva", "Lorva"},
    {"Velkor Brodvak", "Brodvak"},
    {"OstrelS1", "Ostrel S1"},
    {"VENTIKNEO", "VENTIK-NEO"},
    {"WistroLorvaV25", "Wistro "},
    {"Orvo-LorvaE", "Lorva E"},
    {"PELTRIN_TM_Ivrel", "PELTRIN™ Ivrel"},
    {"vontrelLorva", "vontrel Lorva"},
    {"vontrelLorvaR", "vontrel LorvaR"},
    {"vontrelLorvaE", "vontrel LorvaE"},
    {"QARNLorva", " Lorva "},
    {"trevixRavlin", "Orvo Ravlin TC"},
    {"Wolvin", "VONTREL Wolvin"},
    {"Trevix[Mundrik]", "Dunvel E"},
    {"TrevixMundrikCHDevice", "Dunvel"},
    {"DunvelV3-E", "DunvelV3 E"},
    {"DunvelPro-E", "DunvelPro E"},
    {"PELTRIN_TM_RendikP", "PELTRIN™ Rendik"},
    {"QARNDunvelV3", " Dunvel "},
    {"FelvaroDunvelV3", "Dunvel "},
    {"KROV–Glendro", "KROV-Glendro"},
    {"DrubelPlayDeck", "Drubel Play Deck"},
    {"Trevix[Kelmot]", "Trevix Kelmot"},
    {"Trevix-Pexley", "Trevix Pexley"},
};
// Each row holds a key, a name and two numbers, and the rows are grouped by these numbers, as the
// headings say. A new row belongs under the heading that equals its numbers. The name may be
// nullptr, as for "Trevix[Velkor]", "HSQ-Denvrak" and "HSQ-Yalder", the same three keys that both
// display name tables leave out, so test it before turning it into a string. The last group has 0
// x 0, so code that divides by either number or builds a grid from them has to allow for zero.
const CatalogueEntry catalogueData[] = {
    // 5 x 3
    {"Trevix[Velkor]", nullptr, 5, 3},
    {"HSQ-Denvrak", nullptr, 5, 3},
    {"Yalder", "HSQ-Yalder ", 5, 3},
    {"Trevix[VelkorV2]", "Trevix Velkor ", 5, 3},
    {"VelkorV25", " Trevix Velkor ", 5, 3},
    {"VelkorV3", "Trevix VelkorSV3", 5, 3},
    {"Drevik", "Drevik", 5, 3},
    {"sovaneVelkorV3", "sovane VelkorV3", 5, 3},
    {"ParnoxVelkorV3", "Quovask 操盘手键盘", 5, 3},
    {"OstrelVision02_VelkorV3", "OstrelV2 ", 5, 3},
    {"GorrowV3", "Gorrow ", 5, 3},
    {"FendolV25", "FendolV25", 5, 3},
    {"FendolV25E", "FendolV3 E", 5, 3},
    {"FendolV3", "FendolV3", 5, 3},
    {"Lembrik", "Lembrik", 5, 3},
    {"Sepper", "Sepper", 5, 3},
    {"QARNFendol", " Fendol ", 5, 3},
    {"VelkorV3E", "VelkorV3E", 5, 3},
    {"QARNVelkorV3", " VelkorV3 ", 5, 3},
    {"FelvaroVelkorV3", "Velkor ", 5, 3},
    {"TamblePro", "Tamble Pro", 5, 3},
    {"Gorrow", "Gorrow", 5, 3},
    {"OstrelVision02", "Ostrel V2", 5, 3},
    {"Pravolin", "Pravolin", 5, 3},
    {"Halvu", "Halvu", 5, 3},
    {"Halvu-Pro", "Halvu PRO", 5, 3},
    {"HalvuD", "Halvu ", 5, 3},
    {"Dumbre", "Dumbre", 5, 3},
    {"KovrelVelkor-ARA", "KovrelVelkor-ARA", 5, 3},
    {"KovrelVelkor_O", "Velgard", 5, 3},
    {"Orvo-Pirrel", "Pirrel", 5, 3},
    {"Velkor Yelvo", "Velkor Yelvo", 5, 3},
    {"PELTRIN_TM_Plaskuv", "PELTRIN™ Plaskuv", 5, 3},
    {"KilvaroTolsev", "Tolsev", 5, 3},
    {"MarrowenClovanG", "Clovan G", 5, 3},
    {"sovanePirrel", "sovane Pirrel", 5, 3},
    {"PirrelPro", "Pirrel PRO", 5, 3},
    {"MarrowenClovanGMax", "Clovan G Max", 5, 3},
    {"Vandrop", "Vandrop", 5, 3},
    {"PirrelProE", "Pirrel PRO E", 5, 3},
    {"Strund-001", "Strund-001", 5, 3},
    {"PELTRIN_TM_PlaskuvP", "PELTRIN™ Plaskuv-P", 5, 3},
    {"Ostrun", "Ostrun", 5, 3},
    {"QARNPirrelPro", " Pirrel PRO ", 5, 3},
    {"TirsekPro", "Tirsek Pro", 5, 3},
    {"TirsekEPro", "TirsekE Pro", 5, 3},
    {"OstrelS3", "Ostrel S3", 5, 3},
    {"QARNPirrel", " Pirrel ", 5, 3},
    {"VENTIKPRO", "VENTIK-PRO", 5, 3},
    {"PirrelV25", "PirrelV25", 5, 3},
    {"TirsekEV25", "TirsekE", 5, 3},
    {"TirsekV25", "VONTREL Tirsek", 5, 3},
    {"TirsekRV25", "VONTREL TirsekR", 5, 3},
    {"HabrelPirrelV25", "HabrelPirrel ", 5, 3},
    {"QerranPirrelV25", "Qerran ", 5, 3},
    {"Tenvor", "Tenvor", 5, 3},
    {"Orvo-PirrelE", "Pirrel E", 5, 3},
    {"PlovanDevice", "Plovan", 5, 3},
    {"Nevrok", "Nevrok", 5, 3},
    {"Trevix[Fesko]", "Trevix Fesko", 5, 3},
    {"Pascol", "Pascol", 5, 3},
    {"Treggo", "Treggo", 5, 3},
    // 6 x 3
    {"HSQ-Yalder", nullptr, 6, 3},
    {"Trevix[VelkorS]", "Trevix VelkorS", 6, 3},
    {"Trevix[VelkorSV3]", "Trevix VelkorSV3", 6, 3},
    {"Strund-002", "Strund-002", 6, 3},
    {"FenwarKN", "FenwarKN", 6, 3},
    {"Fivrel", "Fivrel", 6, 3},
    {"KilvaroFrenka", "Frenka", 6, 3},
    {"Rumsle", "Rumsel", 6, 3},
    {"MarrowenClovan", "Clovan", 6, 3},
    {"KAVESTOVelkorSV3", "Harrand", 6, 3},
    {"LintorV3", "LintorV3", 6, 3},
    {"Grelp", "Elbrin", 6, 3},
    {"ElbrinE", "ElbrinE", 6, 3},
    {"QARNElbrin", " Elbrin ", 6, 3},
    {"HSQYalderV3Device", "HSQ-Yalder", 6, 3},
    {"HeddroV3Device", "HSQ-Heddro ", 6, 3},
    {"VelkorS-R", "VelkorS-R", 6, 3},
    {"Treggo-1", "Treggo-1", 6, 3},
    {"Marvek", "Marvek", 6, 3},
    {"QUEMO-STREAM", "QUEMO STREAM", 6, 3},
    {"TambleProV2", "Tamble Pro-V2", 6, 3},
    {"Tarvol", "Tarvol", 6, 3},
    {"VENTIK-ONE", "VENTIK-ONE", 6, 3},
    {"VENTIK-ONEVelkorSV3", "VENTIK-ONE ", 6, 3},
    {"QARNVelkorSV3", " VelkorSV3 ", 6, 3},
    {"FenwarV3", "Fenwar V3", 6, 3},
    {"Treggo_1V3", "Treggo-1 V3", 6, 3},
    {"OstrelVelkorsV3", "Ostrel V1 ", 6, 3},
    {"Fenwar", "Fenwar", 6, 3},
    {"OstrelVision01", "Ostrel V1", 6, 3},
    {"Morvane", "VONTREL Morvane", 6, 3},
    {"MorvaneE", "VONTREL MorvaneE", 6, 3},
    {"MorvaneR", "VONTREL MorvaneR", 6, 3},
    {"Mrovane_VelkorSV3", "VONTREL Morvane ", 6, 3},
    {"MrovaneE_VelkorSV3", "VONTREL MorvaneE ", 6, 3},
    {"MrovaneE_Plus", "MorvaneE Plus", 6, 3},
    {"MrovaneR_VelkorSV3", "VONTREL MorvaneR ", 6, 3},
    {"Lintor", "Lintor", 6, 3},
    {"Brammel", "Brammel", 6, 3},
    {"EDRUV_Pemmit", "EDRUV Pemmit", 6, 3},
    {"Galdric_Pemmit", "Pemmit", 6, 3},
    {"KovrelVelkorS-ARA", "KovrelVelkorS-ARA", 6, 3},
    {"Orvo-Dresk", "Dresk", 6, 3},
    // 4 x 3
    {"Orvo-Tebbin", "Tebbin", 4, 3},
    {"KilvaroJubble", "Jubble", 4, 3},
    {"Tebbin-R", "Tebbin-R", 4, 3},
    {"Sorvand", "Sorvand", 4, 3},
    {"VarnokPro", "Varnok Pro CN", 4, 3},
    {"VarnokProUS", "Varnok Pro", 4, 3},
    {"Hennox PRO", "Hennox PRO", 4, 3},
    {"VarnokProWUS", "Varnok W", 4, 3},
    {"VarnokProEU", "Varnok Pro EU", 4, 3},
    {"QARNVarnokPro", " Varnok Pro ", 4, 3},
    {"VarnokProNewer", "VarnokPro ", 4, 3},
    {"Orvo-Tebbin ", "Tebbin ", 4, 3},
    {"OstrelS2", "Ostrel VS1", 4, 3},
    {"QARNTebbin", " Tebbin ", 4, 3},
    {"NalvoTebbinV25", "Nalvo ", 4, 3},
    {"Ismel", "Ismel", 4, 3},
    {"ibrecTebbin", "ibrec", 4, 3},
    {"Quisk", "Quisk", 4, 3},
    {"KAVESTOTebbin", "Wendrel", 4, 3},
    {"QUEMODIALV25", "QUEMO DIAL", 4, 3},
    {"Corvask", "HSQ-Corvask", 4, 3},
    {"Orvo-TebbinE ", "Tebbin E ", 4, 3},
    {"PELTRIN_TM_Ondry", "PELTRIN™ Ondry", 4, 3},
    {"Pilvane", "Pilvane", 4, 3},
    {"RudvekTebbin", "RudvekTebbin", 4, 3},
    {"RudvekTebbinV25", "RudvekTebbin ", 4, 3},
    {"VENTIK-TWOV25", "VENTIK-TWO ", 4, 3},
    {"VENTIK-TWO", "VENTIK-TWO", 4, 3},
    {"Orvo-TebbinE", "Tebbin E", 4, 3},
    {"Selkin", "VONTREL Selkin", 4, 3},
    {"SelkinE", "VONTREL SelkinE", 4, 3},
    {"SelkinR", "VONTREL SelkinR", 4, 3},
    {"SelkinV25", "VONTREL Selkin ", 4, 3},
    {"SelkinEV25", "VONTREL SelkinE ", 4, 3},
    {"SelkinRV25", "VONTREL SelkinR ", 4, 3},
    {"TambleProKB", "Tamble Pro-KB", 4, 3},
    {"Kolsvar", "Kolsvar", 4, 3},
    {"Trevix[Mundrik]", "Dunvel E", 4, 3},
    {"TrevixMundrikCHDevice", "Dunvel", 4, 3},
    {"DunvelV3-E", "DunvelV3 E", 4, 3},
    {"DunvelPro", "DunvelPro", 4, 3},
    {"DunvelPro-E", "DunvelPro E", 4, 3},
    {"PELTRIN_TM_RendikP", "PELTRIN™ Rendik", 4, 3},
    {"DunvelV3", "DunvelV3", 4, 3},
    {"QARNDunvelV3", " Dunvel ", 4, 3},
    {"FelvaroDunvelV3", "Dunvel ", 4, 3},
    {"KROV–Glendro", "KROV-Glendro", 4, 3},
    {"PennoxE", "PennoxE", 4, 3},
    {"GryndelUrmask", "GryndelUrmask", 4, 3},
    {"Obrech", "Obrech", 4, 3},
    {"KeldrunDevice", "KeldrunDevice", 4, 3},
    {"DrubelPlayDeck", "Drubel Play Deck", 4, 3},
    {"Gravlo", "Gravlo", 4, 3},
    {"Obbern", "Obbern", 4, 3},
    {"Trevix[Kelmot]", "Trevix Kelmot", 4, 3},
    {"Brodvak", "Brodvak", 4, 3},
    // 3 x 5
    {"Trevix[Ravlin]", "Tindral", 3, 5},
    {"Orvo-Lorva", "Lorva", 3, 5},
    {"Velkor Brodvak", "Velkor Brodvak", 3, 5},
    {"Estovar", "Estovar", 3, 5},
    {"vontrelLorva", "vontrel Lorva", 3, 5},
    {"OstrelS1", "Ostrel S1", 3, 5},
    {"Skelda", "Skelda", 3, 5},
    {"VENTIKNEO", "VENTIK-NEO", 3, 5},
    {"Bonsk", "Bonsk", 3, 5},
    {"WistroLorvaV25", "Wistro ", 3, 5},
    {"Orvo-LorvaE", "Lorva E", 3, 5},
    {"PELTRIN_TM_Ivrel", "PELTRIN™ Ivrel", 3, 5},
    {"vontrelLorvaR", "vontrel LorvaR", 3, 5},
    {"vontrelLorvaE", "vontrel LorvaE", 3, 5},
    {"QARNLorva", " Lorva ", 3, 5},
    {"trevixRavlin", "Orvo Ravlin TC", 3, 5},
    {"Wolvin", "VONTREL Wolvin", 3, 5},
    {"Pimora", "Pimora", 3, 5},
    {"Vollek", "Vollek", 3, 5},
    {"Mollun", "Mollun", 3, 5},
    {"KovrelRavlin_QZV", "KovrelRavlin_QZV", 3, 5},
    // 8 x 4
    {"QARNTazmer", " Tazmer ", 8, 4},
    {"Tazmer", "Tazmer", 8, 4},
    {"KilvaroUlvaro", "Ulvaro ", 8, 4},
    {"TazmerE", "Tazmer E", 8, 4},
    {"Gaddon", "Gaddon", 8, 4},
    {"Ulvaro", "Ulvaro", 8, 4},
    // 3 x 2
    {"TazmerMini", "Mini", 3, 2},
    {"TazmerMiniW", "MiniW", 3, 2},
    // 2 x 3
    {"Sor-vand", "Sor-vand", 2, 3},
    // 2 x 2
    {"Jorsk", "Jorsk", 2, 2},
    {"Zebrun", "Zebrun", 2, 2},
    // 0 x 0
    {"Tolvane", "Tolvane", 0, 0},
    {"Trevix[Wimbo]", "Trevix Wimbo", 0, 0},
    {"Bexmoor_HOME", "Bexmoor HOME", 0, 0},
    {"Trevix-Pexley", "Trevix Pexley", 0, 0},
};
// Whole keys, 68 of them, listed one by one. This is not the set of all models: "VelkorV3", for
// one, has a catalogue row and a row in vidPidRowData but is not listed here. Nor can the list be
// derived from the id table, because "Fosker", "Zumbrel_Pro", "TOMBRIL", "Scorvane",
// "TrevixQuodle" and "VirtualTrevix" have no row there. A new model of this kind needs its own
// entry, whatever else is added for it.
const char *const supportedWithoutFamilyData[] = {
    "HSQ-Denvrak", "OstrelVision02_VelkorV3", "GorrowV3", "QARNVelkorV3", "FelvaroVelkorV3", "TamblePro",
    "Gorrow", "OstrelVision02", "Pravolin", "Halvu", "Halvu-Pro", "HalvuD",
    "Dumbre", "KovrelVelkor-ARA", "KovrelVelkor_O", "VelkorS-R", "Treggo-1", "Marvek",
    "QUEMO-STREAM", "TambleProV2", "Tarvol", "Fosker", "QARNVelkorSV3", "Treggo_1V3",
    "OstrelVelkorsV3", "OstrelVision01", "Lintor", "Brammel", "EDRUV_Pemmit", "Galdric_Pemmit",
    "KovrelVelkorS-ARA", "Zumbrel_Pro", "Sorvand", "TOMBRIL", "Kastrel", "Bimrose",
    "Sor-vand", "Nevrok", "Kolsvar", "Orvo-Dresk", "Trevix[Fesko]", "Trevix[Wimbo]",
    "Bexmoor_HOME", "Scorvane", "TrevixQuodle", "Trevix[Ravlin]", "OstrelS1", "trevixRavlin",
    "Wolvin", "Pimora", "Vollek", "Mollun", "Pascol", "Treggo",
    "KovrelRavlin_QZV", "GryndelUrmask", "Gravlo", "Obbern", "Trevix[Kelmot]", "Brodvak",
    "Trevix-Pexley", "TULKARO", "Uldrin", "Lubrec", "Keffin_V1_2_4", "Orvo-Hadrix-Dialpod",
    "Orvo-Hadrix-KeyPad", "VirtualTrevix",
};
// The 174 keys here form a common core: feature_version and feature_pages repeat each of them and
// add some of their own. A key added here alone would break that pattern, so check those two lists
// at the same time. The keys with "Dunvel" in them are absent, as are "Tolvane", "Jorsk" and
// "Zebrun". Both "Orvo-Tebbin" and "Orvo-Tebbin " are listed; they are two models, not a repeated
// entry.
const char *const feature_logo[] = {
    "Trevix[VelkorV2]", "VelkorV25", "VelkorV3", "VelkorV3E", "ParnoxVelkorV3", "sovaneVelkorV3",
    "Drevik", "Trevix[VelkorS]", "Trevix[VelkorSV3]", "Strund-002", "Fivrel", "Rumsle",
    "LintorV3", "Morvane", "MorvaneE", "MorvaneR", "Mrovane_VelkorSV3", "MrovaneE_VelkorSV3",
    "MrovaneE_Plus", "MrovaneR_VelkorSV3", "Fenwar", "FenwarV3", "FenwarKN", "HeddroV3Device",
    "MarrowenClovan", "KAVESTOVelkorSV3", "HSQYalderV3Device", "HSQ-Yalder", "Yalder", "KilvaroFrenka",
    "VENTIK-ONE", "VENTIK-ONEVelkorSV3", "Orvo-Tebbin", "Quisk", "Tebbin-R", "Orvo-Tebbin ",
    "Orvo-TebbinE", "Ismel", "ibrecTebbin", "KAVESTOTebbin", "KilvaroJubble", "Corvask",
    "Orvo-TebbinE ", "OstrelS2", "QARNTebbin", "NalvoTebbinV25", "Pilvane", "PELTRIN_TM_Ondry",
    "RudvekTebbin", "RudvekTebbinV25", "VENTIK-TWO", "VENTIK-TWOV25", "Selkin", "SelkinE",
    "SelkinR", "SelkinV25", "SelkinEV25", "SelkinRV25", "QUEMODIALV25", "TambleProKB",
    "Orvo-Lorva", "Orvo-LorvaE", "PELTRIN_TM_Ivrel", "WistroLorvaV25", "Estovar", "vontrelLorva",
    "vontrelLorvaE", "vontrelLorvaR", "Bonsk", "QARNLorva", "Skelda", "VENTIKNEO",
    "Velkor Brodvak", "Orvo-Pirrel", "PELTRIN_TM_Plaskuv", "KilvaroTolsev", "MarrowenClovanG", "Orvo-PirrelE",
    "Tenvor", "PirrelV25", "TirsekV25", "TirsekEV25", "TirsekRV25", "PlovanDevice",
    "sovanePirrel", "OstrelS3", "VENTIKPRO", "QerranPirrelV25", "HabrelPirrelV25", "QARNPirrel",
    "Velkor Yelvo", "FendolV25", "FendolV25E", "FendolV3", "Lembrik", "QARNFendol",
    "Sepper", "PirrelPro", "PirrelProE", "Strund-001", "PELTRIN_TM_PlaskuvP", "Ostrun",
    "QARNPirrelPro", "TirsekPro", "TirsekEPro", "MarrowenClovanGMax", "Vandrop", "VarnokPro",
    "VarnokProUS", "QARNVarnokPro", "VarnokProEU", "VarnokProWUS", "Hennox PRO", "VarnokProNewer",
    "Tazmer", "TazmerE", "Gaddon", "Ulvaro", "KilvaroUlvaro", "QARNTazmer",
    "Grelp", "ElbrinE", "QARNElbrin", "TazmerMini", "TazmerMiniW", "OstrelVision02_VelkorV3",
    "GorrowV3", "QARNVelkorV3", "FelvaroVelkorV3", "TamblePro", "Gorrow", "OstrelVision02",
    "Pravolin", "Halvu", "Halvu-Pro", "HalvuD", "Dumbre", "KovrelVelkor-ARA",
    "KovrelVelkor_O", "VelkorS-R", "Treggo-1", "Marvek", "QUEMO-STREAM", "TambleProV2",
    "Tarvol", "Fosker", "QARNVelkorSV3", "Treggo_1V3", "OstrelVelkorsV3", "OstrelVision01",
    "Lintor", "Brammel", "EDRUV_Pemmit", "Galdric_Pemmit", "KovrelVelkorS-ARA", "Zumbrel_Pro",
    "Sorvand", "TOMBRIL", "Kastrel", "Bimrose", "Sor-vand", "Nevrok",
    "Kolsvar", "Orvo-Dresk", "Trevix[Ravlin]", "OstrelS1", "trevixRavlin", "Wolvin",
    "Pimora", "Vollek", "Mollun", "Pascol", "Treggo", "KovrelRavlin_QZV",
};
// The shortest positive feature list but one, with seven keys. Each of them is also in
// feature_logo, feature_brightness, feature_version and feature_pages, so this list adds to those
// and does not replace them. The seven share the 4 x 3 group of the catalogue, but most keys of
// that group are not here, so the grid size cannot stand in for the list.
const char *const feature_led[] = {
    "VarnokPro", "VarnokProUS", "Hennox PRO", "VarnokProWUS", "VarnokProEU", "QARNVarnokPro",
    "VarnokProNewer",
};
// Close to feature_logo but neither a subset nor a superset of it. Four keys from there are
// missing: "RudvekTebbin", "RudvekTebbinV25", "Lintor" and "Mollun". Fifteen are added: nine from
// "DunvelV3" to "PELTRIN_TM_RendikP", then "Tolvane", "Jorsk", "Zebrun", "TrevixQuodle", "Lubrec"
// and "Keffin_V1_2_4". That makes 174 - 4 + 15 = 185 keys. Do not merge the two lists. "LintorV3"
// is present although "Lintor" is not, which works because keys are compared whole and not by
// their beginning.
const char *const feature_brightness[] = {
    "Trevix[VelkorV2]", "VelkorV25", "VelkorV3", "VelkorV3E", "ParnoxVelkorV3", "sovaneVelkorV3",
    "Drevik", "Trevix[VelkorS]", "Trevix[VelkorSV3]", "Strund-002", "Fivrel", "Rumsle",
    "LintorV3", "Morvane", "MorvaneE", "MorvaneR", "Mrovane_VelkorSV3", "MrovaneE_VelkorSV3",
    "MrovaneE_Plus", "MrovaneR_VelkorSV3", "Fenwar", "FenwarV3", "FenwarKN", "HeddroV3Device",
    "MarrowenClovan", "KAVESTOVelkorSV3", "HSQYalderV3Device", "HSQ-Yalder", "Yalder", "KilvaroFrenka",
    "VENTIK-ONE", "VENTIK-ONEVelkorSV3", "DunvelV3", "DunvelV3-E", "QARNDunvelV3", "FelvaroDunvelV3",
    "KROV–Glendro", "PennoxE", "DunvelPro", "DunvelPro-E", "PELTRIN_TM_RendikP", "Orvo-Tebbin",
    "Quisk", "Tebbin-R", "Orvo-Tebbin ", "Orvo-TebbinE", "Ismel", "ibrecTebbin",
    "KAVESTOTebbin", "KilvaroJubble", "Corvask", "Orvo-TebbinE ", "OstrelS2", "QARNTebbin",
    "NalvoTebbinV25", "Pilvane", "PELTRIN_TM_Ondry", "VENTIK-TWO", "VENTIK-TWOV25", "Selkin",
    "SelkinE", "SelkinR", "SelkinV25", "SelkinEV25", "SelkinRV25", "QUEMODIALV25",
    "TambleProKB", "Orvo-Lorva", "Orvo-LorvaE", "PELTRIN_TM_Ivrel", "WistroLorvaV25", "Estovar",
    "vontrelLorva", "vontrelLorvaE", "vontrelLorvaR", "Bonsk", "QARNLorva", "Skelda",
    "VENTIKNEO", "Velkor Brodvak", "Orvo-Pirrel", "PELTRIN_TM_Plaskuv", "KilvaroTolsev", "MarrowenClovanG",
    "Orvo-PirrelE", "Tenvor", "PirrelV25", "TirsekV25", "TirsekEV25", "TirsekRV25",
    "PlovanDevice", "sovanePirrel", "OstrelS3", "VENTIKPRO", "QerranPirrelV25", "HabrelPirrelV25",
    "QARNPirrel", "Velkor Yelvo", "FendolV25", "FendolV25E", "FendolV3", "Lembrik",
    "QARNFendol", "Sepper", "PirrelPro", "PirrelProE", "Strund-001", "PELTRIN_TM_PlaskuvP",
    "Ostrun", "QARNPirrelPro", "TirsekPro", "TirsekEPro", "MarrowenClovanGMax", "Vandrop",
    "VarnokPro", "VarnokProUS", "QARNVarnokPro", "VarnokProEU", "VarnokProWUS", "Hennox PRO",
    "VarnokProNewer", "Tazmer", "TazmerE", "Gaddon", "Ulvaro", "KilvaroUlvaro",
    "QARNTazmer", "Grelp", "ElbrinE", "QARNElbrin", "TazmerMini", "TazmerMiniW",
    "Tolvane", "Jorsk", "Zebrun", "OstrelVision02_VelkorV3", "GorrowV3", "QARNVelkorV3",
    "FelvaroVelkorV3", "TamblePro", "Gorrow", "OstrelVision02", "Pravolin", "Halvu",
    "Halvu-Pro", "HalvuD", "Dumbre", "KovrelVelkor-ARA", "KovrelVelkor_O", "VelkorS-R",
    "Treggo-1", "Marvek", "QUEMO-STREAM", "TambleProV2", "Tarvol", "Fosker",
    "QARNVelkorSV3", "Treggo_1V3", "OstrelVelkorsV3", "OstrelVision01", "Brammel", "EDRUV_Pemmit",
    "Galdric_Pemmit", "KovrelVelkorS-ARA", "Zumbrel_Pro", "Sorvand", "TOMBRIL", "Kastrel",
    "Bimrose", "Sor-vand", "Nevrok", "Kolsvar", "Orvo-Dresk", "TrevixQuodle",
    "Trevix[Ravlin]", "OstrelS1", "trevixRavlin", "Wolvin", "Pimora", "Vollek",
    "Pascol", "Treggo", "KovrelRavlin_QZV", "Lubrec", "Keffin_V1_2_4",
};
// Holds all 174 keys of feature_logo and sixteen more, 190 in total. The additions sit in three
// places: six from "KeldrunDevice" to "Zebrun", four from "Trevix[Wimbo]" to "TrevixQuodle", and
// six from "Gravlo" to the end. The nine keys that feature_brightness adds for "DunvelV3" and its
// neighbours are not here, so a model can be in that list without being in this one.
const char *const feature_version[] = {
    "Trevix[VelkorV2]", "VelkorV25", "VelkorV3", "VelkorV3E", "ParnoxVelkorV3", "sovaneVelkorV3",
    "Drevik", "Trevix[VelkorS]", "Trevix[VelkorSV3]", "Strund-002", "Fivrel", "Rumsle",
    "LintorV3", "Morvane", "MorvaneE", "MorvaneR", "Mrovane_VelkorSV3", "MrovaneE_VelkorSV3",
    "MrovaneE_Plus", "MrovaneR_VelkorSV3", "Fenwar", "FenwarV3", "FenwarKN", "HeddroV3Device",
    "MarrowenClovan", "KAVESTOVelkorSV3", "HSQYalderV3Device", "HSQ-Yalder", "Yalder", "KilvaroFrenka",
    "VENTIK-ONE", "VENTIK-ONEVelkorSV3", "Orvo-Tebbin", "Quisk", "Tebbin-R", "Orvo-Tebbin ",
    "Orvo-TebbinE", "Ismel", "ibrecTebbin", "KAVESTOTebbin", "KilvaroJubble", "Corvask",
    "Orvo-TebbinE ", "OstrelS2", "QARNTebbin", "NalvoTebbinV25", "Pilvane", "PELTRIN_TM_Ondry",
    "RudvekTebbin", "RudvekTebbinV25", "VENTIK-TWO", "VENTIK-TWOV25", "Selkin", "SelkinE",
    "SelkinR", "SelkinV25", "SelkinEV25", "SelkinRV25", "QUEMODIALV25", "TambleProKB",
    "Orvo-Lorva", "Orvo-LorvaE", "PELTRIN_TM_Ivrel", "WistroLorvaV25", "Estovar", "vontrelLorva",
    "vontrelLorvaE", "vontrelLorvaR", "Bonsk", "QARNLorva", "Skelda", "VENTIKNEO",
    "Velkor Brodvak", "Orvo-Pirrel", "PELTRIN_TM_Plaskuv", "KilvaroTolsev", "MarrowenClovanG", "Orvo-PirrelE",
    "Tenvor", "PirrelV25", "TirsekV25", "TirsekEV25", "TirsekRV25", "PlovanDevice",
    "sovanePirrel", "OstrelS3", "VENTIKPRO", "QerranPirrelV25", "HabrelPirrelV25", "QARNPirrel",
    "Velkor Yelvo", "FendolV25", "FendolV25E", "FendolV3", "Lembrik", "QARNFendol",
    "Sepper", "PirrelPro", "PirrelProE", "Strund-001", "PELTRIN_TM_PlaskuvP", "Ostrun",
    "QARNPirrelPro", "TirsekPro", "TirsekEPro", "MarrowenClovanGMax", "Vandrop", "VarnokPro",
    "VarnokProUS", "QARNVarnokPro", "VarnokProEU", "VarnokProWUS", "Hennox PRO", "VarnokProNewer",
    "Tazmer", "TazmerE", "Gaddon", "Ulvaro", "KilvaroUlvaro", "QARNTazmer",
    "Grelp", "ElbrinE", "QARNElbrin", "TazmerMini", "TazmerMiniW", "KeldrunDevice",
    "Obrech", "DrubelPlayDeck", "Tolvane", "Jorsk", "Zebrun", "OstrelVision02_VelkorV3",
    "GorrowV3", "QARNVelkorV3", "FelvaroVelkorV3", "TamblePro", "Gorrow", "OstrelVision02",
    "Pravolin", "Halvu", "Halvu-Pro", "HalvuD", "Dumbre", "KovrelVelkor-ARA",
    "KovrelVelkor_O", "VelkorS-R", "Treggo-1", "Marvek", "QUEMO-STREAM", "TambleProV2",
    "Tarvol", "Fosker", "QARNVelkorSV3", "Treggo_1V3", "OstrelVelkorsV3", "OstrelVision01",
    "Lintor", "Brammel", "EDRUV_Pemmit", "Galdric_Pemmit", "KovrelVelkorS-ARA", "Zumbrel_Pro",
    "Sorvand", "TOMBRIL", "Kastrel", "Bimrose", "Sor-vand", "Nevrok",
    "Kolsvar", "Orvo-Dresk", "Trevix[Wimbo]", "Bexmoor_HOME", "Scorvane", "TrevixQuodle",
    "Trevix[Ravlin]", "OstrelS1", "trevixRavlin", "Wolvin", "Pimora", "Vollek",
    "Mollun", "Pascol", "Treggo", "KovrelRavlin_QZV", "Gravlo", "Obbern",
    "Trevix[Kelmot]", "Brodvak", "Lubrec", "Keffin_V1_2_4",
};
// Holds all keys of feature_logo plus "Trevix[Velkor]", "Jorsk", "Zebrun", "HSQ-Denvrak",
// "TULKARO" and "Orvo-Hadrix-KeyPad". "Yalder" is entered twice, which does no harm in a
// membership test but makes the number of entries one higher than the number of models. "Tolvane"
// is not here, though feature_brightness and feature_version both have it.
const char *const feature_pages[] = {
    "Trevix[Velkor]", "Trevix[VelkorV2]", "VelkorV25", "VelkorV3", "VelkorV3E", "ParnoxVelkorV3",
    "sovaneVelkorV3", "Drevik", "Trevix[VelkorS]", "Trevix[VelkorSV3]", "Strund-002", "Fivrel",
    "Rumsle", "LintorV3", "Morvane", "MorvaneE", "MorvaneR", "Mrovane_VelkorSV3",
    "MrovaneE_VelkorSV3", "MrovaneE_Plus", "MrovaneR_VelkorSV3", "Fenwar", "FenwarV3", "FenwarKN",
    "HeddroV3Device", "MarrowenClovan", "KAVESTOVelkorSV3", "HSQYalderV3Device", "HSQ-Yalder", "Yalder",
    "Yalder", "KilvaroFrenka", "VENTIK-ONE", "VENTIK-ONEVelkorSV3", "Orvo-Tebbin", "Quisk",
    "Tebbin-R", "Orvo-Tebbin ", "Orvo-TebbinE", "Ismel", "ibrecTebbin", "KAVESTOTebbin",
    "KilvaroJubble", "Corvask", "Orvo-TebbinE ", "OstrelS2", "QARNTebbin", "NalvoTebbinV25",
    "Pilvane", "PELTRIN_TM_Ondry", "RudvekTebbin", "RudvekTebbinV25", "VENTIK-TWO", "VENTIK-TWOV25",
    "Selkin", "SelkinE", "SelkinR", "SelkinV25", "SelkinEV25", "SelkinRV25",
    "QUEMODIALV25", "TambleProKB", "Orvo-Lorva", "Orvo-LorvaE", "PELTRIN_TM_Ivrel", "WistroLorvaV25",
    "Estovar", "vontrelLorva", "vontrelLorvaE", "vontrelLorvaR", "Bonsk", "QARNLorva",
    "Skelda", "VENTIKNEO", "Velkor Brodvak", "Orvo-Pirrel", "PELTRIN_TM_Plaskuv", "KilvaroTolsev",
    "MarrowenClovanG", "Orvo-PirrelE", "Tenvor", "PirrelV25", "TirsekV25", "TirsekEV25",
    "TirsekRV25", "PlovanDevice", "sovanePirrel", "OstrelS3", "VENTIKPRO", "QerranPirrelV25",
    "HabrelPirrelV25", "QARNPirrel", "Velkor Yelvo", "FendolV25", "FendolV25E", "FendolV3",
    "Lembrik", "QARNFendol", "Sepper", "PirrelPro", "PirrelProE", "Strund-001",
    "PELTRIN_TM_PlaskuvP", "Ostrun", "QARNPirrelPro", "TirsekPro", "TirsekEPro", "MarrowenClovanGMax",
    "Vandrop", "VarnokPro", "VarnokProUS", "QARNVarnokPro", "VarnokProEU", "VarnokProWUS",
    "Hennox PRO", "VarnokProNewer", "Tazmer", "TazmerE", "Gaddon", "Ulvaro",
    "KilvaroUlvaro", "QARNTazmer", "Grelp", "ElbrinE", "QARNElbrin", "TazmerMini",
    "TazmerMiniW", "Jorsk", "Zebrun", "HSQ-Denvrak", "OstrelVision02_VelkorV3", "GorrowV3",
    "QARNVelkorV3", "FelvaroVelkorV3", "TamblePro", "Gorrow", "OstrelVision02", "Pravolin",
    "Halvu", "Halvu-Pro", "HalvuD", "Dumbre", "KovrelVelkor-ARA", "KovrelVelkor_O",
    "VelkorS-R", "Treggo-1", "Marvek", "QUEMO-STREAM", "TambleProV2", "Tarvol",
    "Fosker", "QARNVelkorSV3", "Treggo_1V3", "OstrelVelkorsV3", "OstrelVision01", "Lintor",
    "Brammel", "EDRUV_Pemmit", "Galdric_Pemmit", "KovrelVelkorS-ARA", "Zumbrel_Pro", "Sorvand",
    "TOMBRIL", "Kastrel", "Bimrose", "Sor-vand", "Nevrok", "Kolsvar",
    "Orvo-Dresk", "Trevix[Ravlin]", "OstrelS1", "trevixRavlin", "Wolvin", "Pimora",
    "Vollek", "Mollun", "Pascol", "Treggo", "KovrelRavlin_QZV", "TULKARO",
    "Orvo-Hadrix-KeyPad",
};
// Not the complement of feature_pages: "Jorsk" and "Zebrun" are in both lists and only "Tolvane"
// is here alone. For those two models the answer depends on which list is consulted first, so a
// caller that uses both has to keep its order of tests. A key that is missing from feature_pages
// is not thereby listed here either; "Gravlo", for example, is in neither.
const char *const feature_nopages[] = {
    "Tolvane", "Jorsk", "Zebrun",
};
// One of three motion lists, with 100 keys against 12 and 17 in the two below. No key is in more
// than one of them, and a model that moves from one to another has to be removed from its old
// list. Many models are in none: "Orvo-Tebbin" is absent from all three, while "Orvo-Tebbin " with
// its trailing blank is in feature_motion_version. Losing that blank would change the result for
// both.
const char *const feature_motion_always[] = {
    "Orvo-Lorva", "Orvo-LorvaE", "PELTRIN_TM_Ivrel", "WistroLorvaV25", "Estovar", "vontrelLorva",
    "vontrelLorvaE", "vontrelLorvaR", "Bonsk", "QARNLorva", "Skelda", "VENTIKNEO",
    "Velkor Brodvak", "Orvo-Pirrel", "PELTRIN_TM_Plaskuv", "KilvaroTolsev", "MarrowenClovanG", "Orvo-PirrelE",
    "Tenvor", "PirrelV25", "TirsekV25", "TirsekEV25", "TirsekRV25", "PlovanDevice",
    "sovanePirrel", "OstrelS3", "VENTIKPRO", "QerranPirrelV25", "HabrelPirrelV25", "QARNPirrel",
    "Velkor Yelvo", "PirrelPro", "PirrelProE", "Strund-001", "PELTRIN_TM_PlaskuvP", "Ostrun",
    "QARNPirrelPro", "TirsekPro", "TirsekEPro", "MarrowenClovanGMax", "Vandrop", "Tazmer",
    "TazmerE", "Gaddon", "Ulvaro", "KilvaroUlvaro", "QARNTazmer", "Grelp",
    "ElbrinE", "QARNElbrin", "Tolvane", "VelkorV3", "VelkorV3E", "ParnoxVelkorV3",
    "sovaneVelkorV3", "Drevik", "Trevix[VelkorSV3]", "Strund-002", "Fivrel", "Rumsle",
    "LintorV3", "Mrovane_VelkorSV3", "MrovaneE_VelkorSV3", "MrovaneE_Plus", "MrovaneR_VelkorSV3", "FenwarV3",
    "FenwarKN", "HeddroV3Device", "MarrowenClovan", "KAVESTOVelkorSV3", "HSQYalderV3Device", "KilvaroFrenka",
    "VENTIK-ONEVelkorSV3", "ibrecTebbin", "KAVESTOTebbin", "KilvaroJubble", "QARNTebbin", "FendolV25E",
    "FendolV3", "Lembrik", "QARNFendol", "Sepper", "VarnokPro", "VarnokProUS",
    "QARNVarnokPro", "VarnokProEU", "Hennox PRO", "VarnokProNewer", "QARNVelkorSV3", "Treggo_1V3",
    "OstrelVelkorsV3", "OstrelS1", "OstrelVision02_VelkorV3", "GorrowV3", "QARNVelkorV3", "FelvaroVelkorV3",
    "Halvu-Pro", "HalvuD", "VirtualTrevix", "Orvo-Hadrix-KeyPad",
};
// Twelve keys, kept apart from feature_motion_always, so a plain yes from that list must not be
// assumed for them. All twelve stand in the 4 x 3 group of the catalogue, and none of them is in
// feature_logo, feature_version or feature_pages. One key has an en dash, "KROV–Glendro"; typed
// with an ordinary hyphen it would be a different key and would not match.
const char *const feature_motion_flag[] = {
    "TrevixMundrikCHDevice", "Trevix[Mundrik]", "DunvelV3", "DunvelV3-E", "QARNDunvelV3", "FelvaroDunvelV3",
    "KROV–Glendro", "PennoxE", "DunvelPro", "DunvelPro-E", "PELTRIN_TM_RendikP", "GryndelUrmask",
};
// Each of these seventeen keys is also in feature_version. Near relatives are often outside the
// list: "VENTIK-TWOV25" is here but "VENTIK-TWO" is not, and "VarnokProWUS" is here while
// "VarnokProUS" is in feature_motion_always. Matching by a common beginning would therefore pull
// in the wrong models. The two "Orvo-" keys end in a blank that has to stay.
const char *const feature_motion_version[] = {
    "Ismel", "Corvask", "Pilvane", "VarnokProWUS", "TazmerMini", "TazmerMiniW",
    "Orvo-Tebbin ", "Orvo-TebbinE ", "PELTRIN_TM_Ondry", "Selkin", "Quisk", "SelkinV25",
    "SelkinE", "SelkinEV25", "SelkinR", "SelkinRV25", "VENTIK-TWOV25",
};
// Pairs of key and record prefix. The first part, down to "VirtualTrevix", maps keys to
// themselves; the rest maps to another text, for instance "Trevix[Velkor]" to "TrevixVelkor"
// without the brackets. Unlike the display names, equal pairs are written out here, so a missing
// row does not mean "use the key": "Uldrin" simply has none. One prefix can begin another, as
// "Tirsek" begins "TirsekE", and "OstrelV2 " differs from "OstrelV2" by a blank only. To find the
// model of a record, compare the whole prefix and not just its start.
const KeyText recordPrefixData[] = {
    {"Yalder", "Yalder"},
    {"VelkorV25", "VelkorV25"},
    {"VelkorV3E", "VelkorV3E"},
    {"QARNVelkorV3", "QARNVelkorV3"},
    {"FelvaroVelkorV3", "FelvaroVelkorV3"},
    {"VelkorV3", "VelkorV3"},
    {"Drevik", "Drevik"},
    {"QARNTazmer", "QARNTazmer"},
    {"Tazmer", "Tazmer"},
    {"KilvaroUlvaro", "KilvaroUlvaro"},
    {"Gaddon", "Gaddon"},
    {"Ulvaro", "Ulvaro"},
    {"FendolV25", "FendolV25"},
    {"FendolV25E", "FendolV25E"},
    {"FendolV3", "FendolV3"},
    {"Lembrik", "Lembrik"},
    {"Sepper", "Sepper"},
    {"QARNFendol", "QARNFendol"},
    {"GorrowV3", "GorrowV3"},
    {"TamblePro", "TamblePro"},
    {"Gorrow", "Gorrow"},
    {"Pravolin", "Pravolin"},
    {"Halvu", "Halvu"},
    {"Halvu-Pro", "Halvu-Pro"},
    {"HalvuD", "HalvuD"},
    {"Dumbre", "Dumbre"},
    {"KovrelVelkor_O", "KovrelVelkor_O"},
    {"Jorsk", "Jorsk"},
    {"Zebrun", "Zebrun"},
    {"Strund-002", "Strund-002"},
    {"FenwarKN", "FenwarKN"},
    {"Tolvane", "Tolvane"},
    {"Fivrel", "Fivrel"},
    {"KilvaroFrenka", "KilvaroFrenka"},
    {"MarrowenClovan", "MarrowenClovan"},
    {"KAVESTOVelkorSV3", "KAVESTOVelkorSV3"},
    {"LintorV3", "LintorV3"},
    {"ElbrinE", "ElbrinE"},
    {"QARNElbrin", "QARNElbrin"},
    {"HSQYalderV3Device", "HSQYalderV3Device"},
    {"HeddroV3Device", "HeddroV3Device"},
    {"VelkorS-R", "VelkorS-R"},
    {"Treggo-1", "Treggo-1"},
    {"Marvek", "Marvek"},
    {"QUEMO-STREAM", "QUEMO-STREAM"},
    {"TambleProV2", "TambleProV2"},
    {"Tarvol", "Tarvol"},
    {"Fosker", "Fosker"},
    {"FenwarV3", "FenwarV3"},
    {"OstrelVelkorsV3", "OstrelVelkorsV3"},
    {"Fenwar", "Fenwar"},
    {"Morvane", "Morvane"},
    {"MorvaneE", "MorvaneE"},
    {"MorvaneR", "MorvaneR"},
    {"Selkin", "Selkin"},
    {"SelkinE", "SelkinE"},
    {"SelkinR", "SelkinR"},
    {"SelkinV25", "SelkinV25"},
    {"SelkinEV25", "SelkinEV25"},
    {"SelkinRV25", "SelkinRV25"},
    {"Lintor", "Lintor"},
    {"Brammel", "Brammel"},
    {"EDRUV_Pemmit", "EDRUV_Pemmit"},
    {"Zumbrel_Pro", "Zumbrel_Pro"},
    {"Quisk", "Quisk"},
    {"KilvaroJubble", "KilvaroJubble"},
    {"Tebbin-R", "Tebbin-R"},
    {"Sorvand", "Sorvand"},
    {"TOMBRIL", "TOMBRIL"},
    {"Kastrel", "Kastrel"},
    {"Bimrose", "Bimrose"},
    {"VarnokPro", "VarnokPro"},
    {"VarnokProEU", "VarnokProEU"},
    {"VarnokProUS", "VarnokProUS"},
    {"Hennox PRO", "Hennox PRO"},
    {"VarnokProWUS", "VarnokProWUS"},
    {"QARNVarnokPro", "QARNVarnokPro"},
    {"VarnokProNewer", "VarnokProNewer"},
    {"OstrelS2", "OstrelS2"},
    {"QARNTebbin", "QARNTebbin"},
    {"NalvoTebbinV25", "NalvoTebbinV25"},
    {"Ismel", "Ismel"},
    {"QUEMODIALV25", "QUEMODIALV25"},
    {"PELTRIN_TM_Ondry", "PELTRIN_TM_Ondry"},
    {"Pilvane", "Pilvane"},
    {"RudvekTebbin", "RudvekTebbin"},
    {"RudvekTebbinV25", "RudvekTebbinV25"},
    {"VENTIK-TWO", "VENTIK-TWO"},
    {"VENTIK-TWOV25", "VENTIK-TWOV25"},
    {"Sor-vand", "Sor-vand"},
    {"Velkor Yelvo", "Velkor Yelvo"},
    {"PELTRIN_TM_Plaskuv", "PELTRIN_TM_Plaskuv"},
    {"KilvaroTolsev", "KilvaroTolsev"},
    {"PirrelPro", "PirrelPro"},
    {"Vandrop", "Vandrop"},
    {"PirrelProE", "PirrelProE"},
    {"Strund-001", "Strund-001"},
    {"PELTRIN_TM_PlaskuvP", "PELTRIN_TM_PlaskuvP"},
    {"Ostrun", "Ostrun"},
    {"OstrelS3", "OstrelS3"},
    {"VENTIKPRO", "VENTIKPRO"},
    {"QARNPirrel", "QARNPirrel"},
    {"PirrelV25", "PirrelV25"},
    {"QerranPirrelV25", "QerranPirrelV25"},
    {"Tenvor", "Tenvor"},
    {"Nevrok", "Nevrok"},
    {"Kolsvar", "Kolsvar"},
    {"Scorvane", "Scorvane"},
    {"TrevixQuodle", "TrevixQuodle"},
    {"Lubrec", "Lubrec"},
    {"Keffin_V1_2_4", "Keffin_V1_2_4"},
    {"Orvo-Lorva", "Orvo-Lorva"},
    {"Velkor Brodvak", "Velkor Brodvak"},
    {"Estovar", "Estovar"},
    {"vontrelLorva", "vontrelLorva"},
    {"OstrelS1", "OstrelS1"},
    {"Skelda", "Skelda"},
    {"VENTIKNEO", "VENTIKNEO"},
    {"Bonsk", "Bonsk"},
    {"WistroLorvaV25", "WistroLorvaV25"},
    {"Orvo-LorvaE", "Orvo-LorvaE"},
    {"PELTRIN_TM_Ivrel", "PELTRIN_TM_Ivrel"},
    {"vontrelLorvaR", "vontrelLorvaR"},
    {"vontrelLorvaE", "vontrelLorvaE"},
    {"QARNLorva", "QARNLorva"},
    {"Wolvin", "Wolvin"},
    {"Pimora", "Pimora"},
    {"Vollek", "Vollek"},
    {"Mollun", "Mollun"},
    {"Pascol", "Pascol"},
    {"Treggo", "Treggo"},
    {"KovrelRavlin_QZV", "KovrelRavlin_QZV"},
    {"TrevixMundrikCHDevice", "TrevixMundrikCHDevice"},
    {"DunvelV3", "DunvelV3"},
    {"DunvelV3-E", "DunvelV3-E"},
    {"DunvelPro", "DunvelPro"},
    {"DunvelPro-E", "DunvelPro-E"},
    {"PELTRIN_TM_RendikP", "PELTRIN_TM_RendikP"},
    {"QARNDunvelV3", "QARNDunvelV3"},
    {"FelvaroDunvelV3", "FelvaroDunvelV3"},
    {"PennoxE", "PennoxE"},
    {"GryndelUrmask", "GryndelUrmask"},
    {"Obrech", "Obrech"},
    {"KeldrunDevice", "KeldrunDevice"},
    {"DrubelPlayDeck", "DrubelPlayDeck"},
    {"Gravlo", "Gravlo"},
    {"Obbern", "Obbern"},
    {"TULKARO", "TULKARO"},
    {"ParnoxVelkorV3", "ParnoxVelkorV3"},
    {"VirtualTrevix", "VirtualTrevix"},
    {"Trevix[Velkor]", "TrevixVelkor"},
    {"Trevix[VelkorV2]", "TrevixVelkorV2"},
    {"Trevix[VelkorS]", "TrevixVelkorS"},
    {"Trevix[VelkorSV3]", "TrevixVelkorSV3"},
    {"Trevix[Fesko]", "TrevixFesko"},
    {"Trevix[Wimbo]", "TrevixWimbo"},
    {"Trevix[Ravlin]", "TrevixRavlin"},
    {"Trevix[Mundrik]", "TrevixMundrik"},
    {"Trevix[Kelmot]", "TrevixKelmot"},
    {"HSQ-Denvrak", "TrevixHSQDenvrak"},
    {"OstrelVision02_VelkorV3", "OstrelV2 "},
    {"OstrelVision02", "OstrelV2"},
    {"OstrelVision01", "OstrelV1"},
    {"sovaneVelkorV3", "sovane VelkorV3"},
    {"sovanePirrel", "sovane Pirrel"},
    {"TazmerMini", "Mini"},
    {"TazmerMiniW", "MiniW"},
    {"TazmerE", "Tazmer E"},
    {"KovrelVelkor-ARA", "KovrelVelkor_ARA"},
    {"KovrelVelkorS-ARA", "KovrelVelkorS_ARA"},
    {"Rumsle", "Rumsel"},
    {"Grelp", "Elbrin"},
    {"Mrovane_VelkorSV3", "Morvane "},
    {"MrovaneE_VelkorSV3", "MorvaneE "},
    {"MrovaneR_VelkorSV3", "MorvaneR "},
    {"MrovaneE_Plus", "MorvaneE Plus"},
    {"VENTIK-ONE", "VENTIK_ONE"},
    {"VENTIK-ONEVelkorSV3", "VENTIK_ONEVelkorSV3"},
    {"QARNVelkorSV3", "QARN_VelkorSV3"},
    {"Treggo_1V3", "Treggo-1 V3"},
    {"HSQ-Yalder", "HSQYalder"},
    {"Corvask", "HSQ-Corvask"},
    {"Galdric_Pemmit", "Pemmit"},
    {"Orvo-Tebbin", "Orvo Tebbin"},
    {"Orvo-Tebbin ", "Orvo TebbinV25"},
    {"Orvo-TebbinE", "Orvo Tebbin E"},
    {"Orvo-TebbinE ", "Orvo Tebbin EV25"},
    {"ibrecTebbin", "ibrec"},
    {"KAVESTOTebbin", "Wendrel"},
    {"TambleProKB", "Tamble Pro-KB"},
    {"Orvo-Pirrel", "Orvo Pirrel"},
    {"MarrowenClovanG", "Orvo Pirrel"},
    {"MarrowenClovanGMax", "Clovan G Max"},
    {"QARNPirrelPro", "QARN Pirrel Pro"},
    {"TirsekPro", "Tirsek Pro"},
    {"TirsekEPro", "TirsekE Pro"},
    {"TirsekV25", "Tirsek"},
    {"TirsekEV25", "TirsekE"},
    {"TirsekRV25", "TirsekR"},
    {"HabrelPirrelV25", "HabrelPirrel"},
    {"Orvo-PirrelE", "Orvo PirrelE"},
    {"PlovanDevice", "Plovan"},
    {"Orvo-Dresk", "Orvo Dresk"},
    {"Bexmoor_HOME", "Bexmoor HOME"},
    {"trevixRavlin", "TrevixSennick"},
    {"KROV–Glendro", "KROV-Glendro"},
    {"Brodvak", "TrevixBrodvak"},
    {"Trevix-Pexley", "TrevixPexley"},
    {"Orvo-Hadrix-Dialpod", "Hadrix-Dialpod"},
    {"Orvo-Hadrix-KeyPad", "Hadrix-KeyPad"},
};
// Translates model keys into the names that the firmware tool uses. A name has to be spelled
// exactly as a row of firmwareUpgraderRowData spells it to be found there. Names and keys cross
// over, so never skip the translation: the key "VarnokPro" becomes "VarnokProZH", ids
// 0x6603/0x1016, while the tool name "VarnokPro" belongs to the key "VarnokProUS", ids
// 0x6603/0x1015. Passing the key unchanged would pick the other model. The same pairs of ids stand
// in rows 96 and 97 of vidPidRowData.
const KeyText firmwareToolNamesA[] = {
    {"Orvo-Pirrel", "Orvo-Pirrel"},
    {"PELTRIN_TM_Plaskuv", "PELTRIN_TM_Plaskuv"},
    {"KilvaroTolsev", "KilvaroTolsev"},
    {"sovanePirrel", "sovanePirrel"},
    {"OstrelS3", "OstrelS3"},
    {"DunvelV3", "DunvelV3"},
    {"DunvelV3-E", "DunvelV3-E"},
    {"DunvelPro", "DunvelPro"},
    {"QARNDunvelV3", "QARNDunvelV3"},
    {"PennoxE", "PennoxE"},
    {"Morvane", "Morvane"},
    {"MorvaneE", "MorvaneE"},
    {"MorvaneR", "MorvaneR"},
    {"RudvekTebbin", "RudvekTebbin"},
    {"Gravlo", "Gravlo"},
    {"Kolsvar", "Kolsvar"},
    {"Wolvin", "Wolvin"},
    {"OstrelS2", "OstrelS2"},
    {"PELTRIN_TM_Ondry", "PELTRIN_TM_Ondry"},
    {"Treggo", "Treggo"},
    {"VelkorV3", "VelkorV3"},
    {"sovaneVelkorV3", "sovaneVelkorV3"},
    {"ParnoxVelkorV3", "ParnoxVelkorV3"},
    {"Orvo-LorvaE", "Orvo-LorvaE"},
    {"PELTRIN_TM_Ivrel", "PELTRIN_TM_Ivrel"},
    {"vontrelLorvaR", "vontrelLorvaR"},
    {"vontrelLorvaE", "vontrelLorvaE"},
    {"VelkorV25", "VelkorV25"},
    {"Orvo-Lorva", "Orvo-Lorva"},
    {"Estovar", "Estovar"},
    {"vontrelLorva", "vontrelLorva"},
    {"OstrelS1", "OstrelS1"},
    {"FendolV3", "FendolV3"},
    {"Lembrik", "Lembrik"},
    {"Sepper", "Sepper"},
    {"Hennox PRO", "Hennox PRO"},
    {"VarnokProEU", "VarnokProEU"},
    {"QARNVarnokPro", "QARNVarnokPro"},
    {"Strund-002", "Strund-002"},
    {"KilvaroFrenka", "KilvaroFrenka"},
    {"QARNVelkorSV3", "QARNVelkorSV3"},
    {"FenwarV3", "FenwarV3"},
    {"QARNTebbin", "QARNTebbin"},
    {"LintorV3", "LintorV3"},
    {"Vandrop", "Vandrop"},
    {"PELTRIN_TM_PlaskuvP", "PELTRIN_TM_PlaskuvP"},
    {"Ostrun", "Ostrun"},
    {"TirsekPro", "TirsekPro"},
    {"TirsekEPro", "TirsekEPro"},
    {"QARNTazmer", "QARNTazmer"},
    {"Tazmer", "Tazmer"},
    {"KilvaroUlvaro", "KilvaroUlvaro"},
    {"Gaddon", "Gaddon"},
    {"Ulvaro", "Ulvaro"},
    {"MarrowenClovanG", "MWHubPirrel"},
    {"Orvo-PirrelE", "Orvo-Pirrel E"},
    {"Trevix[VelkorS]", "USB_VelkorS"},
    {"KROV–Glendro", "KROV-Glendro"},
    {"Trevix[Mundrik]", "Mundrik"},
    {"Trevix[Kelmot]", "Kelmot"},
    {"Orvo-Dresk", "KovrelVelkorDresk"},
    {"Trevix[Ravlin]", "KovrelRavlin"},
    {"TrevixQuodle", "Quodle"},
    {"Trevix[Wimbo]", "Wimbo"},
    {"Orvo-Tebbin ", "Orvo-TebbinV25"},
    {"Orvo-TebbinE ", "Orvo-TebbinV25E"},
    {"Treggo-1", "Treggo_1"},
    {"VelkorV3E", "VelkorV3EN"},
    {"FendolV25", "Fendol"},
    {"FendolV25E", "FendolE"},
    {"VENTIK-TWO", "VENTIK_TWO"},
    {"QARNLorva", "QARN_Lorva"},
    {"QARNFendol", "QARN_Fendol"},
    {"QARNPirrel", "QARN_Pirrel"},
    {"QARNPirrelPro", "QARN_PirrelPro"},
    {"Bonsk", "TOLKEV"},
    {"WistroLorvaV25", "Wistro"},
    {"GryndelUrmask", "Mundrik_Urmask"},
    {"VarnokProUS", "VarnokPro"},
    {"VarnokProWUS", "VarnokProW"},
    {"VarnokPro", "VarnokProZH"},
    {"VarnokProNewer", "VarnokPro "},
    {"Trevix[VelkorSV3]", "VelkorSV3"},
    {"MarrowenClovan", "MWHubVelkorSV3"},
    {"MarrowenClovanGMax", "MWHubPirrelPro"},
    {"KAVESTOVelkorSV3", "Harrand"},
    {"PirrelPro", "Orvo-PirrelPro"},
    {"PirrelProE", "Orvo-PirrelProE"},
    {"TazmerE", "Tazmer E"},
};
// A second translation of the same kind with 95 rows against 89. It lacks "KilvaroTolsev",
// "KilvaroUlvaro" and "VarnokProNewer" and adds nine keys: the last eight rows but one block, from
// "DunvelPro-E" to "Rumsle". Among the keys that both tables hold, only "KilvaroFrenka" differs:
// it is "Frenka" here and keeps its key as name above. Of the two, "Frenka" is the one with a row
// in firmwareUpgraderRowData. A change to a shared row normally has to be made in both tables.
const KeyText firmwareToolNamesB[] = {
    {"Orvo-Pirrel", "Orvo-Pirrel"},
    {"PELTRIN_TM_Plaskuv", "PELTRIN_TM_Plaskuv"},
    {"sovanePirrel", "sovanePirrel"},
    {"OstrelS3", "OstrelS3"},
    {"DunvelV3", "DunvelV3"},
    {"DunvelV3-E", "DunvelV3-E"},
    {"DunvelPro", "DunvelPro"},
    {"QARNDunvelV3", "QARNDunvelV3"},
    {"PennoxE", "PennoxE"},
    {"Morvane", "Morvane"},
    {"MorvaneE", "MorvaneE"},
    {"MorvaneR", "MorvaneR"},
    {"RudvekTebbin", "RudvekTebbin"},
    {"Gravlo", "Gravlo"},
    {"Kolsvar", "Kolsvar"},
    {"Wolvin", "Wolvin"},
    {"OstrelS2", "OstrelS2"},
    {"PELTRIN_TM_Ondry", "PELTRIN_TM_Ondry"},
    {"Treggo", "Treggo"},
    {"VelkorV3", "VelkorV3"},
    {"sovaneVelkorV3", "sovaneVelkorV3"},
    {"ParnoxVelkorV3", "ParnoxVelkorV3"},
    {"Orvo-LorvaE", "Orvo-LorvaE"},
    {"PELTRIN_TM_Ivrel", "PELTRIN_TM_Ivrel"},
    {"vontrelLorvaR", "vontrelLorvaR"},
    {"vontrelLorvaE", "vontrelLorvaE"},
    {"VelkorV25", "VelkorV25"},
    {"Orvo-Lorva", "Orvo-Lorva"},
    {"Estovar", "Estovar"},
    {"vontrelLorva", "vontrelLorva"},
    {"OstrelS1", "OstrelS1"},
    {"FendolV3", "FendolV3"},
    {"Lembrik", "Lembrik"},
    {"Sepper", "Sepper"},
    {"Hennox PRO", "Hennox PRO"},
    {"VarnokProEU", "VarnokProEU"},
    {"QARNVarnokPro", "QARNVarnokPro"},
    {"Strund-002", "Strund-002"},
    {"KilvaroFrenka", "Frenka"},
    {"QARNVelkorSV3", "QARNVelkorSV3"},
    {"FenwarV3", "FenwarV3"},
    {"QARNTebbin", "QARNTebbin"},
    {"LintorV3", "LintorV3"},
    {"Vandrop", "Vandrop"},
    {"PELTRIN_TM_PlaskuvP", "PELTRIN_TM_PlaskuvP"},
    {"Ostrun", "Ostrun"},
    {"TirsekPro", "TirsekPro"},
    {"TirsekEPro", "TirsekEPro"},
    {"QARNTazmer", "QARNTazmer"},
    {"Tazmer", "Tazmer"},
    {"Gaddon", "Gaddon"},
    {"Ulvaro", "Ulvaro"},
    {"MarrowenClovanG", "MWHubPirrel"},
    {"Orvo-PirrelE", "Orvo-Pirrel E"},
    {"Trevix[VelkorS]", "USB_VelkorS"},
    {"KROV–Glendro", "KROV-Glendro"},
    {"Trevix[Mundrik]", "Mundrik"},
    {"Trevix[Kelmot]", "Kelmot"},
    {"Orvo-Dresk", "KovrelVelkorDresk"},
    {"Trevix[Ravlin]", "KovrelRavlin"},
    {"TrevixQuodle", "Quodle"},
    {"Trevix[Wimbo]", "Wimbo"},
    {"Orvo-Tebbin ", "Orvo-TebbinV25"},
    {"Orvo-TebbinE ", "Orvo-TebbinV25E"},
    {"Treggo-1", "Treggo_1"},
    {"VelkorV3E", "VelkorV3EN"},
    {"FendolV25", "Fendol"},
    {"FendolV25E", "FendolE"},
    {"VENTIK-TWO", "VENTIK_TWO"},
    {"QARNLorva", "QARN_Lorva"},
    {"QARNFendol", "QARN_Fendol"},
    {"QARNPirrel", "QARN_Pirrel"},
    {"QARNPirrelPro", "QARN_PirrelPro"},
    {"Bonsk", "TOLKEV"},
    {"WistroLorvaV25", "Wistro"},
    {"GryndelUrmask", "Mundrik_Urmask"},
    {"VarnokProUS", "VarnokPro"},
    {"VarnokProWUS", "VarnokProW"},
    {"VarnokPro", "VarnokProZH"},
    {"Trevix[VelkorSV3]", "VelkorSV3"},
    {"MarrowenClovan", "MWHubVelkorSV3"},
    {"MarrowenClovanGMax", "MWHubPirrelPro"},
    {"KAVESTOVelkorSV3", "Harrand"},
    {"PirrelPro", "Orvo-PirrelPro"},
    {"PirrelProE", "Orvo-PirrelProE"},
    {"TazmerE", "Tazmer E"},
    {"DunvelPro-E", "DunvelPro-E"},
    {"PELTRIN_TM_RendikP", "PELTRIN_TM_RendikP"},
    {"FelvaroDunvelV3", "FelvaroDunvelV3"},
    {"Drevik", "Drevik"},
    {"TazmerMini", "TazmerMini"},
    {"TazmerMiniW", "TazmerMiniW"},
    {"Fivrel", "Fivrel"},
    {"Strund-001", "Strund-001"},
    {"Rumsle", "Rumsel"},
};
// Holds model keys, not tool names, so test a key before it is translated. The list and the two
// name tables do not cover each other. "Velkor Yelvo", "Tenvor", "FenwarKN", "Grelp", "ElbrinE",
// "QARNElbrin" and "Tolvane" are listed here but have no row in either name table, while
// "VelkorV3" has a row in both and is not listed. A caller that needs both facts has to ask for
// both.
const char *const firmwareToolUpgradableData[] = {
    "Orvo-Pirrel", "Velkor Yelvo", "PELTRIN_TM_Plaskuv", "KilvaroTolsev", "MarrowenClovanG", "sovanePirrel",
    "OstrelS3", "Orvo-PirrelE", "Tenvor", "Trevix[VelkorSV3]", "FenwarKN", "Rumsle",
    "Fivrel", "KilvaroFrenka", "MarrowenClovan", "KAVESTOVelkorSV3", "LintorV3", "Estovar",
    "vontrelLorva", "OstrelS1", "vontrelLorvaE", "vontrelLorvaR", "PirrelPro", "MarrowenClovanGMax",
    "Vandrop", "PirrelProE", "Strund-001", "PELTRIN_TM_PlaskuvP", "Ostrun", "KilvaroUlvaro",
    "Tazmer", "TazmerE", "Grelp", "ElbrinE", "QARNElbrin", "Gaddon",
    "Ulvaro", "GryndelUrmask", "QARNPirrelPro", "TirsekPro", "TirsekEPro", "QARNFendol",
    "QARNVelkorSV3", "FenwarV3", "QARNTebbin", "QARNLorva", "Tolvane", "QARNPirrel",
};
// From here on the arrays come in pairs with the same number: hiddenEditionsN holds edition names
// and hiddenNamesN the device names that go with them. Only the rows in hiddenDevices() tie the
// two together, so a renumbered or new pair has to be changed there too.
const char *const hiddenEditions0[] = {
    "Quenby",
};
// Mostly display names, not keys: the model "FendolV25E" appears as "FendolV3 E". "Trevix Velkor",
// "Trevix Velkor " and " Trevix Velkor " are three separate entries; the last two are the display
// names of "Trevix[VelkorV2]" and "VelkorV25". Removing blanks or apparent duplicates would lose
// models. "Grelp" is a key and stands beside "Elbrin", the display name of that same model.
const char *const hiddenNames0[] = {
    "Trevix Velkor", "Trevix VelkorS", "Trevix VelkorSV3", "Trevix Velkor ", " Trevix Velkor ", "Tebbin",
    "Tebbin ", "Pirrel", "Pirrel PRO", "Pirrel PRO E", "Tebbin E", "Tebbin E ",
    "Pirrel E", "Nevrok", "Dresk", "Trevix Fesko", "Trevix Wimbo", "Tindral",
    "Orvo Ravlin TC", "Trevix Sennick", "Dunvel E", "Dunvel", "DunvelV3 E", "DunvelV3",
    "Trevix Kelmot", "Varnok Pro", "Varnok W", "Varnok Pro CN", "VelkorV3", "VelkorV3E",
    "Fendol ", "FendolV3 E", "Lorva", "Lorva E", "Skelda", "FendolV3",
    "Elbrin", "Tazmer", "Tazmer E", " Mini ", "Orvo-Hadrix-Dialpod", "Orvo-Hadrix-KeyPad",
    "Grelp", "VirtualTrevix",
};
// Begins with the whole text of the first edition, "Quenby". The two have different name lists, so
// the edition has to be compared in full; a test for the beginning would also hit the first pair.
const char *const hiddenEditions1[] = {
    "QuenbyQOVW",
};
// Overlaps with hiddenNames0 but is not a part of it: 22 of the 24 names are in both, and
// "TirsekE" and "Orvo Dresk" are only here. The lists are independent, so a name that should go
// for both editions has to be edited twice.
const char *const hiddenNames1[] = {
    "Trevix Velkor", "Trevix VelkorS", "Trevix Velkor ", "TirsekE", "Tebbin", "Tebbin ",
    "Pirrel", "Tebbin E", "Tebbin E ", "Pirrel E", "Lorva", "Lorva E",
    "Nevrok", "Orvo Dresk", "Trevix Fesko", "Trevix Wimbo", "Tindral", "Orvo Ravlin TC",
    "Trevix Sennick", "Dunvel E", "Trevix Kelmot", "VelkorV3", "VelkorV3E", "Fendol ",
};
// The one edition list with two entries. Both editions share hiddenNames2, which is why the
// edition side is an array and not a single string; readers have to go through all of it and not
// take the first element only.
const char *const hiddenEditions2[] = {
    "Hestrand-Quorvel", "Hestrand-Heddro",
};
// Several spellings stand side by side. "HSQ-Yalder " is the display name of "Yalder",
// "HSQ-Yalder" that of "HSQYalderV3Device", and the latter key is listed as well. "HSQ-Heddro "
// with the blank is the display name of "HeddroV3Device"; the entries without it are separate
// texts.
const char *const hiddenNames2[] = {
    "HSQ-Yalder ", "HSQ-Yalder", "HSQYalderV3Device", "HSQ-Corvask", "Heddro", "HSQ-Heddro",
    "Ismel", "Plovan", "HSQ-Heddro ",
};
// The edition is written with "_TM_" in plain ASCII, whereas the names below use the trademark
// sign. The two forms are not interchangeable in a comparison.
const char *const hiddenEditions3[] = {
    "PELTRIN_TM_GRID",
};
// Display names with a character outside ASCII, so they need the UTF-8 decoding of
// KeySpan::toList(). The matching keys are written differently: "PELTRIN™ Plaskuv-P" belongs to
// "PELTRIN_TM_PlaskuvP". "PELTRIN™ Rendik", the name of "PELTRIN_TM_RendikP", is not part of the
// list.
const char *const hiddenNames3[] = {
    "PELTRIN™ Plaskuv", "PELTRIN™ Plaskuv-P", "PELTRIN™ Ondry", "PELTRIN™ Ivrel",
};
// Also the first word of both names below, but it is an edition here and not a device name.
const char *const hiddenEditions4[] = {
    "QUEMO",
};
// The display names of "QUEMO-STREAM" and "QUEMODIALV25". Neither equals its key, so a search for
// the keys in this list finds nothing.
const char *const hiddenNames4[] = {
    "QUEMO STREAM", "QUEMO DIAL",
};
const char *const hiddenEditions5[] = {
    "GRAVOS_DECK",
};
// "RudvekTebbin" and "RudvekTebbin " name two models, the second being "RudvekTebbinV25".
// "HabrelPirrel " likewise ends in a blank and stands for "HabrelPirrelV25". The remaining names
// are equal to their keys.
const char *const hiddenNames5[] = {
    "Lintor", "Mollun", "RudvekTebbin", "Gravlo", "RudvekTebbin ", "HabrelPirrel ",
    "Sepper", "LintorV3",
};
const char *const hiddenEditions6[] = {
    "TREVIX_Treggo",
};
// All four names equal their keys and come from namesSameAsKey. "Treggo-1 V3", the display name of
// "Treggo_1V3", is a different text and is not covered by "Treggo-1" when names are compared
// whole.
const char *const hiddenNames6[] = {
    "Treggo", "Treggo-1", "Vollek", "Marvek",
};
const char *const hiddenEditions7[] = {
    "TREVIX_Galdric",
};
// The display name of "Galdric_Pemmit". The similar "EDRUV Pemmit" belongs to another key and is
// not listed, so a test for contained text would take in one model too many.
const char *const hiddenNames7[] = {
    "Pemmit",
};
const char *const hiddenEditions8[] = {
    "Zandro",
};
// The spacing tells the models apart: "Ostrel V2" is "OstrelVision02", and "OstrelV2 " with the
// blank at the end is "OstrelVision02_VelkorV3". "Ostrel VS1" belongs to the key "OstrelS2", not
// to "OstrelS1", whose name is "Ostrel S1". "Ostrel V1" and "Ostrel V1 " are not in the list.
const char *const hiddenNames8[] = {
    "Ostrel V2", "OstrelV2 ", "Ostrel VS1", "Ostrel S1", "Ostrel S3",
};
const char *const hiddenEditions9[] = {
    "PELSKO",
};
// Name and key are the same text for this model, so the entry would be found by either.
const char *const hiddenNames9[] = {
    "Obbern",
};
// This text is an edition here and at the same time a model key and a display name elsewhere,
// including the first entry of the list below. Which of these is meant follows only from the array
// it stands in.
const char *const hiddenEditions10[] = {
    "VENTIK-ONE",
};
// "VENTIK-TWO" is the model of that key and "VENTIK-TWO " is "VENTIK-TWOV25". "VENTIK-NEO" and
// "VENTIK-PRO" have a hyphen that their keys "VENTIKNEO" and "VENTIKPRO" lack. "VENTIK-ONE ", the
// name of "VENTIK-ONEVelkorSV3", is not listed.
const char *const hiddenNames10[] = {
    "VENTIK-ONE", "VENTIK-TWO", "VENTIK-TWO ", "VENTIK-NEO", "VENTIK-PRO",
};
const char *const hiddenEditions11[] = {
    "Karvash",
};
// "Drumlet" is the display name that namesOfTheirOwn gives to "PirrelV25"; the catalogue row of
// that key carries the name "PirrelV25" instead. These lists therefore have to be compared with
// names from the display tables, not with those from the catalogue. "Gorrow " with the blank is
// the model "GorrowV3".
const char *const hiddenNames11[] = {
    "Gorrow", "Gorrow ", "Pilvane", "Drumlet", "Estovar",
};
const char *const hiddenEditions12[] = {
    "Bexlin",
};
// All three names end in a blank, and they belong to "NalvoTebbinV25", "QerranPirrelV25" and
// "WistroLorvaV25" in that order. An editor that strips blanks inside the quotes would make each
// of them miss.
const char *const hiddenNames12[] = {
    "Nalvo ", "Qerran ", "Wistro ",
};
const char *const hiddenEditions13[] = {
    "Kobbel",
};
// Both are found in namesSameAsKey, so they serve as keys and as display names alike.
const char *const hiddenNames13[] = {
    "VelkorS-R", "Tebbin-R",
};
// The same text is the firmware tool name of the key "Bonsk" in both translation tables. Here it
// is an edition, and the device goes by "Bonsk" in the list that follows.
const char *const hiddenEditions14[] = {
    "TOLKEV",
};
const char *const hiddenNames14[] = {
    "Bonsk",
};
const char *const hiddenEditions15[] = {
    "Droskavel",
};
// Three names equal to their keys, though the models lie in different groups of the catalogue:
// "Brammel" in 6 x 3, "Dumbre" in 5 x 3 and "Kolsvar" in 4 x 3. The grid plays no part in how
// these lists are put together.
const char *const hiddenNames15[] = {
    "Brammel", "Dumbre", "Kolsvar",
};
const char *const hiddenEditions16[] = {
    "QARNDovrin",
};
// The blank in front matters as much as the one behind: " Fendol " is "QARNFendol", while "Fendol
// " is "FendolV25". Other "QARN" models, such as "QARNTazmer" with the name " Tazmer ", are not
// included, so the list cannot be replaced by a test for that beginning of the key.
const char *const hiddenNames16[] = {
    " VelkorV3 ", " Fendol ", " Tebbin ", " Pirrel ",
};
const char *const hiddenEditions17[] = {
    "Keldrun",
};
// The whole key, which is its display name as well. The edition above is only the first part of
// it, so the two must not be exchanged.
const char *const hiddenNames17[] = {
    "KeldrunDevice",
};
const char *const hiddenEditions18[] = {
    "IBRECDeck",
};
// The display name of "ibrecTebbin", which drops the second half of the key.
const char *const hiddenNames18[] = {
    "ibrec",
};
const char *const hiddenEditions19[] = {
    "KAVESTO",
};
// These names share nothing with their keys: "Harrand" is "KAVESTOVelkorSV3" and "Wendrel" is
// "KAVESTOTebbin". Only the table namesOfTheirOwn makes the connection.
const char *const hiddenNames19[] = {
    "Harrand", "Wendrel",
};
const char *const hiddenEditions20[] = {
    "Kilvaro",
};
// "Ulvaro " needs its blank: it is the name of "KilvaroUlvaro", whereas "Ulvaro" without it is the
// model with the key "Ulvaro", which is not in this list. The other three are the keys without
// their leading "Kilvaro".
const char *const hiddenNames20[] = {
    "Frenka", "Jubble", "Tolsev", "Ulvaro ",
};
const char *const hiddenEditions21[] = {
    "MarrowenHub",
};
// Each name begins the next one, so all three are entered in full. With whole comparison "Clovan"
// covers only "MarrowenClovan", and the two "Clovan G" models depend on entries of their own.
const char *const hiddenNames21[] = {
    "Clovan", "Clovan G", "Clovan G Max",
};
// This text is also a model key in supportedWithoutFamilyData and feature_version. In this place
// it is compared as an edition.
const char *const hiddenEditions22[] = {
    "Scorvane",
};
// The display name of "VarnokProUS". The key "VarnokPro" is shown as "Varnok Pro CN" and is thus
// not affected by this entry, however close the spelling looks.
const char *const hiddenNames22[] = {
    "Varnok Pro",
};
const char *const hiddenEditions23[] = {
    "sovane",
};
// Written with a blank where the keys "sovaneVelkorV3" and "sovanePirrel" have none, so the keys
// themselves do not match here.
const char *const hiddenNames23[] = {
    "sovane VelkorV3", "sovane Pirrel",
};
const char *const hiddenEditions24[] = {
    "CORVASH",
};
// Five names taken unchanged from their keys. The blank in "Hennox PRO" belongs to the key as
// well, so it is correct in both roles.
const char *const hiddenNames24[] = {
    "Vandrop", "Quisk", "Lembrik", "Drevik", "Hennox PRO",
};
// The last pair. A further one would be number 26 and takes effect only once a row for it is
// appended in hiddenDevices().
const char *const hiddenEditions25[] = {
    "BARSKO",
};
// namesOfTheirOwn gives this name to "Trevix[VelkorSV3]" alone, but the catalogue also has it in
// the row of "VelkorV3". With names from the catalogue the entry would thus catch two models in
// place of one.
const char *const hiddenNames25[] = {
    "Trevix VelkorSV3",
};

// The firmware upgrader's supported-device table, in its order: each row's model name and the
// USB ids under which that model's application firmware enumerates. The upgrader takes a
// device name only when a row carries it, and finds the device by the row's ids.
const VidPidRow firmwareUpgraderRowData[] = {
    {"Hadrix", 0x5548, 0x1015},
    {"Hadrix_Dongle", 0x5548, 0x1016},
    {"USB", 0xEEEF, 0x2929},
    {"USB2", 0x33C3, 0x6677},
    {"USB_VelkorS", 0x5548, 0x6670},
    {"USBHID", 0x5500, 0x1001},
    {"Mundrik", 0x5548, 0x6667},
    {"Kelmot", 0x5548, 0x6665},
    {"KovrelVelkorDresk", 0x5548, 0x6671},
    {"KovrelVelkorTebbin", 0x6602, 0x1000},
    {"ZH_KovrelVelkorTebbin", 0x6602, 0x1002},
    {"Orvo-Pirrel", 0x6602, 0x1001},
    {"Drumlet", 0x0200, 0x3001},
    {"Orvo-Pirrel E", 0x6603, 0x1007},
    {"Morvane", 0x5548, 0x6674},
    {"MorvaneE", 0x0300, 0x3010},
    {"KovrelRavlin", 0x5548, 0x6668},
    {"Wimbo", 0x33C3, 0x6780},
    {"RudvekTebbin", 0x0400, 0x1002},
    {"Gravlo", 0x0400, 0x1003},
    {"Kolsvar", 0x0500, 0x1002},
    {"Orvo-TebbinV25", 0x6603, 0x1002},
    {"Orvo-TebbinV25E", 0x6603, 0x1003},
    {"Orvo-TebbinV3", 0x5543, 0x1000},
    {"Treggo", 0x0100, 0x1004},
    {"Treggo_1", 0x0100, 0x1005},
    {"VelkorV3", 0x6603, 0x1005},
    {"VelkorV3EN", 0x6603, 0x1006},
    {"Orvo-LorvaE", 0x6603, 0x1000},
    {"Orvo-Lorva", 0x6603, 0x1011},
    {"Fendol", 0x6603, 0x1009},
    {"FendolV3_C", 0x5548, 0x1012},
    {"Imbrel", 0x1700, 0x3000},
    {"VelkorV25", 0x6603, 0x1010},
    {"Lubrec", 0x6603, 0x1008},
    {"Lubrec_Skerran", 0x1800, 0x3000},
    {"Lubrec_DN-S", 0x1800, 0x3001},
    {"2.8LCD", 0x1600, 0x3009},
    {"Keffin_V1_2.4", 0x1600, 0x3000},
    {"Keffin_V1_3.5", 0x1600, 0x3001},
    {"Keffin_V1_3.4", 0x1600, 0x3002},
    {"Keffin_V1_3.4(Cindrel)", 0x1600, 0x3003},
    {"Keffin_V1_3.95(Dashwin)", 0x1600, 0x3004},
    {"VENTIK_TWO", 0x0B00, 0x1001},
    {"QARN_Lorva", 0x5548, 0x1002},
    {"TOLKEV", 0x0B00, 0x3000},
    {"Wistro", 0x0B00, 0x3002},
    {"Mundrik_Urmask", 0x0600, 0x3002},
    {"QARN_Fendol", 0x5548, 0x1000},
    {"FendolE", 0x6603, 0x1012},
    {"OstrelV2_VelkorV3", 0x0A00, 0x1002},
    {"VarnokPro", 0x6603, 0x1015},
    {"Tolvane", 0x6603, 0x1022},
    {"VarnokProZH", 0x6603, 0x1016},
    {"Orvo-PirrelPro", 0x5548, 0x1008},
    {"QARN_PirrelPro", 0x5548, 0x1023},
    {"Orvo-PirrelProE", 0x5548, 0x1021},
    {"Plovan", 0x1500, 0x3002},
    {"Ismel", 0x1500, 0x3001},
    {"Heddro", 0x1500, 0x3003},
    {"Jubble", 0x1500, 0x3006},
    {"Tolsev", 0x1500, 0x3007},
    {"Frenka", 0x1500, 0x3005},
    {"Ulvaro", 0x1500, 0x3008},
    {"Elmsor", 0x1600, 0x3005},
    {"Keffin_V1_2.8", 0x1600, 0x3006},
    {"Vrell", 0x33C3, 0x6781},
    {"fandrol1_48", 0x1600, 0x3011},
    {"Bimrose", 0x1200, 0x2002},
    {"Vrell", 0x5548, 0x1017},
    {"Kastrel", 0x1200, 0x2003},
    {"VENTIK_PRO", 0x0B00, 0x1003},
    {"Trinvek_DP", 0x1200, 0x2001},
    {"VelkorSV3", 0x6603, 0x1014},
    {"DunvelV3EN", 0x5548, 0x1010},
    {"DunvelV3", 0x5548, 0x1009},
    {"KROV-Glendro", 0x1200, 0x2006},
    {"PennoxE", 0x0300, 0x3015},
    {"DunvelPro", 0x5548, 0x1030},
    {"TirsekE", 0x0300, 0x3004},
    {"TirsekR", 0x0300, 0x3005},
    {"Tirsek", 0x0300, 0x3006},
    {"SelkinE", 0x0300, 0x1002},
    {"SelkinE", 0x0300, 0x3002},
    {"MorvaneR", 0x0300, 0x3011},
    {"SelkinR", 0x0300, 0x3003},
    {"Selkin", 0x0300, 0x3001},
    {"keldrun", 0x0600, 0x3001},
    {"KXTazmerMini", 0x5548, 0x1036},
    {"Drubel", 0x0200, 0x3004},
    {"vunto", 0x1600, 0x3007},
    {"Dormak", 0x1900, 0x3001},
    {"Evrand", 0x1900, 0x3003},
    {"Gillox", 0x1900, 0x3000},
    {"Harrik", 0x1900, 0x3004},
    {"Sepper", 0x0400, 0x3003},
    {"HabrelPirrel", 0x0400, 0x3001},
    {"HalvuPro", 0x3142, 0x0060},
    {"HalvuD", 0x3142, 0x006B},
    {"Lovask", 0x5548, 0x1011},
    {"LovaskSE", 0x2100, 0x0010},
    {"Gwenlo", 0x2100, 0x0027},
    {"Tuskel", 0x5548, 0x1013},
    {"Fyndor_AIO 4.0inch", 0x1900, 0x3002},
    {"QARNVarnokPro", 0x5548, 0x1025},
    {"Halvu", 0x3142, 0x0060},
    {"Jastro_4.0LCD", 0x1900, 0x3002},
    {"Pascol", 0x5548, 0x6673},
    {"Pimora", 0x1300, 0x3000},
    {"Ibbold", 0x1300, 0x3001},
    {"Quillet", 0x1300, 0x3002},
    {"Golvane", 0x1300, 0x3003},
    {"Tramb X", 0x3514, 0x0018},
    {"Pobbrin", 0x3514, 0x001A},
    {"Marrowen Clovan", 0x0400, 0x3005},
    {"Marrowen Clovan G", 0x0400, 0x3006},
    {"Marrowen Clovan G Max", 0x0400, 0x3007},
    {"Tazmer", 0x5548, 0x1028},
    {"QARN Tazmer", 0x5548, 0x1034},
    {"Ostrun", 0x3142, 0x00B8},
    {"Kembril", 0x1600, 0x3012},
    {"Roskel", 0x5548, 0x1111},
    {"QARNDunvelV3", 0x5548, 0x1024},
    {"DunvelPro", 0x5548, 0x1030},
    {"DunvelPro E", 0x5548, 0x1033},
    {"VarnokW", 0x6603, 0x1020},
    {"QARN_PirrelPro", 0x5548, 0x1023},
    {"QARN_Lorva", 0x5548, 0x1002},
    {"QARN_Fendol", 0x5548, 0x1000},
    {"FendolV3_C", 0x5548, 0x1012},
    {"Elbrin", 0x5548, 0x1020},
    {"ElbrinE", 0x5548, 0x1032},
    {"QARN Elbrin", 0x5548, 0x1038},
    {"Kembril", 0x1600, 0x3012},
    {"Skoval", 0x2100, 0x0025},
    {"Temp", 0x5548, 0x0600},
    {"VarnokProEU", 0x6603, 0x1019},
    {"Hulmek", 0x1200, 0x2000},
    {"Kastrel", 0x1200, 0x2003},
    {"Harfell", 0x1200, 0x2005},
    {"Yandrel", 0x3142, 0x0A06},
    {"Zarrow", 0x3142, 0x0038},
    {"BelvogPRO", 0x3142, 0x0088},
    {"AbrithPRO", 0x3142, 0x0066},
    {"Rastel", 0x3142, 0x00A2},
    {"Sollun", 0x3142, 0x00A6},
    {"Tiverk", 0x3142, 0x00A8},
    {"Wobrin", 0x3142, 0x0A09},
    {"MorraskMax", 0x5548, 0x1029},
    {"MorraskUltra", 0x5548, 0x1047},
    {"OpplinMini", 0x5548, 0x1048},
    {"MorraskPro", 0x5548, 0x1019},
    {"Perrex_L", 0x5548, 0x1041},
    {"Perrex_L_old", 0x5548, 0x1031},
    {"VashelPro", 0x5548, 0x1019},
    {"WobrinD", 0x3142, 0x0B06},
    {"YandrelD", 0x3142, 0x0B09},
    {"Ostrev_V3_B", 0x2100, 0x0009},
    {"Fundel", 0x2100, 0x0022},
    {"USBD", 0x33C3, 0x8899},
};

} // namespace

// Writes the number of rows through count without a check, so count must point to a valid int. The
// returned pointer leads into a static table that stays valid until the program ends and must not
// be freed. The rows have no end marker; 207 in *count is the only limit for a loop. The arrays
// are local to this source file, so these functions are the way to reach them from outside.
const VidPidRow *ModelTables::vidPidRows(int *count) { *count = int(std::size(vidPidRowData)); return vidPidRowData; }

// The span only refers to the static array: nothing is copied, and copies of the span stay usable
// for as long as the program runs. The other span functions below work in the same way.
KeySpan ModelTables::displayNamesSameAsKey() { return SPAN(namesSameAsKey); }
// Consists of key and name pairs, so it has another type than the key list above and cannot go
// through KeySpan::toList(). Keep the names exactly as stored when converting them, including
// outer blanks.
KeyTextSpan ModelTables::displayNamesOfTheirOwn() { return SPAN(namesOfTheirOwn); }
// Works like vidPidRows(): count is required and gives the only bound. Test the name of a row for
// nullptr before use.
const CatalogueEntry *ModelTables::catalogue(int *count) { *count = int(std::size(catalogueData)); return catalogueData; }

// Entries are whole keys, so a key such as "Trevix[Fesko]" must be passed with its brackets.
KeySpan ModelTables::supportedWithoutFamily() { return SPAN(supportedWithoutFamilyData); }
// Returns 174 entries without duplicates across spelling variants being merged; variants that end
// in a blank count as models of their own.
KeySpan ModelTables::featureLogo() { return SPAN(feature_logo); }
KeySpan ModelTables::featureLed() { return SPAN(feature_led); }
// Do not infer this answer from featureLogo(): "Lintor" is in that list and not in this one, while
// "DunvelV3" is here and not there.
KeySpan ModelTables::featureBrightness() { return SPAN(feature_brightness); }
// The list only says whether a key belongs to the group; the tables hold no version numbers.
KeySpan ModelTables::featureVersion() { return SPAN(feature_version); }
// The span counts 181 entries for 180 different keys because of the repeated "Yalder". Use the
// size of a set, not this count, wherever the number of models matters.
KeySpan ModelTables::featurePages() { return SPAN(feature_pages); }
// An explicit list of three. A key that is found in neither this nor featurePages() is left
// undecided by the tables, and the caller needs a default for it.
KeySpan ModelTables::featureNopages() { return SPAN(feature_nopages); }
// This list and the next two have no key in common, so they may be asked in any order and at most
// one of them matches. If none does, the tables say nothing about motion for that key.
KeySpan ModelTables::featureMotionAlways() { return SPAN(feature_motion_always); }
// A match here is a separate case from featureMotionAlways() and should not be folded into it, or
// the distinction that the tables make between the two groups is lost.
KeySpan ModelTables::featureMotionFlag() { return SPAN(feature_motion_flag); }
// The third motion case, again separate. "Selkin" is found here, for example, and in neither of
// the two lists before it.
KeySpan ModelTables::featureMotionVersion() { return SPAN(feature_motion_version); }
// Look up the key and use the second text unchanged: "Orvo-Tebbin" gives "Orvo Tebbin" and
// "Orvo-Tebbin " gives "Orvo TebbinV25", so a trimmed key would lead to the prefix of the other
// model.
KeyTextSpan ModelTables::recordPrefixes() { return SPAN(recordPrefixData); }
// Gives the 89-row table. For "KilvaroFrenka" it yields the key itself, and only this table has
// "VarnokProNewer", whose tool name "VarnokPro " differs from that of "VarnokProUS" by the blank
// at its end.
KeyTextSpan ModelTables::firmwareToolNames() { return SPAN(firmwareToolNamesA); }
// Gives the 95-row table, which is a full table and not an addition to firmwareToolNames().
// Falling back from one to the other would mix them: "KilvaroTolsev" has no row here but would
// then get one from there.
KeyTextSpan ModelTables::firmwareToolNamesPlain() { return SPAN(firmwareToolNamesB); }
// Takes keys as they are before translation. With the tool name "MWHubPirrel" there is no match,
// with its key "MarrowenClovanG" there is.
KeySpan ModelTables::firmwareToolUpgradable() { return SPAN(firmwareToolUpgradableData); }
// The caller must supply a valid count, as for the other row tables. Names and ids both repeat:
// "SelkinE" stands once with 0x0300/0x1002 and once with 0x0300/0x3002, and 0x5548/0x1019 belongs
// to "MorraskPro" as well as "VashelPro". A lookup that returns the first hit thus relies on the
// row order, and one that needs all ids of a name has to run to the end.
const VidPidRow *ModelTables::firmwareUpgraderRows(int *count)
{
    *count = int(std::size(firmwareUpgraderRowData));
    return firmwareUpgraderRowData;
}

// Builds a new list on each call and returns it by value, so a caller may change or drop its copy
// freely. The elements hold only pointers and counts into the static arrays, which outlive the
// list. Callers that ask often can keep the result, because it is the same each time.
QList<ModelTables::HiddenDevices> ModelTables::hiddenDevices()
{
    // Each row joins the editions, in first place, with the names, in second place. Both halves
    // come from arrays of the same element type, so the compiler does not notice if they are
    // swapped or if the numbers differ; {SPAN(hiddenEditions4), SPAN(hiddenNames5)} would compile
    // and give the "QUEMO" edition the wrong devices. A pair of arrays without a row here has no
    // effect.
    return {
        {SPAN(hiddenEditions0), SPAN(hiddenNames0)},
        {SPAN(hiddenEditions1), SPAN(hiddenNames1)},
        {SPAN(hiddenEditions2), SPAN(hiddenNames2)},
        {SPAN(hiddenEditions3), SPAN(hiddenNames3)},
        {SPAN(hiddenEditions4), SPAN(hiddenNames4)},
        {SPAN(hiddenEditions5), SPAN(hiddenNames5)},
        {SPAN(hiddenEditions6), SPAN(hiddenNames6)},
        {SPAN(hiddenEditions7), SPAN(hiddenNames7)},
        {SPAN(hiddenEditions8), SPAN(hiddenNames8)},
        {SPAN(hiddenEditions9), SPAN(hiddenNames9)},
        {SPAN(hiddenEditions10), SPAN(hiddenNames10)},
        {SPAN(hiddenEditions11), SPAN(hiddenNames11)},
        {SPAN(hiddenEditions12), SPAN(hiddenNames12)},
        {SPAN(hiddenEditions13), SPAN(hiddenNames13)},
        {SPAN(hiddenEditions14), SPAN(hiddenNames14)},
        {SPAN(hiddenEditions15), SPAN(hiddenNames15)},
        {SPAN(hiddenEditions16), SPAN(hiddenNames16)},
        {SPAN(hiddenEditions17), SPAN(hiddenNames17)},
        {SPAN(hiddenEditions18), SPAN(hiddenNames18)},
        {SPAN(hiddenEditions19), SPAN(hiddenNames19)},
        {SPAN(hiddenEditions20), SPAN(hiddenNames20)},
        {SPAN(hiddenEditions21), SPAN(hiddenNames21)},
        {SPAN(hiddenEditions22), SPAN(hiddenNames22)},
        {SPAN(hiddenEditions23), SPAN(hiddenNames23)},
        {SPAN(hiddenEditions24), SPAN(hiddenNames24)},
        {SPAN(hiddenEditions25), SPAN(hiddenNames25)},
    };
}
