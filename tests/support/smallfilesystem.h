#pragma once

// A file system of a few KiB, mounted for the length of a test and partly filled, so that a
// write into it runs out of room as on a full disk. Only root can mount one: failure() says
// why not, for the test's skip.
#include <sys/mount.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>

class SmallFileSystem {
public:
    SmallFileSystem(const std::string &path, int sizeKib, int usedKib) : m_path(path)
    {
        std::filesystem::create_directories(path);
        const std::string options = "size=" + std::to_string(sizeKib) + "k";
        if (mount("tmpfs", path.c_str(), "tmpfs", MS_NOSUID | MS_NODEV, options.c_str()) != 0) {
            m_failure = std::string("no small file system could be mounted: ") + std::strerror(errno);
            return;
        }
        m_mounted = true;
        if (usedKib > 0)
            std::ofstream(path + "/used", std::ios::binary) << std::string(std::size_t(usedKib) * 1024, 'x');
    }
    ~SmallFileSystem()
    {
        if (m_mounted)
            umount2(m_path.c_str(), MNT_DETACH);
    }
    SmallFileSystem(const SmallFileSystem &) = delete;
    SmallFileSystem &operator=(const SmallFileSystem &) = delete;

    const std::string &failure() const { return m_failure; }

private:
    std::string m_path;
    std::string m_failure;
    bool m_mounted = false;
};
