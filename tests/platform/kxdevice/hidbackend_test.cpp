// The device layer's HID interface choice and transport, without hardware.
#include "kxlibrary/kxhidbackend.h"
#include "kxlibrary/protocol/kxreportcodec.h"

#include <gtest/gtest.h>

#include <hidapi/hidapi.h>

#include <QFile>
#include <QTemporaryDir>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Builds the same descriptor in two variants that differ in one report id item. The item goes in
// ahead of the report fields, so it applies to all of them.
QByteArray vendorDescriptor(bool withReportId)
{
    QByteArray d = QByteArray::fromHex("06a0ff0901a101");
    if (withReportId)
        d += QByteArray::fromHex("8504");
    d += QByteArray::fromHex("0902150026ff00750896000281020903960004910209049540b102c0");
    return d;
}

} // namespace

TEST(HidReportDescriptor, ReportSizesWithAndWithoutReportIds)
{
    const KXHidReportDescriptor plain = KXHidReportDescriptor::parse(vendorDescriptor(false));
    ASSERT_TRUE(plain.isValid());
    EXPECT_FALSE(plain.usesReportIds());
    // Without report ids, 0 is the id that stands for the single report of each kind.
    EXPECT_EQ(plain.reportBytes(KXHidReportDescriptor::Kind::Input, 0), 512);
    EXPECT_EQ(plain.reportBytes(KXHidReportDescriptor::Kind::Output, 0), 1024);
    EXPECT_EQ(plain.reportBytes(KXHidReportDescriptor::Kind::Feature, 0), 64);

    const KXHidReportDescriptor numbered = KXHidReportDescriptor::parse(vendorDescriptor(true));
    ASSERT_TRUE(numbered.isValid());
    EXPECT_TRUE(numbered.usesReportIds());
    // The size is 1024 with and without ids, so the id byte that travels in front of a numbered
    // report is not part of it.
    EXPECT_EQ(numbered.reportBytes(KXHidReportDescriptor::Kind::Output, 4), 1024);
    // Once ids are in use, 0 names no report and gives 0 bytes; it does not fall back to report 4.
    EXPECT_EQ(numbered.reportBytes(KXHidReportDescriptor::Kind::Output, 0), 0);
    EXPECT_EQ(numbered.largestReportBytes(KXHidReportDescriptor::Kind::Input), 512);

    // A descriptor cut inside an item is refused rather than half read.
    EXPECT_FALSE(KXHidReportDescriptor::parse(QByteArray::fromHex("06a0")).isValid());
    // A path that is no hidraw node gives an invalid descriptor that the caller can test for.
    EXPECT_FALSE(KXHidReportDescriptor::forHidrawNode(QStringLiteral("/dev/null")).isValid());
}

TEST(HidInterfaceChoice, SerialUsagePageAndUsageSelectTheInterface)
{
    wchar_t serialA[] = L"AAA";
    wchar_t serialB[] = L"BBB";
    char pathKeyboard[] = "/dev/hidraw1";
    char pathVendorA[] = "/dev/hidraw2";
    char pathVendorB[] = "/dev/hidraw3";
    hid_device_info vendorB{};
    vendorB.path = pathVendorB;
    vendorB.vendor_id = 0x6603;
    vendorB.product_id = 0x1016;
    vendorB.serial_number = serialB;
    vendorB.usage_page = 0xFFA0;
    vendorB.usage = 1;
    // Each entry starts as a copy of the one before, so it must be copied first and then given its
    // own path, serial and next pointer. The finished list runs keyboard, vendorA, vendorB and
    // ends at vendorB's null next.
    hid_device_info vendorA = vendorB;
    vendorA.path = pathVendorA;
    vendorA.serial_number = serialA;
    vendorA.next = &vendorB;
    // The keyboard shares serial AAA with vendorA and stands first in the list, so taking the
    // first match by serial alone would pick the wrong interface.
    hid_device_info keyboard = vendorA;
    keyboard.path = pathKeyboard;
    keyboard.usage_page = 0x0001;
    keyboard.usage = 6;
    keyboard.next = &vendorA;

    KXDeviceOpenRequest request;
    request.vendorId = 0x6603;
    request.productId = 0x1016;
    // In a request, -1 leaves the usage page or usage open and an empty serial accepts any serial.
    // The last case pairs serial BBB with the keyboard page, which exists only under AAA, so
    // nothing may match.
    struct Case { QString serial; int usagePage; int usage; const char *expected; };
    const QList<Case> cases{
        {QStringLiteral("AAA"), 0xFFA0, 1, pathVendorA},
        {QStringLiteral("BBB"), 0xFFA0, 1, pathVendorB},
        {QStringLiteral("AAA"), 0x0001, 6, pathKeyboard},
        {QStringLiteral("AAA"), -1, -1, pathVendorA}, // vendor-defined page preferred
        {QString(), -1, -1, pathVendorA},
        {QStringLiteral("CCC"), -1, -1, nullptr},
        {QStringLiteral("BBB"), 0x0001, -1, nullptr},
    };
    for (const Case &c : cases) {
        request.serialNumber = c.serial;
        request.usagePage = c.usagePage;
        request.usage = c.usage;
        const hid_device_info *chosen = KXHidBackend::selectInterface(&keyboard, request);
        // Both sides are char pointers, so this compares addresses, not text. It holds because
        // each expected value is the very array that the entry's path points to.
        EXPECT_EQ(chosen ? chosen->path : nullptr, c.expected) << c.serial.toStdString() << " " << c.usagePage;
    }
    // The request still asks for page 0x0001, which the keyboard would satisfy, so the product id
    // alone has to rule out every entry.
    request.productId = 0x9999;
    request.serialNumber.clear();
    EXPECT_EQ(KXHidBackend::selectInterface(&keyboard, request), nullptr);
}

TEST(HidBackend, AbsentDeviceFailsWithAReason)
{
    KXHidBackend backend;
    KXDeviceOpenRequest request;
    request.vendorId = 0x0001;
    request.productId = 0x0002;
    request.serialNumber = QStringLiteral("none");
    EXPECT_FALSE(backend.open(request));
    EXPECT_FALSE(backend.errorText().isEmpty());
    QByteArray report;
    // On a backend that did not open, a read with no waiting time reports Failed, not Timeout, so
    // a caller can tell a missing device from a quiet one.
    EXPECT_EQ(backend.readReport(report, 0), KXDeviceBackend::ReadStatus::Failed);
    EXPECT_EQ(backend.writeRecord(ImageStruct(), false, {}), KXDeviceBackend::WriteStatus::Failed);
}

TEST(HidBackend, WritesFramedReportsToTheNodeAndReadsReportsFromIt)
{
    // A FIFO stands in for the hidraw node: the same open, write, poll and read calls.
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QByteArray node = QFile::encodeName(dir.filePath(QStringLiteral("hidraw-fifo")));
    ASSERT_EQ(mkfifo(node.constData(), 0600), 0);
    // Opening a FIFO for reading with O_NONBLOCK succeeds at once even with no writer. A blocking
    // open would hang here, since this thread also has to open the other end.
    const int peer = ::open(node.constData(), O_RDONLY | O_NONBLOCK);
    ASSERT_GE(peer, 0);

    KXHidBackend backend;
    KXDeviceOpenRequest request;
    request.reportId = 0;
    request.maxPacketFallback = 64; // no report descriptor for a FIFO
    ASSERT_TRUE(backend.openNode(QString::fromLocal8Bit(node), request)) << backend.errorText().toStdString();
    EXPECT_EQ(backend.outputReportSize(), 64);
    ImageStruct image;
    image.command = ImageStructCommand::KeyImage;
    image.keyIndex = 2;
    image.payload = QByteArray(100, 'k');
    ASSERT_EQ(backend.writeRecord(image, false, {}), KXDeviceBackend::WriteStatus::Sent);
    // There is room for one report more than expected, so a surplus report would show up in the
    // byte count.
    QByteArray written(4 * 65, '\0');
    const ssize_t n = ::read(peer, written.data(), size_t(written.size()));
    ASSERT_EQ(n, 3 * 65); // header, 64 and 36 payload bytes, each behind the report id
    written.truncate(int(n));
    QByteArray expected;
    // The codec supplies the expected bytes, so this checks that the transport passes its reports
    // on unchanged and in order, not the frame layout itself.
    for (const QByteArray &report : KXReportCodec::frameRecord(image, 64, 0, 0))
        expected += report;
    EXPECT_EQ(written, expected);

    // A cancelled record stops before its first report.
    EXPECT_EQ(backend.writeRecord(image, false, [] { return true; }), KXDeviceBackend::WriteStatus::Cancelled);

    const QByteArray keyReport = KXReportCodec::keyEventReport(5, 1, 64);
    // A non-blocking open for writing fails on a FIFO that has no reader, so it comes before the
    // peer is closed.
    const int writer = ::open(node.constData(), O_WRONLY | O_NONBLOCK);
    ASSERT_GE(writer, 0);
    ::close(peer); // the backend's own end now takes what the writer sends
    ASSERT_EQ(::write(writer, keyReport.constData(), size_t(keyReport.size())), keyReport.size());
    QByteArray report;
    // The FIFO was emptied above and the cancelled record must have added nothing; any bytes it
    // left behind would be read here ahead of the key report.
    ASSERT_EQ(backend.readReport(report, 5000), KXDeviceBackend::ReadStatus::Report);
    EXPECT_EQ(report, keyReport);
    // The single report is used up while the node is still open, so this is a Timeout; the same
    // call after close() gives Failed.
    EXPECT_EQ(backend.readReport(report, 0), KXDeviceBackend::ReadStatus::Timeout);
    ::close(writer);
    backend.close();
    EXPECT_EQ(backend.readReport(report, 0), KXDeviceBackend::ReadStatus::Failed);
}

TEST(HidBackend, AnUnopenableNodeSaysWhy)
{
    KXHidBackend backend;
    EXPECT_FALSE(backend.openNode(QStringLiteral("/nonexistent/hidraw9"), KXDeviceOpenRequest()));
    // The message has to name the path that was tried, not just give a general failure.
    EXPECT_TRUE(backend.errorText().contains(QStringLiteral("/nonexistent/hidraw9")));
}
