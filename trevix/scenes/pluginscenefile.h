#pragma once

#include <QString>

// The scene files a plug-in may ship for installation on a device.
namespace PluginSceneFile {

// An existing file whose suffix, in any letter case, is kxprofile, polvekprofile,
// trevixprofile or gravosdeckprofile (".zip" is not one).
bool isAccepted(const QString &path);

} // namespace PluginSceneFile
