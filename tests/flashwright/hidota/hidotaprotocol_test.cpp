// The HID OTA client over a scripted transport: the body CRC, packet sizes, progress and the
// refusals that come before any transfer.
#include "hidota/hidotaprotocol.h"

#include "qstringprinter.h"

#include <gtest/gtest.h>

#include <QList>

#include <functional>

using namespace HidOtaProtocol;

namespace {

// Answers like a well-behaved device unless a test changes one answer.
class ScriptedTransport : public IProtocolTransport
{
public:
    Response transact(const QByteArray &frame) override
    {
        frames.append(frame);
        const auto opcode = quint8(frame[0]);
        QByteArray payload;
        const QByteArray request = frame.mid(3);
        if (opcode == 2 || opcode == 1)
            appendLe32(payload, opcode == 1 ? base : 0x0105);
        else if (opcode == 3)
            payload = request.left(4);
        else if (opcode == 5)
            payload = request.left(6);
        QByteArray answer;
        answer.append(char(0));
        answer.append(char(opcode));
        appendLe16(answer, quint16(payload.size()));
        answer.append(payload);
        if (change)
            change(opcode, answer);
        return parseResponse(answer);
    }

    QList<QByteArray> frames;
    quint32 base = 0x40000;
    std::function<void(quint8, QByteArray &)> change;
};

QList<int> writeSizes(const QList<QByteArray> &frames)
{
    QList<int> sizes;
    for (const QByteArray &frame : frames) {
        if (quint8(frame[0]) == 5)
            sizes << readLe16(frame, 3 + 4);
    }
    return sizes;
}

}

TEST(HidOtaProtocol, BodyCrcIsTheDevicesOwnSignedDivisionVariant)
{
    EXPECT_EQ(calculateBodyCrc("123456789"), 0x6A8517BDu);
    EXPECT_NE(calculateBodyCrc("123456789"), 0x668D44B9u) << "a plain shift gives another value";
    EXPECT_EQ(calculateBodyCrc(QByteArray()), 0u);
    EXPECT_EQ(deviceCrcTable()[1], 0x77073096u);
    EXPECT_EQ(deviceCrcTable()[255], 0x2D02EF8Du);
}

TEST(HidOtaProtocol, FramesAndParsing)
{
    EXPECT_EQ(makeRequest(Opcode::ErasePage, QByteArray("\x00\x10\x04\x00", 4)).toHex(), QByteArray("03040000100400"));
    EXPECT_EQ(parseResponse("ab").error, QStringLiteral("Response shorter than the 4-byte header"));
    EXPECT_EQ(parseResponse(QByteArray("\x00\x02\x05\x00", 4)).error, QStringLiteral("Response length field does not match"));
    const Response refused = parseResponse(QByteArray("\x07\x0a\x00\x00", 4));
    EXPECT_TRUE(refused.valid);
    EXPECT_FALSE(refused.ok);
    EXPECT_EQ(refused.error, QStringLiteral("Device reported failure: result=7, opcode=0x0a"));
    EXPECT_EQ(readLe32("abc", 0), 0u);
    EXPECT_EQ(readLe16("ab", -1), 0u);
}

TEST(HidOtaProtocol, A257ByteImageErasesOnePageAndWritesFivePackets)
{
    ScriptedTransport transport;
    FirmwareUpgradeClient client(&transport);
    QList<Stage> stages;
    QList<qint64> acknowledged;
    client.stage = [&](Stage stage) { stages << stage; };
    client.progress = [&](qint64 done, qint64 total) {
        acknowledged << done;
        EXPECT_EQ(total, 257);
    };
    QByteArray image(257, 'i');
    image[256] = 'x';
    const UpgradeResult result = client.upgrade(image, 55);
    ASSERT_TRUE(result.success) << result.message.toStdString();
    EXPECT_EQ(result.message, QStringLiteral("Device confirmed the CRC check and the reset"));
    EXPECT_EQ(result.erasedPages, 1);
    EXPECT_EQ(result.bytesWritten, 257);
    EXPECT_EQ(result.deviceVersion, 0x0105u);
    EXPECT_EQ(writeSizes(transport.frames), (QList<int>{55, 55, 55, 55, 37}));
    EXPECT_EQ(acknowledged, (QList<qint64>{55, 110, 165, 220, 257}));
    EXPECT_EQ(stages, (QList<Stage>{Stage::ReadDevice, Stage::EraseStart, Stage::Erasing, Stage::EraseDone, Stage::Writing,
                                    Stage::WriteDone, Stage::CrcVerify}));
    const QByteArray finish = transport.frames.last();
    EXPECT_EQ(quint8(finish[0]), 9);
    EXPECT_EQ(readLe32(finish, 3), 257u);
    EXPECT_EQ(readLe32(finish, 7), calculateBodyCrc("x"));
}

TEST(HidOtaProtocol, RefusalsBeforeAnyTransferAndBadAnswers)
{
    struct Case
    {
        const char *what;
        int imageSize;
        int chunk;
        quint32 base;
        std::function<void(quint8, QByteArray &)> change;
        QString message;
        int framesSent; // -1: do not check
    };
    auto otherOpcode = [](quint8 opcode, QByteArray &answer) {
        if (opcode == 2)
            answer[1] = 7;
    };
    auto wrongEraseAddress = [](quint8 opcode, QByteArray &answer) {
        if (opcode == 3)
            answer[4] = 1;
    };
    auto finishPayload = [](quint8 opcode, QByteArray &answer) {
        if (opcode == 9)
            answer = QByteArray("\x00\x09\x01\x00\x00", 5);
    };
    auto refusedErase = [](quint8 opcode, QByteArray &answer) {
        if (opcode == 3)
            answer[0] = 4;
    };
    const QList<Case> cases = {
        {"256 bytes", 256, 55, 0x40000, nullptr, QStringLiteral("Firmware must be longer than 256 bytes"), 0},
        {"chunk 56", 300, 56, 0x40000, nullptr, QStringLiteral("HID firmware packet size must be 1..55 bytes"), 0},
        {"chunk 0", 300, 0, 0x40000, nullptr, QStringLiteral("HID firmware packet size must be 1..55 bytes"), 0},
        {"unaligned base", 5000, 55, 0x40010, nullptr, QStringLiteral("Write address not 4 KB aligned or beyond the 32-bit range: base=0x00040010, erase length=8192"), 2},
        {"4 GiB exactly", 4096, 55, 0xFFFFF000u, nullptr, QStringLiteral("Device confirmed the CRC check and the reset"), -1},
        {"past 4 GiB", 4097, 55, 0xFFFFF000u, nullptr, QStringLiteral("Write address not 4 KB aligned or beyond the 32-bit range: base=0xfffff000, erase length=8192"), 2},
        {"other opcode", 300, 55, 0x40000, otherOpcode, QStringLiteral("Reading the version failed: answer invalid, failed or with another opcode"), 1},
        {"erase echo", 300, 55, 0x40000, wrongEraseAddress, QStringLiteral("Erase answer names another address"), 3},
        {"refused erase", 300, 55, 0x40000, refusedErase, QStringLiteral("Erase failed: Device reported failure: result=4, opcode=0x03"), 3},
        {"finish with payload", 300, 55, 0x40000, finishPayload, QStringLiteral("Finish answer has the wrong length"), -1},
    };
    for (const Case &c : cases) {
        ScriptedTransport transport;
        transport.base = c.base;
        transport.change = c.change;
        FirmwareUpgradeClient client(&transport);
        const UpgradeResult result = client.upgrade(QByteArray(c.imageSize, 'a'), c.chunk);
        EXPECT_EQ(result.message, c.message) << c.what;
        if (c.framesSent >= 0) {
            EXPECT_EQ(transport.frames.size(), c.framesSent) << c.what;
        }
    }
    FirmwareUpgradeClient none(nullptr);
    EXPECT_EQ(none.upgrade(QByteArray(300, 'a'), 55).message, QStringLiteral("Reading the version failed: no protocol transport"));
}
