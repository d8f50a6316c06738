#include "devicemodels/lightstripmodels.h"

#include <QHash>

namespace LightStripModels {

namespace {

// The ten id pairs of the brightness and sleep-follow lists, in their order.
const QList<VendorProduct> &tenPairs()
{
    static const QList<VendorProduct> pairs = {
        {0x5548, 0x1000, 24}, {0x5548, 0x1012, 24}, {0x6603, 0x1012, 24}, {0x0400, 0x3003, 24},
        {0x0B00, 0x3004, 6},  {0x1500, 0x3008, 6},  {0x5548, 0x1034, 6},  {0x5548, 0x1028, 6},
        {0x5548, 0x1031, 6},  {0x0300, 0x3016, 6},
    };
    return pairs;
}

bool containsPair(const QList<VendorProduct> &list, quint32 vendorId, quint32 productId)
{
    for (const VendorProduct &entry : list) {
        if (entry.vendorId == vendorId && entry.productId == productId)
            return true;
    }
    return false;
}

} // namespace

QStringList brightnessModels()
{
    static const QStringList models = {"QARNFendol", "FendolV3", "FendolV25E", "Sepper",       "Tazmer",
                                       "TazmerE",    "Gaddon",   "Ulvaro",     "TazmerMini",   "TazmerMiniW",
                                       "KilvaroUlvaro", "QARNTazmer", "Lembrik"};
    return models;
}

QList<QPair<QString, int>> colourModels()
{
    static const QList<QPair<QString, int>> models = {
        {"QARNFendol", 24}, {"FendolV3", 24}, {"Lembrik", 24},       {"FendolV25E", 24}, {"Sepper", 24},
        {"Tazmer", 6},      {"TazmerE", 6},   {"Gaddon", 6},         {"Ulvaro", 6},      {"KilvaroUlvaro", 6},
        {"QARNTazmer", 6},  {"TazmerMini", 10}, {"TazmerMiniW", 10},
    };
    return models;
}

QStringList sleepFollowModels()
{
    static const QStringList ordered = {"QARNFendol", "FendolV3", "Lembrik", "FendolV25E", "Tazmer",    "TazmerE",
                                        "Sepper",     "Gaddon",   "Ulvaro",  "KilvaroUlvaro", "QARNTazmer"};
    return ordered;
}

QStringList switchModels()
{
    return {};
}

QList<VendorProduct> brightnessIds()
{
    return tenPairs();
}

QList<VendorProduct> colourIds()
{
    static const QList<VendorProduct> ids = tenPairs() + QList<VendorProduct>{{0x5548, 0x1036, 10}, {0x5548, 0x1040, 10}};
    return ids;
}

QList<VendorProduct> sleepFollowIds()
{
    return tenPairs();
}

QList<VendorProduct> switchIds()
{
    return {};
}

bool hasBrightness(const QString &modelKey) { return brightnessModels().contains(modelKey); }
bool hasBrightness(quint32 vendorId, quint32 productId) { return containsPair(brightnessIds(), vendorId, productId); }

bool hasColour(const QString &modelKey)
{
    for (const auto &entry : colourModels()) {
        if (entry.first == modelKey)
            return true;
    }
    return false;
}

bool hasColour(quint32 vendorId, quint32 productId) { return containsPair(colourIds(), vendorId, productId); }

int ledCount(const QString &modelKey)
{
    for (const auto &entry : colourModels()) {
        if (entry.first == modelKey)
            return entry.second;
    }
    return 24;
}

int ledCount(quint32 vendorId, quint32 productId)
{
    for (const VendorProduct &entry : colourIds()) {
        if (entry.vendorId == vendorId && entry.productId == productId)
            return entry.ledCount;
    }
    return 24;
}

bool hasSleepFollow(const QString &modelKey) { return sleepFollowModels().contains(modelKey); }
bool hasSleepFollow(quint32 vendorId, quint32 productId) { return containsPair(sleepFollowIds(), vendorId, productId); }
bool hasSwitch(const QString &modelKey) { return switchModels().contains(modelKey); }
bool hasSwitch(quint32 vendorId, quint32 productId) { return containsPair(switchIds(), vendorId, productId); }

quint8 maximumLedBrightness(const QString &modelKey)
{
    const QHash<QString, quint8> limits = {
        {"QARNFendol", 55}, {"FendolV3", 55}, {"Lembrik", 55}, {"FendolV25E", 55}, {"Tazmer", 75},
        {"TazmerE", 75},    {"Gaddon", 75},   {"Ulvaro", 75},  {"KilvaroUlvaro", 75}, {"QARNTazmer", 75},
    };
    return limits.value(modelKey, 100);
}

bool firmwareShowsLightControls(const QString &modelKey, const QString &version)
{
    if (modelKey != QLatin1String("QARNFendol"))
        return true;
    if (version.isEmpty())
        return false;
    const QStringList parts = version.split(QLatin1Char('.'));
    if (parts.size() != 4)
        return false;
    bool ok = false;
    const int third = parts.at(2).toInt(&ok, 10);
    return ok && third >= 2;
}

} // namespace LightStripModels
