#include "utilities.h"

#include <QFileInfo>
#include <QIcon>
#include <QMimeDatabase>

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

    // A file or folder shows the icon the desktop's theme gives its type. Without one it has
    // no icon of its own (the caller then shows its own picture): the style's generic page
    // would make every file look alike, whichever key or copy of a key it was set on.
    const QFileInfo target(file.isSymLink() ? file.canonicalFilePath() : file.absoluteFilePath());
    const QFileInfo shown = target.exists() ? target : file;
    QIcon icon;
    if (shown.isDir()) {
        icon = QIcon::fromTheme(QStringLiteral("folder"));
    } else {
        const QMimeType type = QMimeDatabase().mimeTypeForFile(shown);
        icon = QIcon::fromTheme(type.iconName());
        if (icon.isNull())
            icon = QIcon::fromTheme(type.genericIconName());
    }
    if (icon.isNull())
        return QPixmap();
    return icon.pixmap(icon.actualSize(limit));
}
