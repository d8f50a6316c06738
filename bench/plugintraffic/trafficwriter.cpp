// Writes the data of the plug-in traffic benchmarks into the data and configuration folders
// the environment names (XDG_DATA_HOME, XDG_CONFIG_HOME): one scene of the simulated Tazmer
// whose first PLUGINS keys (in the order the key-press socket numbers them) each carry the
// action of a Node.js plug-in of their own, the other keys titled pictures; and the plug-ins
// (plugin.js beside this file), told to set their key's title HZ times a second and to note
// in REPORT_FOLDER what they sent and when each keyDown arrived.
//   bench_traffic_writer PLUGINS HZ REPORT_FOLDER PLUGIN_SCRIPT
#include "common/utilities.h"
#include "devicemodels/utilities_devicemodels.h"
#include "support/realscenes.h"

#include <QCoreApplication>
#include <QGuiApplication>

#include <cstdio>

int main(int argc, char **argv)
{
    if (argc != 5) {
        std::fprintf(stderr, "usage: %s PLUGINS HZ REPORT_FOLDER PLUGIN_SCRIPT\n", argv[0]);
        return 2;
    }
    QCoreApplication::setOrganizationName(QStringLiteral("Quenby"));
    QCoreApplication::setApplicationName(QStringLiteral("Trevix"));
    // Pictures are drawn with QPainter, which needs the GUI application (offscreen is enough).
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    const int plugins = qBound(0, std::atoi(argv[1]), RealScenes::kKeys);
    const int hz = std::atoi(argv[2]);
    const QString reportFolder = QString::fromLocal8Bit(argv[3]);
    QFile script(QString::fromLocal8Bit(argv[4]));
    if (!script.open(QIODevice::ReadOnly)) {
        std::fprintf(stderr, "cannot read %s\n", argv[4]);
        return 2;
    }
    const QByteArray code = script.readAll();

    const QString model = QStringLiteral("Tazmer");
    const QString serial = QStringLiteral("SIM-TAZMER-0001");
    QJsonObject scene = RealScenes::sceneManifest(QStringLiteral("Traffic"), model, serial, QStringLiteral("T"), 0);
    QJsonObject actions = scene.value(QStringLiteral("Actions")).toObject();
    for (int i = 0; i < plugins; ++i) {
        const QString id = QStringLiteral("com.example.traffic%1").arg(i);
        const QPoint cell = Utilities::getCoordinatesByLocation(model, Utilities::mapToDeviceLocation(model, i));
        actions.insert(QStringLiteral("%1,%2").arg(cell.x()).arg(cell.y()),
                       QJsonObject{{"UUID", id + QStringLiteral(".action")},
                                   {"ActionID", QStringLiteral("traffic-%1").arg(i)},
                                   {"Name", "Traffic"},
                                   {"Controller", "Keypad"},
                                   {"State", 0},
                                   {"States", QJsonArray{QJsonObject{{"Image", QStringLiteral("key%1.png").arg(i % 64)}}}},
                                   {"Settings", QJsonObject()}});
        const QString folder = Utilities::getTrevixPluginsPath() + QLatin1Char('/') + id + QStringLiteral(".doVideva");
        const QJsonObject manifest{{"Name", QStringLiteral("Traffic %1").arg(i)},
                                   {"UUID", id},
                                   {"Version", "1.0.0"},
                                   {"SDKVersion", 2},
                                   {"Category", "Bench"},
                                   {"CodePath", "plugin.js"},
                                   {"Actions", QJsonArray{QJsonObject{{"UUID", id + QStringLiteral(".action")},
                                                                      {"Name", "Traffic"},
                                                                      {"States", QJsonArray{QJsonObject()}}}}}};
        RealScenes::writeFile(folder + QStringLiteral("/manifest.json"), QJsonDocument(manifest).toJson());
        RealScenes::writeFile(folder + QStringLiteral("/plugin.js"), code);
        const QJsonObject bench{{"hz", hz}, {"report", reportFolder}, {"index", i}};
        RealScenes::writeFile(folder + QStringLiteral("/bench.json"), QJsonDocument(bench).toJson());
    }
    scene.insert(QStringLiteral("Actions"), actions);
    RealScenes::writeSceneFolder(Utilities::getTrevixProfilePath() + QLatin1Char('/') + RealScenes::sceneFolderName(QStringLiteral("TRAF"), 0),
                                 scene);
    Utilities::saveCurrentDevice(model);
    Utilities::saveCurrentSerialNumber(serial);
    return 0;
}
