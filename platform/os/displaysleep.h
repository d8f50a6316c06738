#pragma once

#include <QtGlobal>

// How long the desktop waits before it puts the display to sleep, as the X server's DPMS
// timeouts give it.
namespace DisplaySleep {

constexpr qint64 kNoDisplay = -1;
constexpr qint64 kNoSleep = -60000;

// The shortest non-zero of the standby, suspend and off timeouts in milliseconds;
// kNoSleep when DPMS is off, not offered or has no timeout; kNoDisplay without an X server.
qint64 timeoutMs();

} // namespace DisplaySleep
