#pragma once

#include <QByteArray>
#include <QString>

// The edition's update information, as the software update check reads it:
//
//   {"Software": {"Version": "3.11.0.1", "packageURL": "https://…/trevix_3.11.0.1_amd64.deb",
//                 "sha256": "<64 hex digits>", "notesURL": "https://…/notes.html",
//                 "downloadPage": "https://…"},
//    "VarnokWeb": {…}}
//
// "VarnokWeb" belongs to the keyboard page update and is left alone here. Every address must
// be https; a package needs its SHA-256, since the package is handed to the system installer.
struct UpdateInformation
{
    QString version;
    QString packageUrl;
    QString sha256; // lower case
    QString notesUrl;
    QString downloadPage;

    // The information in the document, or an empty version and *error set to what is wrong.
    static UpdateInformation parse(const QByteArray &document, QString *error);
    static bool isHttps(const QString &address);
    // A version is one to six dot-separated numbers of at most nine digits each ("3.11.0.1"),
    // kMaxVersionLength characters at most: anything else from a server is bad information.
    static constexpr int kMaxVersionLength = 32;
    static bool isShortDottedVersion(const QString &version);
};
