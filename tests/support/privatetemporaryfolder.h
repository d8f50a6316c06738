#pragma once

#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>

// Points TMPDIR at a new folder of its own below the current temporary folder while it lives,
// and removes that folder with everything in it at the end. Every test program runs inside
// one, so that what its code and its child processes leave in the temporary folder is neither
// seen by another program running at the same time nor left behind on the machine. Plain C++
// (no Qt), so that the programs without Qt 6 use it as well.
class PrivateTemporaryFolder
{
public:
    explicit PrivateTemporaryFolder(const std::string &prefix = "trevix-tmp")
    {
        const char *previous = std::getenv("TMPDIR");
        m_hadPrevious = previous != nullptr;
        if (previous)
            m_previous = previous;
        std::string pattern = (previous && *previous ? m_previous : std::string("/tmp")) + "/" + prefix + "-XXXXXX";
        if (::mkdtemp(pattern.data())) {
            m_path = pattern;
            ::setenv("TMPDIR", m_path.c_str(), 1);
        }
    }
    ~PrivateTemporaryFolder()
    {
        if (m_hadPrevious)
            ::setenv("TMPDIR", m_previous.c_str(), 1);
        else
            ::unsetenv("TMPDIR");
        if (!m_path.empty())
            removeTree(m_path);
    }
    PrivateTemporaryFolder(const PrivateTemporaryFolder &) = delete;
    PrivateTemporaryFolder &operator=(const PrivateTemporaryFolder &) = delete;

    bool isValid() const { return !m_path.empty(); }
    const std::string &path() const { return m_path; }

    // Removes the tree, first giving back the owner's rights on folders a test made
    // read-only (its "cannot write here" cases).
    static void removeTree(const std::filesystem::path &root)
    {
        namespace fs = std::filesystem;
        std::error_code error;
        fs::permissions(root, fs::perms::owner_all, fs::perm_options::add, error);
        for (auto it = fs::recursive_directory_iterator(root, fs::directory_options::skip_permission_denied, error);
             !error && it != fs::recursive_directory_iterator(); it.increment(error)) {
            if (it->is_directory(error) && !it->is_symlink(error))
                fs::permissions(it->path(), fs::perms::owner_all, fs::perm_options::add, error);
            error.clear();
        }
        fs::remove_all(root, error);
    }

private:
    bool m_hadPrevious = false;
    std::string m_previous;
    std::string m_path;
};
