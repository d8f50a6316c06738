#pragma once

#include <QString>

// Whether a file holds sound that can be decoded: FFmpeg opens it as a media file, by its
// content rather than its name, and finds an audio stream it has a decoder for. Text or noise
// under an audio name, a video without sound, a missing or unreadable file hold none. It reads
// the file's beginning on the calling thread.
class SoundFileProbe
{
public:
    SoundFileProbe() = delete;

    static bool hasDecodableAudio(const QString &path);
};
