#include "window/window.h"

const char kQuote = '"';
const char kStripTouch[] = "ACK\0\0OK";
const char kHexConfig[] = "444556434647";
const char kTouch[] = "TP";
const char kNoTag[] = "HTTP \"TP\" DEVCF";
const char kHexNoTag[] = "0123456789abcdef";
const char kOctal[] = "ACK\000ARX";
const char kSizeHeader[] = "{\n\t\"size\": 5";
const char kJoinedConfig[] = "DEV" /* joined by the compiler */ "CFG";
const char kApart[] = "DEV", kOther[] = "CFG";
const char kStripChars[] = {'T', 'P', 0};
const char kOtherChars[] = {'P', 'T'};
bool isStrip(const QByteArray &r) { return r[0] == 0x54 && r[1] == 0x50; }
bool isAck(const QByteArray &r) { return uchar(r.at(0)) == 'A' && 'C' == r[1] && r[2] == 0x4B && r[3] == 0; }
bool isLater(const QByteArray &r) { return r[3] == 0x54 && r[4] == 0x50; }
bool isAckLater(const QByteArray &r)
{
    return r[4] == 'A' && r[5] == 'C' && r[6] == 'K' && r[7] == '\0';
}
