#pragma once

#include <QFunctionPointer>
#include <QMutex>
#include <QString>

#include <future>
#include <memory>

class QLibrary;

// One part of the program built as a module of its own (a shared object the program loads at
// run time, so its libraries are not mapped with the program): where it lives, its mapping on
// a worker ahead of its first use, and its load on the first call. The module is kept loaded
// for the rest of the run. A program that links the implementation instead installs it.
class ModuleLoader
{
public:
    struct Names
    {
        // Below <program folder>/../lib/trevix.
        const char *fileName;
        // An absolute path there replaces the default one; a relative one is refused.
        const char *environmentVariable;
        // The entry point: extern "C" Interface *entry().
        const char *entryPoint;
        // In the log: "<Name> module loaded: <path>", "The <name> module could not be
        // loaded; <withoutIt>: <why>".
        const char *name;
        const char *withoutIt;
    };

    explicit ModuleLoader(const Names &names);
    // The module stays loaded: only the handle on it goes.
    ~ModuleLoader();

    QString path() const;
    // Maps the module and its libraries on a worker thread (their initialisers run there), so
    // that the load then only resolves; a load asked for before the worker ends waits for it.
    void mapInBackground();
    bool tried() const;
    bool isLoaded() const;
    // The module's interface, from its entry point on the first call; nullptr (logged once)
    // when the module cannot be loaded or has no entry point. Any thread.
    template<typename Interface>
    Interface *load()
    {
        return static_cast<Interface *>(load([](QFunctionPointer entry) -> void * {
            return reinterpret_cast<Interface *(*)()>(entry)();
        }));
    }
    // The implementation a program links itself; no module is loaded then.
    void install(void *linked);

private:
    void *load(void *(*call)(QFunctionPointer entry));
    // Why the environment's path is not taken; empty when it is (or names none).
    QString refusal() const;

    const Names m_names;
    mutable QMutex m_mutex;
    void *m_module = nullptr;
    bool m_tried = false;
    // The handle of the loaded module.
    std::unique_ptr<QLibrary> m_library;
    std::shared_future<void> m_mapping;
};
