/*
 * Reads and raises RLIMIT_NOFILE, answering with what the kernel reports afterwards, so a refused
 * raise shows as the old limit.
 */
#include "descriptorlimit.h"

#include <sys/resource.h>

namespace DescriptorLimit {

namespace {
constexpr long kUnlimited = 1L << 20;

long asLong(rlim_t value)
{
    // Compared before the cast: infinity and anything above 1048576 come out as 1048576.
    return value == RLIM_INFINITY || value > rlim_t(kUnlimited) ? kUnlimited : long(value);
}
} // namespace

long raiseSoftToHard()
{
    rlimit limit{};
    if (::getrlimit(RLIMIT_NOFILE, &limit) != 0)
        return soft();
    if (limit.rlim_cur != limit.rlim_max) {
        rlimit raised = limit;
        raised.rlim_cur = limit.rlim_max;
        ::setrlimit(RLIMIT_NOFILE, &raised);
    }
    return soft();
}

long soft()
{
    rlimit limit{};
    if (::getrlimit(RLIMIT_NOFILE, &limit) != 0)
        return 1024;
    return asLong(limit.rlim_cur);
}

} // namespace DescriptorLimit
