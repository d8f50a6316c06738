#include "lazylibrary.h"

#include <dlfcn.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <string>

namespace {

std::atomic<LazyLibrary::FailureReport> failureReport{nullptr};

// One lock for every table. Recursive: a first call made on the same thread while a library
// loads (a constructor of a module of ours, the failure report) must not wait for itself.
// Never destroyed, so a first call from a static object's destructor at exit still finds it.
std::recursive_mutex &resolveLock()
{
    static std::recursive_mutex *lock = new std::recursive_mutex;
    return *lock;
}

[[noreturn]] void fail(const std::string &message)
{
    std::fprintf(stderr, "%s\n", message.c_str());
    std::fflush(stderr);
    if (const LazyLibrary::FailureReport report = failureReport.load())
        report(message.c_str());
    std::abort();
}

std::string reason()
{
    const char *text = dlerror();
    return text ? text : "unknown error";
}

} // namespace

void LazyLibrary::setFailureReport(FailureReport report)
{
    failureReport.store(report);
}

extern "C" void *trevix_lazy_resolve(LazyLibraryTable *table, std::uint32_t index)
{
    std::lock_guard<std::recursive_mutex> locker(resolveLock());
    void *handle = __atomic_load_n(&table->handle, __ATOMIC_ACQUIRE);
    if (!handle) {
        // Global, as if linked: libraries loaded later (plug-ins of the library) see its symbols.
        handle = dlopen(table->soname, RTLD_LAZY | RTLD_GLOBAL);
        if (!handle)
            fail(std::string("Trevix could not load ") + table->soname + ": " + reason());
        __atomic_store_n(&table->handle, handle, __ATOMIC_RELEASE);
    }
    const char *name = table->names + table->offsets[index];
    dlerror();
    void *function = dlsym(handle, name);
    if (!function)
        fail(std::string("Trevix could not load ") + table->soname + ": " + name + ": " + reason());
    __atomic_store_n(&table->targets[index], function, __ATOMIC_RELEASE);
    return function;
}
