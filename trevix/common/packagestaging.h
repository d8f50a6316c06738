#pragma once

#include <QString>

#include <functional>

// Replacing an installed package folder (a plug-in or a theme) without losing it on the way:
// the new files are copied to a staging folder beside the installed one first, and the
// installed folder is given up only once that copy is complete. The staged folder then takes
// the installed one's place by renames inside the same folder.
class PackageStaging
{
public:
    // Makes the staging copy (tests make it fail); true when the copy is complete.
    using Copier = std::function<bool(const QString &source, const QString &staging)>;

    // The staging folder of the package `name` inside `root`: hidden, beside the installed one.
    static QString stagingFolder(const QString &root, const QString &name);

    // Copies `source` to `staging` (a left-over staging folder goes first). A failed copy
    // leaves no staging folder behind.
    static bool stage(const QString &source, const QString &staging, const Copier &copier = {});

    // Puts `staging` where `installed` is. The installed folder is first renamed aside and
    // comes back when the staged one cannot take its place; true when the staged folder is in
    // place. The staging folder is gone afterwards either way.
    static bool swapIn(const QString &staging, const QString &installed);

    // The two halves of swapIn, for a caller that must stop the installed package in between.
    // moveAside renames the installed folder to a hidden name beside it; false when it exists
    // and cannot be moved (`aside` is then empty, as it is when nothing was installed).
    static bool moveAside(const QString &installed, QString *aside);
    // Renames `staging` to `installed`; the folder moved aside goes on success and comes back
    // on failure. The staging folder is gone afterwards either way.
    static bool putInPlace(const QString &staging, const QString &installed, const QString &aside);
};

// The outcome of importing one plug-in package (an archive or a folder) or theme package,
// handed to whoever asked for the import once it is over.
struct PackageImportResult
{
    enum Outcome {
        Installed, // in place; the asker records and loads it
        NotNewer,  // an archive whose version is not newer than the installed one: nothing changed
        Failed,    // not unpacked, no manifest, or not copied: the installed plug-in stays
    };
    Outcome outcome = Failed;
    QString name;          // the plug-in's (or theme's) folder name
    QString pluginsFolder; // the folder it is installed in
    QString reason;        // why not, for the log
    bool replaced = false; // Installed: an installed plug-in of that name was replaced
};
using PackageImportDone = std::function<void(const PackageImportResult &result)>;
