#pragma once

#include <QJsonObject>
#include <QList>
#include <QPair>
#include <QString>

// The registration info a plug-in (or its property inspector page) receives when it starts:
// application, colours, pixel ratio, connected devices, the plug-in's id and version, fonts.
class PluginRegistrationInfo
{
public:
    using DeviceList = QList<QPair<QString, QString>>; // (model key, serial number)

    PluginRegistrationInfo() = delete;

    static QJsonObject build(const QString &editionId, const QString &pluginFolderName, const QJsonObject &manifest,
                             const DeviceList &devices);

    // For a plug-in known by its folder path; empty when nothing exists there.
    static QJsonObject buildForFolder(const QString &editionId, const QString &pluginFolderPath,
                                      const DeviceList &devices);

    // The plug-in id from its folder name ("com.example.counter.doVideva" gives
    // "com.example.counter"); empty when no rule applies.
    static QString pluginUuid(const QString &folderName);

    static QString platformName();
};
