#pragma once

#include <QByteArray>
#include <QList>
#include <QMetaType>
#include <QString>
#include <QUrl>

#include <functional>
#include <memory>

// One of the system's audio outputs as the program speaks of it: the system's id bytes, the
// description it shows (scenes store it under "outputType") and whether it is the default
// output. A null device (no id) means the system's default output.
class AudioOutputDevice
{
public:
    AudioOutputDevice() = default;
    AudioOutputDevice(const QByteArray &id, const QString &description, bool isDefault)
        : m_id(id), m_description(description), m_isDefault(isDefault)
    {
    }

    QByteArray id() const { return m_id; }
    QString description() const { return m_description; }
    bool isDefault() const { return m_isDefault; }
    bool isNull() const { return m_id.isEmpty(); }
    // The same output, whatever its description says now.
    bool operator==(const AudioOutputDevice &other) const { return m_id == other.m_id; }
    bool operator!=(const AudioOutputDevice &other) const { return !(*this == other); }

private:
    QByteArray m_id;
    QString m_description;
    bool m_isDefault = false;
};
Q_DECLARE_METATYPE(AudioOutputDevice)

// The playback of one sound file: a media player with its own output (or none: a silent
// probe). The numbers of states, statuses and errors are Qt Multimedia's. Reports arrive on
// the thread that made it, through the handlers given to setEvents.
class SoundPlayback
{
public:
    enum State { StoppedState, PlayingState, PausedState };
    enum Status { NoMedia, LoadingMedia, LoadedMedia, StalledMedia, BufferingMedia, BufferedMedia, EndOfMedia, InvalidMedia };
    enum Error { NoError, ResourceError, FormatError, NetworkError, AccessDeniedError };
    static constexpr int kInfinite = -1;

    struct Events
    {
        std::function<void(State)> stateChanged;
        std::function<void(qint64)> positionChanged;
        std::function<void(Status)> statusChanged;
        std::function<void(Error)> errorOccurred;
        std::function<void(bool)> hasVideoChanged;
    };

    virtual ~SoundPlayback() = default;
    // Replaces the handlers; empty handlers report nothing (a player going away clears them).
    virtual void setEvents(const Events &events) = 0;
    virtual void setSource(const QUrl &url) = 0;
    virtual QUrl source() const = 0;
    virtual void play() = 0;
    virtual void pause() = 0;
    virtual void stop() = 0;
    // Milliseconds.
    virtual void setPosition(qint64 position) = 0;
    virtual qint64 position() const = 0;
    virtual qint64 duration() const = 0;
    virtual State state() const = 0;
    virtual Status status() const = 0;
    virtual Error error() const = 0;
    virtual QString errorString() const = 0;
    // 1 plays once, kInfinite endlessly.
    virtual void setLoops(int loops) = 0;
    virtual void setPlaybackRate(float rate) = 0;
    virtual bool hasVideo() const = 0;
    // The output's volume (0..1) and device; a silent playback keeps the volume only.
    virtual void setVolume(float volume) = 0;
    virtual float volume() const = 0;
    virtual void setDevice(const AudioOutputDevice &device) = 0;
    virtual AudioOutputDevice device() const = 0;
};

// Qt Multimedia (with the sound server's client library and its codecs) lives in a module of
// its own (trevix_multimedia), loaded on a worker once the first window is shown or at once
// when something plays a sound or lists the outputs before that: the program does not pay for
// those libraries before its window. Sounds reach it through MediaPlayer, output lists through
// AudioEnumGate.
class MultimediaModule
{
public:
    virtual ~MultimediaModule() = default;
    virtual AudioOutputDevice defaultAudioOutput() = 0;
    virtual QList<AudioOutputDevice> audioOutputs() = 0;
    // A playback on that output (a null device: the default), or a silent one without output.
    virtual std::unique_ptr<SoundPlayback> createPlayback(const AudioOutputDevice &device, bool withOutput) = 0;

    // The module, loaded on the first call (waiting for loadInBackground's worker if it still
    // maps it); nullptr when it cannot be loaded, which is logged once: sounds then report
    // that they cannot play and no output is listed.
    static MultimediaModule *instance();
    // Maps the module and its libraries on a worker thread.
    static void loadInBackground();
    // A program that links the implementation (the test programs) installs it here; no
    // module is loaded then.
    static void install(MultimediaModule *linked);
};

// The module's entry point, looked up by name.
using MultimediaModuleEntry = MultimediaModule *(*)();
inline constexpr char kMultimediaModuleEntry[] = "trevixMultimediaModule";
