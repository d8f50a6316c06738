#include "keyimages/keyimagemodellists.h"

#include "common/utilities.h"
#include "devicemodels/devicedatasheet.h"
#include "devicemodels/modelselector.h"

namespace {

QStringList keys(std::initializer_list<const char *> names)
{
    QStringList list;
    for (const char *name : names)
        list.append(QString::fromUtf8(name));
    return list;
}

} // namespace

bool KeyImageModelLists::isLorvaList(const QString &modelKey)
{
    static const ModelSelector list(keys({"Orvo-Lorva", "Velkor Brodvak", "Estovar", "vontrelLorva", "OstrelS1", "Bonsk",
                                          "Skelda", "VENTIKNEO", "WistroLorvaV25", "QARNLorva", "vontrelLorvaE",
                                          "vontrelLorvaR", "PELTRIN_TM_Ivrel", "Orvo-LorvaE"}));
    return list.matches(modelKey);
}

bool KeyImageModelLists::isTebbinList(const QString &modelKey)
{
    static const ModelSelector list(keys({"Orvo-Tebbin", "Quisk", "KilvaroJubble", "Orvo-TebbinE", "Orvo-TebbinE ",
                                          "PELTRIN_TM_Ondry", "NalvoTebbinV25", "QARNTebbin", "SelkinV25", "SelkinEV25",
                                          "SelkinRV25", "OstrelS2", "Orvo-Tebbin ", "Ismel", "ibrecTebbin",
                                          "KAVESTOTebbin", "Corvask"}));
    return list.matches(modelKey);
}

bool KeyImageModelLists::isFendolList(const QString &modelKey)
{
    static const ModelSelector list(keys({"FendolV25", "QARNFendol", "Sepper", "FendolV25E", "FendolV3", "Lembrik"}));
    return list.matches(modelKey);
}

bool KeyImageModelLists::isTazmerList(const QString &modelKey)
{
    static const ModelSelector list(keys({"Tazmer", "KilvaroUlvaro", "Gaddon", "Ulvaro", "TazmerE"}), {OriginTazmer});
    return list.matches(modelKey);
}

bool KeyImageModelLists::isLargeButtonModel(const QString &modelKey)
{
    static const ModelSelector list(keys(
        {"Orvo-Tebbin", "Quisk", "KilvaroJubble", "Tebbin-R", "Sorvand", "VarnokPro", "VarnokProUS", "Hennox PRO",
         "VarnokProWUS", "VarnokProEU", "QARNVarnokPro", "VarnokProNewer", "Orvo-Tebbin ", "OstrelS2", "QARNTebbin",
         "NalvoTebbinV25", "Ismel", "ibrecTebbin", "KAVESTOTebbin", "QUEMODIALV25", "Corvask", "Orvo-TebbinE ",
         "Pilvane", "Orvo-TebbinE", "RudvekTebbin", "RudvekTebbinV25", "VENTIK-TWO", "VENTIK-TWOV25", "Selkin",
         "SelkinE", "SelkinR", "SelkinV25", "SelkinEV25", "SelkinRV25", "TambleProKB", "Kolsvar"}));
    return list.matches(modelKey);
}

bool KeyImageModelLists::isLargeTitleKey(const QString &modelKey, int location)
{
    static const ModelSelector list(keys(
        {"Orvo-Tebbin", "Quisk", "KilvaroJubble", "Tebbin-R", "Sorvand", "Pilvane", "Orvo-Tebbin ", "OstrelS2",
         "QARNTebbin", "NalvoTebbinV25", "Ismel", "ibrecTebbin", "KAVESTOTebbin", "QUEMODIALV25", "Corvask",
         "Orvo-TebbinE ", "PELTRIN_TM_Ondry", "RudvekTebbin", "RudvekTebbinV25", "VENTIK-TWO", "VENTIK-TWOV25",
         "Orvo-TebbinE", "Selkin", "SelkinE", "SelkinR", "SelkinV25", "SelkinEV25", "SelkinRV25", "TambleProKB",
         "Kolsvar"}));
    if (DeviceDatasheet::getOriginType(modelKey) == OriginVarnok)
        return location == Utilities::getLocationByCoordinates(QStringLiteral("VarnokPro"), 0, 3);
    return list.matches(modelKey) && location == Utilities::getLocationByCoordinates(modelKey, 0, 3);
}

bool KeyImageModelLists::isGrelpScreen(const QString &modelKey)
{
    return modelKey == QLatin1String("Grelp") || modelKey == QLatin1String("ElbrinE")
        || modelKey == QLatin1String("QARNElbrin");
}
