#pragma once

#include <QString>

// Flashwright's start: diagnostics, the command line, the frame and the controller, the
// ready line and the event loop. Returns the process exit code.
namespace FlashwrightStartup {

int run(int argc, char **argv);

// Discards every framework message and sends standard error to /dev/null, leaving
// standard output to the status lines.
void suppressDiagnosticOutput();

// The user's locale name (for example "pt_BR") from the environment, read before start-up
// switches the process to C.UTF-8.
QString userLocaleName();

} // namespace FlashwrightStartup
