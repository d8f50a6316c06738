// Writes the data of a start benchmark into the data and configuration folders the
// environment names (XDG_DATA_HOME, XDG_CONFIG_HOME): scenes of a Tazmer spread over four
// serial numbers, the first that of the simulated device, and Node.js plug-ins; the Tazmer
// with that serial number is the current device.
//   bench_scene_writer SCENES PLUGINS
#include "common/utilities.h"
#include "devicemodels/utilities_devicemodels.h"
#include "support/realscenes.h"

#include <QCoreApplication>
#include <QGuiApplication>

#include <cstdio>

int main(int argc, char **argv)
{
    if (argc != 3) {
        std::fprintf(stderr, "usage: %s SCENES PLUGINS\n", argv[0]);
        return 2;
    }
    QCoreApplication::setOrganizationName(QStringLiteral("Quenby"));
    QCoreApplication::setApplicationName(QStringLiteral("Trevix"));
    // Pictures are drawn with QPainter, which needs the GUI application (offscreen is enough).
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    const QString model = QStringLiteral("Tazmer");
    // The first is the serial number `--simulate-device Tazmer` gives its device, so the
    // device's own scenes are the ones written here.
    const QStringList serials{QStringLiteral("SIM-TAZMER-0001"), QStringLiteral("SIM-TAZMER-0002"),
                              QStringLiteral("SIM-TAZMER-0003"), QStringLiteral("SIM-TAZMER-0004")};
    RealScenes::writeScenes(Utilities::getTrevixProfilePath(), std::atoi(argv[1]), model, serials);
    RealScenes::writePlugins(Utilities::getTrevixPluginsPath(), std::atoi(argv[2]));
    Utilities::saveCurrentDevice(model);
    Utilities::saveCurrentSerialNumber(serials.first());
    return 0;
}
