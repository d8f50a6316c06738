#include "lazylibrary.h"

#include <dlfcn.h>
#include <link.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <mutex>

// Each stub library puts the address of its table in this section; the linker marks where
// the section of the program (or module) begins and ends. Weak: a program without stubs has
// no such section.
extern "C" {
extern LazyLibraryTable *const __start_trevix_lazy_tables[] __attribute__((weak, visibility("hidden")));
extern LazyLibraryTable *const __stop_trevix_lazy_tables[] __attribute__((weak, visibility("hidden")));
}

namespace {

std::atomic<LazyLibrary::FailureReport> failureReport{nullptr};
std::atomic<LazyLibrary::FailureExit> failureExit{nullptr};

// Held only while a failure is reported (never while the dynamic loader works), so that a
// second failing thread waits for the first report instead of aborting under it. Never
// destroyed: a first call from a static object's destructor at exit still finds it.
std::recursive_mutex &reportLock()
{
    static std::recursive_mutex *lock = new std::recursive_mutex;
    return *lock;
}

thread_local bool reporting = false;

[[noreturn]] void fail(const LazyLibraryTable *table, const std::string &detail)
{
    const std::string message = std::string("Trevix could not load ") + table->soname + " (package "
                                + (table->package && *table->package ? table->package : "unknown") + "): " + detail;
    std::fprintf(stderr, "%s\n", message.c_str());
    std::fflush(stderr);
    {
        std::lock_guard<std::recursive_mutex> locker(reportLock());
        // A report (or exit) that itself fails to load something does not report again.
        const bool nested = reporting;
        reporting = true;
        const LazyLibrary::FailureReport report = failureReport.load();
        if (report && !nested)
            report(message.c_str());
        if (const LazyLibrary::FailureExit exit = failureExit.load(); exit && !nested)
            exit(message.c_str());
        std::abort();
    }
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

void LazyLibrary::setFailureExit(FailureExit exit)
{
    failureExit.store(exit);
}

std::vector<LazyLibrary::Library> LazyLibrary::libraries()
{
    std::vector<Library> found;
    if (!__start_trevix_lazy_tables || !__stop_trevix_lazy_tables)
        return found;
    for (LazyLibraryTable *const *table = __start_trevix_lazy_tables; table != __stop_trevix_lazy_tables; ++table)
        found.push_back({(*table)->soname, (*table)->package ? (*table)->package : ""});
    return found;
}

std::vector<LazyLibrary::Checked> LazyLibrary::check()
{
    std::vector<Checked> checked;
    for (const Library &library : libraries()) {
        dlerror();
        Checked result{library, {}, {}};
        if (void *handle = dlopen(library.soname.c_str(), RTLD_NOW | RTLD_GLOBAL)) {
            link_map *map = nullptr;
            if (dlinfo(handle, RTLD_DI_LINKMAP, &map) == 0 && map && map->l_name)
                result.file = map->l_name;
        } else {
            result.reason = reason();
        }
        checked.push_back(result);
    }
    return checked;
}

extern "C" void *trevix_lazy_resolve(LazyLibraryTable *table, std::uint32_t index)
{
    // No lock here: the dynamic loader holds its own lock while it loads, and a constructor
    // it runs may make a first call through a stub on this thread or wait for a thread that
    // makes one. Two threads may both load the library: the loader gives both the same
    // handle (it only counts one more reference, and the library is never unloaded).
    void *handle = __atomic_load_n(&table->handle, __ATOMIC_ACQUIRE);
    if (!handle) {
        dlerror();
        // Global, as if linked: libraries loaded later (plug-ins of the library) see its symbols.
        handle = dlopen(table->soname, RTLD_LAZY | RTLD_GLOBAL);
        if (!handle)
            fail(table, reason());
        __atomic_store_n(&table->handle, handle, __ATOMIC_RELEASE);
    }
    const char *name = table->names + table->offsets[index];
    dlerror();
    void *function = dlsym(handle, name);
    if (!function)
        fail(table, name + std::string(": ") + reason());
    __atomic_store_n(&table->targets[index], function, __ATOMIC_RELEASE);
    return function;
}
