#pragma once

// The one live object of a class: created on first use, remembered weakly, so it lives exactly
// as long as someone (the module, the server's handler tables) holds it.
#include <memory>
#include <mutex>

namespace trevix {

template <class T>
std::shared_ptr<T> shared_instance()
{
    static std::mutex mutex;
    static std::weak_ptr<T> current;
    std::lock_guard<std::mutex> lock(mutex);
    auto live = current.lock();
    if (!live) {
        live = std::make_shared<T>();
        current = live;
    }
    return live;
}

}
