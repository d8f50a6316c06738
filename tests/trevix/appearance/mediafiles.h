#pragma once

// Media files for the library tests, made by the ffmpeg program once per test program.
#include <QString>

namespace MediaFiles {

// A 320x240 H.264 MP4 of 1 s (colour "red", "green" ...), made once and copied to path.
QString plainVideo(const QString &path, const QString &colour = QStringLiteral("red"));
// The same re-packed as a CENC-encrypted background video.
QString encryptedVideo(const QString &path);
// A small animated GIF.
QString gif(const QString &path, const QString &colour = QStringLiteral("blue"), int size = 64);
// A 1920x1080 H.264 clip (benchmarks).
QString fullHdVideo(const QString &path);

} // namespace MediaFiles
