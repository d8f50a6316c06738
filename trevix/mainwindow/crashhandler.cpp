/*
 * Writes a text dump on a fatal signal, taking the file name, version and log stamp from static
 * buffers filled beforehand. setDumpPath() picks the folder and a fresh id, stores the resulting
 * file name, and on its first success installs the signal handlers. From then on the
 * pthread_create defined here wraps the routine of a new thread so that the thread sets up an
 * alternate signal stack first. onFatalSignal() writes the dump and hands the signal back to its
 * default action. On a later start reportPendingDumps() announces what is left in the folder,
 * which needs setDumpPath() to have been called.
 */
#include "crashhandler.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QUuid>
#include <QtDebug>

#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <dlfcn.h>
#include <execinfo.h>
#include <fcntl.h>
#include <new>
#include <pthread.h>
#include <sys/mman.h>
#include <sys/syscall.h>
#include <time.h>
#include <unistd.h>

namespace {

constexpr int kFatalSignals[] = {SIGSEGV, SIGBUS, SIGILL, SIGFPE, SIGABRT, SIGTRAP, SIGSYS};
constexpr size_t kPathCapacity = 4096;
constexpr size_t kStampCapacity = 64;

// Everything the handler reads is prepared here before any crash.
char g_dumpFile[kPathCapacity];
char g_version[64];
char g_logStamp[kStampCapacity];
std::atomic<int> g_logIndex{1};
std::atomic<bool> g_installed{false};
// Set by the first fatal signal and never cleared, so a process writes at most one dump.
std::atomic_flag g_handling = ATOMIC_FLAG_INIT;
char g_altStack[64 * 1024];

// Cuts the text to capacity - 1 bytes and always terminates it: 70 bytes into a 64-byte buffer
// keep the first 63. The capacity must be at least 1, since capacity - 1 would wrap at zero.
void copyInto(char *target, size_t capacity, const QByteArray &text)
{
    const size_t n = std::min(capacity - 1, size_t(text.size()));
    std::memcpy(target, text.constData(), n);
    target[n] = '\0';
}

// Async-signal-safe writers.
void put(int fd, const char *text)
{
    size_t left = std::strlen(text);
    // write() may take fewer bytes than asked, so the loop goes on behind the part already
    // written; an error ends the attempt silently.
    while (left > 0) {
        const ssize_t n = ::write(fd, text, left);
        if (n <= 0)
            return;
        text += n;
        left -= size_t(n);
    }
}

// Fills the buffer from its end, because the lowest digit comes out first: 255 in base 16 yields
// 'f' twice and prints "0xff". The do loop runs once even for 0, which prints "0". The bases used
// here, 10 and 16, need at most 20 digits for 64 bits, so 32 bytes are enough.
void putNumber(int fd, unsigned long long value, int base = 10)
{
    char buffer[32];
    int pos = int(sizeof(buffer));
    buffer[--pos] = '\0';
    const char *digits = "0123456789abcdef";
    do {
        buffer[--pos] = digits[value % unsigned(base)];
        value /= unsigned(base);
    } while (value != 0 && pos > 0);
    if (base == 16)
        put(fd, "0x");
    put(fd, buffer + pos);
}

void putField(int fd, const char *name, unsigned long long value, int base = 10)
{
    put(fd, name);
    put(fd, ": ");
    putNumber(fd, value, base);
    put(fd, "\n");
}

// Copies block by block through a stack buffer until read() returns 0, so neither the heap nor the
// file's size is needed.
void copyFileInto(int fd, const char *path)
{
    const int source = ::open(path, O_RDONLY | O_CLOEXEC);
    if (source < 0)
        return;
    char buffer[4096];
    ssize_t n;
    while ((n = ::read(source, buffer, sizeof(buffer))) > 0) {
        if (::write(fd, buffer, size_t(n)) != n)
            break;
    }
    ::close(source);
}

void writeDump(int signalNumber, siginfo_t *info)
{
    const int fd = ::open(g_dumpFile, O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (fd < 0)
        return;
    put(fd, "TREVIX-CRASH-DUMP 1\n");
    put(fd, "version: ");
    put(fd, g_version);
    put(fd, "\n");
    putField(fd, "signal", unsigned(signalNumber));
    // si_code can be negative and is written as its unsigned 32-bit value: -6 appears as
    // 4294967290.
    putField(fd, "code", info ? unsigned(info->si_code) : 0u);
    putField(fd, "address", info ? reinterpret_cast<unsigned long long>(info->si_addr) : 0ull, 16);
    putField(fd, "pid", unsigned(::getpid()));
    putField(fd, "thread", static_cast<unsigned long long>(::syscall(SYS_gettid)));
    timespec now{};
    ::clock_gettime(CLOCK_REALTIME, &now);
    putField(fd, "time", static_cast<unsigned long long>(now.tv_sec));
    put(fd, "logFileName: ");
    put(fd, g_logStamp);
    put(fd, "\n");
    putField(fd, "logFileIndex", unsigned(g_logIndex.load()));
    // CrashDumpFile::read() stops at this line, so a field it is to find must be written above it.
    put(fd, "backtrace:\n");
    void *frames[128];
    // Raw addresses only, since turning them into names would allocate memory; the memory map
    // below lets them be matched to modules afterwards.
    const int count = ::backtrace(frames, 128);
    for (int i = 0; i < count; ++i) {
        putNumber(fd, reinterpret_cast<unsigned long long>(frames[i]), 16);
        put(fd, "\n");
    }
    put(fd, "maps:\n");
    copyFileInto(fd, "/proc/self/maps");
    ::fsync(fd);
    ::close(fd);
}

void onFatalSignal(int signalNumber, siginfo_t *info, void *)
{
    // A second fault while writing (or a fault on another thread) only ends the process.
    if (!g_handling.test_and_set())
        writeDump(signalNumber, info);
    // The signal is blocked while its own handler runs, so the one raised here stays pending and
    // strikes when the handler returns. With the default action restored, the process then ends by
    // the original signal, which its parent can see.
    struct sigaction fallback {};
    fallback.sa_handler = SIG_DFL;
    sigemptyset(&fallback.sa_mask);
    ::sigaction(signalNumber, &fallback, nullptr);
    ::raise(signalNumber);
}

void installSignalHandlers()
{
    // backtrace() loads its unwinder on first use, which allocates: do it now, not mid-crash.
    void *warmUp[2];
    ::backtrace(warmUp, 2);

    // An alternate stack belongs to the calling thread only, so this static block serves the
    // thread that first sets the dump folder.
    stack_t stack{};
    stack.ss_sp = g_altStack;
    stack.ss_size = sizeof(g_altStack);
    stack.ss_flags = 0;
    ::sigaltstack(&stack, nullptr);

    struct sigaction action {};
    action.sa_sigaction = onFatalSignal;
    // SA_SIGINFO delivers the fault address and code to the handler; SA_ONSTACK makes it run on
    // the alternate stack.
    action.sa_flags = SA_SIGINFO | SA_ONSTACK;
    sigemptyset(&action.sa_mask);
    for (const int signalNumber : kFatalSignals)
        ::sigaction(signalNumber, &action, nullptr);
    // Set last, so pthread_create starts wrapping threads only once the handlers are in place.
    g_installed = true;
}

// Every other thread needs an alternate stack of its own: a stack overflow leaves the
// handler no room on the thread's own stack, and the process would die without a dump.
constexpr size_t kThreadAltStackSize = 64 * 1024;

// Must be created on the thread it serves, because sigaltstack() acts on the caller. If mapping or
// registering fails, the thread simply runs without an alternate stack.
class ThreadAltStack
{
public:
    ThreadAltStack()
    {
        void *memory = ::mmap(nullptr, kThreadAltStackSize, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
        if (memory == MAP_FAILED)
            return;
        stack_t stack{};
        stack.ss_sp = memory;
        stack.ss_size = kThreadAltStackSize;
        if (::sigaltstack(&stack, nullptr) == 0)
            m_memory = memory;
        else
            ::munmap(memory, kThreadAltStackSize);
    }
    ~ThreadAltStack()
    {
        if (!m_memory)
            return;
        // The stack is switched off before its memory is unmapped; otherwise a signal in between
        // would run on memory that is gone.
        stack_t off{};
        off.ss_flags = SS_DISABLE;
        ::sigaltstack(&off, nullptr);
        ::munmap(m_memory, kThreadAltStackSize);
    }
    ThreadAltStack(const ThreadAltStack &) = delete;
    ThreadAltStack &operator=(const ThreadAltStack &) = delete;

private:
    void *m_memory = nullptr;
};

// Travels on the heap, as the creating thread's frame may be gone before the new thread reads it.
struct ThreadStart
{
    void *(*routine)(void *);
    void *argument;
};

void *runWithAltStack(void *start)
{
    // Copied and freed before the routine runs, so nothing is left to release however the thread
    // ends.
    const ThreadStart what = *static_cast<ThreadStart *>(start);
    delete static_cast<ThreadStart *>(start);
    // Released when the routine returns and when the thread ends by pthread_exit or
    // cancellation, which unwind this frame.
    ThreadAltStack altStack;
    return what.routine(what.argument);
}

using PthreadCreate = int (*)(pthread_t *, const pthread_attr_t *, void *(*)(void *), void *);

// RTLD_NEXT finds the definition that comes after this one in the search order; an ordinary lookup
// could return the pthread_create below and recurse without end.
PthreadCreate systemPthreadCreate()
{
    static const PthreadCreate next = reinterpret_cast<PthreadCreate>(::dlsym(RTLD_NEXT, "pthread_create"));
    return next;
}

} // namespace

// Every thread of the process starts here (Qt's, the standard library's, those of libraries
// such as the HTTP server's pool), so each one gets its alternate signal stack once the
// handler is installed. The system's pthread_create does the work.
extern "C" int pthread_create(pthread_t *thread, const pthread_attr_t *attributes, void *(*routine)(void *),
                              void *argument) noexcept
{
    const PthreadCreate next = systemPthreadCreate();
    if (!next)
        return EAGAIN;
    if (!g_installed.load())
        return next(thread, attributes, routine, argument);
    // No exception may leave this noexcept function, so a failed allocation gives null and the
    // thread starts unwrapped.
    auto *start = new (std::nothrow) ThreadStart{routine, argument};
    if (!start)
        return next(thread, attributes, routine, argument);
    const int result = next(thread, attributes, runWithAltStack, start);
    // On failure the new thread never ran and the block still belongs here; on success
    // runWithAltStack() deletes it.
    if (result != 0)
        delete start;
    return result;
}

CrashHandler::CrashHandler(QObject *parent) : QObject(parent)
{
    copyInto(g_version, sizeof(g_version), QByteArrayLiteral(TREVIX_SOFTWARE_VERSION));
}

CrashHandler *CrashHandler::instance()
{
    static CrashHandler handler;
    return &handler;
}

// With the program in "/opt/app", the folder "dumps" becomes "/opt/app/dumps". A folder that is
// refused leaves the earlier path and dump file in force.
void CrashHandler::setDumpPath(const QString &folder)
{
    QString path = folder;
    if (QDir::isRelativePath(path))
        path = QDir::cleanPath(QCoreApplication::applicationDirPath() + QLatin1Char('/') + path);
    if (QDir::isRelativePath(path)) {
        qCritical().noquote() << "setDumpPath" << "- Invalid file path.";
        return;
    }
    if (!QFileInfo::exists(path))
        QDir().mkpath(path);
    if (!QFileInfo(path).isDir()) {
        qCritical().noquote() << "setDumpPath" << "- Failed to set dump path which not exists:" << path;
        return;
    }
    m_dumpPath = path;
    m_dumpId = QUuid::createUuid().toString(QUuid::WithoutBraces);
    // The handler cannot use a QString, so the name is stored as bytes in the file system's
    // encoding. Later calls change only this name, as the handlers are installed once.
    copyInto(g_dumpFile, sizeof(g_dumpFile), QFile::encodeName(currentDumpFile()));
    if (!g_installed) {
        // Looked up now, on this thread, rather than while some thread starts another.
        (void)systemPthreadCreate();
        installSignalHandlers();
    }
}

QString CrashHandler::getDumpPath() const
{
    return m_dumpPath;
}

QString CrashHandler::currentDumpFile() const
{
    if (m_dumpPath.isEmpty())
        return QString();
    return m_dumpPath + QLatin1Char('/') + m_dumpId + QStringLiteral(".dmp");
}

void CrashHandler::recordLogFiles(const QString &startStamp, int logFileIndex)
{
    copyInto(g_logStamp, sizeof(g_logStamp), startStamp.toUtf8());
    g_logIndex = logFileIndex;
}

int CrashHandler::reportPendingDumps()
{
    if (m_dumpPath.isEmpty())
        return 0;
    // QDir::Time sorts newest first, and Reversed turns that into oldest first.
    const QFileInfoList dumps = QDir(m_dumpPath).entryInfoList({QStringLiteral("*.dmp")}, QDir::Files,
                                                               QDir::Time | QDir::Reversed);
    int found = 0;
    for (const QFileInfo &dump : dumps) {
        if (dump.absoluteFilePath() == currentDumpFile())
            continue;
        ++found;
        // completeBaseName() drops the last suffix only, so "a.b.dmp" is announced as "a.b", and
        // CrashReportTask puts ".dmp" back.
        emit sigDumpCallback(dump.absolutePath() + QLatin1Char('/') + dump.completeBaseName());
    }
    return found;
}
