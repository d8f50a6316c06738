#include "window/window.h"

const char kQuote = '"';
const char kStripTouch[] = "ACK\0\0OK";
const char kHexConfig[] = "444556434647";
const char kTouch[] = "TP";
const char kNoTag[] = "HTTP \"TP\" DEVCF";
const char kHexNoTag[] = "0123456789abcdef";
const char kOctal[] = "ACK\000ARX";
const char kSizeHeader[] = "{\n\t\"size\": 5";
