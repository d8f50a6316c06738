#include "aicrun/driverhelpers.h"

#include "builtinaic/usbupgrader.h"

#include <QDebug>
#include <QProcess>
#include <QRegularExpression>

QString DriverHelpers::checkDriverAccess(DeviceAccess &access, const Log &log)
{
    log(QStringLiteral("Check Driver Running State..."));
    const BuiltinAic::UsbUpgrader::Result result = BuiltinAic::UsbUpgrader::probeAccess(access, {});
    log(QStringLiteral("%1: %2").arg(result.code, result.message));
    if (!result.success && !result.code.endsWith(QLatin1String("NOT_FOUND")) && result.code != QLatin1String("UPGRADE_BUSY"))
        log(QStringLiteral("The USB boot loader 33c3:6677 cannot be opened. Install the udev rule 70-trevix-devices.rules "
                           "(for example to /etc/udev/rules.d/), reload the rules and plug the device in again."));
    return result.code;
}

int DriverHelpers::readListing(const QString &piece, int verdict, const Log &log)
{
    qDebug().noquote() << "Standard Output:" << piece;
    if (!piece.contains(QLatin1String("There are")) || !piece.contains(QLatin1String("USB device in list")))
        return verdict;
    log(QStringLiteral("find dead dev."));
    static const QRegularExpression digits(QStringLiteral("\\d+"));
    const QRegularExpressionMatch match = digits.match(piece);
    if (!match.hasMatch()) {
        qDebug() << "No number found in the text.";
        log(QStringLiteral("No number found in the text."));
        return -1;
    }
    bool ok = false;
    int count = match.captured(0).toInt(&ok);
    if (!ok)
        count = 0;
    qDebug() << "Device count:" << count;
    log(QStringLiteral("Device count:%1").arg(count));
    if (count == 1) {
        log(QStringLiteral("Find dead dev."));
        return 0;
    }
    log(QStringLiteral("Device count err(not only one)"));
    return -2;
}

int DriverHelpers::checkSingleBootloader(const QString &program, const Log &log, int startWaitMs, int finishWaitMs)
{
    log(QStringLiteral("check APP dead dev..."));
    int verdict = -5;
    QProcess process;
    QObject::connect(&process, &QProcess::readyReadStandardOutput, [&] {
        verdict = readListing(QString::fromUtf8(process.readAllStandardOutput()), verdict, log);
    });
    process.start(program, {QStringLiteral("image"), QStringLiteral("-l")});
    if (!process.waitForStarted(startWaitMs)) {
        qDebug() << "Failed to start process!";
        log(QStringLiteral("Failed to start app dead check process."));
        return -3;
    }
    if (!process.waitForFinished(finishWaitMs)) {
        qDebug() << "Process did not finish!";
        log(QStringLiteral("Process did not finish!"));
        process.kill();
        process.waitForFinished(1000);
        return -4;
    }
    return verdict;
}
