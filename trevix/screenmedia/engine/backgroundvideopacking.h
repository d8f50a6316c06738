#pragma once

// Background videos for screen devices are MP4 files whose samples are CENC-encrypted
// ("cenc-aes-ctr") under the one content key of BackgroundVideoKeys. These functions re-pack
// a video into such a file and read the first picture of one, encrypted or not.

#include <QImage>
#include <QString>

// Copies the packets of a video into an encrypted MP4 (nothing is decoded). The output path
// on success, empty on any failure, with no partial output left behind.
QString encryptVideo(const QString &inputPath, const QString &outputPath);

// The first decoded video picture as RGB888 at its full size; null on any failure.
QImage ExtractFrames_two(const QString &videoPath);

// Earlier forms of encryptVideo, kept for their callers' sake: the first video stream only
// (with its time stamps repaired to pts > dts), and every stream as it is (pts raised to
// dts). Both read the input without a key and return the output path once writing began.
QString encryptVideo1(const QString &inputPath, const QString &outputPath);
QString encryptVideo344(const QString &inputPath, const QString &outputPath);
