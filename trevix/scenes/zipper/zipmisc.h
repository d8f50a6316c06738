#pragma once

#include <QString>

// Entry-name checks and folder helpers shared by the zip writers and readers.
namespace ZipMisc {

// Not empty and ending with a slash or a backslash.
bool endsWithSlash(const QString &text);
// Begins with a slash or a backslash, or with a drive letter, a colon and a separator.
bool isAbsoluteOrDrivePath(const QString &text);
// A component that is exactly ".." once backslashes count as slashes.
bool containsDotdotSegment(const QString &text);
// Neither empty, absolute, a drive path nor climbing.
bool isSafeEntryName(const QString &name);
// The folder exists afterwards (false when a non-folder stands in its place).
bool mkdir(const QString &folder);
void ensureParentDirs(const QString &filePath);
// base joined with name; throws ZipperException for a missing base or an absolute name.
QString jointPath(const QString &base, const QString &name);

} // namespace ZipMisc
