// "Reload Apps" of the application list pane over 300 installed applications, each a
// desktop entry with an icon file of its own: listing, icon loading, the icon files and the
// action's settings.
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QJsonArray>
#include <QPushButton>
#include <QStandardPaths>

#include "common/utilities.h"
#include "inspector/actionpanewidgets.h"
#include "inspector/kxpropertyinspectorwidget.h"
#include "keys/kxactioncanvaslabel.h"
#include "model/actiondata.h"
#include "support/keybenchmain.h"

#include <memory>

namespace {

constexpr int kApplications = 300;

void writeApplications(const QString &home)
{
    // Only these applications: a private data folder in place of the system's.
    qputenv("XDG_DATA_DIRS", QFile::encodeName(home + QStringLiteral("/system-share")));
    const QString entries = QStandardPaths::writableLocation(QStandardPaths::ApplicationsLocation);
    QDir().mkpath(entries);
    QDir().mkpath(home + QStringLiteral("/icons"));
    for (int i = 0; i < kApplications; ++i) {
        const QString icon = home + QStringLiteral("/icons/app%1.png").arg(i);
        QImage picture(128, 128, QImage::Format_ARGB32);
        picture.fill(QColor::fromHsv(i % 360, 200, 220));
        picture.save(icon);
        QFile entry(entries + QStringLiteral("/app%1.desktop").arg(i));
        entry.open(QIODevice::WriteOnly);
        entry.write(QStringLiteral("[Desktop Entry]\nType=Application\nName=Application %1\nExec=/bin/true\nIcon=%2\n")
                        .arg(i)
                        .arg(icon)
                        .toUtf8());
    }
}

void BM_ReloadApps(benchmark::State &state)
{
    writeApplications(QDir::homePath());
    KXPropertyInspectorWidget panel;
    KXActionCanvasLabel key;
    ActionData action;
    action.UUID = QStringLiteral("com.quenby.trevix.system.openApps");
    action.States = QJsonArray{QJsonObject{}};
    key.setActionData(action);
    panel.showActionPropertyInspectorWidget(&key);
    for (auto _ : state)
        panel.actionPanes().reloadAppsButton->click();
    state.counters["applications"] = double(key.getSettings(-2).value(QStringLiteral("applications")).toArray().size());
}
BENCHMARK(BM_ReloadApps)->Unit(benchmark::kMillisecond)->Iterations(5);

} // namespace

int main(int argc, char **argv)
{
    return BenchSupport::runKeyBenchmarks(argc, argv);
}
