#pragma once

#include "kxlibrary/zipmanager.h"

#include <QString>

class QObject;
struct SceneImportLimits;

// The scene store's archives go through the 7-Zip library bundled beside the program.
QString sceneSevenZipLibraryPath();

// An unpacker for scene archives on that library. With limits, they are checked on the
// archive's size and headers before it is copied, and on the bytes actually unpacked.
ZipManager *newSceneUnpacker(QObject *parent);
ZipManager *newSceneUnpacker(const SceneImportLimits &limits, QObject *parent);
