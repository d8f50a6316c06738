// Crashes on purpose after installing the crash handler: "<dump folder> <log stamp> <how>":
// segv, abort, or a stack overflow on a thread the standard library or Qt started.
#include "mainwindow/crashhandler.h"
#include "mainwindow/logfilewriter.h"

#include <QCoreApplication>
#include <QThread>

#include <csignal>
#include <cstdio>
#include <string>
#include <thread>

namespace {

volatile bool g_never = false;

// Recurses until the stack is gone; the frames cannot be folded away.
[[gnu::noinline]] int overflow(volatile char *previous)
{
    if (g_never)
        return 0;
    volatile char frame[1024];
    frame[0] = char(previous ? previous[0] + 1 : 0);
    return overflow(frame) + frame[1];
}

// A write through a null pointer: the crash. Left unchecked by the undefined-behaviour
// sanitizer, which would otherwise report it and end the program without the signal.
[[gnu::noinline, gnu::no_sanitize_undefined]] void writeNowhere()
{
    // The pointer itself is volatile: a null the compiler can see would let it drop the write.
    volatile int *volatile nowhere = nullptr;
    *nowhere = 42;
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    if (argc < 4) {
        std::fprintf(stderr, "usage: %s <dump folder> <log stamp> segv|abort\n", argv[0]);
        return 64;
    }
    CrashHandler::instance()->setDumpPath(QString::fromLocal8Bit(argv[1]));
    LogFileWriter::setLogFileName(QString::fromLocal8Bit(argv[2]));
    std::fflush(stdout);
    const std::string how = argv[3];
    if (how == "abort")
        std::abort();
    if (how == "overflow-thread") {
        std::thread worker([] { overflow(nullptr); });
        worker.join();
    }
    if (how == "overflow-qthread") {
        QThread *worker = QThread::create([] { overflow(nullptr); });
        worker->start();
        worker->wait();
    }
    writeNowhere();
    return 0;
}
