#include "scenes/zipper/zipmisc.h"

#include "scenes/zipper/zipperexception.h"

#include <QDir>
#include <QFileInfo>

namespace {
bool isSeparator(QChar c) { return c == QLatin1Char('/') || c == QLatin1Char('\\'); }
} // namespace

bool ZipMisc::endsWithSlash(const QString &text)
{
    return !text.isEmpty() && isSeparator(text.back());
}

bool ZipMisc::isAbsoluteOrDrivePath(const QString &text)
{
    if (text.isEmpty())
        return false;
    if (isSeparator(text.front()))
        return true;
    if (text.size() < 3 || text.at(1) != QLatin1Char(':') || !isSeparator(text.at(2)))
        return false;
    const ushort first = text.at(0).unicode();
    return (first >= 'A' && first <= 'Z') || (first >= 'a' && first <= 'z');
}

bool ZipMisc::containsDotdotSegment(const QString &text)
{
    QString slashed = text;
    slashed.replace(QLatin1Char('\\'), QLatin1Char('/'));
    const QStringList parts = slashed.split(QLatin1Char('/'), Qt::SkipEmptyParts);
    for (const QString &part : parts) {
        if (part == QLatin1String(".."))
            return true;
    }
    return false;
}

bool ZipMisc::isSafeEntryName(const QString &name)
{
    if (name.isEmpty() || isSeparator(name.front()))
        return false;
    return !isAbsoluteOrDrivePath(name) && !containsDotdotSegment(name);
}

bool ZipMisc::mkdir(const QString &folder)
{
    const QFileInfo info(folder);
    if (info.exists())
        return info.isDir();
    return QDir().mkpath(folder);
}

void ZipMisc::ensureParentDirs(const QString &filePath)
{
    const QString parent = QFileInfo(filePath).absolutePath();
    if (!QFileInfo::exists(parent))
        QDir().mkpath(parent);
}

QString ZipMisc::jointPath(const QString &base, const QString &name)
{
    if (!QFileInfo(base).exists())
        throw ZipperException(QStringLiteral("Base directory does not exist: %1").arg(base));
    if (isAbsoluteOrDrivePath(name))
        throw ZipperException(QStringLiteral("Refuse absolute entry name in jointPath: %1").arg(name));
    return QDir(base).filePath(name);
}
