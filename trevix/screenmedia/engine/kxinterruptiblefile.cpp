#include "kxinterruptiblefile.h"

#include <cerrno>
#include <fcntl.h>
#include <poll.h>
#include <sys/stat.h>
#include <unistd.h>

extern "C" {
#include <libavutil/error.h>
#include <libavutil/mem.h>
}

namespace {

constexpr int kBufferSize = 64 * 1024;
constexpr int kPollMs = 20;

struct FileState
{
    int fd = -1;
    bool regular = false;
    AVIOInterruptCB interrupt{nullptr, nullptr};
};

bool interrupted(const FileState *state)
{
    return state->interrupt.callback && state->interrupt.callback(state->interrupt.opaque);
}

int readPacket(void *opaque, uint8_t *buffer, int size)
{
    auto *state = static_cast<FileState *>(opaque);
    for (;;) {
        if (interrupted(state))
            return AVERROR_EXIT;
        const ssize_t got = ::read(state->fd, buffer, static_cast<size_t>(size));
        if (got > 0)
            return static_cast<int>(got);
        if (got == 0)
            return AVERROR_EOF;
        if (errno == EINTR)
            continue;
        if (errno != EAGAIN && errno != EWOULDBLOCK)
            return AVERROR(errno);
        pollfd waiting{state->fd, POLLIN, 0};
        ::poll(&waiting, 1, kPollMs);
    }
}

int64_t seekFile(void *opaque, int64_t offset, int whence)
{
    auto *state = static_cast<FileState *>(opaque);
    if (!state->regular)
        return AVERROR(ESPIPE);
    if (whence == AVSEEK_SIZE) {
        struct stat status {};
        if (::fstat(state->fd, &status) != 0)
            return AVERROR(errno);
        return status.st_size;
    }
    const off_t position = ::lseek(state->fd, static_cast<off_t>(offset), whence & ~AVSEEK_FORCE);
    return position < 0 ? AVERROR(errno) : position;
}

} // namespace

std::string KxInterruptibleFile::localPath(const std::string &path)
{
    if (path.compare(0, 5, "file:") == 0)
        return path.substr(5);
    return path;
}

int KxInterruptibleFile::open(const std::string &path, const AVIOInterruptCB &interrupt, AVIOContext **out)
{
    *out = nullptr;
    const std::string local = localPath(path);
    if (local.empty())
        return AVERROR(ENOENT);
    const int fd = ::open(local.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return AVERROR(errno);
    struct stat status {};
    if (::fstat(fd, &status) != 0 || S_ISDIR(status.st_mode)) {
        const int error = S_ISDIR(status.st_mode) ? AVERROR(EISDIR) : AVERROR(errno);
        ::close(fd);
        return error;
    }
    auto *state = new FileState;
    state->fd = fd;
    state->regular = S_ISREG(status.st_mode);
    state->interrupt = interrupt;
    auto *buffer = static_cast<unsigned char *>(av_malloc(kBufferSize));
    AVIOContext *context = buffer ? avio_alloc_context(buffer, kBufferSize, 0, state, readPacket, nullptr, seekFile)
                                  : nullptr;
    if (!context) {
        av_free(buffer);
        ::close(fd);
        delete state;
        return AVERROR(ENOMEM);
    }
    context->seekable = state->regular ? AVIO_SEEKABLE_NORMAL : 0;
    *out = context;
    return 0;
}

void KxInterruptibleFile::close(AVIOContext **context)
{
    if (!context || !*context)
        return;
    auto *state = static_cast<FileState *>((*context)->opaque);
    av_freep(&(*context)->buffer);
    avio_context_free(context);
    if (state) {
        ::close(state->fd);
        delete state;
    }
}
