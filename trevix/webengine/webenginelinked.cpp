// A program that links the browser's implementation (the test programs) uses it as its
// browser: no module is loaded.
#include "webengine/browsermodule.h"

namespace {

const bool g_linkedBrowserInstalled = [] {
    WebEngineModule::install(BrowserModule::implementation());
    return true;
}();

} // namespace
