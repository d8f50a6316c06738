#pragma once

#include <QByteArray>
#include <QString>

#include <array>
#include <functional>

// The HID over-the-air protocol: 64-byte request and response frames in 65-byte reports, an
// echo handshake, five commands, and the body CRC the device checks on Finish.
namespace HidOtaProtocol {

enum class Opcode : quint8 { ReadStartAddress = 1, ReadVersion = 2, ErasePage = 3, WriteData = 5, Finish = 9 };

enum class Stage { ReadDevice = 0, EraseStart, Erasing, EraseDone, Writing, WriteDone, CrcVerify };

struct Response
{
    bool valid = false;
    bool ok = false;
    quint8 opcode = 2;
    QByteArray payload;
    QString error;
};

struct UpgradeResult
{
    bool success = false;
    QString message;
    quint32 deviceVersion = 0;
    quint32 startAddress = 0;
    qint32 erasedPages = 0;
    qint32 bytesWritten = 0;
};

class IProtocolTransport
{
public:
    virtual ~IProtocolTransport() = default;
    virtual Response transact(const QByteArray &frame) = 0;
};

void appendLe16(QByteArray &bytes, quint16 value);
void appendLe32(QByteArray &bytes, quint32 value);
quint16 readLe16(const QByteArray &bytes, qint32 offset);
quint32 readLe32(const QByteArray &bytes, qint32 offset);
QByteArray makeRequest(Opcode opcode, const QByteArray &payload);
Response parseResponse(const QByteArray &frame);
const std::array<quint32, 256> &deviceCrcTable();
quint32 calculateBodyCrc(const QByteArray &bytes);

class FirmwareUpgradeClient
{
public:
    explicit FirmwareUpgradeClient(IProtocolTransport *transport);

    bool transactOk(Opcode opcode, const QByteArray &payload, Response &response, QString &error) const;
    UpgradeResult upgrade(const QByteArray &image, qint32 chunkSize);

    quint32 maxChunkSize = 55;
    std::function<void(const QString &)> log;
    std::function<void(Stage)> stage;
    std::function<void(qint64 acknowledged, qint64 total)> progress;

private:
    void report(Stage value) const
    {
        if (stage)
            stage(value);
    }
    void say(const QString &text) const
    {
        if (log)
            log(text);
    }

    IProtocolTransport *m_transport;
};

}
