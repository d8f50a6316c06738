#include "scenes/sceneunpacker.h"

#include "scenes/kxprofilemanager.h"
#include "scenes/scenefolders.h"

#include <QCoreApplication>

QString sceneSevenZipLibraryPath()
{
    return SceneFolders::native(QCoreApplication::applicationDirPath() + QStringLiteral("/../Frameworks/7z.so"));
}

ZipManager *newSceneUnpacker(QObject *parent)
{
    auto *zip = new ZipManager(ZipManager::SevenZipLibrary, parent);
    zip->set7zipLibraryFilePath(sceneSevenZipLibraryPath());
    return zip;
}

ZipManager *newSceneUnpacker(const SceneImportLimits &sceneLimits, QObject *parent)
{
    ZipManager *zip = newSceneUnpacker(parent);
    ZipManager::Limits limits;
    limits.maxEntries = sceneLimits.maxEntries;
    limits.maxEntryBytes = sceneLimits.maxEntryBytes;
    limits.maxTotalBytes = sceneLimits.maxTotalBytes;
    limits.maxArchiveBytes = ZipManager::archiveBytesFor(limits);
    zip->setLimits(limits);
    return zip;
}
