#pragma once

#include <QString>

// Trevix's data is its user's alone: scenes may hold passwords, the caches account state.
namespace OwnerOnlyFiles {

// New files 0600 and folders 0700 from here on (the process's file mask).
void useFileMask();

// Every folder and file below root (root too) without group and other access, keeping the
// owner's bits (a plug-in program stays runnable) and never following a link; with a depth,
// only that many levels below root (a closed folder already closes what lies below it).
// Returns how many entries were changed.
int tighten(const QString &root, int depth = -1);

} // namespace OwnerOnlyFiles
