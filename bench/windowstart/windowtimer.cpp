// Times a program from its start until it maps a top-level window of its own on the X
// display, then ends it. Without a window manager a program's top-level windows are children
// of the root window, so the root's MapNotify events give the moment the window is shown;
// the window counts when its _NET_WM_PID is the started process and it is at least the size
// asked for (the splash screen is a program of its own, tool tips are small).
//   bench_window_timer [--min-size W H] [--settle-ms MS] [--thread-names] -- PROGRAM [ARGUMENT ...]
// Prints "window_ms <ms>"; with --settle-ms it waits that long after the window is shown and
// prints "rss_kib <resident KiB of the process>", "threads <count>" and "children <count of
// processes it started>"; --thread-names adds one line "thread <count> <name>" per thread
// name, so the threads alive at that moment can be told apart. Exit status 0, or 1 when the
// program ended or 120 s passed first.
#include <X11/Xatom.h>
#include <X11/Xlib.h>

#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <fstream>
#include <map>
#include <poll.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

namespace {

long windowPid(Display *display, Window window)
{
    static const Atom pidAtom = XInternAtom(display, "_NET_WM_PID", False);
    Atom type = None;
    int format = 0;
    unsigned long items = 0, after = 0;
    unsigned char *data = nullptr;
    long pid = -1;
    if (XGetWindowProperty(display, window, pidAtom, 0, 1, False, XA_CARDINAL, &type, &format, &items, &after, &data)
            == Success
        && data && items == 1 && format == 32)
        pid = long(*reinterpret_cast<unsigned long *>(data));
    if (data)
        XFree(data);
    return pid;
}

std::string statusField(pid_t pid, const char *field)
{
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.rfind(field, 0) == 0) {
            const size_t start = line.find_first_not_of(" \t", std::strlen(field));
            return start == std::string::npos ? std::string() : line.substr(start, line.find(' ', start) - start);
        }
    }
    return {};
}

int childCount(pid_t parent)
{
    int count = 0;
    DIR *proc = opendir("/proc");
    if (!proc)
        return 0;
    while (dirent *entry = readdir(proc)) {
        const pid_t pid = pid_t(std::atol(entry->d_name));
        if (pid <= 0)
            continue;
        std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
        std::string text((std::istreambuf_iterator<char>(stat)), std::istreambuf_iterator<char>());
        const size_t close = text.rfind(')');
        if (close == std::string::npos)
            continue;
        int ppid = 0;
        char state = 0;
        if (std::sscanf(text.c_str() + close + 1, " %c %d", &state, &ppid) == 2 && ppid == parent)
            ++count;
    }
    closedir(proc);
    return count;
}

// The names of the process's threads (their "comm"), each with how many carry it.
std::map<std::string, int> threadNames(pid_t pid)
{
    std::map<std::string, int> names;
    const std::string tasks = "/proc/" + std::to_string(pid) + "/task";
    DIR *dir = opendir(tasks.c_str());
    if (!dir)
        return names;
    while (dirent *entry = readdir(dir)) {
        if (entry->d_name[0] == '.')
            continue;
        std::ifstream comm(tasks + "/" + entry->d_name + "/comm");
        std::string name;
        if (std::getline(comm, name))
            ++names[name];
    }
    closedir(dir);
    return names;
}

void endGroup(pid_t child)
{
    kill(-child, SIGTERM);
    for (int i = 0; i < 100; ++i) {
        if (waitpid(child, nullptr, WNOHANG) == child) {
            kill(-child, SIGKILL);
            return;
        }
        usleep(50 * 1000);
    }
    kill(-child, SIGKILL);
    waitpid(child, nullptr, 0);
}

} // namespace

int main(int argc, char **argv)
{
    int minWidth = 200, minHeight = 200, settleMs = -1, first = argc;
    bool listThreads = false;
    for (int i = 1; i < argc; ++i) {
        if (!std::strcmp(argv[i], "--min-size") && i + 2 < argc) {
            minWidth = std::atoi(argv[++i]);
            minHeight = std::atoi(argv[++i]);
        } else if (!std::strcmp(argv[i], "--settle-ms") && i + 1 < argc) {
            settleMs = std::atoi(argv[++i]);
        } else if (!std::strcmp(argv[i], "--thread-names")) {
            listThreads = true;
        } else if (!std::strcmp(argv[i], "--")) {
            first = i + 1;
            break;
        }
    }
    if (first >= argc) {
        std::fprintf(stderr, "usage: %s [--min-size W H] [--settle-ms MS] [--thread-names] -- PROGRAM [ARGUMENT ...]\n", argv[0]);
        return 2;
    }
    Display *display = XOpenDisplay(nullptr);
    if (!display) {
        std::fprintf(stderr, "no X display\n");
        return 2;
    }
    const Window root = DefaultRootWindow(display);
    XSelectInput(display, root, SubstructureNotifyMask);
    XSync(display, False);

    const auto started = std::chrono::steady_clock::now();
    const pid_t child = fork();
    if (child == 0) {
        setpgid(0, 0);
        // The program's own output would mix with the figures.
        if (const int null = open("/dev/null", O_WRONLY); null >= 0)
            dup2(null, STDOUT_FILENO);
        execvp(argv[first], argv + first);
        std::_Exit(127);
    }
    setpgid(child, child);

    const int fd = ConnectionNumber(display);
    double shownMs = -1;
    while (shownMs < 0) {
        if (waitpid(child, nullptr, WNOHANG) == child) {
            std::fprintf(stderr, "the program ended before it showed a window\n");
            return 1;
        }
        if (std::chrono::steady_clock::now() - started > std::chrono::seconds(120)) {
            std::fprintf(stderr, "no window within 120 s\n");
            endGroup(child);
            return 1;
        }
        if (!XPending(display)) {
            pollfd wait{fd, POLLIN, 0};
            poll(&wait, 1, 50);
            continue;
        }
        XEvent event;
        XNextEvent(display, &event);
        if (event.type != MapNotify || event.xmap.event != root)
            continue;
        const auto at = std::chrono::steady_clock::now();
        XWindowAttributes attributes;
        if (!XGetWindowAttributes(display, event.xmap.window, &attributes) || attributes.width < minWidth
            || attributes.height < minHeight || windowPid(display, event.xmap.window) != long(child))
            continue;
        shownMs = std::chrono::duration<double, std::milli>(at - started).count();
    }
    std::printf("window_ms %.1f\n", shownMs);
    if (settleMs >= 0) {
        usleep(useconds_t(settleMs) * 1000);
        std::printf("rss_kib %s\nthreads %s\nchildren %d\n", statusField(child, "VmRSS:").c_str(),
                    statusField(child, "Threads:").c_str(), childCount(child));
        if (listThreads) {
            for (const auto &[name, count] : threadNames(child))
                std::printf("thread %d %s\n", count, name.c_str());
        }
    }
    std::fflush(stdout);
    endGroup(child);
    XCloseDisplay(display);
    return 0;
}
