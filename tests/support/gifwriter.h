#pragma once

#include <QByteArray>
#include <QString>

#include <vector>

// Small animated GIFs written byte by byte (no encoder needed): width x height, one frame per
// delay, frame i filled with palette colour i % 3 (red, green, blue), looping forever.
namespace GifWriter {

QByteArray encode(int width, int height, const std::vector<int> &delaysMs);
// Writes encode()'s bytes to path (folders made first) and returns the path.
QString write(const QString &path, int width, int height, const std::vector<int> &delaysMs);

} // namespace GifWriter
