// The plug-in server in a process of its own under a descriptor limit of its own: argument 1
// is the limit (soft and hard) to set before anything starts. It raises the soft limit to the
// hard one as Trevix does, listens on a free loopback port, prints "port <n> cap <total>" and
// runs until its standard input closes or reads "quit"; every second it prints "alive", so the
// test sees that timers, sockets and pipes still work under the flood.
#include "os/descriptorlimit.h"
#include "pluginmanager/kxpluginmanager.h"
#include "pluginserver/kxpluginserver.h"
#include "pluginserver/pluginconnectionlimits.h"

#include <QApplication>
#include <QSocketNotifier>
#include <QTextStream>
#include <QTimer>

#include <cstdio>
#include <sys/resource.h>
#include <unistd.h>

int main(int argc, char *argv[])
{
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s <descriptor limit>\n", argv[0]);
        return 64;
    }
    const rlim_t limit = rlim_t(std::atol(argv[1]));
    const rlimit lowered{limit, limit};
    if (::setrlimit(RLIMIT_NOFILE, &lowered) != 0) {
        std::perror("setrlimit");
        return 65;
    }
    DescriptorLimit::raiseSoftToHard();
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    KXPluginManager::instance();
    KXPluginServer::setInstancePort(0);
    KXPluginServer *server = KXPluginServer::instance();
    QTextStream out(stdout);
    out << "port " << server->getServerPort() << " cap " << server->connectionLimits()->caps().total << Qt::endl;

    QTimer alive;
    QObject::connect(&alive, &QTimer::timeout, [&out] { out << "alive" << Qt::endl; });
    alive.start(200);
    QSocketNotifier input(STDIN_FILENO, QSocketNotifier::Read);
    QObject::connect(&input, &QSocketNotifier::activated, [&app] {
        char buffer[64];
        const ssize_t n = ::read(STDIN_FILENO, buffer, sizeof(buffer));
        if (n <= 0 || QByteArray(buffer, int(n)).contains("quit"))
            app.quit();
    });
    const int result = app.exec();
    KXPluginServer::release();
    KXPluginManager::release();
    return result;
}
