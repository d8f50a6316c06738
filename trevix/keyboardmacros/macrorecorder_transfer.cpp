// The macro transfer between the editor and the keyboard: reading all macros, writing one,
// removing a key binding, clearing all, and the receiving state machine.
#include "keyboardmacros/macrorecorder.h"

#include "common/languageutilities.h"
#include "kxlibrary/custommessagebox.h"
#include "devicecontrol/devicecontroller.h"
#include "kxlibrary/protocol/keyboardmacropackets.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QThread>
#include <QTimer>

namespace Packets = KeyboardMacroPackets;

namespace {

// The padding at the end of a report is cut before a parse: the bytes 7B 7D 00 00 shrink to 7B 7D.
// Input of nothing but zeros gives an empty array.
QByteArray withoutTrailingZeros(const QByteArray &bytes)
{
    int end = int(bytes.size());
    while (end > 0 && bytes.at(end - 1) == '\0')
        --end;
    return bytes.left(end);
}

QByteArray withoutLeadingZeros(const QByteArray &bytes)
{
    int start = 0;
    while (start < bytes.size() && bytes.at(start) == '\0')
        ++start;
    return bytes.mid(start);
}

// Index of the brace that closes the first JSON object of the text, -1 when it is not complete.
int endOfFirstObject(const QByteArray &text)
{
    // Braces inside strings do not count, which is why the scan tracks quotes as well as depth. In
    // {"a":"}"} the brace at index 6 is skipped and the result is 8.
    int depth = 0;
    bool inString = false;
    for (int i = 0; i < text.size(); ++i) {
        const char c = text.at(i);
        if (inString) {
            // Steps over the escaped character, so that \" does not end the string early.
            if (c == '\\')
                ++i;
            else if (c == '"')
                inString = false;
            continue;
        }
        if (c == '"') {
            inString = true;
        } else if (c == '{') {
            ++depth;
        } else if (c == '}') {
            if (--depth == 0)
                return i;
        }
    }
    return -1;
}

bool hasContent(const MacroRecord &record) { return record.bindKeyCount > 0 || record.actionCount > 0; }

} // namespace

bool MacroRecorder::deviceOpen() const { return m_device && m_device->isOpen(); }

int MacroRecorder::packetSize() const { return Packets::packetSize(m_device ? m_device->maxPacket() : 0); }

void MacroRecorder::write(const QByteArray &packet)
{
    if (m_device)
        m_device->sendMacroPacket(packet);
}

void MacroRecorder::releaseDevice()
{
    if (m_deviceReleased)
        return;
    m_deviceReleased = true;
    if (!m_device)
        return;
    disconnect(m_device.data(), &DeviceController::sigMacroReply, this, &MacroRecorder::onMacroReply);
    // Only what the editor switched on goes off again: the view reads the same reports.
    if (!m_readReportsBefore)
        m_device->setReadsReports(false);
}

void MacroRecorder::readFromDevice()
{
    if (!deviceOpen())
        return;
    // Pieces left from an earlier read must go before the request, or the new answer would be
    // appended to them.
    resetReceiveState();
    const QByteArray packet = Packets::readAll(packetSize());
    if (packet.isEmpty())
        return;
    write(packet);
    // m_receiving stays false until the first reply. The timer already runs, so a keyboard that
    // stays silent still leads to onReceiveTimeout() and a refresh of the tables.
    m_receiveTimer->start();
}

void MacroRecorder::sendMacroRecord(const MacroRecord &record)
{
    if (!m_device)
        return;
    // While this is set onMacroReply() drops whatever arrives, so the keyboard's answers to the
    // write are not read as macros. It stays set when this method returns; m_sendGuardTimer
    // measures how long.
    m_sending = true;
    m_sendGuardTimer->start();
    QByteArray data;
    bool encoded = false;
    if (m_mode == MacroModeJson) {
        QJsonArray bindKeys;
        for (int i = 0; i < qMin<int>(record.bindKeyCount, kMacroMaxBindKeys); ++i)
            bindKeys.append(int(record.bindKeys[i]));
        QJsonArray actions;
        for (int i = 0; i < qMin<int>(record.actionCount, kMacroMaxActions); ++i) {
            const MacroAction &action = record.actions[i];
            // The interval goes through qint32, so a value above 2147483647 is written as a
            // negative number: 4294967295 becomes -1.
            actions.append(QJsonObject{{QStringLiteral("key"), macroKeyCodeToName(action.keyCode)},
                                       {QStringLiteral("keyCode"), int(action.keyCode)},
                                       {QStringLiteral("timeInterval"), qint64(qint32(action.timeInterval))},
                                       {QStringLiteral("isKeyDown"), action.isKeyDown != 0}});
        }
        data = QJsonDocument(QJsonObject{{QStringLiteral("macroId"), QStringLiteral("M%1").arg(record.macroId)},
                                         {QStringLiteral("bindKeys"), bindKeys},
                                         {QStringLiteral("actions"), actions}})
                   .toJson(QJsonDocument::Compact);
        encoded = data.size() <= Packets::kMaxRecordBytes - 1;
    } else {
        // The encoder writes into a buffer of the largest size, which is then cut to the count it
        // returned. A negative count means failure and is raised to 0 for truncate().
        data = QByteArray(Packets::kMaxRecordBytes, '\0');
        const int written = macro_encode(&record, MacroModeBinary, data.data(), int(data.size()));
        encoded = written >= 0;
        data.truncate(qMax(0, written));
    }
    if (!encoded) {
        CustomMessageBox::showWarning(LanguageUtilities::instance(), this, tr("Error"), tr("Failed to encode macro data"));
        return;
    }
    sendCrtCommand(Packets::recordHeader(uint16_t(data.size()), packetSize()), data);
}

void MacroRecorder::sendCrtCommand(const QByteArray &header, const QByteArray &data)
{
    if (!deviceOpen())
        return;
    // The editor writes on the GUI thread only, so a record's header and its pieces go out
    // unbroken without a lock.
    write(header);
    // The data follows in packet-sized pieces, the last one possibly shorter: 150 bytes with
    // 64-byte packets go out as 64, 64 and 22. The loop advances by this size, so it has to be
    // above 0.
    const int piece = packetSize();
    for (int at = 0; at < data.size(); at += piece) {
        if (at > 0)
            QThread::yieldCurrentThread();
        write(data.mid(at, piece));
    }
}

void MacroRecorder::unbindKeyFromSlot(int slot, int key)
{
    if (m_recording || m_inserting || !validSlot(slot) || !slotHasBindKey(slot, key))
        return;
    // The table is changed even with no open device; the packet alone depends on one.
    removeSlotBindKey(slot, key);
    if (deviceOpen()) {
        const QByteArray packet = Packets::removeKey(uint8_t(key), packetSize());
        if (!packet.isEmpty())
            write(packet);
    }
    refreshBindArea();
}

void MacroRecorder::clearAllMacros()
{
    if (!deviceOpen())
        return;
    if (CustomMessageBox::showWarning(LanguageUtilities::instance(), this, tr("Confirm"), tr("Clear all macros on device?"),
                                      QMessageBox::Yes | QMessageBox::No, QMessageBox::No)
        != QMessageBox::Yes)
        return;
    resetReceiveState();
    const QByteArray packet = Packets::clearAll(packetSize());
    if (packet.isEmpty())
        return;
    write(packet);
    clearAllSlotData();
    refreshActionTable();
    refreshBindArea();
    refreshMacroTabs();
}

// Leaves m_receiveTimer alone, which lets the callers choose: resetReceiveState() stops it, while
// the overflow path in onMacroReply() restarts it.
void MacroRecorder::dropReceivedData()
{
    m_receiving = false;
    m_buffer.clear();
    m_chunks.clear();
    m_expectedSize = 0;
    m_expectedChunks = 0;
}

// Takes two forms of answer. TransferStart, Chunk and TransferEnd deliver numbered pieces that
// processCompleteMacroData() joins; plain Data is appended to m_buffer and tried as JSON or binary
// according to m_mode. Both end in applyReceivedMacro().
void MacroRecorder::onMacroReply(const KeyboardMacroReply &reply)
{
    if (m_recording || m_inserting || m_sending)
        return;
    switch (reply.kind) {
    case Packets::Reply::TooShort:
    case Packets::Reply::Ack:
    case Packets::Reply::OtherFeature:
        return;
    case Packets::Reply::TransferEnd:
        if (m_receiving) {
            m_receiveTimer->stop();
            processCompleteMacroData();
        }
        return;
    case Packets::Reply::TransferStart: {
        const uint32_t size = reply.transferSize;
        const int payload = Packets::chunkPayload(m_device ? m_device->maxPacket() : 0);
        // Rounds up to whole chunks: with a payload of 60, 150 bytes give (150 + 59) / 60 = 3
        // chunks and 120 bytes give 2. A size of 0 gives none.
        const int chunks = int((size + uint32_t(payload) - 1) / uint32_t(payload));
        // A chunk index is one byte, and no record is larger than the send buffer: a bigger
        // announcement is no record of ours.
        if (size > uint32_t(Packets::kMaxRecordBytes) || chunks > Packets::kMaxChunks) {
            resetReceiveState();
            return;
        }
        m_receiving = true;
        m_chunks.clear();
        m_expectedSize = size;
        m_expectedChunks = chunks;
        m_receiveTimer->start();
        return;
    }
    case Packets::Reply::Chunk:
        if (!m_receiving)
            return;
        // Storing by index means the order of arrival does not matter, and a repeated chunk
        // replaces the earlier copy.
        if (reply.chunkIndex >= 0)
            m_chunks.insert(quint8(reply.chunkIndex), reply.data);
        m_receiveTimer->start();
        return;
    case Packets::Reply::Data:
        break;
    }

    if (!m_receiving) {
        m_receiving = true;
        m_buffer.clear();
    }
    m_buffer.append(reply.data);
    if (m_buffer.size() > Packets::kMaxRecordBytes) {
        // More than any record: whatever it is, it is not taken in.
        dropReceivedData();
        m_receiveTimer->start();
        return;
    }
    m_receiveTimer->start();

    if (m_mode == MacroModeJson) {
        QByteArray text = withoutTrailingZeros(m_buffer);
        MacroHead head;
        if (readMacroHead(text.constData(), int(text.size()), &head) == 0) {
            m_expectedSize = uint32_t(qMax(0, head.size));
            m_buffer.clear();
            m_receiveTimer->start();
            return;
        }
        // Several records may have come in one report: take every complete one.
        while (!text.isEmpty() && text.startsWith('{')) {
            // An object cut off at the end of a report gives -1; the bytes stay in m_buffer and
            // the scan starts over when the next report has been appended.
            const int end = endOfFirstObject(text);
            if (end <= 0)
                return;
            MacroRecord record;
            if (readMacroRecord(text.constData(), end + 1, MacroModeJson, &record) != 0 || !hasContent(record))
                return;
            applyReceivedMacro(&record);
            // The zero padding of the report is no part of the next record.
            m_buffer = withoutLeadingZeros(m_buffer.mid(end + 1));
            // Leftover bytes mean another record has begun, so the next report must be appended to
            // them instead of starting an empty buffer.
            m_receiving = !m_buffer.isEmpty();
            m_expectedSize = 0;
            m_receiveTimer->start();
            text = withoutTrailingZeros(m_buffer);
        }
        return;
    }

    if (m_expectedSize != 0) {
        // With 200 bytes announced and 64 per report, the buffer grows to 64, 128, 192 and 256
        // bytes, so the fourth report passes this test.
        if (uint32_t(m_buffer.size()) < m_expectedSize)
            return;
        m_receiveTimer->stop();
        MacroRecord record;
        if (readMacroRecord(m_buffer.constData(), int(m_buffer.size()), MacroModeBinary, &record) == 0)
            applyReceivedMacro(&record);
        m_receiving = false;
        m_buffer.clear();
        m_expectedSize = 0;
        // Started again after the record is done, so that the refresh of onReceiveTimeout()
        // follows when no more records come.
        m_receiveTimer->start();
        return;
    }
    if (m_buffer.size() < kMacroHeaderBytes)
        return;
    // No size was announced, so a parse is tried after each report. It works on a trimmed copy
    // because the zeros may belong to a record that goes on in the next report; m_buffer keeps
    // them.
    const QByteArray copy = withoutTrailingZeros(m_buffer);
    MacroRecord record;
    if (readMacroRecord(copy.constData(), int(copy.size()), MacroModeBinary, &record) == 0 && hasContent(record)) {
        applyReceivedMacro(&record);
        m_receiving = false;
        m_buffer.clear();
        m_receiveTimer->start();
    }
}

QList<int> MacroRecorder::missingChunks() const
{
    QList<int> missing;
    for (int index = 0; index < m_expectedChunks; ++index) {
        if (!m_chunks.contains(index))
            missing.append(index);
    }
    return missing;
}

void MacroRecorder::processCompleteMacroData()
{
    if (!missingChunks().isEmpty()) {
        // The chunks already held stay and m_receiving remains true, so just the gaps have to be
        // sent; the next TransferEnd comes back to this check.
        requestRetransmission();
        // A keyboard that never answers must not leave the editor receiving for ever.
        m_receiveTimer->start();
        return;
    }
    QByteArray data;
    for (int index = 0; index < m_expectedChunks; ++index)
        data.append(m_chunks.value(index));
    // Cuts the filler of the last chunk: three chunks of 60 bytes are 180, of which an announced
    // 150 remain. Data that is too short is filled with zeros up to the announced size.
    data = data.left(int(m_expectedSize));
    if (data.size() < int(m_expectedSize))
        data.append(QByteArray(int(m_expectedSize) - int(data.size()), '\0'));
    MacroRecord record;
    if (!data.isEmpty() && readMacroRecord(data.constData(), int(data.size()), m_mode, &record) == 0)
        applyReceivedMacro(&record);
    m_receiving = false;
    m_chunks.clear();
    m_expectedSize = 0;
    m_expectedChunks = 0;
    m_receiveTimer->start();
    // Marks the end of the transfer, also when no record could be read from it.
    emit sigMacroRead(m_keyIndex);
}

void MacroRecorder::requestRetransmission()
{
    if (!deviceOpen())
        return;
    const QList<int> missing = missingChunks();
    if (missing.isEmpty())
        return;
    const QByteArray packet = Packets::askAgain(missing, packetSize());
    if (packet.isEmpty())
        return;
    write(packet);
}

void MacroRecorder::onReceiveTimeout()
{
    dropReceivedData();
    if (m_recording || m_inserting)
        return;
    refreshActionTable();
    refreshBindArea();
    refreshMacroTabs();
}

void MacroRecorder::resetReceiveState()
{
    dropReceivedData();
    m_receiveTimer->stop();
}
