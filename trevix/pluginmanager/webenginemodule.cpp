#include "pluginmanager/webenginemodule.h"

#include "pluginmanager/webenginestartup.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QLibrary>
#include <QtDebug>

#include <dlfcn.h>

#include <future>

namespace {

struct ModuleState
{
    WebEngineModule *module = nullptr;
    bool tried = false;
    // The module's shared libraries being mapped on a worker (loadInBackground).
    std::shared_future<void> mapping;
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
    // Libraries mapped on the worker are found loaded: the load below only resolves.
    if (state().mapping.valid())
        state().mapping.wait();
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

void WebEngineModule::loadInBackground()
{
    ModuleState &s = state();
    if (s.tried || s.mapping.valid())
        return;
    // The context is the GUI thread's; made before the libraries' initialisers look for it.
    WebEngineStartup::makeSharedContext();
    const QByteArray path = QFile::encodeName(modulePath());
    // Mapping, relocating and the static initialisers of the module and its ~25 libraries run
    // here; the handle stays open as the module does (the load on the GUI thread shares it).
    // A failure is reported by the load on the GUI thread.
    s.mapping = std::async(std::launch::async, [path] { ::dlopen(path.constData(), RTLD_NOW | RTLD_LOCAL); }).share();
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
