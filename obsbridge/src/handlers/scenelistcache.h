#pragma once

// The frontend's scene list, kept so that "scene.list" answers on the server thread without
// waiting for OBS's UI thread. OBS changes the list on its UI thread and tells of additions,
// removals, collection switches and renames: each marks the copy stale. Reordering is the one
// change OBS does not announce, so a copy also goes stale after its maximum age. A stale copy
// is refilled on the UI thread by the next request.
#include <nlohmann/json.hpp>

#include <chrono>
#include <cstdint>
#include <mutex>
#include <optional>

namespace trevix::handlers {

class scene_list_cache {
public:
    static scene_list_cache &instance();

    // Connects to OBS's frontend events and source signals (OBS's thread, at load); until
    // then every request refills.
    void attach();
    void detach();

    // The scenes array of a fresh copy.
    std::optional<nlohmann::json> fresh() const;
    // The change count to hand to store() when reading the list begins.
    uint64_t generation() const;
    // Keeps a list read since `generation`, unless a change came meanwhile.
    void store(uint64_t generation, nlohmann::json scenes);
    void invalidate();


private:
    mutable std::mutex mutex_;
    bool attached_ = false;
    bool wired_ = false;
    uint64_t generation_ = 0;
    std::optional<nlohmann::json> scenes_;
    std::chrono::steady_clock::time_point stored_at_{};
    // Reorders are not announced: no copy is older than this.
    static constexpr std::chrono::milliseconds max_age_{500};
};

}
