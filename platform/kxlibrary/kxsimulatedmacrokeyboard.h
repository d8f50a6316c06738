#pragma once

#include "kxlibrary/protocol/keyboardmacrocodec.h"

#include <QByteArray>
#include <QList>

#include <mutex>

// The on-board macros of a simulated keyboard: six slots it reports on "REINF" (binary
// records in "CRTS"/"RECD"/"CRTE" chunks, JSON records as a head and the raw text), stores
// from "REC" and its data, and changes on "REKEY" and "REREC". Missing chunks asked for with
// "REACK" are sent again. Thread-safe: the device's writer thread and the test use it at once.
class KXSimulatedMacroKeyboard
{
public:
    KXSimulatedMacroKeyboard(int packetSize, MacroMode mode);

    MacroMode mode() const { return m_mode; }
    // Stores the record in slot macroId - 1 (ids 1 to 6).
    void setMacro(const MacroRecord &record);
    // Slot 0 to 5; an empty record outside.
    MacroRecord macro(int slot) const;
    // The record data of every "REC" received, in order, as it came.
    QList<QByteArray> writtenRecords() const;
    // The next read leaves these chunk indexes out until "REACK" asks for them.
    void leaveOutChunks(const QList<int> &indexes);

    // Takes one packet sent to the keyboard; true when it belongs to the macros, with the
    // reports the keyboard sends in answer appended to reports.
    bool take(const QByteArray &packet, QList<QByteArray> *reports);

private:
    void readAll(QList<QByteArray> *reports);
    void store(const QByteArray &data);

    const int m_packetSize;
    const MacroMode m_mode;
    mutable std::mutex m_mutex;
    MacroRecord m_slots[6];
    QList<QByteArray> m_written;
    QList<int> m_leaveOut;
    QList<QByteArray> m_lastChunks; // of the last chunked record, for "REACK"
    int m_pendingLength = -1;       // data still expected after a "REC" header
    QByteArray m_pending;
};
