#include "kxlibrary/kxsimulatedmacrokeyboard.h"

#include "kxlibrary/protocol/keyboardmacropackets.h"

#include <QJsonDocument>
#include <QJsonObject>

namespace Packets = KeyboardMacroPackets;

KXSimulatedMacroKeyboard::KXSimulatedMacroKeyboard(int packetSize, MacroMode mode)
    : m_packetSize(Packets::packetSize(packetSize)), m_mode(mode)
{
    for (int slot = 0; slot < 6; ++slot)
        m_slots[slot].macroId = uint8_t(slot + 1);
}

void KXSimulatedMacroKeyboard::setMacro(const MacroRecord &record)
{
    if (record.macroId < 1 || record.macroId > 6)
        return;
    std::lock_guard<std::mutex> lock(m_mutex);
    m_slots[record.macroId - 1] = record;
}

MacroRecord KXSimulatedMacroKeyboard::macro(int slot) const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return slot >= 0 && slot < 6 ? m_slots[slot] : MacroRecord();
}

QList<QByteArray> KXSimulatedMacroKeyboard::writtenRecords() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_written;
}

void KXSimulatedMacroKeyboard::leaveOutChunks(const QList<int> &indexes)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_leaveOut = indexes;
}

bool KXSimulatedMacroKeyboard::take(const QByteArray &packet, QList<QByteArray> *reports)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    if (m_pendingLength > 0) {
        // Record data comes raw, without a frame, until the announced length is in.
        const QByteArray piece = packet.left(m_pendingLength - int(m_pending.size()));
        m_pending.append(piece);
        if (m_pending.size() >= m_pendingLength) {
            store(m_pending);
            m_pending.clear();
            m_pendingLength = -1;
        }
        return true;
    }
    const QByteArray command = Packets::commandOf(packet);
    if (command.isEmpty())
        return false;
    if (command == "REINF") {
        readAll(reports);
    } else if (command == "REC") {
        m_pendingLength = Packets::recordHeaderLength(packet);
        m_pending.clear();
        if (m_pendingLength == 0) {
            store({});
            m_pendingLength = -1;
        }
    } else if (command == "REKEY") {
        const uint8_t key = uint8_t(packet.at(10));
        for (MacroRecord &record : m_slots) {
            for (int i = 0; i < record.bindKeyCount; ++i) {
                if (record.bindKeys[i] != key)
                    continue;
                for (int j = i; j + 1 < record.bindKeyCount; ++j)
                    record.bindKeys[j] = record.bindKeys[j + 1];
                --record.bindKeyCount;
                break;
            }
        }
    } else if (command == "REREC") {
        for (int slot = 0; slot < 6; ++slot) {
            m_slots[slot] = MacroRecord();
            m_slots[slot].macroId = uint8_t(slot + 1);
        }
    } else if (command == "REACK") {
        // Only chunks of the last transfer are sent again; a request for others is not answered.
        QList<QByteArray> again;
        for (int index : Packets::askedChunks(packet)) {
            if (index < m_lastChunks.size())
                again.append(Packets::chunk(uint8_t(index), m_lastChunks.at(index), m_packetSize));
        }
        if (!again.isEmpty()) {
            reports->append(again);
            reports->append(Packets::transferEnd(m_packetSize));
        }
    }
    return true;
}

void KXSimulatedMacroKeyboard::readAll(QList<QByteArray> *reports)
{
    for (const MacroRecord &record : m_slots) {
        if (record.actionCount == 0 && record.bindKeyCount == 0)
            continue;
        QByteArray data(Packets::kMaxRecordBytes, '\0');
        const int written = macro_encode(&record, m_mode, data.data(), int(data.size()));
        if (written <= 0)
            continue;
        if (m_mode == MacroModeJson) {
            // The text without its zero byte, announced by a head, then in raw pieces.
            data.truncate(written - 1);
            const QByteArray head = QJsonDocument(QJsonObject{{QStringLiteral("size"), int(data.size())},
                                                              {QStringLiteral("event"), QStringLiteral("record")}})
                                        .toJson(QJsonDocument::Compact);
            reports->append(head + QByteArray(qMax(0, m_packetSize - int(head.size())), '\0'));
            for (int at = 0; at < data.size(); at += m_packetSize) {
                QByteArray piece = data.mid(at, m_packetSize);
                reports->append(piece + QByteArray(m_packetSize - int(piece.size()), '\0'));
            }
            continue;
        }
        data.truncate(written);
        const int payload = Packets::chunkPayload(m_packetSize);
        m_lastChunks.clear();
        for (int at = 0; at < data.size(); at += payload)
            m_lastChunks.append(data.mid(at, payload));
        reports->append(Packets::transferStart(uint32_t(data.size()), m_packetSize));
        for (int index = 0; index < m_lastChunks.size(); ++index) {
            if (!m_leaveOut.contains(index))
                reports->append(Packets::chunk(uint8_t(index), m_lastChunks.at(index), m_packetSize));
        }
        m_leaveOut.clear();
        reports->append(Packets::transferEnd(m_packetSize));
    }
}

void KXSimulatedMacroKeyboard::store(const QByteArray &data)
{
    m_written.append(data);
    QByteArray text = data;
    text.append('\0');
    MacroRecord record;
    if (macro_decode(text.constData(), int(data.size()), m_mode, &record) == 0 && record.macroId >= 1
        && record.macroId <= 6)
        m_slots[record.macroId - 1] = record;
}
