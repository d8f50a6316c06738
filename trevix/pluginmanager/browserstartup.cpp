// Browser views made by areas below this one go through the same set-up as the plug-in
// pages: the shared OpenGL context, the browser module and the default profile first. Linked
// into every program (not archived), so the hook is there whichever view comes first.
#include "pluginmanager/webenginemodule.h"
#include "pluginmanager/webenginestartup.h"
#include "store/updates/updater.h"

namespace {

const bool g_browserSetUpInstalled = [] {
    Updater::setNotesViewMaker([](QWidget *parent) -> UpdateNotesView * {
        WebEngineStartup::configureDefaultProfile();
        WebEngineModule *module = WebEngineModule::instance();
        return module ? module->createNotesView(parent) : nullptr;
    });
    return true;
}();

} // namespace
