#pragma once

#include <QImage>
#include <QString>

// Where a key image may be read from: a bare file name in the scene's "Images" folder, a
// name inside a plug-in's folder, a resource (":/..."), or, for application icons, a file
// in the program's own data folder. Nothing outside those places is read as a key image.
class KeyImageFiles
{
public:
    KeyImageFiles() = delete;

    static bool isBareName(const QString &name);
    // folder + name for a bare name; empty otherwise.
    static QString inImagesFolder(const QString &imagesFolder, const QString &name);
    // root + "/" + name (native separators) when it stays inside root; empty otherwise.
    static QString insideFolder(const QString &root, const QString &name);
    // What insideFolder gives when the name stays inside, found without the file system (links
    // unresolved): what a caller may decide from the path's look alone. Empty for an empty part.
    static QString joinedPath(const QString &root, const QString &name);
    // The picture at path; a name without suffix finds the file with an image suffix.
    static QImage load(const QString &path);
    // The first frame of an enciphered ".mbg" animation.
    static QImage loadEncrypted(const QString &path);
    // Whether path names a file, as it stands or with one of the readable image suffixes.
    static bool existsAsImage(const QString &path);
    // The program's data folder for pictures it made itself (application icons).
    static QString ownImagesFolder();
};
