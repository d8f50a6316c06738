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
    EXPECT_EQ(parseResponse("ab").error, QStringLiteral("响应短于 4 字节头部"));
    EXPECT_EQ(parseResponse(QByteArray("\x00\x02\x05\x00", 4)).error, QStringLiteral("响应长度字段不匹配"));
    const Response refused = parseResponse(QByteArray("\x07\x0a\x00\x00", 4));
    EXPECT_TRUE(refused.valid);
    EXPECT_FALSE(refused.ok);
    EXPECT_EQ(refused.error, QStringLiteral("设备返回失败：result=7, opcode=0x0a"));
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
    EXPECT_EQ(result.message, QStringLiteral("设备已确认 CRC 校验及复位命令"));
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
        {"256 bytes", 256, 55, 0x40000, nullptr, QStringLiteral("固件长度必须大于 256 字节"), 0},
        {"chunk 56", 300, 56, 0x40000, nullptr, QStringLiteral("HID 固件分包大小必须为 1..55 字节"), 0},
        {"chunk 0", 300, 0, 0x40000, nullptr, QStringLiteral("HID 固件分包大小必须为 1..55 字节"), 0},
        {"unaligned base", 5000, 55, 0x40010, nullptr, QStringLiteral("写入地址未按 4KB 对齐或超出 32 位地址范围：base=0x00040010，擦除长度=8192"), 2},
        {"4 GiB exactly", 4096, 55, 0xFFFFF000u, nullptr, QStringLiteral("设备已确认 CRC 校验及复位命令"), -1},
        {"past 4 GiB", 4097, 55, 0xFFFFF000u, nullptr, QStringLiteral("写入地址未按 4KB 对齐或超出 32 位地址范围：base=0xfffff000，擦除长度=8192"), 2},
        {"other opcode", 300, 55, 0x40000, otherOpcode, QStringLiteral("读取版本失败：应答无效、失败或 opcode 不匹配"), 1},
        {"erase echo", 300, 55, 0x40000, wrongEraseAddress, QStringLiteral("擦除应答地址不匹配"), 3},
        {"refused erase", 300, 55, 0x40000, refusedErase, QStringLiteral("擦除失败：设备返回失败：result=4, opcode=0x03"), 3},
        {"finish with payload", 300, 55, 0x40000, finishPayload, QStringLiteral("结束命令应答长度不正确"), -1},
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
    EXPECT_EQ(none.upgrade(QByteArray(300, 'a'), 55).message, QStringLiteral("读取版本失败：没有协议传输对象"));
}
