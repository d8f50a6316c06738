#include "pluginmanager/webenginemodule.h"

#include "pluginmanager/webenginestartup.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QLibrary>
#include <QtDebug>

namespace {

struct ModuleState
{
    WebEngineModule *module = nullptr;
    bool tried = false;
};

ModuleState &state()
{
    static ModuleState value;
    return value;
}

WebEngineModule *loadModule()
{
    const QString path = WebEngineModule::modulePath();
    // The browser engine takes the shared context when its library starts.
    WebEngineStartup::makeSharedContext();
    // Kept loaded for the rest of the run: views, profiles and the engine live in it.
    auto *library = new QLibrary(path);
    // Every symbol now, so a module that does not fit this program fails here, not later.
    library->setLoadHints(QLibrary::ResolveAllSymbolsHint);
    if (!library->load()) {
        qCritical().noquote() << "The browser module could not be loaded; web pages are not shown:"
                              << library->errorString();
        delete library;
        return nullptr;
    }
    const auto entry = reinterpret_cast<WebEngineModuleEntry>(library->resolve(kWebEngineModuleEntry));
    WebEngineModule *module = entry ? entry() : nullptr;
    if (!module) {
        qCritical().noquote() << "The browser module has no entry point; web pages are not shown:" << path;
        library->unload();
        delete library;
        return nullptr;
    }
    qInfo().noquote() << "Browser module loaded:" << path;
    if (QCoreApplication *application = QCoreApplication::instance())
        module->startHealthWatcher(application);
    return module;
}

} // namespace

WebEngineModule *WebEngineModule::instance()
{
    ModuleState &s = state();
    if (!s.tried) {
        s.tried = true;
        s.module = loadModule();
    }
    return s.module;
}

bool WebEngineModule::isLoaded()
{
    return state().module != nullptr;
}

QString WebEngineModule::modulePath()
{
    const QString chosen = qEnvironmentVariable("TREVIX_WEBENGINE_MODULE");
    if (!chosen.isEmpty())
        return chosen;
    return QFileInfo(QCoreApplication::applicationDirPath() + QStringLiteral("/../lib/trevix/trevix_webengine.so"))
        .absoluteFilePath();
}

void WebEngineModule::install(WebEngineModule *linked)
{
    ModuleState &s = state();
    s.module = linked;
    s.tried = true;
}
