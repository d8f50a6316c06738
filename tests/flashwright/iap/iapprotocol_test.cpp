// The IAP framing, answer normalisation, block CRC and the interface rules.
#include "iap/iapprotocol.h"

#include "simulatedbusfixture.h"

#include "kxlibrary/kxsimulatedhidinterface.h"

using namespace Iap;

TEST(IapProtocol, CommandsAnswersAndTheBlockCrc)
{
    QByteArray command = simpleCommand(0xA5);
    putBe32(command, 2, 0x08004800);
    putBe16(command, 6, 2);
    EXPECT_EQ(command.size(), 64);
    EXPECT_EQ(command.left(8).toHex(), QByteArray("5aa5080048000002"));
    EXPECT_EQ(command.mid(8), QByteArray(56, '\0'));

    struct Case
    {
        const char *what;
        QByteArray received;
        QByteArray first4;
    };
    const QByteArray answer = QByteArray("\x5a\xa1\xff\x00", 4) + QByteArray(60, '\x11');
    const QList<Case> cases = {
        {"report id in front", QByteArray(1, '\0') + answer, QByteArray("\x5a\xa1\xff\x00", 4)},
        {"00 then something else stays", QByteArray("\x00\x11", 2) + answer.left(63), QByteArray("\x00\x11\x5a\xa1", 4)},
        {"short answer", answer.left(10), QByteArray("\x5a\xa1\xff\x00", 4)},
        {"65 bytes without id", answer + "x", QByteArray("\x5a\xa1\xff\x00", 4)},
    };
    for (const Case &c : cases) {
        const QByteArray normalised = normaliseAnswer(c.received);
        EXPECT_EQ(normalised.size(), 64) << c.what;
        EXPECT_EQ(normalised.left(4), c.first4) << c.what;
    }
    EXPECT_EQ(normaliseAnswer(answer.left(10)).mid(10), QByteArray(54, '\0'));
    EXPECT_TRUE(isAccepted(answer, 0xA1));
    EXPECT_FALSE(isAccepted(answer, 0xA2));

    EXPECT_EQ(calculateAt32Crc(QByteArray()), 0xFFFFFFFFu);
    EXPECT_EQ(calculateAt32Crc("123456789"), 0x0376E6E7u); // the CRC-32/MPEG-2 check value
    EXPECT_EQ(hidDeviceIdText({0x1A, 0x2B}), QStringLiteral("VID=0x001a PID=0x002b"));
    QList<HidDeviceId> ids;
    appendUniqueHidDeviceId(ids, {1, 2});
    appendUniqueHidDeviceId(ids, {3, 4});
    appendUniqueHidDeviceId(ids, {1, 2});
    EXPECT_EQ(ids.size(), 2);
}

namespace {

class IapInterfaceTest : public SimulatedBusTest
{
protected:
    static void iface(QList<int> ports, quint16 vendor, quint16 product, quint16 release, int number, const QString &serial)
    {
        KXSimulatedUsbDescription d;
        d.portNumbers = ports;
        d.vendorId = vendor;
        d.productId = product;
        d.releaseNumber = release;
        d.hidInterfaceNumber = number;
        d.serialNumber = serial;
        KXSimulatedHidInterface::attachToBus(d);
    }
};

}

TEST_F(IapInterfaceTest, PurposesDecideWhichInterfaceOpensAndIsListed)
{
    iface({1}, 0x5548, 0x1019, 0x0200, 3, "BOOT");  // the boot loader, whatever its interface number
    iface({2}, 0x5548, 0x1019, 0x0002, 0, "ODD");   // neither normal nor the boot loader
    iface({3}, 0x5548, 0x1019, 0x0100, 0, "");      // normal, listed by its path
    iface({4}, 0x5548, 0x1019, 0x0100, 1, "SECOND");// another interface number: never
    struct Case
    {
        const char *what;
        QString match;
        HidOpenPurpose purpose;
        bool opens;
    };
    const QList<Case> cases = {
        {"boot loader for its purpose", "  boot  ", HidOpenPurpose::Bootloader, true},
        {"boot loader is not normal", "BOOT", HidOpenPurpose::NormalInterface, false},
        {"release 0x0002 never", "ODD", HidOpenPurpose::Bootloader, false},
        {"release 0x0002 never (normal)", "ODD", HidOpenPurpose::NormalInterface, false},
        {"by path ignoring case", "SIM-HID:1:3:0", HidOpenPurpose::NormalInterface, true},
        {"interface 1 never", "SECOND", HidOpenPurpose::NormalInterface, false},
        {"empty match takes the first that fits", "", HidOpenPurpose::NormalInterface, true},
    };
    for (const Case &c : cases) {
        QString error = QStringLiteral("kept");
        const HidHandle handle = openIapHidDevice(m_access, {0x5548, 0x1019}, c.match, &error, c.purpose);
        EXPECT_EQ(bool(handle), c.opens) << c.what;
        EXPECT_EQ(error, c.opens ? QStringLiteral("kept") : QStringLiteral("matching USB HID IAP device not found")) << c.what;
    }
    QString error;
    EXPECT_FALSE(openIapHidDevice(m_access, {0, 1}, {}, &error, HidOpenPurpose::NormalInterface));
    EXPECT_EQ(error, QStringLiteral("invalid VID/PID"));
    EXPECT_EQ(enumerateUsbDevices(m_access, 0x5548, 0x1019), (QStringList{"BOOT", "sim-hid:1:3:0"}));
    EXPECT_TRUE(enumerateUsbDevices(m_access, 0, 0x1019).isEmpty());
}
