#pragma once

#include <QString>
#include <QStringList>

// Reads the firmware version that runs on a HID device in a child copy of Flashwright
// ("--kx-version-helper"), which prints one "KX_VERSION_RESULT:" line and ends.
struct VersionReaderLimits
{
    QString program;             // empty: the running program itself
    int startTimeoutMs = 5000;
    int finishTimeoutMs = 15000;
    int killTimeoutMs = 3000;
};

// The trimmed version, or empty with the failure text in *error (left alone on success).
QString readSelectedDeviceFirmwareVersion(int vendorId, int productId, const QString &hidPath, const QString &serialNumber,
                                          unsigned char reportId, QString *error = nullptr);
QString readSelectedDeviceFirmwareVersion(int vendorId, int productId, const QString &hidPath, const QString &serialNumber,
                                          unsigned char reportId, QString *error, const VersionReaderLimits &limits);

// The child's argument vector, program path excluded.
QStringList versionHelperArguments(int vendorId, int productId, const QString &hidPath, const QString &serialNumber,
                                   unsigned char reportId);
