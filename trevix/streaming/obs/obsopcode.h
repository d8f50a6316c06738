#pragma once

#include <cstdint>

// The obs-websocket 5 message kinds; a message carries the value as the JSON integer "op".
namespace OBSWebSocketOpCode {
enum OBSWebSocketOpCode : std::uint8_t {
    Hello = 0,
    Identify = 1,
    Identified = 2,
    Reidentify = 3,
    Event = 5,
    Request = 6,
    RequestResponse = 7,
    RequestBatch = 8,
    RequestBatchResponse = 9,
};
}
