/*
 * Hands out increasing numbers per address under one mutex; 0 is kept for null.
 */
#include "objectids.h"

#include <mutex>
#include <unordered_map>

namespace trevix::events {

namespace {
std::mutex ids_mutex;
std::unordered_map<const void *, uint64_t> ids;
uint64_t next_id = 1;
}

uint64_t opaque_id(const void *object)
{
    if (!object)
        return 0;
    std::lock_guard<std::mutex> lock(ids_mutex);
    // An address already known keeps its number, and next_id stays unspent.
    auto [it, added] = ids.emplace(object, next_id);
    if (added)
        ++next_id;
    return it->second;
}

void forget_opaque_id(const void *object)
{
    std::lock_guard<std::mutex> lock(ids_mutex);
    ids.erase(object);
}

}
