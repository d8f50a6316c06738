#include "os/inputmonitorprobe.h"

#include "os/x11display.h"

#include <QtDebug>

#include <X11/Xlib.h>
#include <X11/extensions/XInput2.h>
#include <X11/extensions/XTest.h>

InputMonitorProbe::Result InputMonitorProbe::check()
{
    Result result;
    QString reason;
    Display *display = X11Display::openPrivate(&reason);
    if (!display) {
        result.text = QStringLiteral("Input monitoring: no X display (%1); keys cannot type or watch input").arg(reason);
        return result;
    }
    int event = 0, error = 0, major = 0, minor = 0;
    result.xtest = XTestQueryExtension(display, &event, &error, &major, &minor);
    const QString xtest = result.xtest ? QStringLiteral("XTest %1.%2").arg(major).arg(minor) : QStringLiteral("no XTest");
    int opcode = 0;
    int inputMajor = 2, inputMinor = 2;
    result.xinput2 = XQueryExtension(display, "XInputExtension", &opcode, &event, &error)
                  && XIQueryVersion(display, &inputMajor, &inputMinor) == Success
                  && (inputMajor > 2 || (inputMajor == 2 && inputMinor >= 2));
    const QString xinput = result.xinput2 ? QStringLiteral("XInput %1.%2").arg(inputMajor).arg(inputMinor)
                                          : QStringLiteral("no XInput 2.2");
    XCloseDisplay(display);
    result.text = QStringLiteral("Input monitoring: %1, %2").arg(xtest, xinput);
    return result;
}

bool InputMonitorProbe::probe()
{
    const Result result = check();
    qInfo().noquote() << result.text;
    return result.xtest && result.xinput2;
}
