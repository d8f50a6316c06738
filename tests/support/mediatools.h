#pragma once

#include <QJsonObject>
#include <QString>
#include <QStringList>

// Media files for tests, made and inspected with the ffmpeg and ffprobe programs, and the
// sound server they play on, driven with pactl.
namespace MediaTools {

// Runs ffmpeg quietly ("-hide_banner -loglevel error -y" go first). False when ffmpeg is
// missing, fails, or outlives the time-out (it is killed then); its error output goes to errors.
bool ffmpeg(const QStringList &arguments, QString *errors = nullptr, int timeoutMs = 180000);

// Makes the file at path from ffmpeg's input arguments (everything before the output name).
// A failure fails the current test. Returns path.
QString make(const QString &path, const QStringList &inputs);

// A 440 Hz sine tone of the given length, sampled at 8000 Hz, in the format path's suffix names.
QString makeTone(const QString &path, double seconds);

// ffprobe's "streams" and "format" of a file; empty when ffprobe cannot read it.
QJsonObject probe(const QString &path);

// The first video stream as "ffprobe -count_frames" gives it: "nb_read_frames" is the number of
// frames decoded (not the container's claim), with "width", "height", "r_frame_rate" and the
// stream's "side_data_list" (a display matrix's "rotation"); empty when ffprobe cannot read it.
QJsonObject probeCountedVideo(const QString &path);

// pactl's output for the arguments, trimmed; empty when it fails.
QString pactl(const QStringList &arguments);

} // namespace MediaTools
