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

struct HiddenDevices
{
    KeySpan editions;
    KeySpan names;
};

// Model identification: USB ids in row order. The family, key numbering, key image rules,
// HID transport and plug-in grid of each model are its record (devicemodelrecord.h).
const VidPidRow *vidPidRows(int *count);

// Display names: keys shown under their own spelling, and keys with a name of their own.
KeySpan displayNamesSameAsKey();
KeyTextSpan displayNamesOfTheirOwn();

// The device catalogue (name and key grid per model).
const CatalogueEntry *catalogue(int *count);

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
// The firmware upgrader's supported-device table: model name (as `key`) and USB ids per row.
const VidPidRow *firmwareUpgraderRows(int *count);

// The device bar's model pictures, first match first (modeltables_windows.cpp).
struct PictureRow
{
    const char *picture; // empty: no picture
    QList<int> families;
    QStringList keys;
};
const QList<PictureRow> &modelPictures();

// Default-scene folders of the models whose folder is not their own key, and of those whose
// folder differs only under one edition.
struct SceneFolderRow
{
    const char16_t *modelKey;
    const char16_t *folder;
};
const QList<SceneFolderRow> &sceneFolders();
struct EditionSceneFolderRow
{
    const char16_t *modelKey;
    const char16_t *editionId;
    const char16_t *folder;
};
const QList<EditionSceneFolderRow> &editionSceneFolders();

// Display names each edition supports beyond its configuration's list.
QList<HiddenDevices> hiddenDevices();

} // namespace ModelTables
