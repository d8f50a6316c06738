#pragma once

#include <mutex>

namespace burnlet {

// A value read and replaced as a whole under a lock: settings that tests change while the
// serial manager thread reads them.
template <typename T>
class LockedValue
{
public:
    T get() const
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_value;
    }

    void set(const T &value)
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_value = value;
    }

private:
    mutable std::mutex m_mutex;
    T m_value{};
};

} // namespace burnlet
