#pragma once

#include <QByteArray>
#include <QJsonObject>
#include <QMap>
#include <QMetaType>
#include <QPoint>
#include <QString>

#include <optional>

// The reports devices send besides their key events, as the device layer reads them: what a
// report is, told by its leading bytes, and its fields (big-endian). The windows hand a
// report's bytes in and take the fields; nothing outside the device layer spells a tag.
namespace DeviceReports {

// ---- The strip of a Pirrel pad in its control-bar mode, before its touch firmware
// A strip code: "ACK", 0, "ARX", the code at 10-11 (at least 13 bytes).
std::optional<int> stripCode(const QByteArray &report);
// A touch: "ACK", 0, 0, "OK", its state at 10 (1 down, 0 up), its code at 11-12 (at least 13
// bytes).
struct StripTouchState
{
    int state = 0;
    int code = 0;
};
std::optional<StripTouchState> stripTouchState(const QByteArray &report);

// ---- A touch of the screen strips (the Tolvane strip, the Pirrel Pro strip from its touch
// firmware): "TP", the kind at 2 (0 pressed, 1 moved, 2 released, 3 cancelled), x at 4-5, y at
// 6-7, the device's time at 8-11, the touch's identifier at 12-13 (at least 14 bytes, kind at
// most 3).
struct StripTouch
{
    int kind = 0;
    int x = 0;
    int y = 0;
    quint32 deviceTime = 0;
    quint16 touchId = 0;
};
std::optional<StripTouch> stripTouch(const QByteArray &report);

// ---- A touch of the card screen: "ACK", 0, 0, "touch" (or "ACK", 0, 0, "OK"), the kind at 11
// (1 released, 2 pressed, 3 moved), the height counted from the bottom at 12-13 and x at 14-15
// (at least 16 bytes).
struct ScreenTouch
{
    int kind = 0;
    int vertical = 0;
    int x = 0;
};
std::optional<ScreenTouch> screenTouch(const QByteArray &report);

// ---- A click on the full-screen picture of the Dunvel screens: "ACK", 0, "ARX" within the
// first bytes of the report.
// The signature starts at an offset that leaves it inside the first maxBytes bytes.
bool hasScreenClickSignature(const QByteArray &report, int maxBytes);
// The clicked point: the signature within the first 11 bytes, x at 10-11, y at 12-13 (at least
// 14 bytes).
std::optional<QPoint> screenClick(const QByteArray &report);

// ---- The Tolvane keyboard's answer to its connect packet: "ACK", 0, 0, "CONSUC".
bool isConnectAcknowledgement(const QByteArray &report);

// ---- Keyboard configuration reports and the replies for the keyboard's web page
// A configuration report: "DEVCFG" at the start, or within maxBytes with 'M' or 'W' three bytes
// after it.
bool isConfigurationReport(const QByteArray &report, int maxBytes);
// The JSON object of a configuration report (from byte 7, trimmed, without NUL bytes). A
// report that carries no JSON object is read in its one-line form (configurationLine): its
// values as the object's fields ("led_info" holding brightness, mode and speed); an
// empty object for a report that holds neither.
QJsonObject configuration(const QByteArray &report);
// The one-line form ".DEVCFG key:value ...": one entry for each of its eight keys, empty for
// a key the line lacks.
QMap<QString, QString> configurationLine(const QString &line);
// A reply for the web page: nullopt when the report is none; otherwise the number of reports
// that follow it and belong to it (a size header announces its length, each following
// report being as long as the header), 0 for the "rc:" replies and configuration reports.
std::optional<int> webReply(const QByteArray &report);

// Which keyboard reports go to the web page, in the order they come: a web reply, and every
// report that follows a size header until the reports it announced are through, whatever
// they hold. One count for the program: two keyboards answering at once share it.
class WebReplyCount
{
public:
    // Whether the report goes to the web page; a size header starts the count anew, every
    // report that arrives while it is above 0 uses one.
    bool follows(const QByteArray &report);

private:
    int m_following = 0;
};

} // namespace DeviceReports

Q_DECLARE_METATYPE(DeviceReports::ScreenTouch)
Q_DECLARE_METATYPE(DeviceReports::StripTouch)
