/*
 * Plays the device side of the boot loader's command dialogue in memory. A transaction moves
 * m_expect from a header through its payload to a response and, where there is one, a result, and
 * data that does not fit the current step is refused. out() gathers a command and hands it to
 * execute(), which checks it and uses answer() to prepare what in() then gives out. Component
 * metadata from 0x10 stays in m_component, and the later data and CRC commands depend on it, so
 * 0x10 has to come first.
 */
#include "kxlibrary/kxsimulatedaiccommandset.h"

#include "aiccommandheader.h"
#include "aiccrc32.h"
#include "aiclittleendian.h"

#include <QStringList>

namespace {

QString metaText(const QByteArray &meta, int offset)
{
    // Text fields are 64 bytes wide; the text ends at the first zero byte, or fills all 64 when
    // there is none.
    const QByteArray field = meta.mid(offset, 64);
    const int end = field.indexOf('\0');
    return QString::fromUtf8(end < 0 ? field : field.left(end));
}

// Reads four bytes without a bounds check, so callers test the payload size first.
quint32 metaWord(const QByteArray &meta, int offset)
{
    return AicLittleEndian::read32(reinterpret_cast<const std::uint8_t *>(meta.constData()) + offset);
}

}

KXSimulatedAicCommandSet::KXSimulatedAicCommandSet()
    : KXSimulatedAicCommandSet(Settings())
{
}

KXSimulatedAicCommandSet::KXSimulatedAicCommandSet(const Settings &settings)
    : m_settings(settings)
{
}

void KXSimulatedAicCommandSet::setSettings(const Settings &settings)
{
    m_settings = settings;
}

// Component, flash contents, logs, stage and a pending CRC corruption survive a restart; just the
// half-done dialogue is dropped.
void KXSimulatedAicCommandSet::restart()
{
    m_expect = Expect::Header;
    m_payload.clear();
    m_response.clear();
    m_result.clear();
    m_event = Event::None;
    m_eventAfterAnswer = Event::None;
}

KXSimulatedAicCommandSet::Event KXSimulatedAicCommandSet::takeEvent()
{
    // Reading clears the event, so the caller acts on it once.
    const Event event = m_event;
    m_event = Event::None;
    return event;
}

bool KXSimulatedAicCommandSet::out(const QByteArray &data)
{
    if (m_expect == Expect::Header) {
        const auto header = AicCommandHeader::parse(reinterpret_cast<const std::uint8_t *>(data.constData()),
                                                    std::size_t(data.size()));
        // A header must come alone and at its exact size; payload bytes in the same transaction
        // make it fail.
        if (!header || data.size() != int(AicCommandHeader::kSize))
            return false;
        m_command = header->command;
        m_announced = header->dataLength;
        m_commands.append(m_command);
        m_payload.clear();
        m_payloadReceived = 0;
        m_payloadExpected = m_announced;
        if (m_command == 0x12) {
            const quint32 block = m_settings.blockSize;
            // The host sends component data in whole blocks, so the expected count is rounded up:
            // 5000 announced bytes with blocks of 2048 give 6144. The sum is done in 64 bits so
            // that a length near the 32-bit limit does not wrap before the division.
            m_payloadExpected = quint32((quint64(m_announced) + block - 1) / block * block);
            m_componentCrc = 0;
            // Data is appended as it arrives, so a component sent a second time has to start from
            // an empty image.
            if (m_settings.keepFlash)
                m_flash[m_component.name].clear();
        }
        // Without a payload no further OUT data will come to trigger the command, so it runs now.
        if (m_payloadExpected == 0)
            return execute();
        m_expect = Expect::Payload;
        return true;
    }
    // Also refuses OUT data while a response or result is still unread, and a piece that would run
    // past the expected end.
    if (m_expect != Expect::Payload || quint64(m_payloadReceived) + quint64(data.size()) > m_payloadExpected)
        return false;
    if (m_command == 0x12) {
        if (!acceptComponentData(data))
            return false;
    } else {
        m_payload.append(data);
    }
    m_payloadReceived += quint32(data.size());
    if (m_payloadReceived == m_payloadExpected)
        return execute();
    return true;
}

bool KXSimulatedAicCommandSet::acceptComponentData(const QByteArray &data)
{
    // Only the announced bytes are component data; the rest is the host's block fill.
    const quint32 useful = m_payloadReceived < m_announced
        ? qMin<quint32>(quint32(data.size()), m_announced - m_payloadReceived) : 0;
    m_componentCrc = AicCrc32::update(m_componentCrc, data.constData(), useful);
    if (m_settings.keepFlash)
        m_flash[m_component.name].append(data.constData(), int(useful));
    // Counts the fill as well as the component's own bytes: the last 2048-byte block of a
    // 5000-byte component adds 2048 here, though 904 go into the CRC.
    m_dataBytes += data.size();
    return true;
}

std::optional<QByteArray> KXSimulatedAicCommandSet::in(int length)
{
    if (m_expect == Expect::Response && length == int(AicCommandHeader::kSize)) {
        const QByteArray response = m_response;
        m_expect = m_result.isEmpty() ? Expect::Header : Expect::Result;
        // With no result to follow, reading the response ends the command, and the event held back
        // for that moment becomes visible to takeEvent().
        if (m_expect == Expect::Header) {
            m_event = m_eventAfterAnswer;
            m_eventAfterAnswer = Event::None;
        }
        return response;
    }
    // The result has to be read in one piece of exactly its size; another length gets nothing and
    // leaves it waiting.
    if (m_expect == Expect::Result && length == m_result.size()) {
        m_expect = Expect::Header;
        return m_result;
    }
    return std::nullopt;
}

void KXSimulatedAicCommandSet::answer(quint8 status, const QByteArray &result)
{
    m_response = QByteArray(16, '\0');
    m_response.replace(0, 4, "UPGR");
    m_response[4] = 0x01;
    m_response[5] = 0x01;
    m_response[6] = char(m_command);
    m_response[7] = char(status);
    AicLittleEndian::write32(reinterpret_cast<std::uint8_t *>(m_response.data()) + 8, quint32(result.size()));
    m_result = status == 0 ? result : QByteArray();
    m_expect = Expect::Response;
}

QByteArray KXSimulatedAicCommandSet::word(quint32 value) const
{
    QByteArray bytes(4, '\0');
    AicLittleEndian::write32(reinterpret_cast<std::uint8_t *>(bytes.data()), value);
    return bytes;
}

bool KXSimulatedAicCommandSet::execute()
{
    const bool inUpdater = m_stage == Stage::Updater;
    switch (m_command) {
    case 0x00: {
        QByteArray info(m_settings.hardwareInfoLength, '\0');
        info.replace(0, 6, "HWINFO");
        // Byte 40 tells the host which stage is running; a record configured to 40 bytes or fewer
        // has no room for it.
        if (info.size() > 40)
            info[40] = char(m_stage == Stage::Updater ? 1 : 0);
        answer(0, info);
        return true;
    }
    case 0x05: {
        // The text is preceded by its length: "reset" arrives as 9 bytes, the word 5 and five
        // characters. The size test must stay first, since metaWord() reads four bytes unchecked.
        if (m_payload.size() < 4 || metaWord(m_payload, 0) != quint32(m_payload.size() - 4)) {
            answer(1, {});
            return true;
        }
        m_shell = QString::fromLatin1(m_payload.mid(4));
        const bool reset = m_shell.trimmed() == QLatin1String("reset");
        answer(reset ? 0 : 1, {});
        if (reset) {
            // Two events, because the device may act when the command arrives or after the host
            // has read the answer.
            m_event = Event::ResetReceived;
            m_eventAfterAnswer = Event::ResetAnswered;
        }
        return true;
    }
    case 0x0A:
    case 0x0B:
        if (m_payload.size() != 36 || metaWord(m_payload, 0) != 32) {
            answer(1, {});
            return true;
        }
        m_configurations.append(m_payload.mid(4));
        answer(0, {});
        return true;
    case 0x10: {
        if (m_payload.size() != 512 || !m_payload.startsWith("META")) {
            answer(1, {});
            return true;
        }
        m_component.name = metaText(m_payload, 8);
        m_component.partition = metaText(m_payload, 72);
        m_component.size = metaWord(m_payload, 140);
        m_component.run = false;
        // The attributes are a list split at semicolons; "a; RUN" marks the component as one to
        // run, since blanks and case are ignored.
        for (const QString &word : metaText(m_payload, 152).split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
            if (word.trimmed().compare(QLatin1String("run"), Qt::CaseInsensitive) == 0)
                m_component.run = true;
        }
        const bool refused = m_settings.refuseTargetsInBootRom && !inUpdater && !m_component.run;
        answer(refused ? 2 : 0, {});
        return true;
    }
    case 0x11:
        answer(0, word(m_settings.blockSize));
        return true;
    case 0x12:
        // The CRC is kept even when the announced length differs from the metadata's size, which
        // is answered with status 3.
        m_flashCrc[m_component.name] = m_componentCrc;
        answer(m_announced == m_component.size ? 0 : 3, {});
        if (m_component.run && m_component.name == QLatin1String("image.updater.spl") && !inUpdater)
            m_eventAfterAnswer = Event::UpdaterStarted;
        return true;
    case 0x13: {
        quint32 crc = m_componentCrc;
        if (m_settings.zeroTargetCrc && m_component.name.startsWith(QLatin1String("image.target.")))
            crc = 0;
        // Inverting all bits gives a CRC that surely differs, even from 0, and the flag is cleared
        // below so one query is affected.
        if (m_corruptNextCrc)
            crc ^= 0xFFFFFFFFu;
        m_corruptNextCrc = false;
        answer(0, word(crc));
        return true;
    }
    case 0x14:
        answer(0, word(m_settings.burnResult));
        return true;
    case 0x15:
        answer(0, word(m_settings.runResult));
        return true;
    default:
        answer(1, {});
        return true;
    }
}
