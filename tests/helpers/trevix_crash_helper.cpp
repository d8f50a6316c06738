// Crashes on purpose after installing the crash handler: "<dump folder> <log stamp> <signal>".
#include "mainwindow/crashhandler.h"
#include "mainwindow/logfilewriter.h"

#include <QCoreApplication>

#include <csignal>
#include <cstdio>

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
    if (std::string(argv[3]) == "abort")
        std::abort();
    volatile int *nowhere = nullptr;
    *nowhere = 42;
    return 0;
}
