#include "log/aicupglog.h"

#include <atomic>
#include <cstdarg>
#include <cstdio>
#include <cstring>

namespace burnlet {

namespace {
// Set once at start; the UART manager thread reports through it too.
std::atomic<aicupg_log_hook> g_hook{nullptr};
constexpr int kLineSize = 1024;
constexpr int kPrefixWidth = 40;
} // namespace

void aicupg_log_hook_register(aicupg_log_hook hook)
{
    g_hook.store(hook);
}

int aicupg_log_msg(int level, const char *place, int number, const char *format, ...)
{
    aicupg_log_hook hook = g_hook.load();
    if (!hook)
        return 0;

    char line[kLineSize];
    int used = 0;
    if (place) {
        used = std::snprintf(line, sizeof line, "%s()%d: ", place, number);
        if (used < 0)
            used = 0;
        if (used >= kLineSize)
            used = kLineSize - 1;
        while (used < kPrefixWidth && used < kLineSize - 1)
            line[used++] = ' ';
        line[used] = '\0';
    }

    va_list args;
    va_start(args, format);
    const int formatted = std::vsnprintf(line + used, sizeof line - used, format, args);
    va_end(args);

    hook(level, line);
    return formatted;
}

} // namespace burnlet
