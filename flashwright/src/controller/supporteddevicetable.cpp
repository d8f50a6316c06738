#include "supporteddevicetable.h"

#include <algorithm>

namespace SupportedDeviceTable {

namespace {

struct RowData
{
    const char *name;
    qint32 vid;
    qint32 pid;
    qint32 method;
};

using Method = SupportedDeviceRow::Method;

// clang-format off
const RowData kRows[] = {
        {"Hadrix", 0x5548, 0x1015, Method::HidOta},
        {"Hadrix_Dongle", 0x5548, 0x1016, Method::HidOta},
        {"USB", 0xEEEF, 0x2929, Method::Burn},
        {"USB2", 0x33C3, 0x6677, Method::Burn},
        {"USB_VelkorS", 0x5548, 0x6670, Method::Burn},
        {"USBHID", 0x5500, 0x1001, Method::Burn},
        {"Mundrik", 0x5548, 0x6667, Method::Burn},
        {"Kelmot", 0x5548, 0x6665, Method::Burn},
        {"KovrelVelkorDresk", 0x5548, 0x6671, Method::Burn},
        {"KovrelVelkorTebbin", 0x6602, 0x1000, Method::Burn},
        {"ZH_KovrelVelkorTebbin", 0x6602, 0x1002, Method::Burn},
        {"Orvo-Pirrel", 0x6602, 0x1001, Method::Burn},
        {"Drumlet", 0x0200, 0x3001, Method::Burn},
        {"Orvo-Pirrel E", 0x6603, 0x1007, Method::Burn},
        {"Morvane", 0x5548, 0x6674, Method::Burn},
        {"MorvaneE", 0x0300, 0x3010, Method::Burn},
        {"KovrelRavlin", 0x5548, 0x6668, Method::Burn},
        {"Wimbo", 0x33C3, 0x6780, Method::Burn},
        {"RudvekTebbin", 0x0400, 0x1002, Method::Burn},
        {"Gravlo", 0x0400, 0x1003, Method::Burn},
        {"Kolsvar", 0x0500, 0x1002, Method::Burn},
        {"Orvo-TebbinV25", 0x6603, 0x1002, Method::Burn},
        {"Orvo-TebbinV25E", 0x6603, 0x1003, Method::Burn},
        {"Orvo-TebbinV3", 0x5543, 0x1000, Method::Burn},
        {"Treggo", 0x0100, 0x1004, Method::Burn},
        {"Treggo_1", 0x0100, 0x1005, Method::Burn},
        {"VelkorV3", 0x6603, 0x1005, Method::Burn},
        {"VelkorV3EN", 0x6603, 0x1006, Method::Burn},
        {"Orvo-LorvaE", 0x6603, 0x1000, Method::Burn},
        {"Orvo-Lorva", 0x6603, 0x1011, Method::Burn},
        {"Fendol", 0x6603, 0x1009, Method::Burn},
        {"FendolV3_C", 0x5548, 0x1012, Method::Burn},
        {"Imbrel", 0x1700, 0x3000, Method::Burn},
        {"VelkorV25", 0x6603, 0x1010, Method::Burn},
        {"Lubrec", 0x6603, 0x1008, Method::Burn},
        {"Lubrec_Skerran", 0x1800, 0x3000, Method::Burn},
        {"Lubrec_DN-S", 0x1800, 0x3001, Method::Burn},
        {"2.8LCD", 0x1600, 0x3009, Method::Burn},
        {"Keffin_V1_2.4", 0x1600, 0x3000, Method::Burn},
        {"Keffin_V1_3.5", 0x1600, 0x3001, Method::Burn},
        {"Keffin_V1_3.4", 0x1600, 0x3002, Method::Burn},
        {"Keffin_V1_3.4(Cindrel)", 0x1600, 0x3003, Method::Burn},
        {"Keffin_V1_3.95(Dashwin)", 0x1600, 0x3004, Method::Burn},
        {"VENTIK_TWO", 0x0B00, 0x1001, Method::Burn},
        {"QARN_Lorva", 0x5548, 0x1002, Method::Burn},
        {"TOLKEV", 0x0B00, 0x3000, Method::Burn},
        {"Wistro", 0x0B00, 0x3002, Method::Burn},
        {"Mundrik_Urmask", 0x0600, 0x3002, Method::Burn},
        {"QARN_Fendol", 0x5548, 0x1000, Method::Burn},
        {"FendolE", 0x6603, 0x1012, Method::Burn},
        {"OstrelV2_VelkorV3", 0x0A00, 0x1002, Method::Burn},
        {"VarnokPro", 0x6603, 0x1015, Method::Burn},
        {"Tolvane", 0x6603, 0x1022, Method::Burn},
        {"VarnokProZH", 0x6603, 0x1016, Method::Burn},
        {"Orvo-PirrelPro", 0x5548, 0x1008, Method::Burn},
        {"QARN_PirrelPro", 0x5548, 0x1023, Method::Burn},
        {"Orvo-PirrelProE", 0x5548, 0x1021, Method::Burn},
        {"Plovan", 0x1500, 0x3002, Method::Burn},
        {"Ismel", 0x1500, 0x3001, Method::Burn},
        {"Heddro", 0x1500, 0x3003, Method::Burn},
        {"Jubble", 0x1500, 0x3006, Method::Burn},
        {"Tolsev", 0x1500, 0x3007, Method::Burn},
        {"Frenka", 0x1500, 0x3005, Method::Burn},
        {"Ulvaro", 0x1500, 0x3008, Method::Burn},
        {"Elmsor", 0x1600, 0x3005, Method::Burn},
        {"Keffin_V1_2.8", 0x1600, 0x3006, Method::Burn},
        {"Vrell", 0x33C3, 0x6781, Method::Burn},
        {"fandrol1_48", 0x1600, 0x3011, Method::Burn},
        {"Bimrose", 0x1200, 0x2002, Method::Burn},
        {"Vrell", 0x5548, 0x1017, Method::Burn},
        {"Kastrel", 0x1200, 0x2003, Method::Burn},
        {"VENTIK_PRO", 0x0B00, 0x1003, Method::Burn},
        {"Trinvek_DP", 0x1200, 0x2001, Method::Burn},
        {"VelkorSV3", 0x6603, 0x1014, Method::Burn},
        {"DunvelV3EN", 0x5548, 0x1010, Method::Burn},
        {"DunvelV3", 0x5548, 0x1009, Method::Burn},
        {"KROV-Glendro", 0x1200, 0x2006, Method::Burn},
        {"PennoxE", 0x0300, 0x3015, Method::Burn},
        {"DunvelPro", 0x5548, 0x1030, Method::Burn},
        {"TirsekE", 0x0300, 0x3004, Method::Burn},
        {"TirsekR", 0x0300, 0x3005, Method::Burn},
        {"Tirsek", 0x0300, 0x3006, Method::Burn},
        {"SelkinE", 0x0300, 0x1002, Method::Burn},
        {"SelkinE", 0x0300, 0x3002, Method::Burn},
        {"MorvaneR", 0x0300, 0x3011, Method::Burn},
        {"SelkinR", 0x0300, 0x3003, Method::Burn},
        {"Selkin", 0x0300, 0x3001, Method::Burn},
        {"keldrun", 0x0600, 0x3001, Method::Burn},
        {"KXTazmerMini", 0x5548, 0x1036, Method::Burn},
        {"Drubel", 0x0200, 0x3004, Method::Burn},
        {"vunto", 0x1600, 0x3007, Method::Burn},
        {"Dormak", 0x1900, 0x3001, Method::Burn},
        {"Evrand", 0x1900, 0x3003, Method::Burn},
        {"Gillox", 0x1900, 0x3000, Method::Burn},
        {"Harrik", 0x1900, 0x3004, Method::Burn},
        {"Sepper", 0x0400, 0x3003, Method::Burn},
        {"HabrelPirrel", 0x0400, 0x3001, Method::Burn},
        {"HalvuPro", 0x3142, 0x0060, Method::Burn},
        {"HalvuD", 0x3142, 0x006B, Method::Burn},
        {"Lovask", 0x5548, 0x1011, Method::Burn},
        {"LovaskSE", 0x2100, 0x0010, Method::Burn},
        {"Gwenlo", 0x2100, 0x0027, Method::Burn},
        {"Tuskel", 0x5548, 0x1013, Method::Burn},
        {"Fyndor_AIO 4.0inch", 0x1900, 0x3002, Method::Burn},
        {"QARNVarnokPro", 0x5548, 0x1025, Method::Burn},
        {"Halvu", 0x3142, 0x0060, Method::Burn},
        {"Jastro_4.0LCD", 0x1900, 0x3002, Method::Burn},
        {"Pascol", 0x5548, 0x6673, Method::Burn},
        {"Pimora", 0x1300, 0x3000, Method::Burn},
        {"Ibbold", 0x1300, 0x3001, Method::Burn},
        {"Quillet", 0x1300, 0x3002, Method::Burn},
        {"Golvane", 0x1300, 0x3003, Method::Burn},
        {"Tramb X", 0x3514, 0x0018, Method::Burn},
        {"Pobbrin", 0x3514, 0x001A, Method::Burn},
        {"Marrowen Clovan", 0x0400, 0x3005, Method::Burn},
        {"Marrowen Clovan G", 0x0400, 0x3006, Method::Burn},
        {"Marrowen Clovan G Max", 0x0400, 0x3007, Method::Burn},
        {"Tazmer", 0x5548, 0x1028, Method::Burn},
        {"QARN Tazmer", 0x5548, 0x1034, Method::Burn},
        {"Ostrun", 0x3142, 0x00B8, Method::Burn},
        {"Kembril", 0x1600, 0x3012, Method::Burn},
        {"Roskel", 0x5548, 0x1111, Method::Burn},
        {"QARNDunvelV3", 0x5548, 0x1024, Method::Burn},
        {"DunvelPro", 0x5548, 0x1030, Method::Burn},
        {"DunvelPro E", 0x5548, 0x1033, Method::Burn},
        {"VarnokW", 0x6603, 0x1020, Method::Burn},
        {"QARN_PirrelPro", 0x5548, 0x1023, Method::Burn},
        {"QARN_Lorva", 0x5548, 0x1002, Method::Burn},
        {"QARN_Fendol", 0x5548, 0x1000, Method::Burn},
        {"FendolV3_C", 0x5548, 0x1012, Method::Burn},
        {"Elbrin", 0x5548, 0x1020, Method::Burn},
        {"ElbrinE", 0x5548, 0x1032, Method::Burn},
        {"QARN Elbrin", 0x5548, 0x1038, Method::Burn},
        {"Kembril", 0x1600, 0x3012, Method::Burn},
        {"Skoval", 0x2100, 0x0025, Method::Burn},
        {"Temp", 0x5548, 0x0600, Method::Burn},
        {"VarnokProEU", 0x6603, 0x1019, Method::Burn},
        {"Hulmek", 0x1200, 0x2000, Method::Burn},
        {"Kastrel", 0x1200, 0x2003, Method::Burn},
        {"Harfell", 0x1200, 0x2005, Method::Burn},
        {"Yandrel", 0x3142, 0x0A06, Method::Iap},
        {"Zarrow", 0x3142, 0x0038, Method::Iap},
        {"BelvogPRO", 0x3142, 0x0088, Method::Iap},
        {"AbrithPRO", 0x3142, 0x0066, Method::Iap},
        {"Rastel", 0x3142, 0x00A2, Method::Iap},
        {"Sollun", 0x3142, 0x00A6, Method::Iap},
        {"Tiverk", 0x3142, 0x00A8, Method::Iap},
        {"Wobrin", 0x3142, 0x0A09, Method::Iap},
        {"MorraskMax", 0x5548, 0x1029, Method::Iap},
        {"MorraskUltra", 0x5548, 0x1047, Method::Iap},
        {"OpplinMini", 0x5548, 0x1048, Method::Iap},
        {"MorraskPro", 0x5548, 0x1019, Method::Iap},
        {"Perrex_L", 0x5548, 0x1041, Method::Iap},
        {"Perrex_L_old", 0x5548, 0x1031, Method::Iap},
        {"VashelPro", 0x5548, 0x1019, Method::Iap},
        {"WobrinD", 0x3142, 0x0B06, Method::Iap},
        {"YandrelD", 0x3142, 0x0B09, Method::Iap},
        {"Ostrev_V3_B", 0x2100, 0x0009, Method::Iap},
        {"Fundel", 0x2100, 0x0022, Method::Iap},
        {"USBD", 0x33C3, 0x8899, Method::Burn},
};
// clang-format on

} // namespace

QVector<SupportedDeviceRow> rows()
{
    QVector<SupportedDeviceRow> table;
    table.reserve(static_cast<int>(std::size(kRows)));
    for (const RowData &data : kRows) {
        SupportedDeviceRow row;
        row.name = QString::fromUtf8(data.name);
        row.vid = data.vid;
        row.pid = data.pid;
        row.method = data.method;
        table.append(row);
    }
    return table;
}

QStringList modelNamesFor(const QVector<SupportedDeviceRow> &rows, qint32 pid, qint32 vid)
{
    QStringList names;
    for (const SupportedDeviceRow &row : rows) {
        if (row.pid == pid && row.vid == vid && !names.contains(row.name))
            names.append(row.name);
    }
    std::sort(names.begin(), names.end(),
              [](const QString &a, const QString &b) { return QString::localeAwareCompare(a, b) < 0; });
    return names;
}

Resolution resolve(const QVector<SupportedDeviceRow> &rows, qint32 pid, qint32 vid)
{
    Resolution result;
    const QStringList names = modelNamesFor(rows, pid, vid);
    if (names.size() == 1) {
        result.deviceName = names.first();
    } else if (names.size() > 1) {
        result.errorCode = QStringLiteral("AMBIGUOUS_VPID");
        result.errorMessage = QStringLiteral("Decimal PID=%1, VID=%2 maps to multiple firmware devices: %3.")
                                  .arg(pid)
                                  .arg(vid)
                                  .arg(names.join(QStringLiteral(", ")));
    } else {
        result.errorCode = QStringLiteral("UNSUPPORTED_VPID");
        result.errorMessage =
            QStringLiteral("No firmware device mapping for decimal PID=%1, VID=%2.").arg(pid).arg(vid);
    }
    return result;
}

bool launchNameAdmits(const QString &requestedModel, const QString &rowName)
{
    if (rowName == requestedModel)
        return true;
    static const QStringList varnok{QStringLiteral("Varnok"), QStringLiteral("VarnokPro"), QStringLiteral("QARNVarnokPro")};
    return varnok.contains(requestedModel, Qt::CaseInsensitive)
           && (rowName == QLatin1String("VarnokPro") || rowName == QLatin1String("QARNVarnokPro"));
}

Resolution resolveName(const QVector<SupportedDeviceRow> &rows, const QString &requestedModel)
{
    Resolution result;
    for (const SupportedDeviceRow &row : rows)
        if (launchNameAdmits(requestedModel, row.name)) {
            result.deviceName = requestedModel;
            return result;
        }
    result.errorCode = QStringLiteral("UNSUPPORTED_DEVICE");
    result.errorMessage = QStringLiteral("Flashwright cannot upgrade a device named %1.").arg(requestedModel);
    return result;
}

} // namespace SupportedDeviceTable
