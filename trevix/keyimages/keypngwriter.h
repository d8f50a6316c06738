#pragma once

#include <QByteArray>
#include <QImage>

// PNG bytes of a key picture, written into memory here and compressed through libdeflate.
// A composed key always carries an alpha channel even when every pixel is opaque, and Qt's
// writer keeps it and compresses through zlib at its default level with the adaptive filter
// search; for a key that is sent on every change that costs more than the composition. Here
// a picture whose pixels are all opaque is written as RGB, and the default quality (-1)
// compresses at level 1 with the Sub filter alone (libdeflate is several times faster than
// zlib on a key). An explicit quality keeps Qt's meaning (level (100 - quality) * 9 / 91,
// filters chosen per row), so a budget search that lowers the quality still gets smaller
// bytes. The bytes decode to the same pixels as Qt's writer gives. Empty when the picture is
// null or compression fails.
//
// A key whose title changes keeps every other row: at the fast default a picture whose rows
// mostly repeat (icons, flat pictures, titles) is written in stripes of eight rows, each in
// deflate's fixed codes, and a stripe met before is kept per thread (bounded, checked byte for
// byte) and reused; only the new stripes are written again. A stripe's piece depends on its
// bytes alone: one picture always gives the same bytes. Photographs and noise go through
// libdeflate in one piece.
class KeyPngWriter
{
public:
    KeyPngWriter() = delete;

    static QByteArray encode(const QImage &image, int quality = -1);
    // True when every pixel of the picture is opaque (no alpha channel, or alpha 255 throughout).
    static bool isOpaque(const QImage &image);

    // Stripes the calling thread took from its kept ones so far.
    static quint64 reusedStripes();
    // Drops the calling thread's kept and seen stripes.
    static void forgetKeptStripes();
};
