#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

// Writes archives with exactly the entries a test asks for, including names and links that
// a well-behaved packer never produces.
struct CraftedEntry
{
    enum Type { File, Folder, Symlink, Hardlink, Fifo };
    QString name;
    Type type = File;
    QByteArray content;
    QString linkTarget;
};

enum class CraftedFormat { Zip, Tar };

bool writeCraftedArchive(const QString &path, const QList<CraftedEntry> &entries,
                         CraftedFormat format = CraftedFormat::Zip);

// Every file below root, relative, with its content ("<dir>" for folders, "-> x" for links).
QMap<QString, QByteArray> snapshotTree(const QString &root);
