// Browser views made by areas below this one go through the same set-up as the plug-in
// pages: the shared OpenGL context and the default profile first. Linked into every program
// (not archived), so the hook is there whichever view comes first.
#include "pluginmanager/webenginestartup.h"
#include "store/updates/updater.h"

namespace {

const bool g_browserSetUpInstalled = [] {
    Updater::setBrowserSetUp(&WebEngineStartup::configureDefaultProfile);
    return true;
}();

} // namespace
