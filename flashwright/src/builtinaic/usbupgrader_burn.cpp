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

const QString kUpdaterSpl = QStringLiteral("image.updater.spl");
const QString kUpdaterPsram = QStringLiteral("image.updater.psram");

void checkRunComponents(const FirmwareImage &image)
{
    bool spl = false;
    for (const FirmwarePartition &partition : image.partitions) {
        if (!partition.run)
            continue;
        if (partition.name != kUpdaterPsram && partition.name != kUpdaterSpl)
            throw UpgradeError(QStringLiteral("不支持的 USB run 组件：%1。").arg(partition.name));
        spl = spl || partition.name == kUpdaterSpl;
    }
    if (!spl)
        throw UpgradeError(QStringLiteral("USB 镜像缺少可识别的 updater.spl 启动组件。"));
}

// One burn: the state the component steps share.
class UsbBurn
{
public:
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
    bool partial() const
    {
        return m_request.preserveData || m_request.skipSpl || !m_request.skippedPartitions.isEmpty();
    }
    void closeDevice()
    {
        m_transport.reset();
        m_connection.reset();
    }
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
    bool m_inUpdater = false;
    bool m_configSent = false;
    bool m_hwinfoFresh = false;
    quint64 m_before = 0;
    quint64 m_total = 0;
    QStringList m_crcUnconfirmed;
};

void UsbBurn::run(const FirmwareImage &image)
{
    m_total = image.totalSize;
    m_result.success = false;
    m_connection = m_backend.open(m_result.portPath);
    if (!m_connection) {
        m_result.retryable = true;
        m_result.code = QStringLiteral("USB_OPEN_FAILED");
        m_result.message = QStringLiteral("无法打开已选中的 USB Bootloader。");
        return;
    }
    makeTransport(m_request.ioTimeoutMs);
    m_inUpdater = UsbCommands::inUpdater(UsbCommands::hardwareInfo(*m_transport));
    m_hwinfoFresh = true;
    m_configSent = false;

    const int count = image.partitions.size();
    log(QStringLiteral("BUILTINUPG 内置 USB 升级，端口=%1，固件 SHA-256=%2").arg(m_result.portPath, image.sha256));
    if (m_request.vendorResultChecks)
        log(QStringLiteral("PirrelE USB：启用厂商流程组件 CRC、烧录和运行结果检查。"));
    if (m_request.preserveData)
        log(QStringLiteral("Lovask 保留 data：采用分区模式01，跳过 image.target.data；本次发送 %1 个组件。").arg(count));
    if (m_request.skipSpl)
        log(QStringLiteral("[跳过 SPL 验证版] USB 不发送 image.target.spl，保留 image.updater.spl；使用分区模式01，本次 %1 个组件。尚未验证设备端 SPL 保留及断电恢复。").arg(count));
    if (!m_request.skippedPartitions.isEmpty())
        log(QStringLiteral("服务器 USB 分区计划：跳过 %1；分区模式01，发送 %2 个组件。")
                .arg(m_request.skippedPartitions.join(QLatin1Char(',')))
                .arg(count));
    if (m_callbacks.started)
        m_callbacks.started();
    if (m_callbacks.progress)
        m_callbacks.progress(0);

    for (int i = 0; i < count; ++i)
        burnComponent(image, image.partitions.at(i), i + 1, count);

    if (partial() && !UsbCommands::inUpdater(UsbCommands::hardwareInfo(*m_transport)))
        throw UpgradeError(QStringLiteral("分区升级结束时 USB updater 阶段异常，未确认完成。"));
    m_result.success = true;
    m_result.code = QStringLiteral("USB_FLASH_SUCCESS");
    m_result.message = m_crcUnconfirmed.isEmpty()
        ? QStringLiteral("USB 固件写入及组件 CRC 校验完成；尚未请求重启。")
        : QStringLiteral("USB 固件组件已发送；以下分区已检查烧录及运行结果，但设备端 CRC 未确认：%1；尚未请求重启。")
              .arg(m_crcUnconfirmed.join(QLatin1Char(',')));
    if (m_callbacks.progress)
        m_callbacks.progress(100);
}

void UsbBurn::configure()
{
    log(QStringLiteral("USB 0x0A：开始配置升级模式；单次 USB I/O 超时=%1 ms。").arg(m_request.ioTimeoutMs));
    m_transport->send(UpgradeProtocol::commandHeader(0x0A, 36));
    log(QStringLiteral("USB 0x0A：命令头已确认，发送配置长度32。"));
    m_transport->send(QByteArray("\x20\x00\x00\x00", 4));
    log(QStringLiteral("USB 0x0A：配置长度已确认，发送32字节配置。"));
    QByteArray configuration(32, '\0');
    configuration[0] = partial() ? 1 : 0;
    m_transport->send(configuration);
    log(QStringLiteral("USB 0x0A：配置数据已确认，mode=%1；等待16字节 UPGR 和13字节 CSW。")
            .arg(partial() ? QStringLiteral("01") : QStringLiteral("00")));
    UsbCommands::response(*m_transport, 0x0A);
    log(QStringLiteral("USB 0x0A：UPGR 与 CSW 均通过，继续目标组件。"));
    m_configSent = true;
}

void UsbBurn::sendData(const FirmwareImage &image, const FirmwarePartition &partition, quint32 blockSize)
{
    const quint32 segmentSize = UpgradeProtocol::transferUnit(blockSize);
    const int transferLimit = m_inUpdater ? 65536 : 2048;
    for (quint32 pos = 0; pos < partition.size; pos += segmentSize) {
        const quint32 length = qMin(segmentSize, partition.size - pos);
        QByteArray segment = image.componentData(partition, pos, length);
        const quint32 pad = (blockSize - length % blockSize) % blockSize;
        if (pad > 0) {
            log(QStringLiteral("USB %1：组件偏移=%2，有效=%3，补齐=%4。").arg(partition.name).arg(pos).arg(length).arg(pad));
            segment.append(QByteArray(int(pad), '\0'));
        }
        for (qsizetype at = 0; at < segment.size(); at += transferLimit) {
            const qsizetype piece = qMin<qsizetype>(transferLimit, segment.size() - at);
            m_transport->send(QByteArray::fromRawData(segment.constData() + at, int(piece)));
            if (m_callbacks.progress) {
                const quint64 reached = m_before + pos + qMin<quint64>(quint64(at + piece), length);
                m_callbacks.progress(int(reached * 90 / m_total + 5));
            }
        }
    }
}

void UsbBurn::checkResults(const FirmwarePartition &partition)
{
    const quint32 crc = UsbCommands::query(*m_transport, 0x13);
    log(QStringLiteral("USB %1 CRC：镜像=0x%2，设备=0x%3。").arg(partition.name, detail::hex8(partition.crc), detail::hex8(crc)));
    bool unconfirmed = false;
    if (m_inUpdater && crc == 0 && partition.name.startsWith(QLatin1String("image.target."))) {
        unconfirmed = true;
        m_crcUnconfirmed << partition.name;
        log(QStringLiteral("USB %1 返回零 CRC，设备端 CRC 未确认；继续检查烧录及运行结果。").arg(partition.name));
    } else if (crc != partition.crc) {
        throw UpgradeError(QStringLiteral("USB 分区 %1 CRC 不一致：镜像 0x%2，设备 0x%3。")
                               .arg(partition.name, detail::hex8(partition.crc), detail::hex8(crc)));
    } else if (!m_request.vendorResultChecks) {
        return;
    }
    const quint32 burnResult = UsbCommands::query(*m_transport, 0x14);
    if (burnResult != 0)
        throw UpgradeError(QStringLiteral("USB 组件 %1 烧录结果异常：%2。").arg(partition.name).arg(burnResult));
    const quint32 runResult = UsbCommands::query(*m_transport, 0x15);
    if (runResult != 0)
        throw UpgradeError(QStringLiteral("USB 组件 %1 运行结果异常：%2。").arg(partition.name).arg(runResult));
    log(unconfirmed ? QStringLiteral("USB %1：烧录及运行结果通过；设备端 CRC 未确认。").arg(partition.name)
                    : QStringLiteral("USB %1：CRC、烧录及运行结果通过。").arg(partition.name));
}

void UsbBurn::burnComponent(const FirmwareImage &image, const FirmwarePartition &partition, int number, int count)
{
    if (m_inUpdater && partition.run) {
        m_before += partition.size;
        return;
    }
    if (!m_hwinfoFresh) {
        const bool stage = UsbCommands::inUpdater(UsbCommands::hardwareInfo(*m_transport));
        if (stage != m_inUpdater)
            throw UpgradeError(QStringLiteral("USB 升级阶段意外变化。"));
    }
    if (!partition.run && !m_inUpdater)
        throw UpgradeError(QStringLiteral("尚未进入 USB updater，拒绝写入目标分区。"));
    if (m_inUpdater && !m_configSent)
        configure();
    if (m_callbacks.status)
        m_callbacks.status(QStringLiteral("USB flashing %1 (%2/%3)").arg(partition.name).arg(number).arg(count));

    log(QStringLiteral("USB META：%1，%2 字节。").arg(partition.name).arg(partition.size));
    m_transport->send(UpgradeProtocol::commandHeader(0x10, 512));
    QByteArray meta = partition.meta;
    meta.replace(216, 64, QByteArray(64, '\0'));
    m_transport->send(meta);
    UsbCommands::response(*m_transport, 0x10);

    const quint32 blockSize = UsbCommands::query(*m_transport, 0x11);
    if (blockSize < 1 || blockSize > 16777216)
        throw UpgradeError(QStringLiteral("USB 设备块大小无效。"));
    log(QStringLiteral("USB 组件 %1：offset=%2，长度=%3，块大小=%4，事务上限=%5，镜像 CRC=0x%6。")
            .arg(partition.name)
            .arg(partition.offset)
            .arg(partition.size)
            .arg(blockSize)
            .arg(m_inUpdater ? 65536 : 2048)
            .arg(detail::hex8(partition.crc)));
    m_transport->send(UpgradeProtocol::commandHeader(0x12, partition.size));
    sendData(image, partition, blockSize);
    const bool isSpl = partition.run && partition.name == kUpdaterSpl;
    UsbCommands::response(*m_transport, 0x12, partition.run, isSpl);
    if (m_transport->deviceLeft)
        log(QStringLiteral("USB %1 已收到成功 UPGR，但 CSW 在阶段切换时未返回：%2；开始同端口重连验证。")
                .arg(partition.name, m_transport->deviceLeftMessage));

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

void UsbBurn::waitForUpdater()
{
    log(QStringLiteral("USB updater.spl 已响应，等待同端口重新枚举。"));
    closeDevice();
    const qint64 deadline = m_backend.clockMs() + m_request.reconnectTimeoutMs;
    const int waitIoTimeout = qMin(m_request.ioTimeoutMs, 10000);
    log(QStringLiteral("USB 同端口重连：总等待预算=%1 ms，单次 I/O 上限=%2 ms；空读超时继续当前事务。")
            .arg(m_request.reconnectTimeoutMs)
            .arg(waitIoTimeout));
    bool back = false;
    while (!back && m_backend.clockMs() < deadline) {
        m_backend.pause(int(qMin<qint64>(deadline - m_backend.clockMs(), 100)));
        if (m_backend.clockMs() >= deadline)
            break;
        const UsbUpgrader::Result selected = UsbUpgrader::selectEndpoint(m_backend.enumerate(), {m_result.portPath, true});
        if (!selected.success)
            continue;
        try {
            m_connection = m_backend.open(m_result.portPath);
            if (!m_connection)
                continue;
            makeTransport(waitIoTimeout);
            m_transport->reconnectDeadlineMs = deadline;
            m_transport->reconnectWait = true;
            if (UsbCommands::inUpdater(UsbCommands::hardwareInfo(*m_transport)))
                back = true;
            else
                closeDevice();
        } catch (const UsbUpgrader::IoError &error) {
            if (!detail::usbStageTransitionError(error))
                throw;
            closeDevice();
        }
    }
    if (!back)
        throw UpgradeError(QStringLiteral("USB updater 未在同一端口恢复，未继续写入。"));
    m_transport->reconnectWait = false;
    m_transport->ioTimeoutMs = m_request.ioTimeoutMs;
    log(QStringLiteral("USB 同端口 %1 的 HWINFO 已确认进入 updater 阶段。").arg(m_result.portPath));
    m_inUpdater = true;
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

UsbUpgrader::Result UsbUpgrader::upgrade(const Request &request, const HidUpgrader::Callbacks &callbacks, Backend *backend)
{
    detail::UpgradeGuard guard;
    if (!guard.acquired())
        return failure(QStringLiteral("UPGRADE_BUSY"), QStringLiteral("已有内置升级事务正在执行。"));
    if (request.ioTimeoutMs < 1 || request.reconnectTimeoutMs < 1)
        return failure(QStringLiteral("INVALID_TIMEOUT"), QStringLiteral("USB 升级超时参数无效。"));

    Result result;
    std::unique_ptr<Backend> ownBackend;
    try {
        const FirmwareImage image = FirmwareImage::forBurn(request.firmwarePath, request.preserveData, request.skipSpl,
                                                           request.skippedPartitions);
        checkRunComponents(image);

        if (!backend) {
            ownBackend = std::make_unique<NativeBackend>();
            backend = ownBackend.get();
            if (callbacks.log) {
                const QList<int> version = DeviceAccess::instance().usbVersion();
                callbacks.log(QStringLiteral("[USB-I/O诊断] 程序=%1；libusb=%2.%3.%4.%5；动态库=%6；端点 OUT=02 IN=81。")
                                  .arg(QCoreApplication::applicationFilePath())
                                  .arg(version.value(0))
                                  .arg(version.value(1))
                                  .arg(version.value(2))
                                  .arg(version.value(3))
                                  .arg(QStringLiteral("未能确定动态库路径")));
            }
        }
        result = selectEndpoint(backend->enumerate(), request.target);
        if (!result.success)
            return result;
        UsbBurn burn(request, callbacks, *backend, result);
        burn.run(image);
    } catch (const std::exception &error) {
        result.success = false;
        result.retryable = false;
        result.code = QStringLiteral("BUILTIN_USB_FAILED");
        result.message = QString::fromUtf8(error.what());
    }
    return result;
}

}
