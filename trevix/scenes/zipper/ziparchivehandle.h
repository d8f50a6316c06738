#pragma once

#include <zip.h>

// Owns one libzip archive. Destroying it while it still holds the archive closes it, so an
// unfinished writer still writes its archive (a failure there is ignored).
class ZipArchiveHandle
{
public:
    explicit ZipArchiveHandle(zip_t *archive) : m_archive(archive) {}
    ~ZipArchiveHandle()
    {
        if (m_archive && zip_close(m_archive) != 0)
            zip_discard(m_archive);
    }
    ZipArchiveHandle(const ZipArchiveHandle &) = delete;
    ZipArchiveHandle &operator=(const ZipArchiveHandle &) = delete;

    zip_t *get() const { return m_archive; }
    zip_t *take()
    {
        zip_t *archive = m_archive;
        m_archive = nullptr;
        return archive;
    }
    // Drops the archive without writing anything.
    void discard()
    {
        if (m_archive)
            zip_discard(m_archive);
        m_archive = nullptr;
    }

private:
    zip_t *m_archive = nullptr;
};
