#pragma once

#include <QString>

class KXSimulatedDevice;
struct KXSimulatedRequest;

// What a simulated device received, as a tester reads it (scripts/simulate-key.sh records):
// one line per request since the start, oldest first, with its kind, key, size and command
// tag; on request the pictures written to it are decoded into files of a folder, upright as
// the key shows them.
class SimulatedRequestRecords
{
public:
    SimulatedRequestRecords() = delete;

    // The lines of every request the device still keeps, after a first line "ok <n>
    // requests ..." that names the device. With imageFolder, each kept picture (key images,
    // images of a secondary screen, whole frames) is also written there as
    // "<sequence>-key<key>.png" (or "<sequence>-frame.png"), and its line names the file; the
    // folder is made when missing. "error: ..." when the folder cannot be written.
    static QString describe(const KXSimulatedDevice &device, const QString &imageFolder = QString());

    // One request's line: "<sequence> +<ms>ms <kind> ...", the time counted from firstAtMs.
    static QString line(const KXSimulatedRequest &request, qint64 firstAtMs);
    // The kind of request a command id names ("key image", "command", ...).
    static QString kindName(int command);
};
