#pragma once

// The state behind one KXDevice, shared by its implementation files.
#include "kxlibrary/kxdevice.h"

#include <atomic>
#include <mutex>

struct KXDevice::Settings
{
    // Set-up
    QString softwareUuid;
    QString modelKey;
    bool supportBrightness = true;
    bool supportVersion = false;
    bool lamp = false;
    bool autoSleep = true;
    bool wakeOnOpen = true;
    bool logoAfterUpload = false;
    int logoAfterUploadDelayMs = 3000;
    uint reservedReportBytes = 0;
    qint64 screenOffMs = 0;
    int initialBrightness = -1;
    int closeDrainMs = 1000;
    qint64 queueLimitBytes = 64ll * 1024 * 1024;
    bool keyEvents = false;
    bool readReports = true;

    // State of the open interface
    std::atomic<bool> open{false};
    int vendorId = 0;
    int productId = 0;
    int mode = ModeWired;
    int maxPacket = 0;
    bool unsupported = false;
    QString serialNumber;
    QString firmwareVersion;
    QString hardwareVersion;
    QString lastError;
    std::atomic<int> brightness{100};
    bool screenOff = false;
    bool uploadingLogo = false;
    bool showLogoAfterUpload = false;

    // Guards the texts above, which other threads read through the getters.
    mutable std::mutex textMutex;
};
