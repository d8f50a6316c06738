#include "common/plainfile.h"

#include "log/aicupglog.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace burnlet {

FILE *open_plain_file(const char *path, const char *place, const char *what, uint64_t *size)
{
    const int fd = ::open(path, O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        pr_err_at(place, "Cannot open file %s", path);
        return nullptr;
    }
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        if (S_ISDIR(st.st_mode))
            pr_err_at(place, "Error, %s is a folder, not %s.", path, what);
        else
            pr_err_at(place, "Error, %s is not a plain file, not %s.", path, what);
        ::close(fd);
        return nullptr;
    }
    const int flags = ::fcntl(fd, F_GETFL);
    FILE *file = nullptr;
    if (flags < 0 || ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK) != 0 || !(file = ::fdopen(fd, "rb"))) {
        pr_err_at(place, "Cannot open file %s", path);
        ::close(fd);
        return nullptr;
    }
    *size = static_cast<uint64_t>(st.st_size);
    return file;
}

} // namespace burnlet
