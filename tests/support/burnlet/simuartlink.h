#pragma once

// The device end of a serial upgrade link on a pseudo-terminal pair: it answers probes and
// mode bytes, acknowledges the host's frames and sends its own, and hands the payload to a
// simulated device (or only records it).

#include "simaicdevice.h"

#include <atomic>
#include <cstdint>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

class SimUartLink
{
public:
    struct Frame
    {
        std::uint8_t head = 0;
        std::uint8_t block = 0;
        std::uint8_t inverted = 0;
        std::vector<std::uint8_t> data;
        std::uint8_t crcHigh = 0;
        std::uint8_t crcLow = 0;
    };

    explicit SimUartLink(SimAicDevice *device = nullptr);
    ~SimUartLink();

    std::string slavePath() const { return m_slavePath; }
    void start();
    void stop();

    // Behaviour, set before start().
    std::uint8_t probeAnswer = 0x06; // ACK, or 'A'
    std::atomic<int> answerOnlyAtRate{0}; // 0: at every rate
    std::atomic<bool> silent{false}; // a port without a device
    // Once this many frame payload bytes have come in, the device stops answering (0: never).
    std::atomic<std::size_t> silentAfterBytes{0};
    std::atomic<int> nakFrames{0};   // frames answered with NAK before any ACK
    std::atomic<bool> nakForever{false};
    // Pieces the device sends after DC2 when no simulated device is attached, each after the
    // host's answer to the one before (as a device waits for the acknowledgement).
    std::vector<std::vector<std::uint8_t>> scriptedSend;

    // What the device end saw (read with lock()).
    std::mutex &mutex() { return m_mutex; }
    std::vector<int> probeRates;
    std::vector<Frame> framesReceived;
    std::vector<std::uint8_t> received; // payload of every accepted frame
    int modeSends = 0;
    int modeRecvs = 0;

private:
    void run();
    int currentRate() const;
    bool readExact(std::uint8_t *data, std::size_t length, int timeoutMs);
    void writeAll(const std::uint8_t *data, std::size_t length);
    void receiveFrame(std::uint8_t head);
    void sendSegment(const std::vector<std::uint8_t> &bytes);

    SimAicDevice *m_device;
    int m_master = -1;
    int m_slave = -1;
    std::string m_slavePath;
    std::thread m_thread;
    std::atomic<bool> m_stop{false};
    std::mutex m_mutex;
    std::uint8_t m_sendBlock = 1;
};
