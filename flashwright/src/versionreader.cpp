#include "versionreader.h"

#include "versionreaderhelper.h"

#include <QCoreApplication>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>

QStringList versionHelperArguments(int vendorId, int productId, const QString &hidPath, const QString &serialNumber,
                                   unsigned char reportId)
{
    return {QString::fromLatin1(VersionHelper::kSwitch), QString::number(vendorId), QString::number(productId), hidPath,
            serialNumber, QString::number(reportId)};
}

QString readSelectedDeviceFirmwareVersion(int vendorId, int productId, const QString &hidPath, const QString &serialNumber,
                                          unsigned char reportId, QString *error)
{
    return readSelectedDeviceFirmwareVersion(vendorId, productId, hidPath, serialNumber, reportId, error, {});
}

QString readSelectedDeviceFirmwareVersion(int vendorId, int productId, const QString &hidPath, const QString &serialNumber,
                                          unsigned char reportId, QString *error, const VersionReaderLimits &limits)
{
    auto fail = [error](const QString &text) {
        if (error)
            *error = text;
        return QString();
    };
    QProcess process;
    process.setProgram(limits.program.isEmpty() ? QCoreApplication::applicationFilePath() : limits.program);
    process.setArguments(versionHelperArguments(vendorId, productId, hidPath, serialNumber, reportId));
    process.setProcessChannelMode(QProcess::SeparateChannels);
    process.start(QIODevice::ReadWrite);
    if (!process.waitForStarted(limits.startTimeoutMs))
        return fail(QStringLiteral("Could not start KXLibrary version reader: ") + process.errorString());
    if (!process.waitForFinished(limits.finishTimeoutMs)) {
        // A hung child is ended, never left behind.
        process.kill();
        process.waitForFinished(limits.killTimeoutMs);
        return fail(QStringLiteral("KXLibrary version reader timed out."));
    }
    if (process.exitStatus() != QProcess::NormalExit)
        return fail(QStringLiteral("KXLibrary version reader crashed."));

    const QByteArray output = process.readAllStandardOutput();
    const QByteArray prefix(VersionHelper::kResultPrefix);
    const qsizetype at = output.lastIndexOf(prefix);
    QByteArray body;
    if (at >= 0) {
        const qsizetype start = at + prefix.size();
        const qsizetype end = output.indexOf('\n', start);
        body = output.mid(start, end < 0 ? -1 : end - start).trimmed();
    }
    const QJsonDocument document = QJsonDocument::fromJson(body);
    if (!document.isObject())
        return fail(QStringLiteral("KXLibrary version reader returned invalid data."));
    const QJsonObject result = document.object();
    const QString version = result.value(QStringLiteral("version")).toString().trimmed();
    if (version.isEmpty() || process.exitCode() != 0) {
        // A failure always carries a text: an empty "error" gets the general one.
        const QString reported = result.value(QStringLiteral("error")).toString();
        return fail(reported.isEmpty() ? QStringLiteral("KXLibrary did not return a firmware version.") : reported);
    }
    return version;
}
