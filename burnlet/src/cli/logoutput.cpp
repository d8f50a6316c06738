// Console and log-file output of every report line.
#include "cli/frontend.h"
#include "usb/upgdevice.h"

#include <cstdio>
#include <ctime>
#include <mutex>
#include <string>

namespace burnlet {

namespace {

std::mutex g_output_mutex; // the UART manager thread reports too
FILE *g_log_file = nullptr;

std::string local_time(const char *format)
{
    const std::time_t now = std::time(nullptr);
    std::tm tm{};
    localtime_r(&now, &tm);
    char text[64];
    std::strftime(text, sizeof text, format, &tm);
    return text;
}

const char *level_tag(int level)
{
    switch (level) {
    case 0: return "[EMERG ]: ";
    case 1: return "[ALERT ]: ";
    case 2: return "[CRIT  ]: ";
    case 3: return "[ERROR ]: ";
    case 4: return "[WARN  ]: ";
    case 5: return "[NOTICE]: ";
    case 6: return "[INFO  ]: ";
    case 7: return "[DEBUG ]: ";
    default: return nullptr;
    }
}

} // namespace

bool log_file_open()
{
    std::lock_guard<std::mutex> lock(g_output_mutex);
    if (g_log_file)
        return true;
    const std::string name = "log_" + local_time("%Y-%m-%d_%H-%M-%S") + ".txt";
    g_log_file = std::fopen(name.c_str(), "w");
    return g_log_file != nullptr;
}

void log_file_close()
{
    std::lock_guard<std::mutex> lock(g_output_mutex);
    if (g_log_file)
        std::fclose(g_log_file);
    g_log_file = nullptr;
}

void log_message(int level, const char *text)
{
    if (level > 6 && !libaicupg_get_verbose())
        return;
    const char *tag = level == -1 ? "" : level_tag(level);
    if (!tag)
        return;
    std::lock_guard<std::mutex> lock(g_output_mutex);
    std::printf("%s%s\n", tag, text);
    std::fflush(stdout);
    if (g_log_file) {
        const std::string stamp = local_time("%Y-%m-%d %H:%M:%S");
        if (level == -1)
            std::fprintf(g_log_file, "          [%s]: %s\n", stamp.c_str(), text);
        else
            std::fprintf(g_log_file, "%s[%s]: %s\n", tag, stamp.c_str(), text);
        std::fflush(g_log_file);
    }
}

} // namespace burnlet
