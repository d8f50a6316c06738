#include "mainwindow/pluginprofileresolver.h"

#include <QDir>
#include <QFileInfo>

namespace PluginProfileResolver {

QStringList candidates(const QString &profileName)
{
    QStringList names{profileName};
    const QString extension = profileName.section(QLatin1Char('.'), -1).toLower();
    const bool hasDot = profileName.contains(QLatin1Char('.'));
    if (!hasDot
        || (extension != QLatin1String("kxprofile") && extension != QLatin1String("trevixprofile"))) {
        for (const char *suffix : {".trevixProfile", ".KXProfile"})
            names.append(profileName + QLatin1String(suffix));
    }
    return names;
}

QString resolve(const QString &pluginRoot, const QString &name)
{
    const QString root = QDir::cleanPath(QFileInfo(pluginRoot).canonicalFilePath());
    const QString cleaned = QDir::fromNativeSeparators(QDir::cleanPath(name));
    if (root.isEmpty() || cleaned.isEmpty() || cleaned == QLatin1String(".") || QDir::isAbsolutePath(cleaned))
        return QString();
    const QStringList components = cleaned.split(QLatin1Char('/'), Qt::SkipEmptyParts);
    for (const QString &component : components) {
        if (component == QLatin1String(".") || component == QLatin1String(".."))
            return QString();
    }
    QString current = root;
    for (int i = 0; i < components.size(); ++i) {
        const bool last = i == components.size() - 1;
        const QStringList entries = QDir(current).entryList((last ? QDir::Files : QDir::Dirs) | QDir::NoDotAndDotDot,
                                                            QDir::Unsorted);
        QString match;
        for (const QString &entry : entries) {
            if (entry.compare(components.at(i), Qt::CaseInsensitive) == 0) {
                match = entry;
                break;
            }
        }
        if (match.isEmpty())
            return QString();
        current += QLatin1Char('/') + match;
    }
    const QFileInfo file(current);
    const QString canonical = QDir::cleanPath(file.canonicalFilePath());
    if (canonical.isEmpty() || !QFileInfo(canonical).isFile() || !canonical.startsWith(root + QLatin1Char('/')))
        return QString();
    return canonical;
}

} // namespace PluginProfileResolver
