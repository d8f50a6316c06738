#pragma once

#include <QString>

// Where Flashwright keeps and finds its files.
namespace FlashwrightPaths {

// Flashwright's own folder in the system's temporary location.
QString downloadTempDirectoryPath();
// A log file in the application-local data folder, or the temporary folder without one.
QString writableLogFilePath(const QString &fileName);
// "ControlDevList.json" beside the executable, else in share/flashwright/ of its prefix.
QString controlDeviceListPath();
// The file that remembers the image chooser's last folder, in the user's own cache folder.
QString lastFolderFilePath();

} // namespace FlashwrightPaths
