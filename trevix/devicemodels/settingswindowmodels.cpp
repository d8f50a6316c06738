// The settings window's model lists as fixed data. Keep every character of a key as it is:
// "KROV–Glendro" has an en dash, "Orvo-Tebbin " and "Orvo-TebbinE " end with a blank.
#include "devicemodels/devicemodelrecord.h"
#include "devicemodels/settingswindowmodels.h"

#include "devicemodels/devicedatasheet.h"

#include <QStringList>

#include <algorithm>
#include <iterator>

namespace {

const char *const pluginPageModels[] = {
    "Trevix[Mundrik]", "TrevixMundrikCHDevice", "DunvelV3", "DunvelV3-E", "DunvelPro",
    "DunvelPro-E", "QARNDunvelV3", "FelvaroDunvelV3", "KROV–Glendro", "PennoxE", "GryndelUrmask",
    "Obrech", "Gravlo", "Obbern",
};
const char *const touchOptionModels[] = {
    "Orvo-Pirrel", "Velkor Yelvo", "PELTRIN_TM_Plaskuv", "KilvaroTolsev", "MarrowenClovanG",
    "sovanePirrel", "OstrelS3", "PirrelPro", "MarrowenClovanGMax", "Vandrop", "PirrelProE",
    "Strund-001", "PELTRIN_TM_PlaskuvP", "Ostrun", "QARNPirrelPro", "TirsekPro", "TirsekEPro",
    "QARNPirrel", "VENTIKPRO", "PirrelV25", "TirsekEV25", "TirsekV25", "TirsekRV25",
    "HabrelPirrelV25", "QerranPirrelV25", "PlovanDevice", "Tenvor", "Orvo-PirrelE",
};
const char *const firmwareRowModels[] = {
    "Trevix[Velkor]", "VelkorV3", "Drevik", "sovaneVelkorV3", "TazmerMini", "TazmerMiniW",
    "ParnoxVelkorV3", "OstrelVision02_VelkorV3", "GorrowV3", "FendolV25", "FendolV25E", "FendolV3",
    "Lembrik", "Sepper", "QARNFendol", "VelkorV3E", "QARNVelkorV3", "FelvaroVelkorV3", "Tazmer",
    "KilvaroUlvaro", "TazmerE", "Trevix[VelkorV2]", "Gaddon", "Ulvaro", "VelkorV25", "TamblePro",
    "Gorrow", "OstrelVision02", "Pravolin", "Halvu", "Halvu-Pro", "HalvuD", "Dumbre", "Kolsvar",
    "KovrelVelkor-ARA", "KovrelVelkor_O", "Trevix[VelkorS]", "Trevix[VelkorSV3]", "Strund-002",
    "FenwarKN", "Rumsle", "Fivrel", "KilvaroFrenka", "MarrowenClovan", "KAVESTOVelkorSV3",
    "LintorV3", "Grelp", "ElbrinE", "QARNElbrin", "Mrovane_VelkorSV3", "MrovaneE_VelkorSV3",
    "MrovaneE_Plus", "MrovaneR_VelkorSV3", "HSQYalderV3Device", "HeddroV3Device", "Yalder",
    "Treggo-1", "Marvek", "QUEMO-STREAM", "TambleProV2", "Tarvol", "Orvo-Tebbin", "KilvaroJubble",
    "Tebbin-R", "Sorvand", "QARNTebbin", "Orvo-Tebbin ", "OstrelS2", "NalvoTebbinV25", "Ismel",
    "ibrecTebbin", "Quisk", "KAVESTOTebbin", "QUEMODIALV25", "Corvask", "Orvo-TebbinE ",
    "PELTRIN_TM_Ondry", "Pilvane", "VelkorS-R", "RudvekTebbin", "RudvekTebbinV25", "VENTIK-TWO",
    "VENTIK-TWOV25", "Orvo-TebbinE", "Selkin", "SelkinE", "SelkinR", "SelkinV25", "SelkinEV25",
    "SelkinRV25", "TambleProKB", "Orvo-Pirrel", "Velkor Yelvo", "PELTRIN_TM_Plaskuv",
    "KilvaroTolsev", "MarrowenClovanG", "sovanePirrel", "PirrelPro", "MarrowenClovanGMax",
    "Vandrop", "PirrelProE", "Strund-001", "PELTRIN_TM_PlaskuvP", "Ostrun", "QARNPirrelPro",
    "TirsekPro", "TirsekEPro", "OstrelS3", "QARNPirrel", "VENTIKPRO", "PirrelV25", "TirsekEV25",
    "TirsekV25", "TirsekRV25", "HabrelPirrelV25", "QerranPirrelV25", "Orvo-PirrelE", "Tenvor",
    "PlovanDevice", "Nevrok", "Orvo-Dresk", "VENTIK-ONE", "VENTIK-ONEVelkorSV3", "QARNVelkorSV3",
    "FenwarV3", "Treggo_1V3", "OstrelVelkorsV3", "Fenwar", "OstrelVision01", "KovrelVelkorS-ARA",
    "HSQ-Yalder", "Morvane", "MorvaneE", "MorvaneR", "Lintor", "Brammel", "EDRUV_Pemmit",
    "Galdric_Pemmit", "Trevix[Ravlin]", "Orvo-Lorva", "Velkor Brodvak", "Estovar", "vontrelLorva",
    "OstrelS1", "Skelda", "VENTIKNEO", "Bonsk", "WistroLorvaV25", "trevixRavlin", "Orvo-LorvaE",
    "PELTRIN_TM_Ivrel", "vontrelLorvaR", "vontrelLorvaE", "QARNLorva", "Wolvin", "Pimora", "Vollek",
    "Mollun", "Pascol", "Treggo", "KovrelRavlin_QZV", "Trevix[Mundrik]", "TrevixMundrikCHDevice",
    "DunvelV3", "DunvelV3-E", "DunvelPro", "DunvelPro-E", "PELTRIN_TM_RendikP", "QARNDunvelV3",
    "FelvaroDunvelV3", "KROV–Glendro", "PennoxE", "GryndelUrmask", "Gravlo", "Obbern",
    "Trevix[Kelmot]", "Brodvak",
};

template <std::size_t N>
bool listed(const char *const (&list)[N], const QString &modelKey)
{
    const QByteArray key = modelKey.toUtf8();
    return std::any_of(std::begin(list), std::end(list), [&key](const char *item) { return key == item; });
}

bool anyOf(const QString &modelKey, std::initializer_list<const char *> keys)
{
    const QByteArray key = modelKey.toUtf8();
    return std::any_of(keys.begin(), keys.end(), [&key](const char *item) { return key == item; });
}

} // namespace

bool SettingsWindowModels::hasPluginPage(const QString &modelKey) { return listed(pluginPageModels, modelKey); }

bool SettingsWindowModels::hasTouchOptions(const QString &modelKey) { return listed(touchOptionModels, modelKey); }

bool SettingsWindowModels::showsFirmwareRow(const QString &modelKey)
{
    switch (DeviceDatasheet::getOriginType(modelKey)) {
    case DeviceOriginType::OriginVarnok:
    case DeviceOriginType::OriginTazmer:
    case DeviceOriginType::OriginObrech:
    case DeviceOriginType::OriginTolvane:
        return true;
    default:
        return listed(firmwareRowModels, modelKey);
    }
}

bool SettingsWindowModels::isDialPadModel(const QString &modelKey)
{
    return anyOf(modelKey, {"Orvo-Hadrix-Dialpod", "Orvo-Hadrix-KeyPad"});
}

bool SettingsWindowModels::hasKeySensitivity(const QString &modelKey)
{
    return anyOf(modelKey, {"Grelp", "ElbrinE", "QARNElbrin"});
}

bool SettingsWindowModels::hasToggleSwitch(const QString &modelKey)
{
    return anyOf(modelKey, {"TazmerE", "Gaddon", "Ulvaro", "KilvaroUlvaro", "Tazmer"})
        || DeviceDatasheet::getOriginType(modelKey) == DeviceOriginType::OriginTazmer;
}

bool SettingsWindowModels::hasRotationChoice(const QString &modelKey) { return anyOf(modelKey, {"Pravolin"}); }

bool SettingsWindowModels::hasLargeIconsOption(const QString &modelKey)
{
    return anyOf(modelKey, {"Trevix[Velkor]", "Trevix[Fesko]"});
}

bool SettingsWindowModels::hidesDeviceTab(const QString &modelKey) { return anyOf(modelKey, {"Trevix-Pexley"}); }

bool SettingsWindowModels::hasDeviceAddressPage(const QString &modelKey) { return anyOf(modelKey, {"Trevix[Fesko]"}); }

bool SettingsWindowModels::isVirtualDevice(const QString &modelKey) { return DeviceModelRecords::of(modelKey).isVirtualDevice(); }

bool SettingsWindowModels::hasKnobRotationSensitivity(const QString &modelKey)
{
    return anyOf(modelKey, {"Orvo-Hadrix-Dialpod"});
}

bool SettingsWindowModels::showsFirmwareWithoutUpgrade(const QString &modelKey)
{
    return anyOf(modelKey, {"Trevix[Velkor]"});
}

QString SettingsWindowModels::upgradeToolReferenceVersion(const QString &modelKey, const QString &firmwareVersion)
{
    if (anyOf(modelKey, {"Orvo-Pirrel"}))
        return QStringLiteral("V3.VelkorPirrel.02.007");
    if (anyOf(modelKey, {"Orvo-PirrelE"}))
        return QStringLiteral("V3.VelkorPirrelE.02.007");
    if (anyOf(modelKey, {"Orvo-Lorva", "Estovar"}))
        return QStringLiteral("V3.Lorva.01.006");
    if (anyOf(modelKey, {"Orvo-LorvaE"}))
        return QStringLiteral("V3.LorvaE.01.006");
    if (anyOf(modelKey, {"VarnokPro", "VarnokProUS", "Hennox PRO", "VarnokProEU", "QARNVarnokPro", "VarnokProNewer"}))
        return QStringLiteral("V3.Varnok_PRO.00.005");
    if (anyOf(modelKey, {"PirrelPro", "PirrelProE", "PELTRIN_TM_PlaskuvP", "QARNPirrelPro", "TirsekPro",
                         "MarrowenClovanGMax", "Vandrop", "TirsekEPro"}))
        return QStringLiteral("V4.Pirrel Pro.01.006");
    if (anyOf(modelKey, {"VarnokProWUS"})) {
        if (firmwareVersion.contains(QLatin1String("V3_D")))
            return QStringLiteral("V3_D.030.01.011");
        if (firmwareVersion.contains(QLatin1String("Jorsk")))
            return QStringLiteral("Jorsk.030.01.004");
    }
    return QString();
}
