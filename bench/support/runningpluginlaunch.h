#pragma once

// A launch record for a plug-in folder whose process runs: the plug-in server admits a
// registration only for an issued id whose launch's process is still running, so benchmarks
// that register clients themselves give each record a sleeping stand-in process.
#include <QDir>
#include <QProcess>
#include <QString>

#include "pluginmanager/kxpluginmanager.h"

namespace BenchSupport {

inline PluginCode registerRunningLaunch(KXPluginManager *manager, const QString &folder)
{
    PluginCode record;
    record.pluginUUID = manager->getPluginUUID();
    record.pluginName = QDir(folder).dirName();
    record.pluginPath = QDir(folder).absolutePath();
    record.codePath = record.pluginPath + QStringLiteral("/plugin.js");
    auto *standIn = new QProcess;
    standIn->start(QStringLiteral("sleep"), {QStringLiteral("600")});
    standIn->waitForStarted();
    record.process = standIn;
    manager->setPluginCode(record.pluginUUID, record);
    return record;
}

} // namespace BenchSupport
