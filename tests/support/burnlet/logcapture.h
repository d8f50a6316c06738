#pragma once

// Collects Burnlet's report lines in tests (the hook is process-wide).

#include <string>
#include <vector>

class LogCapture
{
public:
    LogCapture();  // installs the hook and clears what was collected
    ~LogCapture(); // removes the hook

    std::vector<std::string> lines() const;
    std::string text() const;
    bool contains(const std::string &fragment) const;
    int count(const std::string &fragment) const;
};
