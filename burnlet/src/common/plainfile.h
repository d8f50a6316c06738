#pragma once

#include <cstdint>
#include <cstdio>

namespace burnlet {

// Opens a file the program reads whole: a plain file only. A pipe or device is refused
// without waiting for a writer, a folder is named as one; what the file should have been
// ("an image file", "a file to write") ends the refusal. nullptr after logging the reason
// under the caller's place name; size gets the file's length.
FILE *open_plain_file(const char *path, const char *place, const char *what, uint64_t *size);

} // namespace burnlet
