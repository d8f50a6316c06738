// The two-stage USB burn: boot-ROM components, the same-port return of the updater, then
// the target partitions with CRC read-back.
#include "builtinaic/usbupgrader.h"

#include "builtinaic/firmwareimage.h"
#include "builtinaic/backendchoice.h"
#include "builtinaic/upgradeerror.h"
#include "builtinaic/upgradeguard.h"
#include "builtinaic/upgradeprotocol.h"
#include "builtinaic/usbcommands.h"
#include "builtinaic/usbpackettransport.h"

#include "deviceaccess/deviceaccess.h"

#include <QCoreApplication>

namespace BuiltinAic {

namespace {

using detail::FirmwareImage;
using detail::FirmwarePartition;
using detail::UpgradeProtocol;
using detail::UsbCommands;
using detail::UsbPacketTransport;

// Burns an image in one pass over its partitions while the device changes stage underneath.
// upgrade() takes the guard, loads and checks the image, selects the device and hands over to
// UsbBurn::run(). In the first stage the run components are sent; after updater.spl the connection
// is dropped and waitForUpdater() reopens the same port. The updater is then configured once
// before the remaining partitions are written and their CRCs read back. The stage, configuration
// and HWINFO flags carry this state from one component to the next, and errors thrown at any depth
// become the Result in upgrade().
const QString kUpdaterSpl = QStringLiteral("image.updater.spl");
const QString kUpdaterPsram = QStringLiteral("image.updater.psram");

// Runs before a backend is created or a device opened, so an unsuitable image fails without
// touching USB. updater.psram is optional; updater.spl is required because its step is the one
// that leads into waitForUpdater().
void checkRunComponents(const FirmwareImage &image)
{
    bool spl = false;
    for (const FirmwarePartition &partition : image.partitions) {
        if (!partition.run)
            continue;
        if (partition.name != kUpdaterPsram && partition.name != kUpdaterSpl)
            throw UpgradeError(QStringLiteral("Unsupported USB run component: %1.").arg(partition.name));
        spl = spl || partition.name == kUpdaterSpl;
    }
    if (!spl)
        throw UpgradeError(QStringLiteral("The USB image lacks a recognisable updater.spl start component."));
}

// One burn: the state the component steps share.
class UsbBurn
{
public:
    // The references are kept, not copied, so all four must outlive the burn. The result must
    // already carry the port path chosen by selectEndpoint().
    UsbBurn(const UsbUpgrader::Request &request, const HidUpgrader::Callbacks &callbacks, UsbUpgrader::Backend &backend,
            UsbUpgrader::Result &result)
        : m_request(request), m_callbacks(callbacks), m_backend(backend), m_result(result)
    {
    }

    ~UsbBurn() { closeDevice(); }

    void run(const FirmwareImage &image);

private:
    void log(const QString &text) const
    {
        if (m_callbacks.log)
            m_callbacks.log(text);
    }
    // True when some of the image is deliberately not sent. It selects mode 01 in configure() and
    // the extra stage check at the end of run().
    bool partial() const
    {
        return m_request.preserveData || m_request.skipSpl || !m_request.skippedPartitions.isEmpty();
    }
    // The transport goes first because it holds a reference to the connection.
    void closeDevice()
    {
        m_transport.reset();
        m_connection.reset();
    }
    // Replaces any earlier transport, with fresh transaction state. The writeStarted flag is
    // passed by reference into the result, so it persists across the reconnect.
    void makeTransport(int ioTimeoutMs)
    {
        m_transport = std::make_unique<UsbPacketTransport>(*m_connection, ioTimeoutMs, m_result.writeStarted, m_callbacks.log,
                                                           [backend = &m_backend] { return backend->clockMs(); });
    }
    void configure();
    void burnComponent(const FirmwareImage &image, const FirmwarePartition &partition, int number, int count);
    void sendData(const FirmwareImage &image, const FirmwarePartition &partition, quint32 blockSize);
    void checkResults(const FirmwarePartition &partition);
    void waitForUpdater();

    const UsbUpgrader::Request &m_request;
    const HidUpgrader::Callbacks &m_callbacks;
    UsbUpgrader::Backend &m_backend;
    UsbUpgrader::Result &m_result;
    std::unique_ptr<UsbUpgrader::Connection> m_connection;
    std::unique_ptr<UsbPacketTransport> m_transport;
    // The stage last established through HWINFO; it decides which components may be sent and how
    // large a transaction may be.
    bool m_inUpdater = false;
    bool m_configSent = false;
    // Set when the stage was just read, so the next component sent need not ask again. Sending a
    // component clears it, except for updater.spl, where the reconnect reads the stage anew.
    bool m_hwinfoFresh = false;
    // Bytes of the components already finished or skipped, the base for the progress value.
    quint64 m_before = 0;
    quint64 m_total = 0;
    QStringList m_crcUnconfirmed;
};

void UsbBurn::run(const FirmwareImage &image)
{
    m_total = image.totalSize;
    // selectEndpoint() left success set to true; without this a failed open would be returned as a
    // success.
    m_result.success = false;
    m_connection = m_backend.open(m_result.portPath);
    if (!m_connection) {
        // Nothing has been sent yet, so another try starts from the same state.
        m_result.retryable = true;
        m_result.code = QStringLiteral("USB_OPEN_FAILED");
        m_result.message = QStringLiteral("Cannot open the chosen USB bootloader.");
        return;
    }
    makeTransport(m_request.ioTimeoutMs);
    // The device may already be in the updater, in which case burnComponent() passes over the run
    // components.
    m_inUpdater = UsbCommands::inUpdater(UsbCommands::hardwareInfo(*m_transport));
    m_hwinfoFresh = true;
    m_configSent = false;

    const int count = image.partitions.size();
    log(QStringLiteral("BUILTINUPG built-in USB upgrade, port=%1, firmware SHA-256=%2").arg(m_result.portPath, image.sha256));
    if (m_request.vendorResultChecks)
        log(QStringLiteral("PirrelE USB: checking each component's CRC, flash result and run result."));
    if (m_request.preserveData)
        log(QStringLiteral("Lovask keeps data: partition mode 01, image.target.data skipped; %1 components sent.").arg(count));
    if (m_request.skipSpl)
        log(QStringLiteral("[Skip SPL, trial] USB does not send image.target.spl and keeps image.updater.spl; partition mode 01, %1 components. Keeping SPL on the device and recovery after power loss are not yet verified.").arg(count));
    if (!m_request.skippedPartitions.isEmpty())
        log(QStringLiteral("Server USB partition plan: %1 skipped; partition mode 01, %2 components sent.")
                .arg(m_request.skippedPartitions.join(QLatin1Char(',')))
                .arg(count));
    // Reported only after the device has been opened and has answered HWINFO.
    if (m_callbacks.started)
        m_callbacks.started();
    if (m_callbacks.progress)
        m_callbacks.progress(0);

    for (int i = 0; i < count; ++i)
        burnComponent(image, image.partitions.at(i), i + 1, count);

    // For a partial burn the device must still be in the updater after the last component;
    // otherwise the burn is not reported as complete.
    if (partial() && !UsbCommands::inUpdater(UsbCommands::hardwareInfo(*m_transport)))
        throw UpgradeError(QStringLiteral("The USB updater was in an unexpected stage when the partition upgrade ended; completion is not confirmed."));
    m_result.success = true;
    m_result.code = QStringLiteral("USB_FLASH_SUCCESS");
    // A zero CRC tolerated by checkResults() does not fail the burn, but the partitions concerned
    // are named in the message.
    m_result.message = m_crcUnconfirmed.isEmpty()
        ? QStringLiteral("USB firmware written and component CRCs checked; no restart requested yet.")
        : QStringLiteral("USB firmware components sent; burn and run results were checked for these partitions, but the device did not confirm their CRC: %1; no restart requested yet.")
              .arg(m_crcUnconfirmed.join(QLatin1Char(',')));
    if (m_callbacks.progress)
        m_callbacks.progress(100);
}

void UsbBurn::configure()
{
    log(QStringLiteral("USB 0x0A: setting the upgrade mode; USB I/O time-out=%1 ms.").arg(m_request.ioTimeoutMs));
    // The announced 36 bytes are the 4-byte length and the 32-byte configuration sent next.
    m_transport->send(UpgradeProtocol::commandHeader(0x0A, 36));
    log(QStringLiteral("USB 0x0A: command header confirmed, sending configuration length 32."));
    // 32 as a little-endian 32-bit value. The explicit size 4 is needed because the literal
    // contains zero bytes and would otherwise end after the first.
    m_transport->send(QByteArray("\x20\x00\x00\x00", 4));
    log(QStringLiteral("USB 0x0A: configuration length confirmed, sending the 32-byte configuration."));
    QByteArray configuration(32, '\0');
    configuration[0] = partial() ? 1 : 0;
    m_transport->send(configuration);
    log(QStringLiteral("USB 0x0A: configuration confirmed, mode=%1; waiting for the 16-byte UPGR and the 13-byte CSW.")
            .arg(partial() ? QStringLiteral("01") : QStringLiteral("00")));
    UsbCommands::response(*m_transport, 0x0A);
    log(QStringLiteral("USB 0x0A: UPGR and CSW passed, continuing with the target components."));
    // Reached only if the response passed; an exception above leaves the flag false.
    m_configSent = true;
}

// Splits the component twice: into segments read from the image and padded to whole blocks, then
// into pieces that fit one transaction. blockSize must not be 0, which burnComponent() ensures.
void UsbBurn::sendData(const FirmwareImage &image, const FirmwarePartition &partition, quint32 blockSize)
{
    const quint32 segmentSize = UpgradeProtocol::transferUnit(blockSize);
    const int transferLimit = m_inUpdater ? 65536 : 2048;
    for (quint32 pos = 0; pos < partition.size; pos += segmentSize) {
        const quint32 length = qMin(segmentSize, partition.size - pos);
        QByteArray segment = image.componentData(partition, pos, length);
        // With 512-byte blocks, a length of 1300 leaves 276 over and needs 236 bytes of padding,
        // 1536 in all. The outer remainder turns a full block of padding into 0 when the length
        // already fits.
        const quint32 pad = (blockSize - length % blockSize) % blockSize;
        if (pad > 0) {
            log(QStringLiteral("USB %1: component offset=%2, data=%3, padding=%4.").arg(partition.name).arg(pos).arg(length).arg(pad));
            segment.append(QByteArray(int(pad), '\0'));
        }
        for (qsizetype at = 0; at < segment.size(); at += transferLimit) {
            const qsizetype piece = qMin<qsizetype>(transferLimit, segment.size() - at);
            // fromRawData does not copy, so segment must stay alive and unchanged until send()
            // returns.
            m_transport->send(QByteArray::fromRawData(segment.constData() + at, int(piece)));
            if (m_callbacks.progress) {
                // Padding is not counted: the position in the segment is capped at its real
                // length. With 500000 of 1000000 bytes reached the value is 500000 * 90 / 1000000
                // + 5 = 50; the full total gives 95, and run() reports 100 at the end.
                const quint64 reached = m_before + pos + qMin<quint64>(quint64(at + piece), length);
                m_callbacks.progress(int(reached * 90 / m_total + 5));
            }
        }
    }
}

// A matching CRC is enough unless vendorResultChecks is set; a tolerated zero CRC requires the
// burn and run results in either case. Any other difference throws.
void UsbBurn::checkResults(const FirmwarePartition &partition)
{
    const quint32 crc = UsbCommands::query(*m_transport, 0x13);
    log(QStringLiteral("USB %1 CRC: image=0x%2, device=0x%3.").arg(partition.name, detail::hex8(partition.crc), detail::hex8(crc)));
    bool unconfirmed = false;
    // Zero is taken as "not confirmed" instead of a mismatch, but only in the updater and for
    // image.target components. This branch comes first, so it applies even if the image CRC is
    // itself 0.
    if (m_inUpdater && crc == 0 && partition.name.startsWith(QLatin1String("image.target."))) {
        unconfirmed = true;
        m_crcUnconfirmed << partition.name;
        log(QStringLiteral("USB %1 returned a zero CRC, the device CRC is unconfirmed; checking the flash and run results.").arg(partition.name));
    } else if (crc != partition.crc) {
        throw UpgradeError(QStringLiteral("USB partition %1 CRC mismatch: image 0x%2, device 0x%3.")
                               .arg(partition.name, detail::hex8(partition.crc), detail::hex8(crc)));
    } else if (!m_request.vendorResultChecks) {
        return;
    }
    const quint32 burnResult = UsbCommands::query(*m_transport, 0x14);
    if (burnResult != 0)
        throw UpgradeError(QStringLiteral("USB component %1 returned an unexpected burn result: %2.").arg(partition.name).arg(burnResult));
    const quint32 runResult = UsbCommands::query(*m_transport, 0x15);
    if (runResult != 0)
        throw UpgradeError(QStringLiteral("USB component %1 returned an unexpected run result: %2.").arg(partition.name).arg(runResult));
    log(unconfirmed ? QStringLiteral("USB %1: burn and run results passed; device CRC not confirmed.").arg(partition.name)
                    : QStringLiteral("USB %1: CRC, burn and run results passed.").arg(partition.name));
}

// Sends one component as META, block size query, data and response, in that order, then does the
// follow-up its kind needs.
void UsbBurn::burnComponent(const FirmwareImage &image, const FirmwarePartition &partition, int number, int count)
{
    // The updater is already running, so its start components are not sent again. Their size still
    // counts, or progress would fall behind the total.
    if (m_inUpdater && partition.run) {
        m_before += partition.size;
        return;
    }
    if (!m_hwinfoFresh) {
        const bool stage = UsbCommands::inUpdater(UsbCommands::hardwareInfo(*m_transport));
        // A different stage means the device restarted or moved on by itself, and the
        // stage-dependent limits and checks below would no longer apply.
        if (stage != m_inUpdater)
            throw UpgradeError(QStringLiteral("The USB upgrade stage changed unexpectedly."));
    }
    if (!partition.run && !m_inUpdater)
        throw UpgradeError(QStringLiteral("The USB updater has not started yet; refusing to write the target partitions."));
    // Done once per updater session, before its first component; waitForUpdater() clears the flag.
    if (m_inUpdater && !m_configSent)
        configure();
    if (m_callbacks.status)
        m_callbacks.status(QStringLiteral("USB flashing %1 (%2/%3)").arg(partition.name).arg(number).arg(count));

    log(QStringLiteral("USB META: %1, %2 bytes.").arg(partition.name).arg(partition.size));
    m_transport->send(UpgradeProtocol::commandHeader(0x10, 512));
    QByteArray meta = partition.meta;
    // Zeroes bytes 216 to 279 in a copy of the META; 64 bytes replace 64, so the length and later
    // offsets do not move.
    meta.replace(216, 64, QByteArray(64, '\0'));
    m_transport->send(meta);
    UsbCommands::response(*m_transport, 0x10);

    const quint32 blockSize = UsbCommands::query(*m_transport, 0x11);
    // Zero would divide by zero in the padding sum, and the upper bound of 16 MiB limits how much
    // padding a bad answer can demand.
    if (blockSize < 1 || blockSize > 16777216)
        throw UpgradeError(QStringLiteral("Invalid USB device block size."));
    log(QStringLiteral("USB component %1: offset=%2, length=%3, block size=%4, transaction limit=%5, image CRC=0x%6.")
            .arg(partition.name)
            .arg(partition.offset)
            .arg(partition.size)
            .arg(blockSize)
            .arg(m_inUpdater ? 65536 : 2048)
            .arg(detail::hex8(partition.crc)));
    // Announces the component's own size; padding added by sendData() is not included.
    m_transport->send(UpgradeProtocol::commandHeader(0x12, partition.size));
    sendData(image, partition, blockSize);
    const bool isSpl = partition.run && partition.name == kUpdaterSpl;
    // The last flag singles out updater.spl, whose start makes the device leave the bus, so its
    // status block may be lost.
    UsbCommands::response(*m_transport, 0x12, partition.run, isSpl);
    if (m_transport->deviceLeft)
        log(QStringLiteral("USB %1 got a successful UPGR, but the CSW did not come during the stage switch: %2; checking for a reconnect on the same port.")
                .arg(partition.name, m_transport->deviceLeftMessage));

    // No result is queried after updater.spl, since the connection is about to be replaced.
    if (isSpl) {
        waitForUpdater();
    } else if (partition.run) {
        m_hwinfoFresh = false;
        if (m_request.vendorResultChecks && partition.name == kUpdaterPsram)
            checkResults(partition);
    } else {
        m_hwinfoFresh = false;
        checkResults(partition);
    }
    m_before += partition.size;
}

// Returns only with an open transport whose HWINFO reports the updater stage; otherwise it throws.
void UsbBurn::waitForUpdater()
{
    log(QStringLiteral("USB updater.spl answered; waiting for it to re-enumerate on the same port."));
    // The old handle belongs to the device instance that is leaving, so it is released before the
    // port is searched again.
    closeDevice();
    const qint64 deadline = m_backend.clockMs() + m_request.reconnectTimeoutMs;
    // A limit of 60000 ms is cut to 10000 for the wait, while one of 5000 stays as it is.
    const int waitIoTimeout = qMin(m_request.ioTimeoutMs, 10000);
    log(QStringLiteral("USB reconnect on the same port: total wait=%1 ms, single I/O limit=%2 ms; an empty read keeps the current transaction.")
            .arg(m_request.reconnectTimeoutMs)
            .arg(waitIoTimeout));
    bool back = false;
    while (!back && m_backend.clockMs() < deadline) {
        // Polls every 100 ms, or sooner if less time is left: with 40 ms remaining it waits 40.
        m_backend.pause(int(qMin<qint64>(deadline - m_backend.clockMs(), 100)));
        if (m_backend.clockMs() >= deadline)
            break;
        // The port path is mandatory here, so a boot loader appearing on another port is never
        // taken for this one. An enumeration error is outside the try block and ends the burn.
        const UsbUpgrader::Result selected = UsbUpgrader::selectEndpoint(m_backend.enumerate(), {m_result.portPath, true});
        if (!selected.success)
            continue;
        try {
            m_connection = m_backend.open(m_result.portPath);
            if (!m_connection)
                continue;
            makeTransport(waitIoTimeout);
            // Set before the first HWINFO, so its empty reads can repeat until the same deadline
            // that ends this loop.
            m_transport->reconnectDeadlineMs = deadline;
            m_transport->reconnectWait = true;
            // The port may still show the earlier stage; the connection is then closed and polling
            // goes on.
            if (UsbCommands::inUpdater(UsbCommands::hardwareInfo(*m_transport)))
                back = true;
            else
                closeDevice();
        } catch (const UsbUpgrader::IoError &error) {
            // Only errors typical of a device changing stage are retried; others, including an
            // UpgradeError from open(), end the burn.
            if (!detail::usbStageTransitionError(error))
                throw;
            closeDevice();
        }
    }
    if (!back)
        throw UpgradeError(QStringLiteral("The USB updater did not come back on the same port; nothing more was written."));
    // Back to normal transfers: the repeated empty reads and the shortened time-out were meant for
    // the reconnect alone.
    m_transport->reconnectWait = false;
    m_transport->ioTimeoutMs = m_request.ioTimeoutMs;
    log(QStringLiteral("HWINFO on USB port %1 confirms the updater stage.").arg(m_result.portPath));
    m_inUpdater = true;
    // The updater has just started, so the upgrade mode must be sent before the first target
    // component.
    m_configSent = false;
    m_hwinfoFresh = true;
}

UsbUpgrader::Result failure(const QString &code, const QString &message)
{
    UsbUpgrader::Result result;
    result.code = code;
    result.message = message;
    return result;
}

}

UsbUpgrader::Result UsbUpgrader::upgrade(DeviceAccess &access, const Request &request, const HidUpgrader::Callbacks &callbacks,
                                         Backend *backend)
{
    // Held until the function returns, so the burn and its cleanup stay covered.
    detail::UpgradeGuard guard;
    if (!guard.acquired())
        return failure(QStringLiteral("UPGRADE_BUSY"), QStringLiteral("A built-in upgrade is already running."));
    if (request.ioTimeoutMs < 1 || request.reconnectTimeoutMs < 1)
        return failure(QStringLiteral("INVALID_TIMEOUT"), QStringLiteral("Invalid USB upgrade time-out."));

    // Declared outside the try block so that the port path and writeStarted survive an exception.
    Result result;
    std::unique_ptr<Backend> ownBackend;
    try {
        const FirmwareImage image = FirmwareImage::forBurn(request.firmwarePath, request.preserveData, request.skipSpl,
                                                           request.skippedPartitions);
        checkRunComponents(image);

        if (!backend) {
            // ownBackend also outlives the try block, and with it the burn and its connection.
            ownBackend = std::make_unique<NativeBackend>(access);
            backend = ownBackend.get();
            if (callbacks.log) {
                const QList<int> version = access.usbVersion();
                callbacks.log(QStringLiteral("[USB I/O diagnosis] program=%1; libusb=%2.%3.%4.%5; library=%6; endpoints OUT=02 IN=81.")
                                  .arg(QCoreApplication::applicationFilePath())
                                  .arg(version.value(0))
                                  .arg(version.value(1))
                                  .arg(version.value(2))
                                  .arg(version.value(3))
                                  .arg(QStringLiteral("library path unknown")));
            }
        }
        result = selectEndpoint(backend->enumerate(), request.target);
        if (!result.success)
            return result;
        // Destroyed before the handler below runs, so the device is already closed when the
        // failure is recorded.
        UsbBurn burn(request, callbacks, *backend, result);
        burn.run(image);
    } catch (const std::exception &error) {
        // Overwrites the outcome but keeps writeStarted, which tells the caller whether the device
        // may hold a partial image.
        result.success = false;
        result.retryable = false;
        result.code = QStringLiteral("BUILTIN_USB_FAILED");
        result.message = QString::fromUtf8(error.what());
    }
    return result;
}

}
