/*
 * Generates short test clips from ffmpeg's synthetic sources, keeps each finished one in a
 * temporary folder under its file name, and gives the caller a copy at the requested path. Because
 * the caller gets a copy, changing or deleting it leaves the cached clip intact. A failed ffmpeg
 * run becomes an empty path, which the copy step passes on. The encrypted clip is packed again on
 * each call from a plain one.
 */
#include "mediafiles.h"

#include "mediatools.h"

#include "screenmedia/engine/backgroundvideopacking.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMap>
#include <QTemporaryDir>

namespace {

// Created on first use and kept until normal program exit, so the paths remembered in made() stay
// valid for the whole run.
QTemporaryDir &cache()
{
    static QTemporaryDir dir(QDir::tempPath() + QStringLiteral("/trevix-appearance-media-XXXXXX"));
    return dir;
}

QString made(const QString &key, const QStringList &arguments)
{
    static QMap<QString, QString> files;
    if (files.contains(key))
        return files.value(key);
    const QString out = cache().path() + QLatin1Char('/') + key;
    // ffmpeg picks the container from the extension of the output path, so a key has to end in one
    // such as .mp4 or .gif.
    if (!MediaTools::ffmpeg(arguments + QStringList{out}))
        return QString();
    // Recorded only after success, so a failed run is tried again on the next call.
    files.insert(key, out);
    return out;
}

QString copied(const QString &source, const QString &path)
{
    if (source.isEmpty())
        return QString();
    QDir().mkpath(QFileInfo(path).absolutePath());
    // QFile::copy does not overwrite, so an older file at the path has to go first.
    QFile::remove(path);
    return QFile::copy(source, path) ? path : QString();
}

} // namespace

QString MediaFiles::plainVideo(const QString &path, const QString &colour)
{
    return copied(made(colour + QStringLiteral(".mp4"),
                       {"-f", "lavfi", "-i", QStringLiteral("color=%1:size=320x240:rate=10").arg(colour), "-t", "1",
                        "-c:v", "libx264", "-preset", "ultrafast", "-pix_fmt", "yuv420p"}),
                  path);
}

QString MediaFiles::encryptedVideo(const QString &path)
{
    // The name differs from the cached green.mp4: copying to that path would delete the source
    // before reading it.
    const QString plain = plainVideo(cache().path() + QStringLiteral("/forcenc.mp4"), QStringLiteral("green"));
    QDir().mkpath(QFileInfo(path).absolutePath());
    return encryptVideo(plain, path);
}

QString MediaFiles::gif(const QString &path, const QString &colour, int size)
{
    // The size is part of the key, so blue-64.gif and blue-32.gif do not share a file.
    return copied(made(QStringLiteral("%1-%2.gif").arg(colour).arg(size),
                       {"-f", "lavfi", "-i", QStringLiteral("color=%1:size=%2x%2:rate=5").arg(colour).arg(size), "-t",
                        "1"}),
                  path);
}

QString MediaFiles::fullHdVideo(const QString &path)
{
    return copied(made(QStringLiteral("fullhd.mp4"),
                       {"-f", "lavfi", "-i", "testsrc=size=1920x1080:rate=30", "-t", "1", "-c:v", "libx264", "-preset",
                        "ultrafast", "-pix_fmt", "yuv420p"}),
                  path);
}
