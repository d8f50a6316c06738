/*
 * Runs conversions through runJob, which turns a stop or an exception into a plain false and then
 * emits both finish signals. The blocking entry points do this on the caller's thread, while
 * startMp4Compressed runs the same compress() on workerThread. The atomic stopRequested links the
 * two sides: stop() and the destructor set it, and the running job polls it through a callback.
 */
#include "qavtranscoder.h"

#include "mediaconversion.h"

#include <QDebug>
#include <QThread>

#include <exception>

QAVTranscoder::QAVTranscoder(QObject *parent)
    : QObject(parent)
{
}

QAVTranscoder::~QAVTranscoder()
{
    // Set before the stop flag, so that a job starting from here on sees it and leaves the stop in
    // place.
    m_destroying.store(true);
    stopRequested.exchange(true);
    if (workerThread) {
        // Deleting a QThread that still runs is fatal in Qt, so this blocks until the job has
        // noticed the stop and returned.
        workerThread->wait();
        delete workerThread;
        workerThread = nullptr;
    }
}

void QAVTranscoder::stop()
{
    stopRequested.exchange(true);
}

bool QAVTranscoder::execute(const std::function<bool()> &job)
{
    return runJob(job, true);
}

// With clearStop false the flag is left as found, so a job whose stop came before its first step
// is skipped, yet still reports its end as failed.
bool QAVTranscoder::runJob(const std::function<bool()> &job, bool clearStop)
{
    // A stop ends the job it meets; the next job starts afresh, except while the object is
    // being destroyed.
    if (clearStop && !m_destroying.load())
        stopRequested.exchange(false);
    bool result = false;
    if (!stopRequested.load()) {
        try {
            // The flag is read again after the job, so a stop that arrives during its last step
            // also makes the result false.
            result = job() && !stopRequested.load();
        } catch (const std::exception &exception) {
            qWarning() << "Media conversion failed:" << exception.what();
            result = false;
        } catch (...) {
            qWarning() << "Media conversion failed";
            result = false;
        }
    }
    // Emitted on the thread that ran the job; for startMp4Compressed that is the worker, not the
    // thread the object lives in.
    emit decodeFinished(result);
    emit compressionFinished(result);
    return result;
}

bool QAVTranscoder::compress(double scale, const QString &input, const QString &output, int fps, int bitrate,
                             bool clearStop)
{
    return runJob(
        [&] {
            MediaConversion::VideoOptions options;
            options.width = 0;
            options.height = 0;
            options.scale = scale;
            options.frameRate = fps;
            options.bitRate = bitrate;
            options.rotation = 0;
            options.codecId = 7;
            // Starts below any percentage so that a first 0 is reported; the values 0, 0, 1, 1, 2
            // then emit 0, 1, 2.
            int last = -1;
            return MediaConversion::transcodeVideo(
                input, output, options, [this] { return stopRequested.load(); },
                [&](int value) {
                    if (value == last)
                        return;
                    last = value;
                    emit uploadDecodeProcess(value);
                    emit uploadEncodeProcess(value);
                });
        },
        clearStop);
}

bool QAVTranscoder::mp4Compressed(double scale, QString input, QString output, int fps, int bitrate)
{
    return compress(scale, input, output, fps, bitrate, true);
}

bool QAVTranscoder::videoTranscoding(QString input, QString output)
{
    return execute([&] {
        return MediaConversion::remuxVideo(input, output, [this] { return stopRequested.load(); });
    });
}

bool QAVTranscoder::imagesToMp4(QList<QByteArray> images, QString output, int width, int height, int fps, int bitrate,
                                int id)
{
    const bool result = execute([&] {
        MediaConversion::VideoOptions options;
        options.width = width;
        options.height = height;
        options.scale = 1.0;
        options.frameRate = fps;
        options.bitRate = bitrate;
        options.rotation = 0;
        options.codecId = id;
        int last = -1;
        return MediaConversion::encodeImages(
            images, output, options, [this] { return stopRequested.load(); },
            [&](int value) {
                if (value == last)
                    return;
                last = value;
                emit uploadEncodeProcess(value);
            });
    });
    // Follows the two general finish signals; the code is 0 for success and 1 for a failure or a
    // stop alike.
    emit sigImagesToMp4Complete(output, result ? 0 : 1);
    return result;
}

bool QAVTranscoder::gifToMp4(QString input, QString output, int fps, int bitrate)
{
    return execute([&] {
        MediaConversion::VideoOptions options;
        options.width = 0;
        options.height = 0;
        options.scale = 1.0;
        options.frameRate = fps;
        options.bitRate = bitrate;
        options.rotation = 0;
        options.codecId = 12;
        return MediaConversion::transcodeVideo(input, output, options, [this] { return stopRequested.load(); });
    });
}

bool QAVTranscoder::startMp4Compressed(double scale, const QString &input, const QString &output, int fps,
                                       int bitrate)
{
    if (workerThread) {
        if (workerThread->isRunning())
            return false;
        // A finished thread object stays allocated until the next start or the destructor, which
        // is where it is released.
        workerThread->wait();
        delete workerThread;
        workerThread = nullptr;
    }
    // Cleared here and not inside the worker: a stop() that comes between start() and the thread's
    // first instruction would otherwise be wiped out.
    stopRequested.exchange(false);
    // Captures the arguments by value, since this method returns long before the worker has read
    // them.
    workerThread = QThread::create([this, scale, input, output, fps, bitrate] {
        compress(scale, input, output, fps, bitrate, false);
    });
    workerThread->start(QThread::InheritPriority);
    return true;
}

bool QAVTranscoder::detectedFormatInfo(QString path)
{
    return MediaConversion::durationWithin(path, 30);
}
