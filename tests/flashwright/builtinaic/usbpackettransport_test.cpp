// The USB transaction layer over a scripted connection: exact transfers, the diagnostic
// record, the reconnect deadline and the status blocks a departing device may lose.
#include "builtinaic/hidframing.h"
#include "builtinaic/upgradeerror.h"
#include "builtinaic/upgradeprotocol.h"
#include "builtinaic/usbpackettransport.h"
#include "qstringprinter.h"

#include "aiccommandstatuswrapper.h"

#include <gtest/gtest.h>

#include <QStringList>

#include <deque>
#include <functional>

using namespace BuiltinAic;
using namespace BuiltinAic::detail;
using IoError = UsbUpgrader::IoError;

namespace {

// Answers reads from a script: a block of bytes, or an error to throw; writes are taken.
class ScriptedConnection : public UsbUpgrader::Connection
{
public:
    // One scripted answer. A non-zero error makes the read throw with the given transferred count
    // and leaves data unused; otherwise data is the answer.
    struct Read
    {
        QByteArray data;
        int error = 0;
        int transferred = 0;
    };

    int write(const QByteArray &data, int) override
    {
        // The data is recorded even when shortWrite reports one byte less, so a 31-byte command
        // block is seen whole here while the transport is told 30.
        writes.append(data);
        return shortWrite ? int(data.size()) - 1 : int(data.size());
    }

    QByteArray read(int length, int timeoutMs) override
    {
        timeouts.append(timeoutMs);
        // Runs before the script is looked at, so a test that moves its clock here pays for
        // failing reads as well as for good ones.
        if (onRead)
            onRead();
        // An exhausted script behaves like a time-out with nothing received, so a read the test
        // did not plan shows up as error -7.
        if (script.empty())
            throw IoError(-7, QStringLiteral("nothing"), 0);
        // Taken by value, because pop_front destroys the element that front refers to.
        const Read next = script.front();
        script.pop_front();
        if (next.error)
            throw IoError(next.error, QStringLiteral("error %1").arg(next.error), next.transferred);
        return next.data.left(length);
    }

    // An OUT transaction reads just once, for its status block. The tag has to be the one the
    // transport will use next, counting from 0 and including transactions that failed.
    void answerOut(int tag) { script.push_back({csw(tag)}); }
    static QByteArray csw(quint32 tag, quint32 residue = 0, quint8 status = 0)
    {
        const auto block = AicCommandStatusWrapper::build(tag, residue, status);
        return QByteArray(reinterpret_cast<const char *>(block.data()), int(block.size()));
    }

    QList<QByteArray> writes;
    QList<int> timeouts;
    std::deque<Read> script;
    bool shortWrite = false;
    std::function<void()> onRead;
};

// The transport comes last because it is built from the members above it, and writeStarted is set
// through it. Its lambdas capture this, so a copied Harness would still log to and take the time
// from the first one. Tests move time by assigning now.
struct Harness
{
    ScriptedConnection connection;
    bool writeStarted = false;
    QStringList logs;
    qint64 now = 0;
    UsbPacketTransport transport{connection, 5000, writeStarted, [this](const QString &line) { logs << line; }, [this] { return now; }};
};

// Turns a throw into its text so that one comparison covers both outcomes. The code is stored for
// an IoError alone; after an UpgradeError or no error it keeps its former value.
QString errorOf(const std::function<void()> &action, int *code = nullptr)
{
    try {
        action();
    } catch (const IoError &error) {
        if (code)
            *code = error.code;
        return error.text();
    } catch (const UpgradeError &error) {
        return error.text();
    }
    return QStringLiteral("<no error>");
}

}

TEST(UsbPacketTransport, TransactionsAreThreeExactTransfersWithRisingTags)
{
    Harness h;
    h.connection.answerOut(0);
    // The 36 is a length carried inside the header. The transfer itself is the 16 bytes of the
    // header, and that is what the command block below announces.
    h.transport.send(UpgradeProtocol::commandHeader(0x0A, 36));
    EXPECT_TRUE(h.writeStarted);
    EXPECT_EQ(h.transport.lastCommand(), 0x0A);
    // The command block and the data; the third transfer, the status block, is a read.
    ASSERT_EQ(h.connection.writes.size(), 2);
    EXPECT_EQ(h.connection.writes[0], HidFraming::cbw(0, 16, Direction::Out));

    // An IN transaction writes only its command block and then reads twice, data before status.
    // Its command block is therefore the third write, at index 2.
    h.connection.script.push_back({QByteArray(16, 'U')});
    h.connection.script.push_back({ScriptedConnection::csw(1)});
    EXPECT_EQ(h.transport.receive(16), QByteArray(16, 'U'));
    EXPECT_EQ(h.connection.writes[2], HidFraming::cbw(1, 16, Direction::In));

    // Not a header: the last command stays.
    h.connection.answerOut(2);
    h.transport.send(QByteArray(16, 'x'));
    EXPECT_EQ(h.transport.lastCommand(), 0x0A);

    EXPECT_EQ(errorOf([&] { h.transport.receive(0); }), QStringLiteral("Invalid read length for the USB transaction."));
    EXPECT_EQ(errorOf([&] { h.transport.receive(65537); }), QStringLiteral("Invalid read length for the USB transaction."));
    // Two writes for each of the two sends and one for the receive make 5.
    EXPECT_EQ(h.connection.writes.size(), 5) << "nothing sent for a bad length";
}

TEST(UsbPacketTransport, ShortTransfersAndBadStatusBlocksFailWithContext)
{
    Harness h;
    // The command block went out and the read brought 3 of 4 bytes: these are the 2 calls the log
    // line counts. The failed transaction has used up tag 0.
    h.connection.script.push_back({QByteArray(3, 'a')});
    EXPECT_EQ(errorOf([&] { h.transport.receive(4); }), QStringLiteral("USB IN tag=0 length=4 cmd=unknown phase=DATA: USB short read: 3/4."));
    EXPECT_TRUE(h.logs.last().startsWith(QStringLiteral("[USB I/O diagnosis] unexpected read length; last 2 calls:\n")));

    // A well-formed status block, but for tag 9 while tag 1 is under way.
    h.connection.script.push_back({ScriptedConnection::csw(9)});
    EXPECT_EQ(errorOf([&] { h.transport.send(UpgradeProtocol::commandHeader(0x10, 512)); }),
              QStringLiteral("USB OUT tag=1 length=16 cmd=0x10 phase=CSW: CSW check failed: tag=9, residue=0, status=0; expected tag=1, direction=OUT, requested=16."));
    // The log quotes the header that was sent: its seventh byte is the command 0x10, and 00 02 00
    // 00 from the ninth is 512 with the low byte first.
    EXPECT_TRUE(h.logs.last().contains(QStringLiteral("hex=55 50 47 43 01 01 10 00 00 02 00 00 56 53 57 43")));

    h.connection.shortWrite = true;
    // The first write already falls short, so no read is scripted. The command 0x10 is still
    // named, although the send that carried it failed.
    EXPECT_EQ(errorOf([&] { h.transport.send(QByteArray(8, 'd')); }), QStringLiteral("USB OUT tag=2 length=8 cmd=0x10 phase=CBW: USB short write: 30/31."));
}

TEST(UsbPacketTransport, TheRecordKeepsTheLast24TransfersAndNeedsALog)
{
    Harness h;
    // Nine sends of three transfers each make 27 entries for a record of 24, which drops the whole
    // of tag 0. The last entry belongs to tag 8.
    for (int i = 0; i < 9; ++i) {
        h.connection.answerOut(i);
        h.transport.send(QByteArray(4, 'x'));
    }
    EXPECT_EQ(h.transport.recentIo().size(), 24);
    // 27 transfers: the first three are gone.
    EXPECT_TRUE(h.transport.recentIo().first().contains(QStringLiteral(" OUT EP02 tag=1 cmd=unknown phase=CBW requested=31 actual=31 ")));
    EXPECT_TRUE(h.transport.recentIo().last().endsWith(QStringLiteral("phase=CSW requested=13 actual=13 elapsed=0ms timeout=5000ms ok hex=55 53 42 53 08 00 00 00 00 00 00 00 00")));

    ScriptedConnection quiet;
    bool started = false;
    // The empty log callback is the point: the read fails with its full text and code, yet nothing
    // is recorded.
    UsbPacketTransport silent(quiet, 5000, started, {}, [] { return qint64(0); });
    quiet.script.push_back({QByteArray(), -4});
    int code = 0;
    EXPECT_EQ(errorOf([&] { silent.receive(4); }, &code), QStringLiteral("USB IN tag=0 length=4 cmd=unknown phase=DATA: error -4"));
    EXPECT_EQ(code, -4);
    EXPECT_TRUE(silent.recentIo().isEmpty());
}

TEST(UsbPacketTransport, EmptyReadsRepeatOnlyWithinTheReconnectDeadline)
{
    Harness h;
    h.transport.reconnectWait = true;
    h.transport.reconnectDeadlineMs = 3000;
    // Each read costs 500 ms of the 3000. The empty one ends at 500, which leaves the 2500 ms in
    // the log line; data and status block end at 1000 and 1500.
    h.connection.onRead = [&] { h.now += 500; };
    h.connection.script.push_back({QByteArray(), -7, 0});
    h.connection.script.push_back({QByteArray(4, 'a')});
    h.connection.script.push_back({ScriptedConnection::csw(0)});
    EXPECT_EQ(h.transport.receive(4), QByteArray(4, 'a'));
    EXPECT_EQ(h.connection.writes.size(), 1) << "no second command block";
    // The time left until the deadline, 3000, caps the usual 5000 ms.
    EXPECT_EQ(h.connection.timeouts.first(), 3000);
    EXPECT_TRUE(h.logs.contains(QStringLiteral("[USB I/O diagnosis] No data read yet after reconnecting; keeping tag=0, phase=DATA and the current IN, 2500 ms left; not resending the CBW.")));

    // A time-out after bytes arrived is no empty read: it fails at once.
    h.connection.script.push_back({QByteArray(), -7, 2});
    int code = 0;
    // The clock stands at 2000 after this read, still inside the deadline, so it is the 2 bytes
    // received that rule out a repeat.
    EXPECT_EQ(errorOf([&] { h.transport.receive(4); }, &code), QStringLiteral("USB IN tag=1 length=4 cmd=unknown phase=DATA: error -7"));

    // Past the deadline nothing more is tried.
    h.now = 5000;
    EXPECT_EQ(errorOf([&] { h.transport.receive(4); }, &code),
              QStringLiteral("USB OUT tag=2 length=4 cmd=unknown phase=CBW: Waiting for the USB device to reconnect on the same port reached its real-time limit.").replace("OUT", "IN"));
    EXPECT_EQ(code, -7);
}

TEST(UsbPacketTransport, ADepartingDeviceMayLoseOnlyTheToleratedStatusBlocks)
{
    QByteArray upgr(16, '\0');
    upgr.replace(0, 4, "UPGR");
    // The same offset at which a command header carries its command.
    upgr[6] = 0x12;
    // The error thrown in place of the status block, whether the caller lets the device leave, and
    // whether the call then returns normally.
    struct Case
    {
        int code;
        bool allowLeave;
        bool completes;
    };
    // With leave allowed, -1, -4 and -9 are taken as a departure. A time-out, -7, is not, and
    // without leave even -4 is an error. Each case gets its own Harness because deviceLeft
    // outlasts a call.
    for (const Case &c : {Case{-4, true, true}, Case{-4, false, false}, Case{-7, true, false}, Case{-9, true, true}, Case{-1, true, true}}) {
        Harness h;
        h.connection.script.push_back({upgr});
        h.connection.script.push_back({QByteArray(), c.code});
        const QString error = errorOf([&] { h.transport.receiveRunResponse(c.allowLeave); });
        EXPECT_EQ(error == QStringLiteral("<no error>"), c.completes) << c.code << ' ' << c.allowLeave;
        EXPECT_EQ(h.transport.deviceLeft, c.completes);
    }

    Harness bad;
    // No status block is scripted, which alone would be a -7. The error is about the answer
    // instead, so leave to depart does not excuse bad content.
    bad.connection.script.push_back({QByteArray(16, 'x')});
    EXPECT_EQ(errorOf([&] { bad.transport.receiveRunResponse(true); }), QStringLiteral("The final UPGR of the USB run component is invalid."));

    Harness reset;
    reset.connection.script.push_back({QByteArray(), -4});
    // The only read of this OUT transaction is the lost status block. The call stands outside
    // errorOf, so a throw would fail the test.
    reset.transport.sendReset("reset");
    EXPECT_TRUE(reset.transport.deviceLeft);

    // The status block of the configuration's answer is lost: what came is quoted.
    Harness config;
    config.connection.answerOut(0);
    // Takes tag 0 and makes 0x0A the last command; the error text of the receive names both tag 1
    // and that command.
    config.transport.send(UpgradeProtocol::commandHeader(0x0A, 36));
    config.connection.script.push_back({QByteArray("UPGR", 4)});
    config.connection.script.push_back({QByteArray(), -4});
    EXPECT_EQ(errorOf([&] { config.transport.receive(4); }),
              QStringLiteral("USB IN tag=1 length=4 cmd=0x0a phase=CSW: error -4; DATA=55 50 47 52 was read before the CSW (command success not yet confirmed)."));
}
