#pragma once

#include <QList>
#include <QSize>
#include <QString>
#include <QStringList>

#include "model/actiondata.h"

class QJsonObject;

// One scene a plug-in brings with it.
struct ProfilesData
{
    QString Name;
    int DeviceType = -1;
    bool ReadOnly = false;
    bool DontAutoSwitchWhenInstalled = false;
    bool AutoInstall = true;
};

// One platform a plug-in runs on, with the oldest system version it needs.
struct OSData
{
    QString Platform;
    QString MinimumVersion;
};

// The oldest Trevix version a plug-in needs.
struct SoftwareData
{
    QString MinimumVersion;
};

// The applications whose start and end a plug-in wants to hear of.
struct ApplicationsToMonitor
{
    ApplicationsToMonitor() = default;
    ApplicationsToMonitor(const QStringList &macApplications, const QStringList &windowsApplications)
        : mac(macApplications), windows(windowsApplications)
    {
    }
    QStringList mac;
    QStringList windows;
};

// What a plug-in's manifest declares about itself. A plain value: a key of the wrong JSON
// type never fails, it gives the empty text, the empty list, 0 or the field's default.
struct PluginData
{
    PluginData();
    explicit PluginData(const QJsonObject &manifest);

    QList<ActionData> Actions;
    QString Author;
    QString Category;
    QString CategoryIcon;
    QString CodePath;
    QString CodePathMac;
    QString CodePathWin;
    QString Description;
    QString Icon;
    QString Name;
    QList<ProfilesData> Profiles;
    QString PropertyInspectorPath;
    QSize DefaultWindowSize{500, 560};
    QString URL;
    QString Version;
    int SDKVersion = 2;
    QList<OSData> OS;
    SoftwareData Software;
    struct ApplicationsToMonitor ApplicationsToMonitor;
    bool PrivateAPI = false;
    // Filled by the action list from its item, never read from the manifest.
    QString FolderName;
    QString FolderPath;
};
