#include "common/startupmarker.h"

#include "common/utilities.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <atomic>
#include <cstring>

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Layout: magic, state (int32), text length in bytes (uint32; all ones while the text is
// being copied), UTF-8 text.
constexpr char kMagic[8] = {'T', 'R', 'V', 'X', 'L', 'D', 'M', '1'};
constexpr size_t kSize = 4096;
constexpr size_t kStateAt = 8;
constexpr size_t kLengthAt = 12;
constexpr size_t kTextAt = 16;
constexpr size_t kTextRoom = kSize - kTextAt;
constexpr quint32 kWriting = 0xFFFFFFFFu;

QString markerPath()
{
    return QFileInfo(Utilities::getTrevixConfigFilePath()).absolutePath() + QStringLiteral("/TrevixLoading.marker");
}

} // namespace

StartupMarker &StartupMarker::instance()
{
    static StartupMarker *marker = new StartupMarker; // kept for the process: the mapping outlives exit handlers
    return *marker;
}

StartupMarker::~StartupMarker()
{
    if (m_map)
        ::munmap(m_map, kSize);
}

// Maps the marker of the current data folder (tests change it); create makes the file.
bool StartupMarker::mapLocked(bool create)
{
    const QString path = markerPath();
    if (m_map && path == m_path)
        return true;
    if (m_map) {
        ::munmap(m_map, kSize);
        m_map = nullptr;
    }
    m_path = path;
    if (!create && !QFileInfo::exists(path))
        return false;
    QDir().mkpath(QFileInfo(path).absolutePath());
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    if (fd < 0)
        return false;
    struct stat info;
    const bool sized = ::fstat(fd, &info) == 0 && (size_t(info.st_size) == kSize || ::ftruncate(fd, off_t(kSize)) == 0);
    void *map = sized ? ::mmap(nullptr, kSize, PROT_READ | PROT_WRITE, MAP_SHARED, fd, 0) : MAP_FAILED;
    ::close(fd);
    if (map == MAP_FAILED)
        return false;
    m_map = static_cast<unsigned char *>(map);
    if (std::memcmp(m_map, kMagic, sizeof kMagic) != 0) {
        std::memset(m_map, 0, kSize);
        std::memcpy(m_map, kMagic, sizeof kMagic);
    }
    return true;
}

int StartupMarker::state()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    if (!mapLocked(false))
        return Utilities::settingsValue(QStringLiteral("TrevixLoadingState/LoadingState"), 0).toInt();
    qint32 state = 0;
    std::memcpy(&state, m_map + kStateAt, sizeof state);
    return state;
}

QString StartupMarker::text()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    if (!mapLocked(false))
        return Utilities::settingsValue(QStringLiteral("TrevixLoadingErrorInfo/ErrorInfo"), QString()).toString();
    quint32 length = 0;
    std::memcpy(&length, m_map + kLengthAt, sizeof length);
    if (length == kWriting || length > kTextRoom)
        return QString(); // the process died while copying: no step to blame
    return QString::fromUtf8(reinterpret_cast<const char *>(m_map + kTextAt), qsizetype(length));
}

void StartupMarker::setState(int state)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    if (!mapLocked(true)) {
        Utilities::setSettingsValue(QStringLiteral("TrevixLoadingState/LoadingState"), state);
        Utilities::flushSettings();
        return;
    }
    const qint32 value = state;
    std::memcpy(m_map + kStateAt, &value, sizeof value);
}

void StartupMarker::setText(const QString &text)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    if (!mapLocked(true)) {
        Utilities::setSettingsValue(QStringLiteral("TrevixLoadingErrorInfo/ErrorInfo"), text);
        Utilities::flushSettings();
        return;
    }
    QByteArray bytes = text.toUtf8();
    if (size_t(bytes.size()) > kTextRoom)
        bytes.truncate(qsizetype(kTextRoom));
    const quint32 writing = kWriting;
    std::memcpy(m_map + kLengthAt, &writing, sizeof writing);
    std::atomic_thread_fence(std::memory_order_release);
    std::memcpy(m_map + kTextAt, bytes.constData(), size_t(bytes.size()));
    std::atomic_thread_fence(std::memory_order_release);
    const quint32 length = quint32(bytes.size());
    std::memcpy(m_map + kLengthAt, &length, sizeof length);
}
