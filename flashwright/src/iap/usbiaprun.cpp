#include "iap/usbiaprun.h"

#include <QFile>
#include <QThread>

using namespace Iap;

namespace {

QString hex8(quint32 value)
{
    return QStringLiteral("%1").arg(value, 8, 16, QLatin1Char('0'));
}

const HidDeviceId kBootloader{kBootloaderVendorId, kBootloaderProductId};

}

UsbIapRun::UsbIapRun(DeviceAccess &access, IapRunReporter &reporter, std::function<void(int)> pause)
    : m_access(access)
    , m_reporter(reporter)
    , m_pause(pause ? std::move(pause) : [](int ms) { QThread::msleep(ulong(ms)); })
{
}

QList<UsbIapRun::FilePart> UsbIapRun::loadParts(const QString &path, QString &error)
{
    QList<FilePart> parts;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        error = QStringLiteral("open firmware failed: ") + file.errorString();
        return parts;
    }
    for (;;) {
        QByteArray block = file.read(kPartSize);
        if (block.isEmpty())
            break;
        block.append(QByteArray(kPartSize - int(block.size()), char(0xFF)));
        parts.append({qint32(parts.size()) * kPartSize, block});
    }
    if (parts.isEmpty())
        error = QStringLiteral("firmware file is empty");
    return parts;
}

bool UsbIapRun::parseStartAddress(const QString &text, quint32 &address)
{
    QString digits = text.trimmed();
    if (digits.startsWith(QLatin1String("0x"), Qt::CaseInsensitive))
        digits = digits.mid(2);
    bool ok = false;
    const qulonglong value = digits.toULongLong(&ok, 16);
    if (!ok || value > 0xFFFFFFFFull)
        return false;
    address = quint32(value);
    return true;
}

// One command and its answer; a refused answer gets a text of its own, so the log line
// never shows a stale error of an earlier step.
bool UsbIapRun::command(const QByteArray &request, quint8 code, const QString &step)
{
    if (!sendAndRead(*m_device, request, m_answer, &m_error))
        return false; // the answer buffer is stale now and is not looked at
    if (isAccepted(m_answer, code))
        return true;
    m_error = QStringLiteral("unexpected %1 response").arg(step);
    return false;
}

bool UsbIapRun::connectBootloader(const IAPArgs &args, const HidDeviceId &requested, bool skipRequested)
{
    QList<HidDeviceId> candidates;
    if (requested.vendorId == kBootloaderVendorId)
        appendUniqueHidDeviceId(candidates, kBootloader);
    appendUniqueHidDeviceId(candidates, requested);
    for (int attempt = 0; attempt < kReconnectAttempts; ++attempt) {
        QStringList failures;
        m_device.reset();
        for (const HidDeviceId &candidate : candidates) {
            QString error;
            const QString match = candidate == requested ? args.portName : QString();
            const HidOpenPurpose purpose = candidate == kBootloader ? HidOpenPurpose::Bootloader : HidOpenPurpose::NormalInterface;
            m_device = openIapHidDevice(m_access, candidate, match, &error, purpose);
            if (m_device) {
                m_connected = candidate;
                break;
            }
            failures << QStringLiteral("%1: %2").arg(hidDeviceIdText(candidate), error);
        }
        if (!m_device) {
            m_error = failures.join(QStringLiteral("; "));
            m_pause(300);
            continue;
        }
        if (m_connected == requested && skipRequested) {
            m_device.reset();
            m_pause(300);
            continue;
        }
        if (command(simpleCommand(0xA7), 0xA7, QStringLiteral("get app address"))) {
            return true;
        }
        log(QStringLiteral("get IAP app address retry on %1 failed: %2").arg(hidDeviceIdText(m_connected), m_error));
        m_device.reset();
        m_pause(300);
        if (m_connected == requested)
            skipRequested = true;
    }
    log(QStringLiteral("get IAP app address failed after reconnect: %1").arg(m_error));
    return false;
}

bool UsbIapRun::writeParts(const QList<FilePart> &parts, quint32 start)
{
    const int count = int(parts.size());
    for (int i = 0; i < count; ++i) {
        const FilePart &part = parts.at(i);
        for (int blockOffset = 0; blockOffset < kPartSize; blockOffset += kBlockSize) {
            const quint32 address = start + quint32(part.offset) + quint32(blockOffset);
            QByteArray request = simpleCommand(0xA2);
            putBe32(request, 2, address);
            if (!command(request, 0xA2, QStringLiteral("send address"))) {
                log(QStringLiteral("send address failed at 0x%1: %2").arg(hex8(address), m_error));
                return false;
            }
            for (int at = 0; at < kBlockSize; at += kDataPerReport) {
                const int length = qMin(kDataPerReport, kBlockSize - at);
                QByteArray data = simpleCommand(0xA3);
                putBe16(data, 2, quint16(length));
                data.replace(4, length, part.data.mid(blockOffset + at, length));
                if (!writeHidReport(*m_device, data, &m_error)) {
                    log(QStringLiteral("send data failed at 0x%1: %2").arg(hex8(address + quint32(at)), m_error));
                    return false;
                }
            }
            // After a failed read the answer buffer still holds the previous answer: never judge it.
            const bool read = readHidReport(*m_device, m_answer, &m_error);
            if (read && !isAccepted(m_answer, 0xA3))
                m_error = QStringLiteral("unexpected data ack response");
            if (!read || !isAccepted(m_answer, 0xA3)) {
                log(QStringLiteral("wait data ack failed at 0x%1: %2").arg(hex8(address), m_error));
                return false;
            }
        }
        m_reporter.setProgress(5 + int(double(i + 1) * 90.0 / double(count)));
    }
    return true;
}

bool UsbIapRun::verifyParts(const QList<FilePart> &parts, quint32 start)
{
    m_reporter.setStateTitle(QStringLiteral("Current Status: CRC Verify"), QStringLiteral("CRC check"));
    for (const FilePart &part : parts) {
        const quint32 address = start + quint32(part.offset);
        QByteArray request = simpleCommand(0xA5);
        putBe32(request, 2, address);
        putBe16(request, 6, 2);
        if (!command(request, 0xA5, QStringLiteral("CRC command"))) {
            log(QStringLiteral("CRC command failed at 0x%1: %2").arg(hex8(address), m_error));
            return false;
        }
        const quint32 device = answerValue(m_answer);
        const quint32 file = calculateAt32Crc(part.data);
        if (device != file) {
            log(QStringLiteral("CRC mismatch at 0x%1, file=0x%2 device=0x%3").arg(hex8(address), hex8(file), hex8(device)));
            return false;
        }
    }
    return true;
}

bool UsbIapRun::run(const IAPArgs &args)
{
    m_device.reset();
    m_error.clear();
    QString loadError;
    const QList<FilePart> parts = loadParts(args.firmwareFile, loadError);
    if (parts.isEmpty()) {
        log(QStringLiteral("IAP firmware load failed: ") + loadError);
        return false;
    }
    quint32 start = 0;
    if (!parseStartAddress(args.appStartAddress, start)) {
        log(QStringLiteral("IAP start address invalid: ") + args.appStartAddress);
        return false;
    }
    log(QStringLiteral("Native USB IAP start, VID=0x%1 PID=0x%2 file=%3")
            .arg(args.vendorId, 4, 16, QLatin1Char('0'))
            .arg(args.productId, 4, 16, QLatin1Char('0'))
            .arg(args.firmwareFile));
    const quint32 fileAddress = start + quint32(parts.first().offset);
    const HidDeviceId requested{args.vendorId, args.productId};

    bool inBootloader = false;
    if (requested == kBootloader) {
        if (HidHandle probe = openIapHidDevice(m_access, requested, args.portName, &m_error, HidOpenPurpose::Bootloader)) {
            log(QStringLiteral("device already in IAP bootloader %1, skip enter IAP mode").arg(hidDeviceIdText(requested)));
            inBootloader = true;
        }
    }
    if (!inBootloader) {
        HidHandle original = openIapHidDevice(m_access, requested, args.portName, &m_error, HidOpenPurpose::NormalInterface);
        if (!original) {
            log(QStringLiteral("open original IAP device failed: %1, try bootloader directly").arg(m_error));
        } else {
            log(QStringLiteral("send enter IAP mode to %1").arg(hidDeviceIdText(requested)));
            if (!writeHidReport(*original, simpleCommand(0xA0), &m_error)) {
                log(QStringLiteral("enter IAP mode write failed: %1").arg(m_error));
                return false;
            }
            const bool read = readHidReport(*original, m_answer, &m_error);
            if (read && !isAccepted(m_answer, 0xA0))
                m_error = QStringLiteral("unexpected enter IAP mode response");
            if (!read || !isAccepted(m_answer, 0xA0))
                log(QStringLiteral("enter IAP mode ack not received, continue reconnect: %1").arg(m_error));
            original.reset();
            m_pause(2000);
        }
    }

    if (!connectBootloader(args, requested, false))
        return false;
    log(QStringLiteral("connected bootloader %1").arg(hidDeviceIdText(m_connected)));
    const quint32 deviceAddress = answerValue(m_answer);
    if (deviceAddress != fileAddress) {
        log(QStringLiteral("IAP app address mismatch, file=0x%1 device=0x%2").arg(hex8(fileAddress), hex8(deviceAddress)));
        m_device.reset();
        return false;
    }
    m_reporter.reportBurnStart();
    bool ok = command(simpleCommand(0xA1), 0xA1, QStringLiteral("begin download"));
    if (!ok)
        log(QStringLiteral("begin download failed: %1").arg(m_error));
    if (ok) {
        m_reporter.setProgress(5);
        m_reporter.setStateTitle(QStringLiteral("Current Status: IAP Progress"), QStringLiteral("Writing"));
        ok = writeParts(parts, start);
    }
    if (ok && !(ok = command(simpleCommand(0xA4), 0xA4, QStringLiteral("download end"))))
        log(QStringLiteral("send download end failed: %1").arg(m_error));
    if (ok && args.crcVerify)
        ok = verifyParts(parts, start);
    // A failed run sends no 0xA6: the device stays in its boot loader for the next try.
    if (ok && !(ok = command(simpleCommand(0xA6), 0xA6, QStringLiteral("jump to app"))))
        log(QStringLiteral("jump to app failed: %1").arg(m_error));
    if (ok) {
        m_reporter.setProgress(100);
        log(args.crcVerify ? QStringLiteral("Download and CRC Verify succeed!") : QStringLiteral("Download succeed!"));
    }
    m_device.reset();
    return ok;
}
