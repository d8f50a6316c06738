#pragma once

#include <memory>

namespace BuiltinAic::detail {

// The caller's backend, or a native one made here and owned by the caller's operation.
template <typename Native, typename Backend>
Backend *chooseBackend(Backend *given, std::unique_ptr<Backend> &owned)
{
    if (given)
        return given;
    owned = std::make_unique<Native>();
    return owned.get();
}

}
