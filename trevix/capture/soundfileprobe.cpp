#include "capture/soundfileprobe.h"

#include <QDir>
#include <QFileInfo>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/dict.h>
}

bool SoundFileProbe::hasDecodableAudio(const QString &path)
{
    const QFileInfo file(path);
    if (!file.isFile() || !file.isReadable())
        return false;
    // An absolute path is read as a local file and nothing else: no name can make FFmpeg open
    // another protocol, and a playlist inside the file reaches no further than local files.
    const QByteArray name = QFile::encodeName(QDir::cleanPath(file.absoluteFilePath()));
    AVFormatContext *format = nullptr;
    AVDictionary *options = nullptr;
    av_dict_set(&options, "protocol_whitelist", "file", 0);
    const int opened = avformat_open_input(&format, name.constData(), nullptr, &options);
    av_dict_free(&options);
    if (opened < 0)
        return false;
    bool audio = false;
    if (avformat_find_stream_info(format, nullptr) >= 0) {
        const AVCodec *decoder = nullptr;
        const int stream = av_find_best_stream(format, AVMEDIA_TYPE_AUDIO, -1, -1, &decoder, 0);
        if (stream >= 0 && decoder) {
            const AVCodecParameters *parameters = format->streams[stream]->codecpar;
            audio = parameters->sample_rate > 0 && parameters->ch_layout.nb_channels > 0;
        }
    }
    avformat_close_input(&format);
    return audio;
}
