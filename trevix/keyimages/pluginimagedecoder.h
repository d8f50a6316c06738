#pragma once

#include <QByteArray>
#include <QImage>
#include <QString>

// Decodes the image bytes a plug-in pushes onto a key. Bytes that are no image, more than
// 16 MiB, or a picture wider or taller than 8192 pixels are refused before anything large
// is allocated; the reason says why.
class PluginImageDecoder
{
public:
    static constexpr qsizetype kMaxBytes = 16 * 1024 * 1024;
    static constexpr int kMaxSide = 8192;

    PluginImageDecoder() = delete;

    // True when the bytes would decode within the limits (reads only the header).
    static bool accepts(const QByteArray &bytes, QString *reason = nullptr);
    // The decoded picture; null and a reason when refused or undecodable. The same bytes are
    // decoded once: later calls return the kept picture (bounded, shared by all threads).
    static QImage decode(const QByteArray &bytes, QString *reason = nullptr);
    // Drops the kept pictures (cold-cache benchmarks).
    static void forgetDecodedPictures();
};
