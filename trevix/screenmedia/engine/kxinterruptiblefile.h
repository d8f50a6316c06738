#pragma once

// Local-file input for FFmpeg whose reads honour the interrupt callback. FFmpeg's own file
// protocol blocks inside open(2) and read(2) on a FIFO or a stalled mount, where no
// interrupt callback is ever asked, so a watchdog over it could not end the wait. This
// input opens the file without blocking and waits for data in short polls, asking the
// callback between them.

#include <string>

extern "C" {
#include <libavformat/avio.h>
}

namespace KxInterruptibleFile {

// Strips a "file:" prefix; any other URL scheme is not a local file and fails to open.
std::string localPath(const std::string &path);

// Opens path for reading as a custom I/O context; 0 or a negative FFmpeg error code.
int open(const std::string &path, const AVIOInterruptCB &interrupt, AVIOContext **out);

// Frees the context made by open (null is ignored) and clears the pointer.
void close(AVIOContext **context);

} // namespace KxInterruptibleFile
