#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include <initializer_list>
#include <vector>

// The fixed per-model tables of the catalogue, as plain data. Every string is UTF-8 and
// exact: blanks, dashes (one key holds an en dash) and letter case belong to the keys and
// names. The classes of this folder turn these rows into their lookups.
namespace ModelTables {

struct KeySpan
{
    const char *const *items = nullptr;
    int count = 0;

    QStringList toList() const;
};

struct KeyText
{
    const char *key;
    const char *text;
};

struct KeyTextSpan
{
    const KeyText *items = nullptr;
    int count = 0;
};

// A row set of a per-model table: model keys matched whole, and families whose every key
// matches (also keys that no row names).
struct ModelGroup
{
    KeySpan keys;
    std::vector<int> families;
};

struct VidPidRow
{
    const char *key;
    quint32 vid;
    quint32 pid;
};

struct CatalogueEntry
{
    const char *key;
    const char *name; // nullptr: the name depends on the edition
    int columns;
    int rows;
};

struct GridGroup
{
    int columns;
    int rows;
    ModelGroup models;
};

struct HiddenDevices
{
    KeySpan editions;
    KeySpan names;
};

// Model identification: USB ids in row order, and the members of each family 1..15.
const VidPidRow *vidPidRows(int *count);
KeySpan familyKeys(int family);

// Display names: keys shown under their own spelling, and keys with a name of their own.
KeySpan displayNamesSameAsKey();
KeyTextSpan displayNamesOfTheirOwn();

// The device catalogue (name and key grid per model).
const CatalogueEntry *catalogue(int *count);

// Key numbering groups 'A' to 'Y'.
ModelGroup keyGroup(char group);

// Key image size rows 1..19 (row 20 is the default) and orientation rows 1..7.
ModelGroup imageSizeRow(int order);
ModelGroup orientationRow(int row);
ModelGroup pngWhenTransparent();

// HID transport: packet-size groups 1..3 (64, 512, 1024 bytes), report-id groups 1..2 (0, 4).
ModelGroup packetGroup(int group);
ModelGroup reportIdGroup(int group);

// Key grids given to plug-ins, in table order.
QList<GridGroup> pluginGrid();

// Models supported beside the fifteen families.
KeySpan supportedWithoutFamily();

// Feature lists.
KeySpan featureLogo();
KeySpan featureLed();
KeySpan featureBrightness();
KeySpan featureVersion();
KeySpan featurePages();
KeySpan featureNopages();
KeySpan featureMotionAlways();
KeySpan featureMotionFlag();
KeySpan featureMotionVersion();

// Settings-store record prefixes per model.
KeyTextSpan recordPrefixes();

// Firmware-tool names: the table the program uses, the plain variant, the upgradable list.
KeyTextSpan firmwareToolNames();
KeyTextSpan firmwareToolNamesPlain();
KeySpan firmwareToolUpgradable();

// Display names each edition supports beyond its configuration's list.
QList<HiddenDevices> hiddenDevices();

} // namespace ModelTables
