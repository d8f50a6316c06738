#include "actionlist/actionlistmodellists.h"

namespace {

const QStringList &listA()
{
    static const QStringList models{
        QStringLiteral("Trevix[Velkor]"), QStringLiteral("VelkorV3"), QStringLiteral("Drevik"),
        QStringLiteral("sovaneVelkorV3"), QStringLiteral("ParnoxVelkorV3"), QStringLiteral("TazmerMini"),
        QStringLiteral("TazmerMiniW"), QStringLiteral("OstrelVision02_VelkorV3"), QStringLiteral("GorrowV3"),
        QStringLiteral("FendolV25"), QStringLiteral("QARNFendol"), QStringLiteral("FendolV25E"),
        QStringLiteral("FendolV3"), QStringLiteral("Lembrik"), QStringLiteral("Sepper"), QStringLiteral("VelkorV3E"),
        QStringLiteral("QARNVelkorV3"), QStringLiteral("FelvaroVelkorV3"), QStringLiteral("QARNTazmer"),
        QStringLiteral("Tazmer"), QStringLiteral("KilvaroUlvaro"), QStringLiteral("TazmerE"), QStringLiteral("Gaddon"),
        QStringLiteral("Ulvaro"), QStringLiteral("HSQ-Denvrak"), QStringLiteral("Yalder"),
        QStringLiteral("Trevix[VelkorV2]"), QStringLiteral("VelkorV25"), QStringLiteral("TamblePro"),
        QStringLiteral("Gorrow"), QStringLiteral("OstrelVision02"), QStringLiteral("Pravolin"), QStringLiteral("Halvu"),
        QStringLiteral("Halvu-Pro"), QStringLiteral("HalvuD"), QStringLiteral("Dumbre"),
        QStringLiteral("KovrelVelkor-ARA"), QStringLiteral("KovrelVelkor_O"), QStringLiteral("Trevix[VelkorS]"),
        QStringLiteral("Jorsk"), QStringLiteral("Zebrun"), QStringLiteral("Trevix[VelkorSV3]"),
        QStringLiteral("Strund-002"), QStringLiteral("FenwarKN"), QStringLiteral("Tolvane"), QStringLiteral("Rumsle"),
        QStringLiteral("Fivrel"), QStringLiteral("KilvaroFrenka"), QStringLiteral("MarrowenClovan"),
        QStringLiteral("KAVESTOVelkorSV3"), QStringLiteral("LintorV3"), QStringLiteral("Mrovane_VelkorSV3"),
        QStringLiteral("MrovaneE_VelkorSV3"), QStringLiteral("MrovaneE_Plus"), QStringLiteral("MrovaneR_VelkorSV3"),
        QStringLiteral("HSQYalderV3Device"), QStringLiteral("HeddroV3Device"), QStringLiteral("Yalder"),
        QStringLiteral("VelkorS-R"), QStringLiteral("Treggo-1"), QStringLiteral("Marvek"),
        QStringLiteral("QUEMO-STREAM"), QStringLiteral("TambleProV2"), QStringLiteral("Tarvol"),
        QStringLiteral("VENTIK-ONE"), QStringLiteral("VENTIK-ONEVelkorSV3"), QStringLiteral("QARNVelkorSV3"),
        QStringLiteral("FenwarV3"), QStringLiteral("Treggo_1V3"), QStringLiteral("OstrelVelkorsV3"),
        QStringLiteral("Fenwar"), QStringLiteral("OstrelVision01"), QStringLiteral("HSQ-Yalder"),
        QStringLiteral("Morvane"), QStringLiteral("MorvaneE"), QStringLiteral("MorvaneR"), QStringLiteral("Lintor"),
        QStringLiteral("Brammel"), QStringLiteral("EDRUV_Pemmit"), QStringLiteral("Galdric_Pemmit"),
        QStringLiteral("KovrelVelkorS-ARA"), QStringLiteral("Sor-vand"), QStringLiteral("Trevix[Fesko]"),
        QStringLiteral("Trevix-Pexley"), QStringLiteral("Orvo-Hadrix-Dialpod"), QStringLiteral("Orvo-Hadrix-KeyPad"),
        QStringLiteral("VirtualTrevix"),
    };
    return models;
}

const QStringList &listB()
{
    static const QStringList models{
        QStringLiteral("Trevix[Ravlin]"), QStringLiteral("trevixRavlin"), QStringLiteral("Wolvin"),
        QStringLiteral("Pimora"), QStringLiteral("Vollek"), QStringLiteral("Mollun"), QStringLiteral("Pascol"),
        QStringLiteral("Treggo"), QStringLiteral("KovrelRavlin_QZV"), QStringLiteral("Tolvane"),
    };
    return models;
}

const QStringList &listC()
{
    static const QStringList models{
        QStringLiteral("Trevix[Mundrik]"), QStringLiteral("TrevixMundrikCHDevice"), QStringLiteral("DunvelV3"),
        QStringLiteral("DunvelV3-E"), QStringLiteral("DunvelPro"), QStringLiteral("DunvelPro-E"),
        QStringLiteral("PELTRIN_TM_RendikP"), QStringLiteral("QARNDunvelV3"), QStringLiteral("FelvaroDunvelV3"),
        QStringLiteral("KROV–Glendro"), QStringLiteral("PennoxE"), QStringLiteral("GryndelUrmask"),
        QStringLiteral("Obrech"), QStringLiteral("KeldrunDevice"), QStringLiteral("DrubelPlayDeck"),
        QStringLiteral("Gravlo"), QStringLiteral("Obbern"), QStringLiteral("Trevix[Kelmot]"), QStringLiteral("Brodvak"),
        QStringLiteral("VarnokPro"), QStringLiteral("VarnokProUS"), QStringLiteral("Hennox PRO"),
        QStringLiteral("VarnokProWUS"), QStringLiteral("VarnokProEU"), QStringLiteral("QARNVarnokPro"),
        QStringLiteral("VarnokProNewer"),
    };
    return models;
}

const QStringList &listD()
{
    static const QStringList models{
        QStringLiteral("Orvo-Tebbin"), QStringLiteral("KilvaroJubble"), QStringLiteral("Tebbin-R"),
        QStringLiteral("Grelp"), QStringLiteral("ElbrinE"), QStringLiteral("QARNElbrin"), QStringLiteral("Sorvand"),
        QStringLiteral("VarnokPro"), QStringLiteral("VarnokProUS"), QStringLiteral("Hennox PRO"),
        QStringLiteral("VarnokProWUS"), QStringLiteral("VarnokProEU"), QStringLiteral("QARNVarnokPro"),
        QStringLiteral("VarnokProNewer"), QStringLiteral("Pilvane"), QStringLiteral("Orvo-Tebbin "),
        QStringLiteral("OstrelS2"), QStringLiteral("QARNTebbin"), QStringLiteral("NalvoTebbinV25"),
        QStringLiteral("Ismel"), QStringLiteral("ibrecTebbin"), QStringLiteral("Quisk"), QStringLiteral("KAVESTOTebbin"),
        QStringLiteral("QUEMODIALV25"), QStringLiteral("Corvask"), QStringLiteral("Orvo-TebbinE "),
        QStringLiteral("PELTRIN_TM_Ondry"), QStringLiteral("VENTIKNEO"), QStringLiteral("Orvo-Lorva"),
        QStringLiteral("Velkor Brodvak"), QStringLiteral("vontrelLorva"), QStringLiteral("OstrelS1"),
        QStringLiteral("Skelda"), QStringLiteral("Bonsk"), QStringLiteral("WistroLorvaV25"),
        QStringLiteral("Orvo-LorvaE"), QStringLiteral("PELTRIN_TM_Ivrel"), QStringLiteral("vontrelLorvaR"),
        QStringLiteral("vontrelLorvaE"), QStringLiteral("Estovar"), QStringLiteral("QARNLorva"),
        QStringLiteral("RudvekTebbin"), QStringLiteral("RudvekTebbinV25"), QStringLiteral("VENTIK-TWO"),
        QStringLiteral("VENTIK-TWOV25"), QStringLiteral("Orvo-TebbinE"), QStringLiteral("Kolsvar"),
        QStringLiteral("Selkin"), QStringLiteral("SelkinE"), QStringLiteral("SelkinR"), QStringLiteral("SelkinV25"),
        QStringLiteral("SelkinEV25"), QStringLiteral("SelkinRV25"), QStringLiteral("TambleProKB"),
        QStringLiteral("Orvo-Pirrel"), QStringLiteral("Velkor Yelvo"), QStringLiteral("PELTRIN_TM_Plaskuv"),
        QStringLiteral("KilvaroTolsev"), QStringLiteral("MarrowenClovanG"), QStringLiteral("sovanePirrel"),
        QStringLiteral("PirrelPro"), QStringLiteral("MarrowenClovanGMax"), QStringLiteral("Vandrop"),
        QStringLiteral("PirrelProE"), QStringLiteral("Strund-001"), QStringLiteral("PELTRIN_TM_PlaskuvP"),
        QStringLiteral("Ostrun"), QStringLiteral("QARNPirrelPro"), QStringLiteral("TirsekPro"),
        QStringLiteral("TirsekEPro"), QStringLiteral("OstrelS3"), QStringLiteral("QARNPirrel"),
        QStringLiteral("VENTIKPRO"), QStringLiteral("PirrelV25"), QStringLiteral("TirsekEV25"),
        QStringLiteral("TirsekV25"), QStringLiteral("TirsekRV25"), QStringLiteral("HabrelPirrelV25"),
        QStringLiteral("QerranPirrelV25"), QStringLiteral("Orvo-PirrelE"), QStringLiteral("Tenvor"),
        QStringLiteral("PlovanDevice"), QStringLiteral("Nevrok"), QStringLiteral("Orvo-Dresk"),
        QStringLiteral("TULKARO"), QStringLiteral("Orvo-Hadrix-Dialpod"), QStringLiteral("Orvo-Hadrix-KeyPad"),
    };
    return models;
}

const QStringList &listE()
{
    static const QStringList models{
        QStringLiteral("Trevix[Wimbo]"), QStringLiteral("Bexmoor_HOME"),
    };
    return models;
}

} // namespace

ActionListModelLists ActionListModelLists::make()
{
    ActionListModelLists lists;
    lists.modelListA = listA();
    lists.modelListB = listB();
    lists.modelListC = listC();
    lists.modelListD = listD();
    lists.modelListE = listE();
    lists.modelListAll = lists.modelListA + lists.modelListB + lists.modelListC + lists.modelListD;
    return lists;
}
