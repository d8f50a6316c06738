#pragma once

#include <cstdint>
#include <string>
#include <vector>

// Libraries loaded on first use. A program links, in place of such a library, the stubs
// scripts/lazy-library-stubs.py writes for it (cmake/TrevixLazyLibraries.cmake): one
// trampoline per function the library exports, so the dynamic loader does not load the
// library, and the libraries only it brings, with the program. The first call of any of its
// functions, on whichever thread, loads it by its soname and looks the function up; later
// calls jump straight to it. No lock is held while the dynamic loader works: a library's
// constructor (or a module's, loaded on another thread) may make first calls itself.
//
// A library that cannot be loaded (or lacks a function the program was built against) is a
// missing dependency the program cannot go on without: the message "Trevix could not load
// <soname> (package <package>): <reason>" goes to stderr and to the failure report, and the
// process ends: through the failure exit when one is set, else it aborts. `check` finds such
// libraries before anything calls them.
namespace LazyLibrary {

// Where the failure message goes besides stderr (the program's log, the user). The report
// runs on the thread whose call failed, just before the process aborts; it may wait (for the
// user to read a message). A second failure meanwhile waits for the first report.
using FailureReport = void (*)(const char *message);
void setFailureReport(FailureReport report);

// How the process ends after the report, on the thread whose call failed, instead of the
// abort: a program that would rather end as its quit does (its pending work written, no crash
// dump) sets one. It must not return; if it does, the process aborts all the same.
using FailureExit = void (*)(const char *message);
void setFailureExit(FailureExit exit);

struct Library
{
    std::string soname;
    std::string package; // the system package that installs it
};

// Every library this program (or module) links through stubs, in link order.
std::vector<Library> libraries();

struct Checked
{
    Library library;
    std::string file;   // the file loaded (empty when none could be)
    std::string reason; // why it cannot be loaded (empty when it can)
};

// Loads each of `libraries()` as its first call would, with every symbol bound, and says
// which file it took or why it could not. Meant for a process of its own (the libraries stay
// loaded).
std::vector<Checked> check();

} // namespace LazyLibrary

// What the generated stubs hold per library; the layout is the one the assembly writes.
struct LazyLibraryTable
{
    const char *soname;
    const char *package;       // the system package that installs the library
    const char *names;         // the function names, each ending in a zero byte
    const std::uint32_t *offsets; // where each name starts in `names`
    void **targets;            // where each trampoline jumps: first the resolver, then the function
    std::uint32_t count;
    std::uint32_t reserved;
    void *handle;              // the loaded library, once loaded (published once, atomically)
};
static_assert(sizeof(void *) != 8 || sizeof(LazyLibraryTable) == 56, "the layout the stubs write");

// Called by the stubs' common entry with the table and the function's index: returns the
// function, after storing it as the trampoline's target.
extern "C" __attribute__((visibility("hidden"))) void *trevix_lazy_resolve(LazyLibraryTable *table, std::uint32_t index);
