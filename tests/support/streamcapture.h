#pragma once

// What the code run here writes to one of the process's standard streams (STDOUT_FILENO or
// STDERR_FILENO), by printf, std::cout or a raw write alike.
#include <QByteArray>
#include <QTemporaryFile>

#include <cstdio>
#include <iostream>

#include <unistd.h>

template<typename Run>
QByteArray streamOutputOf(int stream, Run run)
{
    QTemporaryFile capture;
    if (!capture.open())
        return QByteArrayLiteral("(no capture file)");
    std::cout.flush();
    std::fflush(nullptr);
    const int saved = ::dup(stream);
    ::dup2(capture.handle(), stream);
    run();
    std::cout.flush();
    std::fflush(nullptr);
    ::dup2(saved, stream);
    ::close(saved);
    capture.seek(0);
    return capture.readAll();
}
