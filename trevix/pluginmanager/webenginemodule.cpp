#include "pluginmanager/webenginemodule.h"

#include "common/moduleloader.h"
#include "pluginmanager/webenginestartup.h"

#include <QCoreApplication>

namespace {

ModuleLoader &loader()
{
    static ModuleLoader value({"trevix_webengine.so", "TREVIX_WEBENGINE_MODULE", kWebEngineModuleEntry, "browser",
                               "web pages are not shown"});
    return value;
}

} // namespace

WebEngineModule *WebEngineModule::instance()
{
    ModuleLoader &modules = loader();
    if (!modules.tried()) {
        // The browser engine takes the shared context when its library starts.
        WebEngineStartup::makeSharedContext();
        WebEngineModule *module = modules.load<WebEngineModule>();
        if (module && QCoreApplication::instance())
            module->startHealthWatcher(QCoreApplication::instance());
        return module;
    }
    return modules.load<WebEngineModule>();
}

void WebEngineModule::loadInBackground()
{
    if (loader().tried())
        return;
    // The context is the GUI thread's; made before the libraries' initialisers look for it.
    WebEngineStartup::makeSharedContext();
    loader().mapInBackground();
}

void WebEngineModule::install(WebEngineModule *linked)
{
    loader().install(linked);
}
