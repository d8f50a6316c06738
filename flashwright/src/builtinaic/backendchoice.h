#pragma once

#include <memory>

namespace BuiltinAic::detail {

// The caller's backend, or a native one on the device access, made here and owned by the
// caller's operation.
template <typename Native, typename Backend, typename Access>
Backend *chooseBackend(Backend *given, std::unique_ptr<Backend> &owned, Access &access)
{
    if (given)
        return given;
    owned = std::make_unique<Native>(access);
    return owned.get();
}

}
