#pragma once

#include "kxlibrary/imagestruct.h"

#include <QByteArray>
#include <QList>
#include <QRect>

// The device layer's own byte formats: how a record becomes output reports and how input
// reports carry key events and link state. docs/kxlibrary.md describes them.
namespace KXReportCodec {

// The header report that goes before the payload of a placed image record (commands 5, 7,
// 10, 19); empty for records whose payload goes out as it stands.
QByteArray recordHeader(const ImageStruct &record);
// The bytes that follow the header: the payload, or extraData1 for an address document.
QByteArray recordBody(const ImageStruct &record);

// Splits a record into output reports of reportSize bytes (report id first, then the data
// area of reportSize bytes whose last reservedBytes stay zero). The header starts a report
// of its own; the body fills the following ones, the last padded with zeros.
QList<QByteArray> frameRecord(const ImageStruct &record, int reportSize, quint8 reportId,
                              uint reservedBytes);

// Input reports.
QByteArray keyEventReport(int code, int value, int reportSize);
bool decodeKeyEvent(const QByteArray &report, int *code, int *value);
QByteArray linkStatusReport(int status, int reportSize);
bool decodeLinkStatus(const QByteArray &report, int *status);
// A touch report of the screen strips: "TP", kind, x, y, device time, touch identifier.
QByteArray touchReport(int kind, int x, int y, quint32 deviceTime, quint16 touchId,
                       int reportSize);
// A touch report of the touch screens with cards: "ACK", 0, 0, "touch", then the kind at
// byte 11 (1 released, 2 pressed, 3 moved), the vertical position at 12-13 (counted from the
// screen's bottom, as the screen counts it) and the horizontal one at 14-15, big-endian.
// kind is the strip's (0 pressed, 1 moved, 2 released, 3 cancelled, which the screen
// reports as a release).
QByteArray screenTouchReport(int kind, int x, int vertical, int reportSize);
// The acknowledgement of a touch on a full-screen picture of the screens that report one:
// "ACK", 0, "ARX", then x at bytes 10-11 and y at 12-13, big-endian.
QByteArray screenClickReport(int x, int y, int reportSize);

// Digits and dots of a version text: "V3.0.1.22" gives "3.0.1.22".
QString dottedVersion(const QString &version);

} // namespace KXReportCodec
