#pragma once

// A simulated ArtInChip device in its upgrade mode, at the level of transport packets: it
// reads command block wrappers and packet data from the host and queues what the host reads
// next (packet data and status wrappers). The component path (configuration, end record,
// meta, block size, data, CRC, burn and run results) is the shared simulated boot loader's
// command layer (KXSimulatedAicCommandSet); the commands only Burnlet speaks (hardware record
// with flags, memory write and read, exec, any shell text, device log, UART rate) are
// answered here. The links (USB seam, serial framing) sit around it.

#include <kxlibrary/kxsimulatedaiccommandset.h>

#include <cstdint>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

class SimAicDevice
{
public:
    struct Segment
    {
        std::vector<std::uint8_t> bytes;
        bool restart = false; // the device restarts instead of sending this
    };

    struct Written
    {
        std::string name;
        std::vector<std::uint8_t> data; // empty unless keepComponentData
        std::uint32_t size = 0;
        std::uint32_t crc = 0;
    };

    SimAicDevice();

    // Host to device: any split of the byte stream.
    void feed(const std::uint8_t *data, std::size_t length);
    // Device to host: the next queued piece, if any.
    std::optional<Segment> nextSegment();
    // Bytes the packet being received still expects (31 when a wrapper is due).
    std::size_t pendingOutBytes() const;
    // Forgets everything in flight (power cycle); the stage given becomes current.
    void restart(std::uint8_t stage);

    // Configuration.
    std::uint8_t stage = 0;
    std::uint8_t stageAfterRestart = 1;
    std::uint8_t flags = 0;
    std::uint32_t blockSize = 2048;
    std::string deviceLog;
    int crcCorruptions = 0;     // answers of 0x13 that are off by one
    std::uint32_t burnResult = 0;
    bool zeroTargetCrc = false; // image.target.* components read back a CRC of 0
    // After this many component data bytes the device drops off (0: never).
    std::size_t unplugAfterDataBytes = 0;
    std::uint8_t hwinfoMarker = 0; // byte 44 of the hardware record, to tell devices apart
    bool keepComponentData = true;

    // What the device saw.
    std::vector<std::uint8_t> commands;
    std::vector<Written> components;  // completed component transfers, in order
    std::vector<std::string> shellCommands;
    std::vector<std::uint32_t> execAddresses;
    std::vector<std::uint32_t> uartRates;
    int endRecord = -1;
    int configCount = 0;
    int restarts = 0;
    std::size_t componentDataBytes = 0;

    bool unplugDue() const { return m_unplugDue; }
    void clearUnplug() { m_unplugDue = false; }

    std::vector<std::uint8_t> readMemory(std::uint32_t address, std::uint32_t length) const;
    void writeMemory(std::uint32_t address, const std::uint8_t *data, std::uint32_t length);
    std::vector<std::uint8_t> componentData(const std::string &name) const;

private:
    void onWrapper(const std::uint8_t *cbw);
    void onPacketComplete();
    void onInPacket(std::uint32_t length);
    void startCommand(const std::vector<std::uint8_t> &header);
    void finishCommand();
    void finishComponentData();
    static bool sharedCommand(std::uint8_t code);
    void respond(std::uint8_t status, const std::vector<std::uint8_t> &data);
    void queue(std::vector<std::uint8_t> bytes);

    std::vector<std::uint8_t> m_buffer;
    // Current packet.
    bool m_inPacket = false;
    std::uint32_t m_tag = 0;
    std::uint32_t m_packetLength = 0;
    std::vector<std::uint8_t> m_packet;
    // Current command.
    bool m_inCommand = false;
    std::uint8_t m_code = 0;
    std::uint32_t m_commandLength = 0;
    std::vector<std::uint8_t> m_commandData;
    // Bytes the host will read for this command (header and data), handed out per packet.
    std::vector<std::uint8_t> m_answer;
    std::vector<std::uint8_t> m_meta;
    KXSimulatedAicCommandSet m_shared;
    bool m_delegated = false; // the current command belongs to the shared command layer
    std::uint32_t m_received = 0;
    bool m_unplugDue = false;
    bool m_restartDue = false;
    std::vector<Segment> m_out;
    std::map<std::uint32_t, std::uint8_t> m_memory;
};
