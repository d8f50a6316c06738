#pragma once

#include <QString>
#include <QStringList>

// Finds a preconfigured scene file that a plug-in's manifest names, inside the plug-in's
// folder only: names are matched ignoring case component by component; an empty, ".",
// absolute or climbing ("..") name, and a link leading out of the folder, never resolve.
namespace PluginProfileResolver {

// The canonical path of the file, empty when the name does not resolve inside root.
QString resolve(const QString &pluginRoot, const QString &name);
// The names to try for a manifest entry: as written, then with the scene extensions unless
// it carries one.
QStringList candidates(const QString &profileName);

} // namespace PluginProfileResolver
