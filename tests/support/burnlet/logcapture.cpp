#include "logcapture.h"

#include <log/aicupglog.h>

#include <mutex>

namespace {

std::mutex g_mutex;
std::vector<std::string> g_lines;

void hook(int level, const char *text)
{
    std::lock_guard<std::mutex> lock(g_mutex);
    g_lines.push_back(std::to_string(level) + "|" + text);
}

} // namespace

LogCapture::LogCapture()
{
    std::lock_guard<std::mutex> lock(g_mutex);
    g_lines.clear();
    burnlet::aicupg_log_hook_register(hook);
}

LogCapture::~LogCapture()
{
    burnlet::aicupg_log_hook_register(nullptr);
}

std::vector<std::string> LogCapture::lines() const
{
    std::lock_guard<std::mutex> lock(g_mutex);
    return g_lines;
}

std::string LogCapture::text() const
{
    std::string all;
    for (const std::string &line : lines())
        all += line + "\n";
    return all;
}

bool LogCapture::contains(const std::string &fragment) const
{
    return count(fragment) > 0;
}

int LogCapture::count(const std::string &fragment) const
{
    int n = 0;
    for (const std::string &line : lines())
        if (line.find(fragment) != std::string::npos)
            ++n;
    return n;
}
