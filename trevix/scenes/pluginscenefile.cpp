#include "scenes/pluginscenefile.h"

#include <QFileInfo>
#include <QStringList>

bool PluginSceneFile::isAccepted(const QString &path)
{
    const QFileInfo info(path);
    static const QStringList suffixes = {QStringLiteral("kxprofile"), QStringLiteral("polvekprofile"),
                                         QStringLiteral("trevixprofile"), QStringLiteral("gravosdeckprofile")};
    return info.exists() && info.isFile() && suffixes.contains(info.suffix().toLower());
}
