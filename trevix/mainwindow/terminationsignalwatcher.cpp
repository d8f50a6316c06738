#include "mainwindow/terminationsignalwatcher.h"

#include <QCoreApplication>
#include <QSocketNotifier>
#include <QtDebug>

#include <csignal>
#include <fcntl.h>
#include <unistd.h>

namespace {

int g_writeEnd = -1;

void onTerminationSignal(int)
{
    // Only async-signal-safe work here: one byte wakes the event loop.
    const char byte = 1;
    [[maybe_unused]] const ssize_t written = ::write(g_writeEnd, &byte, 1);
}

} // namespace

TerminationSignalWatcher *TerminationSignalWatcher::install()
{
    static TerminationSignalWatcher *watcher = [] () -> TerminationSignalWatcher * {
        int fds[2];
        if (::pipe2(fds, O_CLOEXEC | O_NONBLOCK) != 0)
            return nullptr;
        g_writeEnd = fds[1];
        struct sigaction action = {};
        action.sa_handler = onTerminationSignal;
        sigemptyset(&action.sa_mask);
        action.sa_flags = SA_RESTART;
        if (::sigaction(SIGTERM, &action, nullptr) != 0) {
            qWarning() << "SIGTERM is not followed: the handler cannot be installed";
            return nullptr;
        }
        return new TerminationSignalWatcher(fds[0]);
    }();
    return watcher;
}

TerminationSignalWatcher::TerminationSignalWatcher(int readEnd) : QObject(QCoreApplication::instance())
{
    m_notifier = new QSocketNotifier(readEnd, QSocketNotifier::Read, this);
    connect(m_notifier, &QSocketNotifier::activated, this, [this, readEnd] {
        char buffer[16];
        while (::read(readEnd, buffer, sizeof buffer) > 0) {
        }
        qInfo() << "Termination requested: quitting.";
        emit sigTerminationRequested();
    });
}
