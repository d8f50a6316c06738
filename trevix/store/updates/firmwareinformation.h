#pragma once

#include <QByteArray>
#include <QJsonObject>
#include <QString>

// The firmware information document (the one the firmware upgrader reads): its member
// "CurrentVersion" holds an entry per upgrade-tool name, either {"Version": …} or, for
// models with hardware variants, {"variants": {"<major>.<hardware>": {"Version": …}}}.
struct FirmwareInformation
{
    // The document's object, or an empty one when it is not a JSON object.
    static QJsonObject parse(const QByteArray &document);
    // Whether the document has an entry for the tool name (names are exact: "VarnokPro "
    // keeps its blank).
    static bool hasDevice(const QJsonObject &document, const QString &toolName);
    // The newest version the document offers the device running localVersion; empty when
    // it offers none.
    static QString offeredVersion(const QJsonObject &document, const QString &toolName, const QString &localVersion);
    // Firmware versions name their model ("V3.Varnok_PRO.00.009"): letters, digits, ".", "_"
    // and "-", at most kMaxVersionLength characters. Anything else is bad information.
    static constexpr int kMaxVersionLength = 64;
    static bool isPlainVersion(const QString &version);
};
