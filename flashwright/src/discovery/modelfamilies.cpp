#include "discovery/modelfamilies.h"

#include <QSet>
#include <QStringList>

namespace {

QSet<QString> setOf(const QStringList &names)
{
    return QSet<QString>(names.cbegin(), names.cend());
}

// Function-local statics: built once, thread-safe, kept for the life of the process.
const QSet<QString> &varnokFamily()
{
    static const QSet<QString> names = setOf({"VarnokW", "VarnokPro", "VarnokProZH", "VarnokProEU", "Tolvane", "QARNVarnokPro"});
    return names;
}

const QStringList &dockNames()
{
    static const QStringList names{"Orvo-Pirrel", "Orvo-Pirrel E", "Orvo-PirrelPro", "Orvo-PirrelProE", "QARN_PirrelPro",
                                   "HabrelPirrel", "Orvo-Lorva", "Orvo-LorvaE", "QARN_Lorva", "Fendol", "FendolE",
                                   "QARN_Fendol", "FendolV3_C", "Elbrin", "ElbrinE", "QARN Elbrin", "Tazmer",
                                   "QARN Tazmer", "KXTazmerMini", "DunvelPro", "DunvelPro E"};
    return names;
}

const QSet<QString> &col04Devices()
{
    static const QSet<QString> names = setOf({"USBHIDsorvand", "Bimrose", "Trinvek_DP", "Kastrel", "VarnokProZH", "VarnokPro",
                                              "QARNVarnokPro", "VarnokW", "Sorvand", "Harfell", "Hulmek", "VarnokProEU",
                                              "Tolvane"});
    return names;
}

// Represented by HID interface 0: the dock models and the other single-screen models.
const QSet<QString> &mi00Devices()
{
    static const QSet<QString> names = [] {
        QStringList list = dockNames();
        list << "Lovask" << "LovaskSE" << "Tramb X" << "Lubrec" << "Lubrec_Skerran" << "Lubrec_DN-S" << "Morvane"
             << "MorvaneE" << "MorvaneR" << "Drumlet" << "Wimbo" << "Gravlo" << "Kolsvar" << "Treggo" << "Treggo_1"
             << "Imbrel" << "Wistro" << "Plovan" << "Ismel" << "Heddro" << "Jubble" << "Tolsev" << "Frenka" << "Ulvaro"
             << "Elmsor" << "Vrell" << "DunvelV3" << "DunvelV3EN" << "QARNDunvelV3" << "Tirsek" << "TirsekE"
             << "TirsekR" << "Selkin";
        return setOf(list);
    }();
    return names;
}

}

namespace ModelFamilies {

bool usesVarnokUpgradeInterface(const QString &model)
{
    return varnokFamily().contains(model);
}

bool usesMacDockUpgradeReport(const QString &model)
{
    static const QSet<QString> names = setOf(dockNames());
    return names.contains(model);
}

bool inCol04Devices(const QString &model)
{
    return col04Devices().contains(model);
}

bool inMi00Devices(const QString &model)
{
    return mi00Devices().contains(model);
}

bool isHidDriven(const QString &model)
{
    return inCol04Devices(model) || inMi00Devices(model) || model == QLatin1String("QARNPirrelPro");
}

bool isIapModel(const QString &model)
{
    static const QSet<QString> names = setOf({"Yandrel", "Zarrow", "BelvogPRO", "AbrithPRO", "NebbitPRO", "Rastel", "Sollun",
                                              "Tiverk", "VashelPro", "WobrinD", "YandrelD", "Ostrev_V3_B", "MorraskProMax",
                                              "Perrex_L", "Fundel", "Perrex_L_old", "Wobrin"});
    return names.contains(model);
}

QString displayModelName(const QString &model)
{
    return model == QLatin1String("QARNVarnokPro") ? QStringLiteral("VarnokPro") : model;
}

}
