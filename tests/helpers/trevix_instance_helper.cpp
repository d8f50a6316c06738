// A minimal program around KXApplication for the single-instance tests: it takes the server
// name as its first argument, reports the result of initLocalServer on stdout and, as the
// first instance, prints each message it receives ("received:<text>") and ends after the
// first one.
//
// With "--count-presses" it instead sends mouse and key events through the application on a
// clock it steps itself, and prints how often pressedWindow was emitted.
#include "edition/kxapplication.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QTextStream>
#include <QWidget>

#include <cstdio>

int main(int argc, char *argv[])
{
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s <server name> [arguments...]\n", argv[0]);
        return 64;
    }
    KXApplication app(argc, argv);
    QTextStream out(stdout);

    if (app.arguments().at(1) == QStringLiteral("--count-presses")) {
        qint64 now = 0;
        app.setUserActivityClock([&now]() { return now; });
        int presses = 0;
        QObject::connect(&app, &KXApplication::pressedWindow, [&presses]() { ++presses; });
        QWidget widget;
        auto press = [&widget](QEvent::Type type) {
            QMouseEvent event(type, QPointF(5, 5), QPointF(5, 5), Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
            QCoreApplication::sendEvent(&widget, &event);
        };
        // Times in ms after the application object was made; "press" lines are expected to pass.
        for (const qint64 at : {0, 999}) { now = at; press(QEvent::MouseButtonPress); }      // too early
        now = 1000; press(QEvent::MouseButtonPress);                                          // passes
        now = 1001; press(QEvent::MouseButtonPress);                                          // too early
        now = 2500; press(QEvent::MouseButtonRelease);                                        // not a press
        QKeyEvent key(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier);
        QCoreApplication::sendEvent(&widget, &key);                                           // not a mouse
        now = 2600; press(QEvent::MouseButtonPress);                                          // passes
        out << "presses=" << presses << Qt::endl;
        return 0;
    }

    KXSingleInstanceTimings timings;
    bool ok = false;
    const int retry = qEnvironmentVariableIntValue("TREVIX_INSTANCE_RETRY_MS", &ok);
    if (ok)
        timings.retryDelayMs = retry;
    app.setSingleInstanceTimings(timings);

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
