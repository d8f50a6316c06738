#pragma once

#include <cstdint>

// Libraries loaded on first use. A program links, in place of such a library, the stubs
// scripts/lazy-library-stubs.py writes for it (cmake/TrevixLazyLibraries.cmake): one
// trampoline per function the library exports, so the dynamic loader does not load the
// library, and the libraries only it brings, with the program. The first call of any of its
// functions, on whichever thread, loads it by its soname and looks the function up; later
// calls jump straight to it.
//
// A library that cannot be loaded (or lacks a function the program was built against) is a
// missing dependency the program cannot go on without: the message "Trevix could not load
// <soname>: <reason>" goes to stderr and to the failure report, and the process aborts.
namespace LazyLibrary {

// Where the failure message goes besides stderr (the program's log). The report runs on the
// thread whose call failed, just before the process aborts.
using FailureReport = void (*)(const char *message);
void setFailureReport(FailureReport report);

} // namespace LazyLibrary

// What the generated stubs hold per library; the layout is the one the assembly writes.
struct LazyLibraryTable
{
    const char *soname;
    const char *names;         // the function names, each ending in a zero byte
    const std::uint32_t *offsets; // where each name starts in `names`
    void **targets;            // where each trampoline jumps: first the resolver, then the function
    std::uint32_t count;
    std::uint32_t reserved;
    void *handle;              // the loaded library, once loaded
};
static_assert(sizeof(void *) != 8 || sizeof(LazyLibraryTable) == 48, "the layout the stubs write");

// Called by the stubs' common entry with the table and the function's index: returns the
// function, after storing it as the trampoline's target.
extern "C" __attribute__((visibility("hidden"))) void *trevix_lazy_resolve(LazyLibraryTable *table, std::uint32_t index);
