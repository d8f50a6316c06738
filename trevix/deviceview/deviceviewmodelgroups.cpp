#include "deviceview/deviceviewmodelgroups.h"

#include "devicemodels/devicedatasheet.h"

#include <QSet>

// The model keys are compared exactly: "Orvo-Tebbin " with its trailing blank is a model
// of its own, distinct from "Orvo-Tebbin".
namespace {

const QSet<QString> &modeDrivenKeys()
{
    static const QSet<QString> keys{
    QStringLiteral("Trevix[Mundrik]"), QStringLiteral("TrevixMundrikCHDevice"),
    QStringLiteral("DunvelV3"), QStringLiteral("DunvelV3-E"), QStringLiteral("DunvelPro"),
    QStringLiteral("DunvelPro-E"), QStringLiteral("PELTRIN_TM_RendikP"),
    QStringLiteral("QARNDunvelV3"), QStringLiteral("FelvaroDunvelV3"),
    QStringLiteral("KROV–Glendro"), QStringLiteral("PennoxE"), QStringLiteral("GryndelUrmask"),
    QStringLiteral("Gravlo"), QStringLiteral("Obbern"), QStringLiteral("Trevix[Kelmot]"),
    QStringLiteral("Brodvak")
    };
    return keys;
}

const QSet<QString> &sixKeyKeys()
{
    static const QSet<QString> keys{
    QStringLiteral("Orvo-Tebbin "), QStringLiteral("OstrelS2"), QStringLiteral("NalvoTebbinV25"),
    QStringLiteral("QARNTebbin"), QStringLiteral("SelkinV25"), QStringLiteral("SelkinEV25"),
    QStringLiteral("SelkinRV25"), QStringLiteral("Orvo-TebbinE "),
    QStringLiteral("PELTRIN_TM_Ondry"), QStringLiteral("Orvo-Tebbin"),
    QStringLiteral("KilvaroJubble"), QStringLiteral("Ismel"), QStringLiteral("ibrecTebbin"),
    QStringLiteral("Quisk"), QStringLiteral("KAVESTOTebbin"), QStringLiteral("Corvask"),
    QStringLiteral("Orvo-TebbinE")
    };
    return keys;
}

const QSet<QString> &alwaysRefreshKeys()
{
    static const QSet<QString> keys{
    QStringLiteral("Trevix[VelkorV2]"), QStringLiteral("VelkorV25"),
    QStringLiteral("Orvo-Tebbin "), QStringLiteral("OstrelS2"), QStringLiteral("QARNTebbin"),
    QStringLiteral("NalvoTebbinV25"), QStringLiteral("VelkorV3"), QStringLiteral("Drevik"),
    QStringLiteral("sovaneVelkorV3"), QStringLiteral("TazmerMini"), QStringLiteral("TazmerMiniW"),
    QStringLiteral("ParnoxVelkorV3"), QStringLiteral("OstrelVision02_VelkorV3"),
    QStringLiteral("GorrowV3"), QStringLiteral("FendolV25"), QStringLiteral("FendolV25E"),
    QStringLiteral("FendolV3"), QStringLiteral("Lembrik"), QStringLiteral("Sepper"),
    QStringLiteral("QARNFendol"), QStringLiteral("VelkorV3E"), QStringLiteral("QARNVelkorV3"),
    QStringLiteral("FelvaroVelkorV3"), QStringLiteral("Tazmer"), QStringLiteral("KilvaroUlvaro"),
    QStringLiteral("TazmerE"), QStringLiteral("Gaddon"), QStringLiteral("Ulvaro"),
    QStringLiteral("TamblePro"), QStringLiteral("Gorrow"), QStringLiteral("OstrelVision02"),
    QStringLiteral("Pravolin"), QStringLiteral("Halvu"), QStringLiteral("Halvu-Pro"),
    QStringLiteral("HalvuD"), QStringLiteral("Dumbre"), QStringLiteral("KovrelVelkor-ARA"),
    QStringLiteral("KovrelVelkor_O"), QStringLiteral("Orvo-Tebbin"),
    QStringLiteral("KilvaroJubble"), QStringLiteral("Tebbin-R"), QStringLiteral("Sorvand"),
    QStringLiteral("Ismel"), QStringLiteral("ibrecTebbin"), QStringLiteral("Quisk"),
    QStringLiteral("KAVESTOTebbin"), QStringLiteral("QUEMODIALV25"), QStringLiteral("Corvask"),
    QStringLiteral("Orvo-TebbinE "), QStringLiteral("PELTRIN_TM_Ondry"), QStringLiteral("Pilvane"),
    QStringLiteral("RudvekTebbin"), QStringLiteral("RudvekTebbinV25"),
    QStringLiteral("VENTIK-TWOV25"), QStringLiteral("VENTIK-TWO"), QStringLiteral("Orvo-TebbinE"),
    QStringLiteral("Kolsvar"), QStringLiteral("Selkin"), QStringLiteral("SelkinE"),
    QStringLiteral("SelkinR"), QStringLiteral("SelkinV25"), QStringLiteral("SelkinEV25"),
    QStringLiteral("SelkinRV25"), QStringLiteral("TambleProKB"), QStringLiteral("Sor-vand"),
    QStringLiteral("Orvo-Pirrel"), QStringLiteral("Velkor Yelvo"),
    QStringLiteral("PELTRIN_TM_Plaskuv"), QStringLiteral("KilvaroTolsev"),
    QStringLiteral("MarrowenClovanG"), QStringLiteral("sovanePirrel"),
    QStringLiteral("MarrowenClovanGMax"), QStringLiteral("Vandrop"), QStringLiteral("Ostrun"),
    QStringLiteral("QARNPirrelPro"), QStringLiteral("PELTRIN_TM_PlaskuvP"),
    QStringLiteral("TirsekPro"), QStringLiteral("TirsekEPro"), QStringLiteral("OstrelS3"),
    QStringLiteral("QARNPirrel"), QStringLiteral("VENTIKPRO"), QStringLiteral("PirrelV25"),
    QStringLiteral("TirsekEV25"), QStringLiteral("TirsekV25"), QStringLiteral("TirsekRV25"),
    QStringLiteral("HabrelPirrelV25"), QStringLiteral("QerranPirrelV25"),
    QStringLiteral("Orvo-PirrelE"), QStringLiteral("Tenvor"), QStringLiteral("PlovanDevice"),
    QStringLiteral("Orvo-Lorva"), QStringLiteral("Velkor Brodvak"), QStringLiteral("Estovar"),
    QStringLiteral("vontrelLorva"), QStringLiteral("OstrelS1"), QStringLiteral("Skelda"),
    QStringLiteral("VENTIKNEO"), QStringLiteral("Bonsk"), QStringLiteral("WistroLorvaV25"),
    QStringLiteral("Orvo-LorvaE"), QStringLiteral("PELTRIN_TM_Ivrel"),
    QStringLiteral("vontrelLorvaR"), QStringLiteral("vontrelLorvaE"), QStringLiteral("QARNLorva"),
    QStringLiteral("Nevrok"), QStringLiteral("Orvo-Dresk"), QStringLiteral("Trevix[Mundrik]"),
    QStringLiteral("TrevixMundrikCHDevice"), QStringLiteral("DunvelV3"),
    QStringLiteral("DunvelV3-E"), QStringLiteral("DunvelPro"), QStringLiteral("DunvelPro-E"),
    QStringLiteral("PELTRIN_TM_RendikP"), QStringLiteral("QARNDunvelV3"),
    QStringLiteral("FelvaroDunvelV3"), QStringLiteral("KROV–Glendro"), QStringLiteral("PennoxE"),
    QStringLiteral("GryndelUrmask"), QStringLiteral("Gravlo"), QStringLiteral("Obbern"),
    QStringLiteral("Trevix[Kelmot]"), QStringLiteral("Trevix[VelkorSV3]"),
    QStringLiteral("Strund-002"), QStringLiteral("FenwarKN"), QStringLiteral("Fivrel"),
    QStringLiteral("Tolvane"), QStringLiteral("KilvaroFrenka"), QStringLiteral("Rumsle"),
    QStringLiteral("MarrowenClovan"), QStringLiteral("KAVESTOVelkorSV3"),
    QStringLiteral("LintorV3"), QStringLiteral("Grelp"), QStringLiteral("ElbrinE"),
    QStringLiteral("QARNElbrin"), QStringLiteral("Mrovane_VelkorSV3"),
    QStringLiteral("MrovaneE_VelkorSV3"), QStringLiteral("MrovaneE_Plus"),
    QStringLiteral("MrovaneR_VelkorSV3"), QStringLiteral("HSQYalderV3Device"),
    QStringLiteral("HeddroV3Device"), QStringLiteral("VENTIK-ONEVelkorSV3"),
    QStringLiteral("QARNVelkorSV3"), QStringLiteral("FenwarV3"), QStringLiteral("Treggo_1V3"),
    QStringLiteral("OstrelVelkorsV3"), QStringLiteral("Orvo-Hadrix-KeyPad"),
    QStringLiteral("Brodvak")
    };
    return keys;
}

const QSet<QString> &sleepWakeKeyboards()
{
    static const QSet<QString> keys{
        QStringLiteral("VarnokPro"), QStringLiteral("VarnokProUS"), QStringLiteral("QARNVarnokPro"),
        QStringLiteral("VarnokProEU"), QStringLiteral("VarnokProWUS"), QStringLiteral("Hennox PRO"),
        QStringLiteral("VarnokProNewer")
    };
    return keys;
}

const QSet<QString> &sleepWakeScreens()
{
    static const QSet<QString> keys{
        QStringLiteral("PELTRIN_TM_RendikP"), QStringLiteral("QARNDunvelV3"), QStringLiteral("DunvelV3"),
        QStringLiteral("DunvelV3-E"), QStringLiteral("FelvaroDunvelV3"), QStringLiteral("KROV–Glendro"),
        QStringLiteral("PennoxE"), QStringLiteral("DunvelPro"), QStringLiteral("DunvelPro-E"),
        QStringLiteral("GryndelUrmask"), QStringLiteral("KeldrunDevice"), QStringLiteral("Obrech"),
        QStringLiteral("DrubelPlayDeck")
    };
    return keys;
}

int originOf(const QString &modelKey)
{
    return int(DeviceDatasheet::getOriginType(modelKey));
}

} // namespace

bool DeviceViewModelGroups::isModeDriven(const QString &modelKey)
{
    return modeDrivenKeys().contains(modelKey) || originOf(modelKey) == OriginObrech;
}

bool DeviceViewModelGroups::isSixKeyModel(const QString &modelKey)
{
    return sixKeyKeys().contains(modelKey) || originOf(modelKey) == OriginVarnok;
}

bool DeviceViewModelGroups::isAlwaysRefresh(const QString &modelKey)
{
    switch (originOf(modelKey)) {
    case OriginPirrelPro:
    case OriginVarnok:
    case OriginTazmer:
    case OriginObrech:
        return true;
    default:
        return alwaysRefreshKeys().contains(modelKey);
    }
}

bool DeviceViewModelGroups::isSleepWakeModel(const QString &modelKey)
{
    return sleepWakeKeyboards().contains(modelKey) || sleepWakeScreens().contains(modelKey);
}

bool DeviceViewModelGroups::isGrelpFamilyView(const QString &modelKey)
{
    return modelKey == QLatin1String("Grelp") || modelKey == QLatin1String("ElbrinE")
        || modelKey == QLatin1String("QARNElbrin");
}

bool DeviceViewModelGroups::isDunvelV3Family(const QString &modelKey)
{
    static const QSet<QString> keys{
        QStringLiteral("DunvelV3"), QStringLiteral("DunvelV3-E"), QStringLiteral("DunvelPro"),
        QStringLiteral("DunvelPro-E"), QStringLiteral("PELTRIN_TM_RendikP"), QStringLiteral("QARNDunvelV3"),
        QStringLiteral("FelvaroDunvelV3"), QStringLiteral("KROV–Glendro"), QStringLiteral("PennoxE")
    };
    return keys.contains(modelKey);
}

int DeviceViewModelGroups::alwaysRefreshListedCount() { return int(alwaysRefreshKeys().size()); }
int DeviceViewModelGroups::sixKeyListedCount() { return int(sixKeyKeys().size()); }
int DeviceViewModelGroups::modeDrivenListedCount() { return int(modeDrivenKeys().size()); }
