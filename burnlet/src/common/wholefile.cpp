#include "common/wholefile.h"

#include "log/aicupglog.h"

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace burnlet {

namespace {

std::string folder_of(const std::string &path)
{
    const size_t slash = path.rfind('/');
    if (slash == std::string::npos)
        return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

std::string base_of(const std::string &path)
{
    const size_t slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

mode_t new_file_mode()
{
    const mode_t mask = ::umask(0);
    ::umask(mask);
    return 0666 & ~mask;
}

} // namespace

WholeFile::~WholeFile()
{
    discard();
}

bool WholeFile::open(const char *path, const char *place, const char *what)
{
    discard();
    m_target = path;
    mode_t mode = new_file_mode();
    struct stat st {};
    bool existing = false;
    if (::lstat(path, &st) == 0) {
        if (S_ISLNK(st.st_mode)) {
            // The link stays: the bytes go to the file it names.
            char resolved[PATH_MAX];
            if (::stat(path, &st) != 0 || !::realpath(path, resolved)) {
                pr_err_at(place, "Error, %s is a symbolic link to nothing: not written through it.", path);
                return false;
            }
            m_target = resolved;
        }
        if (S_ISDIR(st.st_mode)) {
            pr_err_at(place, "Error, %s is a folder, not %s.", path, what);
            return false;
        }
        if (!S_ISREG(st.st_mode)) {
            pr_err_at(place, "Error, %s is not a plain file, not %s.", path, what);
            return false;
        }
        // The file is replaced only by one who may write it.
        if (::access(m_target.c_str(), W_OK) != 0) {
            pr_err_at(place, "Open file %s failed: %s", path, std::strerror(errno));
            return false;
        }
        existing = true;
        mode = st.st_mode & 07777;
    } else if (errno != ENOENT) {
        pr_err_at(place, "Open file %s failed: %s", path, std::strerror(errno));
        return false;
    }

    std::string pattern = folder_of(m_target) + "/." + base_of(m_target) + ".XXXXXX";
    const int fd = ::mkostemp(pattern.data(), O_CLOEXEC);
    if (fd < 0) {
        pr_err_at(place, "Open file %s failed: no file can be made beside it: %s", path, std::strerror(errno));
        return false;
    }
    m_temporary = pattern;
    if (existing && (st.st_uid != ::geteuid() || st.st_gid != ::getegid()))
        (void)::fchown(fd, st.st_uid, st.st_gid);
    if (::fchmod(fd, mode) != 0 || !(m_file = ::fdopen(fd, "wb"))) {
        pr_err_at(place, "Open file %s failed: %s", path, std::strerror(errno));
        ::close(fd);
        discard();
        return false;
    }
    return true;
}

bool WholeFile::write(const uint8_t *data, size_t size)
{
    return m_file && std::fwrite(data, 1, size, m_file) == size;
}

bool WholeFile::commit()
{
    if (!m_file)
        return false;
    bool written = std::fflush(m_file) == 0 && ::fsync(::fileno(m_file)) == 0;
    int error = errno;
    if (std::fclose(m_file) != 0 && written) {
        written = false;
        error = errno;
    }
    m_file = nullptr;
    if (written && ::rename(m_temporary.c_str(), m_target.c_str()) != 0) {
        written = false;
        error = errno;
    }
    if (!written) {
        discard();
        errno = error;
        return false;
    }
    m_temporary.clear();
    return true;
}

void WholeFile::discard()
{
    if (m_file) {
        std::fclose(m_file);
        m_file = nullptr;
    }
    if (!m_temporary.empty()) {
        ::unlink(m_temporary.c_str());
        m_temporary.clear();
    }
}

} // namespace burnlet
