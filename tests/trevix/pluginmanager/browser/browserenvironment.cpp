#include "browserenvironment.h"

#include <QByteArray>

#include <unistd.h>

namespace {

// Runs before main, so the browser sees it when it starts.
const bool g_prepared = [] {
    if (::geteuid() == 0)
        qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
    qputenv("QTWEBENGINE_CHROMIUM_FLAGS", "--disable-gpu --disable-background-networking");
    return true;
}();

} // namespace

bool BrowserEnvironment::prepared()
{
    return g_prepared;
}
