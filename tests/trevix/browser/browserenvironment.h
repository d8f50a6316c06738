#pragma once

#include <QtGlobal>

// The browser reads its environment once, when the first page is made: every test of this
// program shares one remote-debugging port, chosen free at start.
namespace BrowserEnvironment {
quint16 debuggingPort();
}
