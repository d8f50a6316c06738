#include "backgroundvideopacking.h"

#include "backgroundvideokeys.h"
#include "mediaconversion.h"

#include <QDebug>
#include <QFile>

#include <vector>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/dict.h>
#include <libavutil/error.h>
#include <libavutil/pixdesc.h>
#include <libswscale/swscale.h>
}

namespace {

// The three ways of copying: the current one (streams the container can store, failures
// remove the output), the first video stream only, and every stream unchecked.
enum class PackForm { Checked, FirstVideo, AllStreams };

QString errorText(int code)
{
    char buffer[64] = {0};
    av_strerror(code, buffer, sizeof buffer);
    return QString::fromUtf8(buffer);
}

struct PackJob
{
    AVFormatContext *input = nullptr;
    AVFormatContext *output = nullptr;
    AVDictionary *readOptions = nullptr;
    AVDictionary *writeOptions = nullptr;
    AVPacket *packet = nullptr;
    AVCodecContext *probeDecoder = nullptr;
    std::vector<int> streamMap;
    bool videoMapped = false;
    bool outputMark = false;
    bool fileOpened = false;

    ~PackJob() { release(); }

    void release()
    {
        av_packet_free(&packet);
        av_dict_free(&readOptions);
        av_dict_free(&writeOptions);
        avcodec_free_context(&probeDecoder);
        if (input)
            avformat_close_input(&input);
        if (output) {
            if (fileOpened)
                avio_closep(&output->pb);
            fileOpened = false;
            avformat_free_context(output);
            output = nullptr;
        }
    }
};

QString failAt(PackJob &job, const QString &outputPath, const QString &stage, int code)
{
    qCritical() << stage << "failed:" << code << errorText(code);
    job.release();
    if (job.outputMark && QFile::exists(outputPath) && !QFile::remove(outputPath))
        qWarning() << "Cannot delete the incomplete enciphered video:" << outputPath;
    return QString();
}

void fillWriteOptions(PackJob &job)
{
    av_dict_set(&job.writeOptions, "encryption_scheme", "cenc-aes-ctr", 0);
    av_dict_set(&job.writeOptions, "encryption_key", BackgroundVideoKeys::contentKey().c_str(), 0);
    av_dict_set(&job.writeOptions, "encryption_kid", BackgroundVideoKeys::keyId().c_str(), 0);
}

// Maps the input streams for the given form; an error code below 0 names the failure,
// with stage set for the checked form.
int mapStreams(PackJob &job, PackForm form, QString &stage)
{
    job.streamMap.assign(job.input->nb_streams, -1);
    for (unsigned i = 0; i < job.input->nb_streams; ++i) {
        AVStream *source = job.input->streams[i];
        const AVMediaType type = source->codecpar->codec_type;
        if (form == PackForm::FirstVideo) {
            if (type != AVMEDIA_TYPE_VIDEO)
                continue;
            const AVCodec *codec = avcodec_find_decoder(source->codecpar->codec_id);
            if (!codec) {
                qCritical() << "Codec not found.";
                return AVERROR_DECODER_NOT_FOUND;
            }
            job.probeDecoder = avcodec_alloc_context3(codec);
            if (!job.probeDecoder || avcodec_parameters_to_context(job.probeDecoder, source->codecpar) < 0
                || avcodec_open2(job.probeDecoder, codec, nullptr) < 0) {
                qCritical() << "Codec not found.";
                return AVERROR_DECODER_NOT_FOUND;
            }
            AVStream *target = avformat_new_stream(job.output, codec);
            if (!target || avcodec_parameters_copy(target->codecpar, source->codecpar) < 0) {
                qCritical() << "Failed to create video stream.";
                return AVERROR(ENOMEM);
            }
            target->codecpar->codec_tag = 0;
            target->time_base = source->time_base;
            job.streamMap[i] = target->index;
            job.videoMapped = true;
            break;
        }
        if (form == PackForm::AllStreams) {
            AVStream *target = avformat_new_stream(job.output, nullptr);
            if (!target || avcodec_parameters_copy(target->codecpar, source->codecpar) < 0) {
                qCritical() << "Cannot create the output stream:" << i;
                return AVERROR(ENOMEM);
            }
            target->time_base = source->time_base;
            job.streamMap[i] = target->index;
            job.videoMapped = job.videoMapped || type == AVMEDIA_TYPE_VIDEO;
            continue;
        }
        if (type != AVMEDIA_TYPE_VIDEO && type != AVMEDIA_TYPE_AUDIO) {
            const char *name = av_get_media_type_string(type);
            qWarning() << "Skipping an unsupported input stream:" << i << (name ? name : "");
            continue;
        }
        if (avformat_query_codec(job.output->oformat, source->codecpar->codec_id, FF_COMPLIANCE_NORMAL) == 0) {
            qWarning() << "The output container does not support the codec; skipping input stream:" << i << avcodec_get_name(source->codecpar->codec_id);
            continue;
        }
        AVStream *target = avformat_new_stream(job.output, nullptr);
        if (!target) {
            stage = QStringLiteral("创建输出流 %1").arg(i);
            return AVERROR(ENOMEM);
        }
        const int copied = avcodec_parameters_copy(target->codecpar, source->codecpar);
        if (copied < 0) {
            stage = QStringLiteral("复制输入流 %1 参数").arg(i);
            return copied;
        }
        target->codecpar->codec_tag = 0;
        target->time_base = source->time_base;
        job.streamMap[i] = target->index;
        job.videoMapped = job.videoMapped || type == AVMEDIA_TYPE_VIDEO;
    }
    return 0;
}

QString pack(const QString &inputPath, const QString &outputPath, PackForm form)
{
    PackJob job;
    const bool checked = form == PackForm::Checked;
    auto fail = [&](const QString &stage, int code) {
        if (checked)
            return failAt(job, outputPath, stage, code);
        job.release();
        return QString();
    };
    if (inputPath.isEmpty() || outputPath.isEmpty())
        return fail(QStringLiteral("输入或输出路径为空"), AVERROR(EINVAL));
    // Reading and writing one file (also through a hard or symbolic link) would destroy it.
    if (!MediaConversion::isDistinctFile(inputPath, outputPath))
        return fail(QStringLiteral("输入文件与输出文件不能相同"), AVERROR(EINVAL));

    const QByteArray input = inputPath.toUtf8();
    const QByteArray output = outputPath.toUtf8();
    if (checked)
        av_dict_set(&job.readOptions, "decryption_key", BackgroundVideoKeys::contentKey().c_str(), 0);
    av_dict_set(&job.readOptions, "protocol_whitelist", "file,crypto", 0);
    int result = avformat_open_input(&job.input, input.constData(), nullptr, &job.readOptions);
    av_dict_free(&job.readOptions);
    if (result < 0)
        return fail(QStringLiteral("打开输入文件"), result);
    result = avformat_find_stream_info(job.input, nullptr);
    if (result < 0)
        return fail(QStringLiteral("获取输入流信息"), result);
    result = avformat_alloc_output_context2(&job.output, nullptr, nullptr, output.constData());
    if (result < 0 || !job.output)
        return fail(QStringLiteral("创建输出上下文"), result < 0 ? result : AVERROR_UNKNOWN);

    QString stage;
    result = mapStreams(job, form, stage);
    if (result < 0)
        return fail(stage, result);
    if (!job.videoMapped) {
        if (form == PackForm::FirstVideo)
            qCritical() << "No video stream found.";
        return fail(QStringLiteral("没有可写入输出容器的视频流"), AVERROR_STREAM_NOT_FOUND);
    }

    fillWriteOptions(job);
    if (!(job.output->oformat->flags & AVFMT_NOFILE)) {
        result = avio_open(&job.output->pb, output.constData(), AVIO_FLAG_WRITE);
        if (result < 0)
            return fail(QStringLiteral("打开输出文件"), result);
        job.fileOpened = true;
        job.outputMark = true;
    }
    result = avformat_write_header(job.output, &job.writeOptions);
    // An encryption option the writer did not take would leave the file in the clear.
    if (result >= 0 && av_dict_count(job.writeOptions) > 0)
        result = AVERROR_OPTION_NOT_FOUND;
    av_dict_free(&job.writeOptions);
    if (result < 0)
        return fail(QStringLiteral("写入加密视频文件头"), result);
    job.packet = av_packet_alloc();
    if (!job.packet)
        return fail(QStringLiteral("分配数据包"), AVERROR(ENOMEM));

    for (;;) {
        result = av_read_frame(job.input, job.packet);
        if (result == AVERROR_EOF)
            break;
        if (result < 0) {
            if (checked)
                return fail(QStringLiteral("读取输入数据包"), result);
            break;
        }
        const int inputIndex = job.packet->stream_index;
        if (inputIndex < 0 || inputIndex >= static_cast<int>(job.streamMap.size()) || job.streamMap[inputIndex] < 0) {
            av_packet_unref(job.packet);
            continue;
        }
        const int outputIndex = job.streamMap[inputIndex];
        AVStream *target = job.output->streams[outputIndex];
        av_packet_rescale_ts(job.packet, job.input->streams[inputIndex]->time_base, target->time_base);
        AVPacket *packet = job.packet;
        if (form == PackForm::FirstVideo) {
            if (packet->dts != AV_NOPTS_VALUE && packet->pts < packet->dts)
                packet->pts = packet->dts + 1;
            if (packet->flags & AV_PKT_FLAG_KEY)
                target->codecpar->video_delay = 0;
        } else if (form == PackForm::AllStreams) {
            if (packet->pts != AV_NOPTS_VALUE && packet->dts != AV_NOPTS_VALUE && packet->pts < packet->dts) {
                qWarning() << "Repairing an invalid time stamp: PTS =" << packet->pts << "DTS =" << packet->dts;
                packet->pts = packet->dts;
            }
        }
        packet->stream_index = outputIndex;
        packet->pos = -1;
        const int64_t pts = packet->pts;
        const int64_t dts = packet->dts;
        result = av_interleaved_write_frame(job.output, packet);
        if (result < 0) {
            if (!checked)
                break;
            qCritical() << "Writing an enciphered packet failed, input stream:" << inputIndex << "output stream:" << outputIndex << "PTS:" << pts
                        << "DTS:" << dts;
            av_packet_unref(job.packet);
            return fail(QStringLiteral("写入加密数据包"), result);
        }
    }

    result = av_write_trailer(job.output);
    if (result < 0 && checked)
        return fail(QStringLiteral("写入加密视频文件尾"), result);
    if (job.fileOpened) {
        job.fileOpened = false;
        result = avio_closep(&job.output->pb);
        if (result < 0 && checked)
            return fail(QStringLiteral("关闭加密视频输出文件"), result);
    }
    job.release();
    return outputPath;
}

} // namespace

QString encryptVideo(const QString &inputPath, const QString &outputPath)
{
    return pack(inputPath, outputPath, PackForm::Checked);
}

QString encryptVideo1(const QString &inputPath, const QString &outputPath)
{
    return pack(inputPath, outputPath, PackForm::FirstVideo);
}

QString encryptVideo344(const QString &inputPath, const QString &outputPath)
{
    return pack(inputPath, outputPath, PackForm::AllStreams);
}

QImage ExtractFrames_two(const QString &videoPath)
{
    avformat_network_init();
    AVFormatContext *format = avformat_alloc_context();
    if (!format) {
        qCritical() << "Could not allocate input format context";
        return QImage();
    }
    AVDictionary *options = nullptr;
    av_dict_set(&options, "decryption_key", BackgroundVideoKeys::contentKey().c_str(), 0);
    av_dict_set(&options, "protocol_whitelist", "file,crypto", 0);
    AVCodecContext *decoder = nullptr;
    AVFrame *frame = nullptr;
    AVPacket *packet = nullptr;
    SwsContext *scaler = nullptr;
    struct Release
    {
        AVFormatContext *&format;
        AVDictionary *&options;
        AVCodecContext *&decoder;
        AVFrame *&frame;
        AVPacket *&packet;
        SwsContext *&scaler;
        ~Release()
        {
            sws_freeContext(scaler);
            av_packet_free(&packet);
            av_frame_free(&frame);
            avcodec_free_context(&decoder);
            avformat_close_input(&format);
            av_dict_free(&options);
        }
    } release{format, options, decoder, frame, packet, scaler};

    const QByteArray path = videoPath.toUtf8();
    if (avformat_open_input(&format, path.constData(), nullptr, &options) < 0)
        return QImage();
    if (avformat_find_stream_info(format, nullptr) < 0)
        return QImage();
    int streamIndex = -1;
    for (unsigned i = 0; i < format->nb_streams; ++i) {
        if (format->streams[i]->codecpar->codec_type == AVMEDIA_TYPE_VIDEO) {
            streamIndex = static_cast<int>(i);
            break;
        }
    }
    if (streamIndex < 0) {
        qCritical() << "No video stream found";
        return QImage();
    }
    const AVCodec *codec = avcodec_find_decoder(format->streams[streamIndex]->codecpar->codec_id);
    if (!codec) {
        qCritical() << "Codec not found";
        return QImage();
    }
    decoder = avcodec_alloc_context3(codec);
    if (!decoder) {
        qCritical() << "Could not allocate codec context";
        return QImage();
    }
    if (avcodec_parameters_to_context(decoder, format->streams[streamIndex]->codecpar) < 0
        || avcodec_open2(decoder, codec, nullptr) < 0)
        return QImage();
    frame = av_frame_alloc();
    packet = av_packet_alloc();
    if (!frame || !packet) {
        qCritical() << "Could not allocate video frame";
        return QImage();
    }

    auto toImage = [&]() -> QImage {
        scaler = sws_getCachedContext(scaler, frame->width, frame->height, static_cast<AVPixelFormat>(frame->format),
                                      frame->width, frame->height, AV_PIX_FMT_RGB24, SWS_BILINEAR, nullptr, nullptr,
                                      nullptr);
        if (!scaler) {
            qCritical() << "Could not initialize SwS context";
            return QImage();
        }
        QImage image(frame->width, frame->height, QImage::Format_RGB888);
        if (image.isNull())
            return QImage();
        uint8_t *planes[4] = {image.bits(), nullptr, nullptr, nullptr};
        int lines[4] = {static_cast<int>(image.bytesPerLine()), 0, 0, 0};
        if (sws_scale(scaler, frame->data, frame->linesize, 0, frame->height, planes, lines) <= 0)
            return QImage();
        return image;
    };

    while (av_read_frame(format, packet) >= 0) {
        if (packet->stream_index != streamIndex) {
            av_packet_unref(packet);
            continue;
        }
        const int sent = avcodec_send_packet(decoder, packet);
        av_packet_unref(packet);
        if (sent < 0 && sent != AVERROR(EAGAIN))
            return QImage();
        if (avcodec_receive_frame(decoder, frame) == 0)
            return toImage();
    }
    // A decoder that holds its pictures until the input ends gives them up when drained.
    if (avcodec_send_packet(decoder, nullptr) >= 0 && avcodec_receive_frame(decoder, frame) == 0)
        return toImage();
    return QImage();
}
