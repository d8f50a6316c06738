#pragma once

// Opaque numbers for OBS objects in notifications: clients need a stable handle for a source or
// scene item, but must never learn addresses inside the OBS process.
#include <cstdint>

namespace trevix::events {

uint64_t opaque_id(const void *object);
// Drops the number of an object that OBS destroyed, so a later object at the same address
// gets a new one.
void forget_opaque_id(const void *object);

}
