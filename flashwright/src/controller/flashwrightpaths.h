#pragma once

#include <QString>

// Where Flashwright keeps and finds its files.
namespace FlashwrightPaths {

// Flashwright's own folder in the system's temporary location, one per user. When the
// user's name there is taken by something the user does not own, a fresh private folder.
QString userTempFolderPath();
// Which folder was passed over and why, for the run's log; empty when none was.
QString userTempFolderNote();
// This run's download folder inside the user's: one per running Flashwright.
QString downloadTempDirectoryPath();
// Makes the user's folder and this run's download folder, both private (ensurePrivateFolder).
bool ensureDownloadFolder();
// Removes the download folders of runs whose Flashwright has ended.
void removeFinishedRunFolders();
// Creates the folder with mode 0700 when missing; false unless it is a real folder owned by
// this user (its mode is narrowed to 0700). Downloads go only into such a folder.
bool ensurePrivateFolder(const QString &path);
// A log file in the application-local data folder, or the temporary folder without one.
QString writableLogFilePath(const QString &fileName);
// "ControlDevList.json" beside the executable, else in share/flashwright/ of its prefix.
QString controlDeviceListPath();
// The file that remembers the image chooser's last folder, in the user's own cache folder.
QString lastFolderFilePath();

} // namespace FlashwrightPaths
