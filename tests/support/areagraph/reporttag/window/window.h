#pragma once

// "ACK\0ARX" and "TP" in a comment spell nothing.
/* Nor "DEVCFG" in a block comment. */
const char kRaw[] = R"(TP raw)";
