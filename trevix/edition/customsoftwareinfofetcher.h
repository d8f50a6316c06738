#pragma once

#include <QSize>
#include <QString>

// Provider records: what an edition's brand owner provides besides the configuration file
// (account-portal pages, main-window size). Looked up by edition id (the SoftwareUUID).
class CustomSoftwareInfoFetcher
{
public:
    CustomSoftwareInfoFetcher() = delete;

    // The main window's minimum size; 1120 x 800 for an edition without a provider record.
    static QSize buildMainWindowSize(const QString &editionId);
    // The edition's account-portal home page; "" for an edition without a portal.
    static QString buildOndrelHomeUrl(const QString &editionId);
    // The portal page listing the content the user uploaded: the portal base + "contentUpload".
    static QString buildOndrelContentUploadUrl(const QString &editionId);
    // The portal base address (ends with "/"); "" without a provider record.
    static QString buildOndrelBaseUrl(const QString &editionId);
};
