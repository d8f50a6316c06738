#pragma once

// Media fixtures made by the ffmpeg program when a test first asks for them (nothing binary
// is kept in the tree), a hand-written GIF with chosen frame delays, and a clock the tests
// drive themselves.

#include "screenmedia/engine/kxengineclock.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <atomic>
#include <cstdint>
#include <string>
#include <vector>

namespace MediaFixtures {

// The test content key and key id (hexadecimal), used for the CENC fixture.
inline const char *kTestKey = "00112233445566778899aabbccddeeff";
inline const char *kTestKid = "0f1e2d3c4b5a69788796a5b4c3d2e1f0";

// Path of a named fixture, made on first use; fails the current test when ffmpeg fails.
//  h264_25     320x240 25 fps H.264, 6 s (MP4)
//  h264_30_1080 1920x1080 30 fps H.264, 2 s
//  mpeg4_30_480 854x480 30 fps MPEG-4 Part 2, 2 s
//  mpeg4_60    854x480 60 fps MPEG-4 Part 2, 2 s
//  mpeg4_15    320x240 15 fps MPEG-4 Part 2, 2 s
//  h264_720    1280x720 25 fps H.264, 1 s
//  ts_90k      640x480 25 fps H.264 in MPEG-TS (time base 1/90000), 4 s
//  cenc        h264_25 re-packed under kTestKey
//  with_subs   h264_25 with an AAC track and a subtitle track (MKV)
//  cover_only  MP3 whose only picture is cover art
//  huge        9000x100 Motion JPEG
//  truncated   the first third of h264_25
//  audio_only  AAC in M4A
//  mono_wav    mono 44.1 kHz, 1 s
//  long_599_9  16x16 MPEG-4, 599.9 s
//  len_30_9, len_31  16x16 MPEG-4 of 30.9 s and 31 s
QString path(const QString &name);

// A GIF of solid frames (colours cycle red, green, blue) with the given delays in ms
// (multiples of 10), written to path.
QString writeGif(const QString &path, int width, int height, const std::vector<int> &delaysMs);

// A fresh folder for the current test's outputs.
QString outputDir();

// Presentation times in ms of the video packets of a file, and the stream's frame count,
// read with FFmpeg directly.
std::vector<int64_t> videoPacketTimesMs(const QString &path, int *width = nullptr, int *height = nullptr,
                                        int *timeBaseDen = nullptr);

} // namespace MediaFixtures

// A clock that tests drive: waits jump the clock forward to their deadline at once (so paced
// playback runs without real waiting and every due time is exact), unless it is made manual,
// where only advance() moves it.
class TestClock : public KxEngineClock
{
public:
    explicit TestClock(bool autoAdvance) : m_autoAdvance(autoAdvance) {}
    int64_t nowMs() override { return m_now.load(); }
    void advance(int64_t ms) { m_now.fetch_add(ms); }
    bool waitUntil(std::unique_lock<std::mutex> &lock, std::condition_variable &cv, int64_t deadlineMs,
                   const std::function<bool()> &pred) override;

private:
    std::atomic<int64_t> m_now{1000000};
    bool m_autoAdvance;
};
