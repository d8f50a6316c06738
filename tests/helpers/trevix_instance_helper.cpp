// A minimal program around KXApplication for the single-instance tests: it takes the server
// name as its first argument, reports the result of initLocalServer on stdout and, as the
// first instance, prints each message it receives ("received:<text>") and ends after the
// first one.
#include "edition/kxapplication.h"

#include <QTextStream>

#include <cstdio>

int main(int argc, char *argv[])
{
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s <server name> [arguments...]\n", argv[0]);
        return 64;
    }
    KXApplication app(argc, argv);
    KXSingleInstanceTimings timings;
    bool ok = false;
    const int retry = qEnvironmentVariableIntValue("TREVIX_INSTANCE_RETRY_MS", &ok);
    if (ok)
        timings.retryDelayMs = retry;
    app.setSingleInstanceTimings(timings);

    QTextStream out(stdout);
    const int result = app.initLocalServer(app.arguments().at(1));
    out << "result=" << result << Qt::endl;
    if (result != 0)
        return result;

    QObject::connect(&app, &KXApplication::receivedMessage, &app, [&out, &app](const QByteArray &message) {
        out << "received:" << QString::fromUtf8(message) << Qt::endl;
        app.quit();
    });
    return app.exec();
}
