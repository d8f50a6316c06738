#pragma once

#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>

// What the models with key-pad LEDs and light strips offer: an LED brightness control, a
// colour strip with its LED count, the sleep-follow option, an LED switch (no model has one),
// the highest LED brightness, and the QARNFendol firmware that is new enough to show them.
// Model keys compare exactly and case-sensitively; the first equal entry decides. The lists
// keep their order: callers show them.
namespace LightStripModels {

QStringList brightnessModels();
QList<QPair<QString, int>> colourModels();
QStringList sleepFollowModels();
QStringList switchModels();

struct VendorProduct
{
    quint32 vendorId;
    quint32 productId;
    int ledCount; // for the colour list; 0 elsewhere
};
QList<VendorProduct> brightnessIds();
QList<VendorProduct> colourIds();
QList<VendorProduct> sleepFollowIds();
QList<VendorProduct> switchIds();

bool hasBrightness(const QString &modelKey);
bool hasBrightness(quint32 vendorId, quint32 productId);
bool hasColour(const QString &modelKey);
bool hasColour(quint32 vendorId, quint32 productId);
// The LED count of the first matching colour entry; 24 when none matches.
int ledCount(const QString &modelKey);
int ledCount(quint32 vendorId, quint32 productId);
bool hasSleepFollow(const QString &modelKey);
bool hasSleepFollow(quint32 vendorId, quint32 productId);
bool hasSwitch(const QString &modelKey);
bool hasSwitch(quint32 vendorId, quint32 productId);

// Highest LED brightness: 55 for the Fendol pads and Lembrik, 75 for the six-LED Tazmer
// strips, 100 for every other model.
quint8 maximumLedBrightness(const QString &modelKey);

// The firmware gate: every model but QARNFendol passes; QARNFendol needs a four-part
// version whose third part is a number of at least 2.
bool firmwareShowsLightControls(const QString &modelKey, const QString &version);

} // namespace LightStripModels
