/* Linked into every program of the sanitizer build (scripts/test-asan.sh).

   Libraries stay mapped until the program ends: the leak check runs then and names each frame
   of a block's allocation by its library, and a library unloaded before (the OpenGL driver goes
   with the application object) would leave frames without a name, which no entry of
   scripts/lsan.supp could name. The program's dlclose comes before the C library's for every
   library.

   The undefined-behaviour checker's reports go to the log path of UBSAN_OPTIONS: beside
   AddressSanitizer it writes to standard error whatever that option says, and a report of a
   process whose output a test reads would be lost. */
#define _GNU_SOURCE
#include <dlfcn.h>
#include <stdlib.h>
#include <string.h>

int dlclose(void *handle)
{
    (void)handle;
    return 0;
}

__attribute__((constructor)) static void reportUndefinedBehaviourToTheLogPath(void)
{
    const char *options = getenv("UBSAN_OPTIONS");
    if (!options)
        return;
    /* The last log_path= wins, as in the sanitizers' own reading. */
    const char *found = NULL;
    for (const char *at = strstr(options, "log_path="); at; at = strstr(at + 1, "log_path=")) {
        if (at == options || at[-1] == ':')
            found = at + strlen("log_path=");
    }
    if (!found)
        return;
    static char path[4096];
    const size_t length = strcspn(found, ":");
    if (length == 0 || length >= sizeof path)
        return;
    memcpy(path, found, length);
    path[length] = '\0';
    void *runtime = dlopen("libubsan.so.1", RTLD_NOW | RTLD_NOLOAD);
    if (!runtime)
        return;
    void (*setReportPath)(const char *) = (void (*)(const char *))dlsym(runtime, "__sanitizer_set_report_path");
    if (setReportPath)
        setReportPath(path);
}
