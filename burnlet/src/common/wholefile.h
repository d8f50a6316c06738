#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>

namespace burnlet {

// A file the program writes whole or not at all: the bytes go into a new temporary file beside
// it, which takes the file's place (keeping its mode) only when commit() succeeds. A run that
// fails, or never commits, leaves the file as it was. Only a plain file or a new name is
// taken: a folder, a pipe or a device is refused without being opened, and a symbolic link
// is written through to the file it names.
class WholeFile {
public:
    WholeFile() = default;
    WholeFile(const WholeFile &) = delete;
    WholeFile &operator=(const WholeFile &) = delete;
    ~WholeFile();

    // Checks the name and makes the temporary file; false after logging the reason under the
    // caller's place ("what" says what the file is for: "a file to read into").
    bool open(const char *path, const char *place, const char *what);
    // False with errno set when the disk does not take the bytes.
    bool write(const uint8_t *data, size_t size);
    // Puts the written bytes in the file's place; false (errno set) when that fails, and
    // the file stays as it was.
    bool commit();

private:
    void discard();

    std::string m_target;
    std::string m_temporary;
    FILE *m_file = nullptr;
};

} // namespace burnlet
