// The command layer over a recording transport that feeds a simulated boot loader's command
// set: exact headers, transfer units and zero fill, the 0x0A/0x0B bracket and the refusals.
#include "builtinaic/hidframing.h"
#include "builtinaic/upgradeerror.h"
#include "builtinaic/upgradeprotocol.h"
#include "kxlibrary/kxaicimagebuilder.h"
#include "aiccommandstatuswrapper.h"
#include "kxlibrary/kxsimulatedaiccommandset.h"
#include "qstringprinter.h"
#include "upgradeerrortext.h"

#include <gtest/gtest.h>

#include <QStringList>

#include <algorithm>
#include <functional>
#include <optional>

using namespace BuiltinAic;
using namespace BuiltinAic::detail;

namespace {

// Every transaction as the protocol made it: "OUT <n>" or "IN <n>", headers named by code.
class RecordingTransport : public PacketTransport
{
public:
    // Holds the device by reference only, so the device must outlive the transport.
    explicit RecordingTransport(KXSimulatedAicCommandSet &device) : m_device(device) {}

    // Notes the transaction before the device judges it, so a refused packet is still in the
    // record. A refusal becomes an UpgradeError, as from a real transport.
    void send(const QByteArray &bytes) override
    {
        // A header is known by its 16 bytes and its first four letters. Byte 6 is the command,
        // written as two hex digits, and bytes 8 to 11 are the length, lowest first, written in
        // decimal. Command 0x12 with 0x250000 bytes is recorded as H12:2424832.
        if (bytes.size() == 16 && bytes.startsWith("UPGC"))
            record << QStringLiteral("H%1:%2").arg(uchar(bytes[6]), 2, 16, QLatin1Char('0')).arg(quint32(uchar(bytes[8]) | uchar(bytes[9]) << 8 | uchar(bytes[10]) << 16 | uchar(bytes[11]) << 24));
        else
            record << QStringLiteral("OUT %1").arg(bytes.size());
        if (!m_device.out(bytes))
            throw UpgradeError(QStringLiteral("refused"));
    }

    QByteArray receive(int length) override
    {
        // Recorded before tamper runs. The replacements below depend on this: they find the
        // current read as the last entry and the transaction before it as the last but one.
        record << QStringLiteral("IN %1").arg(length);
        // A replacement is returned without asking the device, whose own answer then stays unread.
        // An empty optional lets the read go through.
        if (tamper)
            if (auto replaced = tamper(length))
                return *replaced;
        const auto data = m_device.in(length);
        if (!data)
            throw UpgradeError(QStringLiteral("nothing to read"));
        return *data;
    }

    QStringList record;
    std::function<std::optional<QByteArray>(int)> tamper;

private:
    KXSimulatedAicCommandSet &m_device;
};


// Goes through the real builder and parser, so offsets, checksums and run flags are those of a
// genuine image.
FirmwareImage imageOf(const QList<KXAicImageBuilder::Component> &components)
{
    KXAicImageBuilder builder;
    for (const auto &component : components)
        builder.add(component);
    return FirmwareImage::parse(builder.build());
}

QStringList only(const QStringList &record, const QString &prefix)
{
    QStringList kept;
    for (const QString &line : record) {
        if (line.startsWith(prefix))
            kept << line;
    }
    return kept;
}

}

TEST(UpgradeProtocol, HeadersAndWrappersAreByteExact)
{
    // The last four bytes are the sum of the three little-endian words before them: 0x43475055 +
    // 0x00110101 + 0 = 0x43585156, stored as 56 51 58 43.
    EXPECT_EQ(UpgradeProtocol::commandHeader(0x11, 0).toHex(' '), QByteArray("55 50 47 43 01 01 11 00 00 00 00 00 56 51 58 43"));
    EXPECT_EQ(UpgradeProtocol::commandHeader(0x10, 512).toHex(' '), QByteArray("55 50 47 43 01 01 10 00 00 02 00 00 56 53 57 43"));
    // The wrapper is 31 bytes long, or 62 hex digits. Tag and length come lowest byte first; then
    // byte 12 is 00 for OUT and 80 for IN, and byte 15 is 01 or 02 to match.
    EXPECT_EQ(HidFraming::cbw(0, 16, Direction::Out).toHex(), QByteArray("5553424300000000100000000000010100000000000000000000000000000000").left(62));
    EXPECT_EQ(HidFraming::cbw(1, 16, Direction::In).toHex(), QByteArray("55534243010000001000000080000102") + QByteArray(30, '0'));

    const QByteArray trigger = UpgradeProtocol::triggerReport(4);
    EXPECT_EQ(trigger.size(), 513);
    // The explicit length keeps the embedded zeros. The literal is split after \x04 because the C
    // of CRT is a hex digit and would otherwise be taken into the escape.
    EXPECT_EQ(trigger.left(12), QByteArray("\x04" "CRT\0\0APPNEW", 12));
    // A negative report number leaves out the leading byte, so the text starts at once.
    EXPECT_EQ(UpgradeProtocol::triggerReport(-1).left(11), QByteArray("CRT\0\0APPNEW", 11));

    const QByteArray report = HidFraming::outputReport("ab");
    // A zero byte for the report number plus 1024 bytes, whatever the length of the content.
    EXPECT_EQ(report.size(), 1025);
    EXPECT_EQ(report.left(3), QByteArray("\0ab", 3));
    EXPECT_EQ(errorOf([] { HidFraming::outputReport(QByteArray(1025, 'x')); }), QStringLiteral("The HID packet is larger than 1024 bytes."));
}

TEST(UpgradeProtocol, StatusBlocksAreJudgedByTagStatusAndResidue)
{
    auto csw = [](quint32 tag, quint32 residue, quint8 status) {
        const auto block = AicCommandStatusWrapper::build(tag, residue, status);
        return QByteArray(reinterpret_cast<const char *>(block.data()), int(block.size()));
    };
    // A residue equal to the whole requested length is accepted for IN, yet the same block is
    // refused for OUT two checks further on.
    EXPECT_EQ(errorOf([&] { HidFraming::validateCsw(csw(3, 16, 0), 3, Direction::In, 16); }), QStringLiteral("<no error>"));
    EXPECT_EQ(errorOf([&] { HidFraming::validateCsw(csw(3, 0, 0), 3, Direction::Out, 16); }), QStringLiteral("<no error>"));
    EXPECT_EQ(errorOf([&] { HidFraming::validateCsw(csw(3, 16, 0), 3, Direction::Out, 16); }),
              QStringLiteral("CSW check failed: tag=3, residue=16, status=0; expected tag=3, direction=OUT, requested=16."));
    EXPECT_EQ(errorOf([&] { HidFraming::validateCsw(csw(4, 0, 1), 3, Direction::In, 8); }),
              QStringLiteral("CSW check failed: tag=4, residue=0, status=1; expected tag=3, direction=IN, requested=8."));
    // Twelve bytes are one short of a status block, so the length is refused before tag or status
    // count.
    EXPECT_EQ(errorOf([&] { HidFraming::validateCsw(csw(3, 0, 0).left(12), 3, Direction::In, 8); }), QStringLiteral("The CSW answer has a wrong signature or length."));
}

TEST(UpgradeProtocol, WorkedUnitExamplesAndTheUnitLimits)
{
    EXPECT_EQ(UpgradeProtocol::transferUnit(0x800), 0x100000u);
    // The unit is the largest multiple of the block size within 1 MiB: 0x100000 / 0x3000 gives 85
    // whole blocks, and 85 * 0x3000 = 0xFF000. A block larger than 1 MiB is its own unit, as the
    // last line shows.
    EXPECT_EQ(UpgradeProtocol::transferUnit(0x3000), 0xFF000u);
    EXPECT_EQ(UpgradeProtocol::transferUnit(1), 0x100000u);
    EXPECT_EQ(UpgradeProtocol::transferUnit(0x1000000), 0x1000000u);

    struct Case
    {
        quint32 blockSize;
        QList<int> transactions; // data transactions of the one component
        QString fillLog;
    };
    const int k = 0x10000;
    // With 0x800 blocks, 0x250000 bytes make two units of 1 MiB, each sent as 16 packets of 64
    // KiB, and a rest of 0x50000 in five.
    QList<int> first(16, k), third(5, k);
    // With 0x3000 blocks a unit of 0xFF000 is 15 packets of 64 KiB and one of 0xF000. After two
    // units 0x52000 bytes remain; 28 blocks hold them, so 0x2000 zeros are added and 0x54000 goes
    // out as five packets and one of 0x4000.
    const QList<int> withFill = QList<int>(15, k) + QList<int>{0xF000} + QList<int>(15, k) + QList<int>{0xF000}
        + QList<int>(5, k) + QList<int>{0x4000};
    const QList<Case> cases = {
        {0x800, first + first + third, {}},
        {0x3000, withFill, QStringLiteral("image.target.os tail padded with 8192 zero bytes to the device block.")},
    };
    for (const Case &c : cases) {
        KXSimulatedAicCommandSet::Settings settings;
        settings.blockSize = c.blockSize;
        KXSimulatedAicCommandSet device(settings);
        device.setStage(KXSimulatedAicCommandSet::Stage::Updater);
        RecordingTransport transport(device);
        QStringList logs;
        QList<int> progress;
        // The callbacks are log, status and progress in this order; one left null is simply not
        // told.
        UpgradeProtocol protocol(transport, {[&](const QString &line) { logs << line; }, nullptr, [&](int value) { progress << value; }});
        const QByteArray data = KXAicImageBuilder::pattern(0x250000, 7);
        protocol.burn(imageOf({{QStringLiteral("image.target.os"), QStringLiteral("os"), data, {}}}), false);

        // The announced size is the real length in decimal, not the padded one, which lets the
        // device discard the fill.
        const int header = transport.record.indexOf(QStringLiteral("H12:%1").arg(0x250000));
        ASSERT_GE(header, 0) << "the header announces the size before any fill";
        QList<int> sent;
        // Gathers the packets directly after the header and stops at the first other entry, so it
        // relies on a read or a new header following the data.
        for (int i = header + 1; transport.record.at(i).startsWith(QLatin1String("OUT ")); ++i)
            sent << transport.record.at(i).mid(4).toInt();
        EXPECT_EQ(sent, c.transactions) << c.blockSize;
        EXPECT_EQ(logs.filter(QStringLiteral("zero bytes to the device block")), c.fillLog.isEmpty() ? QStringList() : QStringList{c.fillLog});
        EXPECT_EQ(device.flash().value(QStringLiteral("image.target.os")), data);
        EXPECT_EQ(progress.size(), c.transactions.size());
        // The command layer ends at 95; the HID burn test sees the final 100 from the layer above.
        EXPECT_EQ(progress.last(), 95);
        EXPECT_TRUE(std::is_sorted(progress.begin(), progress.end()));
        EXPECT_GE(progress.first(), 5);
    }
}

TEST(UpgradeProtocol, OneByteComponentTravelsAsOneBlock)
{
    KXSimulatedAicCommandSet::Settings settings;
    settings.blockSize = 512;
    KXSimulatedAicCommandSet device(settings);
    RecordingTransport transport(device);
    UpgradeProtocol(transport, {}).burn(imageOf({{QStringLiteral("image.target.env"), QStringLiteral("env"), QByteArray("E"), {}}}), false);
    const int header = transport.record.indexOf(QStringLiteral("H12:1"));
    ASSERT_GE(header, 0);
    // The header announces 1 byte, but the data travels as a full block of 512.
    EXPECT_EQ(transport.record.at(header + 1), QStringLiteral("OUT 512"));
    EXPECT_EQ(device.flash().value(QStringLiteral("image.target.env")), QByteArray("E"));
}

TEST(UpgradeProtocol, PreservedDataIsBracketedAndRunComponentsSkipTheResultQueries)
{
    const FirmwareImage image = imageOf({{QStringLiteral("image.updater.spl"), QStringLiteral("ram"), QByteArray(100, 'u'), QStringLiteral("run")},
                                         {QStringLiteral("image.target.os"), QStringLiteral("os"), QByteArray(100, 'o'), {}}});
    // Both runs use the same image, so the bracket is the only difference between the two lists of
    // headers.
    for (bool preserve : {true, false}) {
        KXSimulatedAicCommandSet device;
        RecordingTransport transport(device);
        QStringList statuses;
        UpgradeProtocol(transport, {nullptr, [&](const QString &line) { statuses << line; }, nullptr}).burn(image, preserve);
        QStringList headers;
        // Cuts H0a:36 down to 0a, leaving the bare order of commands.
        for (const QString &line : only(transport.record, QStringLiteral("H")))
            headers << line.section(QLatin1Char(':'), 0, 0).mid(1);
        // The updater component has the run flag and ends after 0x12. The device is then asked for
        // 0x00 again, and the target component goes on to 0x13, 0x14 and 0x15. With preservation
        // 0x0A comes before the first component and 0x0B after the last, each behind its own 0x00.
        const QStringList expected = preserve
            ? QStringList{"00", "0a", "10", "11", "12", "00", "10", "11", "12", "13", "14", "15", "00", "0b"}
            : QStringList{"00", "10", "11", "12", "00", "10", "11", "12", "13", "14", "15"};
        EXPECT_EQ(headers, expected) << preserve;
        EXPECT_EQ(statuses, (QStringList{QStringLiteral("Flashing image.updater.spl (1/2)"), QStringLiteral("Flashing image.target.os (2/2)")}));
        if (preserve) {
            // The 36 announced bytes travel as 4 and 32.
            const int at = transport.record.indexOf(QStringLiteral("H0a:36"));
            EXPECT_EQ(transport.record.mid(at + 1, 2), (QStringList{"OUT 4", "OUT 32"}));
            EXPECT_EQ(device.configurations(), (QList<QByteArray>{QByteArray(32, '\0'), QByteArray(32, '\0')}));
        }
    }
}

TEST(UpgradeProtocol, DeviceRefusalsAndBadLengthsGiveTheirTexts)
{
    const FirmwareImage image = imageOf({{QStringLiteral("image.target.os"), QStringLiteral("os"), QByteArray(100, 'o'), {}}});
    struct Case
    {
        const char *what;
        std::function<void(KXSimulatedAicCommandSet::Settings &)> settings;
        std::function<std::optional<QByteArray>(RecordingTransport &, int)> tamper;
        QString error;
        // Whether component data had reached the device when the burn stopped, which separates
        // refusals before the transfer from those after it.
        bool dataSent;
    };
    // Builds a 16-byte answer with the command in byte 6, the status in byte 7 and the length
    // lowest byte first in bytes 8 to 11. Another magic makes a forged answer.
    auto upgr = [](quint8 command, quint8 status, quint32 length, const char *magic = "UPGR") {
        QByteArray bytes(16, '\0');
        bytes.replace(0, 4, magic);
        bytes[6] = char(command);
        bytes[7] = char(status);
        for (int i = 0; i < 4; ++i)
            bytes[8 + i] = char(length >> (8 * i));
        return bytes;
    };
    // The n-th 16-byte read after the header of a command is replaced.
    auto afterHeader = [](const QString &header, QByteArray replacement) {
        // Header and replacement are captured by value, because the returned function is called
        // long after this one has ended.
        return [header, replacement](RecordingTransport &t, int length) -> std::optional<QByteArray> {
            // The last entry is the read in progress, so the one before it tells what is being
            // answered. The size test guards against a record that is still too short.
            if (length == 16 && t.record.size() >= 2 && t.record.at(t.record.size() - 2).startsWith(header))
                return replacement;
            return std::nullopt;
        };
    };
    // Block size 0x1000001 is one above the largest accepted. The 100 bytes of os are filled to
    // one block and travel as OUT 2048, which is why the answer to 0x12 is matched by that entry
    // and not by the header. The CRC case has no text here, since its message carries changing
    // checksums.
    const QList<Case> cases = {
        {"block size 0", [](auto &s) { s.blockSize = 0; }, nullptr, QStringLiteral("Invalid device block size: 0."), false},
        {"block size 0x1000001", [](auto &s) { s.blockSize = 0x1000001; }, nullptr, QStringLiteral("Invalid device block size: 16777217."), false},
        {"bad CRC", nullptr, nullptr, {}, true},
        {"burn result", [](auto &s) { s.burnResult = 7; }, nullptr, QStringLiteral("Burning partition image.target.os failed: 7."), true},
        {"run result", [](auto &s) { s.runResult = 2; }, nullptr, QStringLiteral("Partition image.target.os returned an unexpected run result: 2."), true},
        {"status 3 on 0x12", nullptr, afterHeader(QStringLiteral("OUT 2048"), upgr(0x12, 3, 0)), QStringLiteral("Command 0x12 returned UPGR status=3."), true},
        {"HWINFO 4097", nullptr, afterHeader(QStringLiteral("H00"), upgr(0x00, 0, 4097)), QStringLiteral("Invalid device HWINFO length: 4097."), false},
        {"HWINFO 7", nullptr, afterHeader(QStringLiteral("H00"), upgr(0x00, 0, 7)), QStringLiteral("Invalid device HWINFO length: 7."), false},
        {"query length 8", nullptr, afterHeader(QStringLiteral("H11"), upgr(0x11, 0, 8)), QStringLiteral("The query command returned an invalid length: 8."), false},
        {"bad magic", nullptr, afterHeader(QStringLiteral("H11"), upgr(0x11, 0, 4, "UPGX")), QStringLiteral("Invalid UPGR answer header for command 11."), false},
    };
    for (const Case &c : cases) {
        KXSimulatedAicCommandSet::Settings settings;
        if (c.settings)
            c.settings(settings);
        KXSimulatedAicCommandSet device(settings);
        device.setStage(KXSimulatedAicCommandSet::Stage::Updater);
        RecordingTransport transport(device);
        // The case's function is copied into the lambda, while the transport is held by reference
        // and must stay in place during the burn.
        if (c.tamper)
            transport.tamper = [&, tamper = c.tamper](int length) { return tamper(transport, length); };
        // The fault hangs on the label of the case, so renaming it in the table would leave the
        // checksum intact.
        if (QByteArray(c.what) == "bad CRC")
            device.corruptNextCrc();
        const QString error = errorOf([&] { UpgradeProtocol(transport, {}).burn(image, false); });
        if (c.error.isEmpty())
            EXPECT_TRUE(error.startsWith(QStringLiteral("Partition image.target.os CRC mismatch: image 0x"))) << error.toStdString();
        else
            EXPECT_EQ(error, c.error) << c.what;
        EXPECT_EQ(device.dataBytesReceived() > 0, c.dataSent) << c.what;
    }

    KXSimulatedAicCommandSet device;
    RecordingTransport transport(device);
    // An image without partitions is what the filters return when everything is left out; it is
    // refused here.
    EXPECT_EQ(errorOf([&] { UpgradeProtocol(transport, {}).burn(FirmwareImage(), false); }), QStringLiteral("The firmware has no partition to burn."));
    // Every 16-byte read now gets a wrong magic, so the preservation command fails on its answer
    // header.
    transport.tamper = [&](int length) -> std::optional<QByteArray> {
        if (length == 16)
            return upgr(0x0A, 0, 0, "XXXX");
        return std::nullopt;
    };
    EXPECT_EQ(errorOf([&] { UpgradeProtocol(transport, {}).dataPreservationSession(0x0A); }), QStringLiteral("Invalid UPGR answer header for command 0a."));
    EXPECT_TRUE(transport.record.isEmpty() == false);
}
