// Entry point of Trevix. The main window arrives with its own component; until then the
// program opens a plain window so the build can be started and checked.
#include "deviceview/simulateddevicestartup.h"
#include "edition/kxapplication.h"
#include "kxlibrary/kxhidbackend.h"

#include <QLabel>
#include <QMainWindow>
#include <QtDebug>

namespace {

const QString kLocalServerName = QStringLiteral("@Belmora_Trevix_LocalServer_Name_");

} // namespace

int main(int argc, char *argv[])
{
    KXApplication::setOrganizationName(QStringLiteral("Quenby"));
    KXApplication::setApplicationName(QStringLiteral("Trevix"));
    KXApplication app(argc, argv);

    // A second start hands its arguments to the running instance and ends here.
    const int singleInstance = app.initLocalServer(kLocalServerName);
    if (singleInstance != 0)
        return singleInstance;

    // Without hardware, "--simulate-device <model>" (or the setting) attaches a simulated one.
    QString simulatedError;
    const auto simulated = SimulatedDeviceStartup::attachRequested(app.arguments(), &simulatedError);
    if (!simulatedError.isEmpty())
        qWarning().noquote() << simulatedError;

    QMainWindow window;
    window.setWindowTitle(QStringLiteral("Trevix"));
    auto *label = new QLabel(simulated ? QStringLiteral("Trevix\nSimulated device: %1").arg(simulated->model().modelKey)
                                       : QStringLiteral("Trevix"), &window);
    label->setAlignment(Qt::AlignCenter);
    window.setCentralWidget(label);
    window.resize(1000, 680);

    QObject::connect(&app, &KXApplication::receivedMessage, &window, [&window](const QByteArray &) {
        window.showNormal();
        window.raise();
        window.activateWindow();
    });

    window.show();
    const int result = app.exec();
    KXHidBackend::shutdownLibrary();
    return result;
}
