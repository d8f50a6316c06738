#include "browserenvironment.h"

#include <QByteArray>
#include <QTcpServer>

#include <unistd.h>

namespace {

quint16 freePort()
{
    QTcpServer probe;
    probe.listen(QHostAddress::LocalHost, 0);
    return probe.serverPort();
}

// Runs before main, so the browser sees it when it starts.
const bool g_prepared = [] {
    if (::geteuid() == 0)
        qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
    qputenv("QTWEBENGINE_CHROMIUM_FLAGS", "--disable-gpu --disable-background-networking");
    return true;
}();

} // namespace

quint16 BrowserEnvironment::debuggingPort()
{
    static const quint16 port = [] {
        const quint16 chosen = freePort();
        qputenv("QTWEBENGINE_REMOTE_DEBUGGING", QByteArray("127.0.0.1:") + QByteArray::number(chosen));
        return chosen;
    }();
    return port;
}
