/*
 * Connects a controller's and a reader's signals to the window, whose onReport() takes a report
 * apart by byte position.
 */
#include "devicecontrol/controller.h"
using C = DeviceController;
void Window::wire(DeviceController *controller)
{
    connect(controller, &DeviceController::sigReport, this, &Window::onReport);
    connect(controller, &C::sigPages, this, [](const QList<QByteArray> &, int) {});
    connect(controller, &DeviceController::keyEvent, this, &Window::onKey);
    QObject::connect(reader, &Reader::sigRaw, this, &Window::onRaw);
    // connect(controller, &DeviceController::sigReport, this, &Window::onReport);
    const char *text = "&DeviceController::sigReport report.at(4)";
}

void Window::onReport(const QByteArray &report)
{
    // Through quint8 a byte of 0xC8 gives 200, where a signed char would give -56. The report
    // needs five bytes; with exactly five, data is empty.
    const int chunk = quint8(report.at(4));
    const QByteArray data = report.mid(5);
    if (report[0] == 'R')
        use(report.constData()[1]);
    const QByteArray packet = makePacket();
    use(packet.at(0), packet.mid(2));
    use(report.size(), report.isEmpty());
    // report.at(9) in a comment
}
