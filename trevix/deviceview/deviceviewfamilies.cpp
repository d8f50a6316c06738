#include "deviceview/deviceviewfamilies.h"

#include "devicemodels/devicedatasheet.h"

#include <QHash>

namespace {

QStringList words(std::initializer_list<const char *> names)
{
    QStringList list;
    for (const char *name : names)
        list << QString::fromUtf8(name);
    return list;
}

QList<DeviceViewDispatchRow> makeRows()
{
    using L = DeviceViewLayout;
    return {
        {1, L::VelkorGrid,
         words({"Trevix[Velkor]", "VelkorV3", "Drevik", "sovaneVelkorV3", "ParnoxVelkorV3", "OstrelVision02_VelkorV3",
                "GorrowV3", "VelkorV3E", "QARNVelkorV3", "FelvaroVelkorV3", "HSQ-Denvrak", "Trevix[VelkorV2]",
                "VelkorV25", "TamblePro", "Gorrow", "OstrelVision02", "Pravolin", "Halvu", "HalvuD", "Halvu-Pro",
                "Dumbre", "KovrelVelkor-ARA", "KovrelVelkor_O", "Trevix[Fesko]", "Pascol", "Treggo"}),
         OriginUnknown, false},
        {2, L::TazmerArea, words({"TazmerE", "Tazmer", "KilvaroUlvaro", "Ulvaro", "Gaddon"}), OriginTazmer, false},
        {3, L::FendolGrid, words({"FendolV25", "QARNFendol", "Sepper", "FendolV25E", "FendolV3", "Lembrik"}),
         OriginUnknown, false},
        {4, L::VelkorSGrid,
         words({"Trevix[VelkorS]", "Trevix[VelkorSV3]", "Strund-002", "FenwarKN", "Rumsle", "Fivrel", "KilvaroFrenka",
                "MarrowenClovan", "KAVESTOVelkorSV3", "LintorV3", "Mrovane_VelkorSV3", "MrovaneE_VelkorSV3",
                "MrovaneE_Plus", "MrovaneR_VelkorSV3", "HSQYalderV3Device", "HeddroV3Device", "Yalder", "VelkorS-R",
                "QUEMO-STREAM", "TambleProV2", "Tarvol", "VENTIK-ONE", "VENTIK-ONEVelkorSV3", "QARNVelkorSV3",
                "FenwarV3", "OstrelVelkorsV3", "Fenwar", "OstrelVision01", "HSQ-Yalder", "Morvane", "MorvaneE",
                "MorvaneR", "Lintor", "Brammel", "EDRUV_Pemmit", "Galdric_Pemmit", "KovrelVelkorS-ARA"}),
         OriginUnknown, true},
        {5, L::GrelpArea, words({"Grelp", "ElbrinE", "QARNElbrin"}), OriginUnknown, true},
        {6, L::Treggo1Grid, words({"Treggo-1", "Treggo_1V3"}), OriginUnknown, true},
        {7, L::MarvekGrid, words({"Marvek"}), OriginUnknown, true},
        {8, L::SorvandGrid, words({"Sorvand"}), OriginUnknown, false},
        {9, L::TebbinLayout,
         words({"Orvo-Tebbin", "KilvaroJubble", "Tebbin-R", "Orvo-Tebbin ", "OstrelS2", "QARNTebbin", "NalvoTebbinV25",
                "Ismel", "ibrecTebbin", "Quisk", "KAVESTOTebbin", "QUEMODIALV25", "Corvask", "Orvo-TebbinE ",
                "PELTRIN_TM_Ondry", "Pilvane", "RudvekTebbin", "RudvekTebbinV25", "VENTIK-TWOV25", "VENTIK-TWO",
                "Orvo-TebbinE", "Selkin", "SelkinE", "SelkinR", "SelkinV25", "SelkinEV25", "SelkinRV25",
                "TambleProKB"}),
         OriginUnknown, false},
        {10, L::SorvandLargeGrid, words({"Sor-vand"}), OriginUnknown, false},
        {11, L::PirrelLayout,
         words({"Orvo-Pirrel", "Velkor Yelvo", "PELTRIN_TM_Plaskuv", "KilvaroTolsev", "MarrowenClovanG", "sovanePirrel",
                "MarrowenClovanGMax", "Vandrop", "PirrelPro", "PirrelProE", "Strund-001", "PELTRIN_TM_PlaskuvP",
                "Ostrun", "QARNPirrelPro", "TirsekPro", "TirsekEPro", "OstrelS3", "QARNPirrel", "VENTIKPRO",
                "PirrelV25", "TirsekEV25", "TirsekV25", "TirsekRV25", "HabrelPirrelV25", "QerranPirrelV25",
                "PlovanDevice", "Tenvor", "Orvo-PirrelE"}),
         OriginUnknown, true},
        {12, L::VarnokKeyboard, {}, OriginVarnok, false},
        {13, L::NevrokLayout, words({"Nevrok"}), OriginUnknown, true},
        {14, L::OrvoDreskLayout, words({"Orvo-Dresk"}), OriginUnknown, false},
        {15, L::RavlinGrid,
         words({"Trevix[Ravlin]", "trevixRavlin", "Wolvin", "Pimora", "Vollek", "Mollun", "KovrelRavlin_QZV"}),
         OriginUnknown, false},
        {16, L::LorvaLayout,
         words({"Orvo-Lorva", "Velkor Brodvak", "Estovar", "vontrelLorva", "OstrelS1", "Bonsk", "Skelda", "VENTIKNEO",
                "WistroLorvaV25", "QARNLorva", "vontrelLorvaE", "vontrelLorvaR", "PELTRIN_TM_Ivrel", "Orvo-LorvaE"}),
         OriginUnknown, false},
        {17, L::DunvelScreen,
         words({"Trevix[Mundrik]", "TrevixMundrikCHDevice", "DunvelV3", "DunvelV3-E", "DunvelPro", "DunvelPro-E",
                "PELTRIN_TM_RendikP", "QARNDunvelV3", "FelvaroDunvelV3", "KROV–Glendro", "PennoxE", "GryndelUrmask",
                "Gravlo", "Obbern", "Trevix[Kelmot]", "Brodvak"}),
         OriginUnknown, false},
        {18, L::ObrechScreen, {}, OriginObrech, false},
        {19, L::TulkaroKeyboard, words({"TULKARO"}), OriginUnknown, false},
        {20, L::TazmerMiniGrid, words({"TazmerMini", "TazmerMiniW"}), OriginUnknown, false},
        {21, L::HadrixDialpad, words({"Orvo-Hadrix-Dialpod"}), OriginUnknown, false},
        {22, L::HadrixKeypad, words({"Orvo-Hadrix-KeyPad"}), OriginUnknown, false},
        {23, L::JorskComposite, {}, OriginJorsk, false},
        {24, L::TolvaneKeyboard, words({"Tolvane"}), OriginUnknown, false},
        {25, L::VirtualDevice, words({"VirtualTrevix"}), OriginUnknown, false},
    };
}

} // namespace

const QList<DeviceViewDispatchRow> &DeviceViewFamilies::dispatchRows()
{
    static const QList<DeviceViewDispatchRow> rows = makeRows();
    return rows;
}

const DeviceViewDispatchRow *DeviceViewFamilies::rowFor(const QString &modelKey)
{
    const DeviceOriginType family = DeviceDatasheet::getOriginType(modelKey);
    for (const DeviceViewDispatchRow &row : dispatchRows()) {
        if (row.modelKeys.contains(modelKey, Qt::CaseSensitive))
            return &row;
        if (row.family != OriginUnknown && row.family == family)
            return &row;
    }
    return nullptr;
}

DeviceViewLayout DeviceViewFamilies::layoutFor(const QString &modelKey)
{
    const DeviceViewDispatchRow *row = rowFor(modelKey);
    return row ? row->layout : DeviceViewLayout::None;
}

QString DeviceViewFamilies::lorvaDisplayModeKey(const QString &modelKey)
{
    static const QHash<QString, QString> keys{
        {QStringLiteral("Bonsk"), QStringLiteral("Bonsk/actionLocation")},
        {QStringLiteral("WistroLorvaV25"), QStringLiteral("Wistro/actionLocation")},
        {QStringLiteral("Orvo-Lorva"), QStringLiteral("Lorva/actionLocation")},
        {QStringLiteral("Velkor Brodvak"), QStringLiteral("Brodvak/actionLocation")},
        {QStringLiteral("Estovar"), QStringLiteral("EstovarLorva/actionLocation")},
        {QStringLiteral("vontrelLorva"), QStringLiteral("vontrelLorva/actionLocation")},
        {QStringLiteral("OstrelS1"), QStringLiteral("OstrelS1/actionLocation")},
        {QStringLiteral("Orvo-LorvaE"), QStringLiteral("LorvaE/actionLocation")},
        {QStringLiteral("PELTRIN_TM_Ivrel"), QStringLiteral("PELTRIN_TM_Ivrel/actionLocation")},
        {QStringLiteral("vontrelLorvaR"), QStringLiteral("vontrelLorvaR/actionLocation")},
        {QStringLiteral("vontrelLorvaE"), QStringLiteral("vontrelLorvaE/actionLocation")},
        {QStringLiteral("VENTIKNEO"), QStringLiteral("VENTIKNEO/actionLocation")},
        {QStringLiteral("Skelda"), QStringLiteral("Skelda/actionLocation")},
        {QStringLiteral("QARNLorva"), QStringLiteral("QARN/actionLocation")},
    };
    return keys.value(modelKey);
}

bool DeviceViewFamilies::isLorvaModel(const QString &modelKey)
{
    return !lorvaDisplayModeKey(modelKey).isEmpty();
}

bool DeviceViewFamilies::isThreeRowTebbin(const QString &modelKey)
{
    static const QStringList threeRows =
        words({"Orvo-Tebbin", "KilvaroJubble", "Orvo-TebbinE", "Orvo-TebbinE ", "PELTRIN_TM_Ondry", "QARNTebbin",
               "SelkinEV25", "SelkinRV25", "SelkinV25", "NalvoTebbinV25", "OstrelS2", "Orvo-Tebbin ", "Ismel",
               "ibrecTebbin", "Quisk", "KAVESTOTebbin", "Corvask"});
    return threeRows.contains(modelKey);
}
