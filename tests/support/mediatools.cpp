/*
 * Runs ffmpeg, ffprobe and pactl as child processes for tests that make or inspect media or query
 * the sound server. Each call blocks until its process ends or is killed at the time-out. Failure
 * comes back as false or an empty value, except in make(), which records a test failure and still
 * returns the path.
 */
#include "mediatools.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QProcess>

#include <gtest/gtest.h>

namespace {

// Runs a program to its end; false on a failure to start, a non-zero exit or the time-out.
bool runToEnd(QProcess &process, const QString &program, const QStringList &arguments, int timeoutMs)
{
    process.start(program, arguments);
    if (!process.waitForStarted())
        return false;
    if (!process.waitForFinished(timeoutMs)) {
        // After the kill, the second wait lets the process end before its QProcess is destroyed.
        process.kill();
        process.waitForFinished();
        return false;
    }
    // The exit code means something only after a normal exit, so a crash is ruled out first.
    return process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0;
}

} // namespace

namespace MediaTools {

bool ffmpeg(const QStringList &arguments, QString *errors, int timeoutMs)
{
    QProcess process;
    const bool done = runToEnd(process, QStringLiteral("ffmpeg"),
                               QStringList{"-hide_banner", "-loglevel", "error", "-y"} + arguments, timeoutMs);
    // Cleared on success. On failure errorString() is added because a program that never started
    // has written nothing itself.
    if (errors)
        *errors = done ? QString() : QString::fromLocal8Bit(process.readAllStandardError()) + process.errorString();
    return done;
}

QString make(const QString &path, const QStringList &inputs)
{
    QString errors;
    // EXPECT rather than ASSERT, which cannot be used in a function that returns a value.
    EXPECT_TRUE(ffmpeg(inputs + QStringList{path}, &errors)) << "ffmpeg could not make " << path.toStdString() << ": "
                                                              << errors.toStdString();
    return path;
}

QString makeTone(const QString &path, double seconds)
{
    // With 0.5 seconds this asks for 4000 samples at 8000 per second.
    return make(path, {"-f", "lavfi", "-i", QStringLiteral("sine=frequency=440:sample_rate=8000:duration=%1").arg(seconds)});
}

QJsonObject probe(const QString &path)
{
    QProcess process;
    if (!runToEnd(process, QStringLiteral("ffprobe"),
                  {"-v", "error", "-show_streams", "-show_format", "-of", "json", path}, 60000))
        return {};
    return QJsonDocument::fromJson(process.readAllStandardOutput()).object();
}

QJsonObject probeCountedVideo(const QString &path)
{
    QProcess process;
    // Counting frames means decoding the whole stream, hence twice the time limit of probe().
    if (!runToEnd(process, QStringLiteral("ffprobe"),
                  {"-v", "error", "-count_frames", "-select_streams", "v:0", "-show_streams", "-show_format", "-of",
                   "json", path},
                  120000))
        return {};
    const QJsonObject root = QJsonDocument::fromJson(process.readAllStandardOutput()).object();
    const QJsonArray streams = root.value(QStringLiteral("streams")).toArray();
    if (streams.isEmpty())
        return {};
    QJsonObject stream = streams.first().toObject();
    // The container's data goes into the stream's object, so callers find both in one result.
    stream.insert(QStringLiteral("format"), root.value(QStringLiteral("format")));
    return stream;
}

QString pactl(const QStringList &arguments)
{
    QProcess process;
    if (!runToEnd(process, QStringLiteral("pactl"), arguments, 20000))
        return QString();
    // An empty answer from pactl looks the same as a failure.
    return QString::fromUtf8(process.readAllStandardOutput()).trimmed();
}

} // namespace MediaTools
