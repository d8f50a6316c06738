#pragma once

#include <QString>

// The command line Flashwright accepts.
namespace FlashwrightCommandLine {
QString usage();
}
