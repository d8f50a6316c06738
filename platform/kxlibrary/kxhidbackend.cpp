/*
 * Picks a HID interface from hidapi's enumeration, opens its hidraw node and exchanges reports
 * with it through a plain file descriptor. open ends in openNode, which takes the report sizes
 * from the device's report descriptor; writeRecord and readReport depend on those sizes, so they
 * need a successful open first. A second descriptor, the eventfd in m_wakeFd, sits in the same
 * poll as the device, so interruptRead can end a waiting readReport from another thread. Failure
 * texts are kept under a lock of their own and fetched with errorText.
 */
#include "kxlibrary/kxhidbackend.h"

#include "kxlibrary/protocol/kxreportcodec.h"

#include <QFile>
#include <QFileInfo>

#include <hidapi/hidapi.h>

#include <fcntl.h>
#include <linux/hidraw.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstring>

namespace {

constexpr int kDefaultReportSize = 512;
constexpr quint8 kFirmwareFeatureReport = 1;
constexpr quint8 kHardwareFeatureReport = 2;

std::atomic<bool> g_hidInitialized{false};
std::mutex g_hidInitMutex;

QString fromWide(const wchar_t *text)
{
    // Trimmed, so a serial number padded with blanks in the device still equals the requested one.
    return text ? QString::fromWCharArray(text).trimmed() : QString();
}

QString systemError(int error)
{
    return QString::fromLocal8Bit(strerror(error));
}

} // namespace

// ---- Report descriptor ----

KXHidReportDescriptor KXHidReportDescriptor::parse(const QByteArray &descriptor)
{
    KXHidReportDescriptor result;
    struct Globals { quint32 reportSize = 0; quint32 reportCount = 0; quint32 reportId = 0; };
    Globals globals;
    // Push and Pop items save and restore the whole set of globals, so values set between them do
    // not leak into the fields after the Pop.
    QList<Globals> stack;
    const auto *bytes = reinterpret_cast<const quint8 *>(descriptor.constData());
    const int n = int(descriptor.size());
    int i = 0;
    while (i < n) {
        const quint8 prefix = bytes[i];
        if (prefix == 0xFE) { // long item: size byte, tag byte, data
            if (i + 1 >= n)
                return {};
            i += 3 + bytes[i + 1];
            continue;
        }
        static const int sizes[4] = {0, 1, 2, 4};
        // The two low bits are a size code, not a count: code 3 means four data bytes. Prefix
        // 0x75, for example, splits into one data byte, type 1 and tag 7, which is the report
        // size.
        const int size = sizes[prefix & 0x03];
        if (i + 1 + size > n)
            return {};
        // Item data is little endian: the bytes 00 02 give 0x0200, that is 512.
        quint32 value = 0;
        for (int k = 0; k < size; ++k)
            value |= quint32(bytes[i + 1 + k]) << (8 * k);
        const int type = (prefix >> 2) & 0x03;
        const int tag = prefix >> 4;
        if (type == 1) { // global
            switch (tag) {
            case 7: globals.reportSize = value; break;
            // A single report id item makes the whole interface numbered. Without one, reportId
            // stays 0 and all fields are counted under id 0.
            case 8: globals.reportId = value; result.m_usesReportIds = true; break;
            case 9: globals.reportCount = value; break;
            case 10: stack.append(globals); break;
            case 11: if (!stack.isEmpty()) globals = stack.takeLast(); break;
            default: break;
            }
        } else if (type == 0) { // main
            int kind = -1;
            if (tag == 8) kind = int(Kind::Input);
            else if (tag == 9) kind = int(Kind::Output);
            else if (tag == 11) kind = int(Kind::Feature);
            // Added up, because one report can consist of several main items. A field of size 8
            // and count 64 adds 512 bits; a second one of size 8 and count 1 under the same id
            // makes 520, which reportBytes turns into 65 bytes.
            if (kind >= 0)
                result.m_bits[qMakePair(kind, int(globals.reportId))] +=
                    int(globals.reportSize * globals.reportCount);
        }
        i += 1 + size;
    }
    result.m_valid = true;
    return result;
}

KXHidReportDescriptor KXHidReportDescriptor::forHidrawNode(const QString &devicePath)
{
    const QString node = QFileInfo(devicePath).fileName();
    // The name becomes part of the sysfs path, so a link with another name gives an invalid
    // descriptor, and openNode then works with its fallback sizes.
    if (!node.startsWith(QLatin1String("hidraw")))
        return {};
    QFile file(QStringLiteral("/sys/class/hidraw/%1/device/report_descriptor").arg(node));
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return parse(file.readAll());
}

int KXHidReportDescriptor::reportBytes(Kind kind, quint8 reportId) const
{
    // Rounds up to whole bytes: 20 bits take (20 + 7) / 8 = 3. An unknown id has 0 bits and so 0
    // bytes.
    return (m_bits.value(qMakePair(int(kind), int(reportId))) + 7) / 8;
}

int KXHidReportDescriptor::largestReportBytes(Kind kind) const
{
    int largest = 0;
    for (auto it = m_bits.cbegin(); it != m_bits.cend(); ++it) {
        if (it.key().first == int(kind))
            largest = qMax(largest, (it.value() + 7) / 8);
    }
    return largest;
}

// ---- Backend ----

bool KXHidBackend::initializeLibrary()
{
    std::lock_guard<std::mutex> lock(g_hidInitMutex);
    // A failed hid_init leaves the flag false, so the next open tries again.
    if (!g_hidInitialized)
        g_hidInitialized = hid_init() == 0;
    return g_hidInitialized;
}

void KXHidBackend::shutdownLibrary()
{
    std::lock_guard<std::mutex> lock(g_hidInitMutex);
    // hid_exit runs only after a successful start, and clearing the flag lets a later open start
    // the library anew.
    if (g_hidInitialized) {
        hid_exit();
        g_hidInitialized = false;
    }
}

KXHidBackend::~KXHidBackend()
{
    // close leaves the eventfd alone because a reopened backend uses it again; it ends only here,
    // with the object.
    close();
    if (m_wakeFd >= 0)
        ::close(m_wakeFd);
}

void KXHidBackend::interruptRead()
{
    if (m_wakeFd >= 0) {
        // The written 1 is added to the eventfd's count and keeps it readable, so an interrupt
        // that comes just before readReport starts to poll is not lost.
        const uint64_t one = 1;
        [[maybe_unused]] const ssize_t written = ::write(m_wakeFd, &one, sizeof one);
    }
}

// The result points into the given list, so it is valid only until that list is freed.
const hid_device_info *KXHidBackend::selectInterface(const hid_device_info *list,
                                                     const KXDeviceOpenRequest &request)
{
    const hid_device_info *fallback = nullptr;
    for (const hid_device_info *info = list; info; info = info->next) {
        if (info->vendor_id != request.vendorId || info->product_id != request.productId)
            continue;
        // Runs before any preference is applied: an interface with the wrong serial number is not
        // even kept as fallback.
        if (!request.serialNumber.isEmpty() && fromWide(info->serial_number) != request.serialNumber)
            continue;
        if (request.usagePage >= 0 && info->usage_page != request.usagePage)
            continue;
        if (request.usage >= 0 && info->usage != request.usage)
            continue;
        // With a usage page requested, the first match is final. Otherwise a page from 0xFF00 up
        // wins even when it comes late in the list: for pages 0x01, 0x0C, 0xFF00 the third entry
        // is returned, and for 0x01, 0x0C the first.
        if (request.usagePage >= 0 || info->usage_page >= 0xFF00)
            return info;
        if (!fallback)
            fallback = info;
    }
    return fallback;
}

bool KXHidBackend::open(const KXDeviceOpenRequest &request)
{
    close();
    if (!initializeLibrary()) {
        setError(QStringLiteral("The HID library could not be started."));
        return false;
    }
    hid_device_info *list = hid_enumerate(quint16(request.vendorId), quint16(request.productId));
    const hid_device_info *chosen = selectInterface(list, request);
    if (!chosen) {
        hid_free_enumeration(list);
        setError(QStringLiteral("No HID interface %1:%2 with serial number \"%3\", usage page %4 and usage %5 is connected.")
                     .arg(request.vendorId, 4, 16, QLatin1Char('0'))
                     .arg(request.productId, 4, 16, QLatin1Char('0'))
                     .arg(request.serialNumber).arg(request.usagePage).arg(request.usage));
        return false;
    }
    // Path and serial number are copied before the enumeration is freed, since chosen points into
    // it.
    const QString path = QString::fromUtf8(chosen->path);
    const QString serial = fromWide(chosen->serial_number);
    hid_free_enumeration(list);
    if (!openNode(path, request))
        return false;
    // Set only after openNode, which clears the serial number.
    m_serialNumber = serial;
    return true;
}

bool KXHidBackend::openNode(const QString &nodePath, const KXDeviceOpenRequest &request)
{
    close();
    m_path = nodePath;
    m_serialNumber.clear();
    const QByteArray path = QFile::encodeName(nodePath);
    // Created once and kept across reopening. Should this fail, the node still opens and reads
    // work, but interruptRead has no effect.
    if (m_wakeFd < 0)
        m_wakeFd = ::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
    // Uses up interrupts meant for the previous connection, which would otherwise make every read
    // of the new one return early. A read resets the count, and the next one fails at once because
    // the eventfd is non-blocking; without EFD_NONBLOCK this loop would hang.
    uint64_t pending = 0;
    while (m_wakeFd >= 0 && ::read(m_wakeFd, &pending, sizeof pending) > 0) {
    }
    m_fd = ::open(path.constData(), O_RDWR | O_CLOEXEC);
    if (m_fd < 0) {
        // Saved first, because building the message could change errno.
        const int error = errno;
        setError(QStringLiteral("%1 could not be opened: %2.%3")
                     .arg(m_path, systemError(error),
                          error == EACCES ? QStringLiteral(" Install the udev rule 70-trevix-devices.rules to use the device.")
                                          : QString()));
        return false;
    }
    m_reportId = request.reportId;
    m_reservedBytes = request.reservedReportBytes;
    const KXHidReportDescriptor descriptor = KXHidReportDescriptor::forHidrawNode(m_path);
    const int fallback = request.maxPacketFallback > 0 ? request.maxPacketFallback : kDefaultReportSize;
    if (descriptor.isValid()) {
        // Only the requested report id counts for output. If the descriptor has no output report
        // with that id the size is 0, and canWrite and writeRecord then refuse to send.
        m_outputSize = descriptor.reportBytes(KXHidReportDescriptor::Kind::Output, m_reportId);
        // Input reports of any id can arrive, so the buffer is sized for the largest.
        m_inputSize = descriptor.largestReportBytes(KXHidReportDescriptor::Kind::Input);
        m_numberedInput = descriptor.usesReportIds();
    } else {
        m_outputSize = fallback;
        m_inputSize = fallback;
        m_numberedInput = false;
    }
    // A descriptor without input reports still gets a usable buffer size, unlike the output size,
    // where 0 carries a meaning.
    if (m_inputSize <= 0)
        m_inputSize = fallback;
    return true;
}

void KXHidBackend::close()
{
    if (m_fd >= 0) {
        ::close(m_fd);
        m_fd = -1;
    }
}

void KXHidBackend::setError(const QString &text) const
{
    std::lock_guard<std::mutex> lock(m_errorMutex);
    m_error = text;
}

QString KXHidBackend::errorText() const
{
    std::lock_guard<std::mutex> lock(m_errorMutex);
    return m_error;
}

KXDeviceBackend::WriteStatus KXHidBackend::writeRecord(const ImageStruct &record, bool flag,
                                                       const CancelCheck &cancelled)
{
    Q_UNUSED(flag);
    if (m_fd < 0 || m_outputSize <= 0) {
        setError(QStringLiteral("The interface takes no output reports."));
        return WriteStatus::Failed;
    }
    const QList<QByteArray> reports =
        KXReportCodec::frameRecord(record, m_outputSize, m_reportId, m_reservedBytes);
    for (const QByteArray &report : reports) {
        // Asked before each report, so a cancel can leave a record partly sent: with five reports
        // and a cancel seen before the third, the device has received two.
        if (cancelled && cancelled())
            return WriteStatus::Cancelled;
        ssize_t written = -1;
        // A signal that arrives before anything is written is no failure; the same report is tried
        // again.
        do {
            written = ::write(m_fd, report.constData(), size_t(report.size()));
        } while (written < 0 && errno == EINTR);
        if (written < 0) {
            setError(QStringLiteral("Writing to the device failed: %1.").arg(systemError(errno)));
            return WriteStatus::Failed;
        }
    }
    return WriteStatus::Sent;
}

KXDeviceBackend::ReadStatus KXHidBackend::readReport(QByteArray &report, int timeoutMs)
{
    if (m_fd < 0) {
        setError(QStringLiteral("The device is not open."));
        return ReadStatus::Failed;
    }
    pollfd descriptors[2] = {{m_fd, POLLIN, 0}, {m_wakeFd, POLLIN, 0}};
    // The eventfd is polled only if it exists. Any negative timeout waits without limit, until a
    // report, an interrupt or an error.
    const int ready = ::poll(descriptors, m_wakeFd >= 0 ? 2 : 1, timeoutMs < 0 ? -1 : timeoutMs);
    // A signal counts as a timeout, so the caller may get Timeout before timeoutMs has passed.
    if (ready < 0)
        return errno == EINTR ? ReadStatus::Timeout : ReadStatus::Failed;
    if (ready == 0)
        return ReadStatus::Timeout;
    const pollfd &descriptor = descriptors[0];
    // A waiting report goes before the interrupt, so reports that have already arrived are still
    // delivered after interruptRead.
    if (m_wakeFd >= 0 && (descriptors[1].revents & POLLIN) && !(descriptor.revents & POLLIN))
        return ReadStatus::Timeout; // interrupted; the count stays until open, so later reads return at once too
    if (descriptor.revents & (POLLERR | POLLHUP | POLLNVAL)) {
        setError(QStringLiteral("The device was disconnected."));
        return ReadStatus::Failed;
    }
    // One byte more than the largest data, for the report id that numbered reports carry in front.
    QByteArray buffer(m_inputSize + 1, '\0');
    // hidraw hands over one report per read, so n is the length of a single report and nothing has
    // to be split.
    const ssize_t n = ::read(m_fd, buffer.data(), size_t(buffer.size()));
    if (n < 0) {
        if (errno == EINTR || errno == EAGAIN)
            return ReadStatus::Timeout;
        setError(QStringLiteral("Reading from the device failed: %1.").arg(systemError(errno)));
        return ReadStatus::Failed;
    }
    if (n == 0)
        return ReadStatus::Timeout;
    buffer.truncate(int(n));
    // Numbered reports arrive with their id first; the program reads reports without it.
    report = m_numberedInput ? buffer.mid(1) : buffer;
    return ReadStatus::Report;
}

QString KXHidBackend::queryFeatureText(quint8 reportId)
{
    if (m_fd < 0)
        return {};
    QByteArray buffer(qMax(m_outputSize, 64) + 1, '\0');
    // The ioctl takes the wanted report id in the first byte and fills the data in behind it.
    buffer[0] = char(reportId);
    const int n = ::ioctl(m_fd, HIDIOCGFEATURE(buffer.size()), buffer.data());
    // The returned length includes the id byte, so 1 means no text, and a negative value is a
    // failed request. Both give an empty string and leave the error text as it was.
    if (n <= 1)
        return {};
    QByteArray text = buffer.mid(1, n - 1);
    // The text ends at the first zero byte; what follows in the report is padding. With n = 9 and
    // a zero at index 5 of the eight data bytes, five characters remain.
    const int end = text.indexOf('\0');
    if (end >= 0)
        text.truncate(end);
    return QString::fromLatin1(text).trimmed();
}

QString KXHidBackend::queryFirmwareVersion() { return queryFeatureText(kFirmwareFeatureReport); }
QString KXHidBackend::queryHardwareVersion() { return queryFeatureText(kHardwareFeatureReport); }
