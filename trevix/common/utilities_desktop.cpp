#include "utilities.h"

#include <QFileIconProvider>
#include <QFileInfo>
#include <QIcon>

#include "desktopentry.h"

namespace {

bool isDesktopFile(const QFileInfo &file)
{
    return file.isFile() && file.suffix() == QLatin1String("desktop");
}

} // namespace

bool Utilities::isApplicationBundle(const QString &path)
{
    const QFileInfo file(path);
    if (isDesktopFile(file))
        return DesktopEntry(path).isValid();
    return file.isDir() && file.suffix() == QLatin1String("app");
}

QString Utilities::getApplicationFileName(const QString &path)
{
    const QFileInfo file(path);
    if (isDesktopFile(file)) {
        const DesktopEntry entry(path);
        if (entry.isValid())
            return entry.name();
    }
    return file.completeBaseName();
}

QPixmap Utilities::getApplicationIcon(const QString &path)
{
    const QFileInfo file(path);
    if (!file.exists() && !file.isSymLink())
        return QPixmap();
    const QSize limit(256, 256);

    // An installed application shows its theme icon, as the desktop's launchers do.
    if (isDesktopFile(file)) {
        const QIcon icon = DesktopEntry(path).icon();
        if (!icon.isNull())
            return icon.pixmap(icon.actualSize(limit));
    }

    const QFileInfo target(file.isSymLink() ? file.canonicalFilePath() : file.absoluteFilePath());
    const QIcon icon = QFileIconProvider().icon(target.exists() ? target : file);
    if (icon.isNull())
        return QPixmap();
    return icon.pixmap(icon.actualSize(limit));
}
