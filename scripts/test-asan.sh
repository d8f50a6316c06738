#!/usr/bin/env bash
# Builds the whole project with AddressSanitizer and UndefinedBehaviorSanitizer into
# build-asan and runs every test program there, beside the private servers of test.sh.
# A program stops at its first report (use after free, overflow, undefined behaviour); leaks
# are reported when it ends. Every report, also one of a process a test started (the real
# Trevix, a helper), is written to build-asan/sanitizer-reports/<program>/ and fails that
# program. The script ends with each program's result and exits non-zero when a program
# failed or any report appeared.
# Usage: bash scripts/test-asan.sh [ctest option...]   (e.g. -R test_trevix_sceneeditor)
# TREVIX_JOBS: parallel compile jobs; TREVIX_ASAN_TEST_JOBS: programs run at once (default:
# half of that, a sanitized program takes about three times the memory).
source "$(dirname "$0")/common.sh"
install_missing_packages

BUILD_DIR="${TREVIX_ASAN_BUILD_DIR:-$PROJECT_ROOT/build-asan}"
TEST_JOBS="${TREVIX_ASAN_TEST_JOBS:-$(( (JOBS + 1) / 2 ))}"
REPORTS="$BUILD_DIR/sanitizer-reports"

# vptr stays out: it needs the type information of every polymorphic class a call reaches,
# and Debian's cpp-httplib carries none for httplib::Server, so the programs that serve HTTP
# through it cannot be linked with it. Floats converted to integers out of range are checked
# too (not part of "undefined" in GCC). Line tables (-g1) are enough for the reports; full
# debug information would make this build folder several times larger. Undefined behaviour
# ends the program, except for the checks scripts/ubsan.supp names for headers outside the
# project: those recover, so that a suppressed report can be skipped (an unsuppressed one
# still ends the program, halt_on_error below). Every program links scripts/sanitizer-program.c.
sanitize="-fsanitize=address,undefined,float-cast-overflow -fno-sanitize=vptr"
sanitize+=" -fno-sanitize-recover=undefined,float-cast-overflow -fsanitize-recover=nonnull-attribute"
sanitize+=" -fno-omit-frame-pointer"
mkdir -p "$BUILD_DIR"
cc -O1 -c "$PROJECT_ROOT/scripts/sanitizer-program.c" -o "$BUILD_DIR/sanitizer-program.o"
link="-fsanitize=address,undefined"
exe_link="$link $BUILD_DIR/sanitizer-program.o -Wl,--export-dynamic-symbol=dlclose"
configure_and_build -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DCMAKE_C_FLAGS="$sanitize" -DCMAKE_CXX_FLAGS="$sanitize" \
  -DCMAKE_C_FLAGS_RELWITHDEBINFO="-O1 -g1 -DNDEBUG" -DCMAKE_CXX_FLAGS_RELWITHDEBINFO="-O1 -g1 -DNDEBUG" \
  -DCMAKE_EXE_LINKER_FLAGS="$exe_link" -DCMAKE_SHARED_LINKER_FLAGS="$link" -DCMAKE_MODULE_LINKER_FLAGS="$link" \
  -DTREVIX_TEST_LAUNCHER="$PROJECT_ROOT/scripts/asan-launch.sh" -DTREVIX_TEST_TIMEOUT=1800

# Programs that cannot run under the sanitizers, each with its reason.
declare -A cannot_run=()

# halt_on_error: a program stops at its first report. Initialisation order is checked
# strictly: a global read before it is made is a report. new_delete_type_mismatch is off:
# QtWebEngine frees its page objects through a base class without a virtual destructor
# (QWebEnginePagePrivate::~QWebEnginePagePrivate, all in Qt's own library), and this check
# cannot be suppressed by library. Leaks are reported at the end of each program, except what
# scripts/lsan.supp names (outside the project). Allocation stacks are unwound by frame
# pointers: they end at the first frame inside a library built without them (most of Debian's),
# so a leak inside one shows that library's frames only. For the whole stack, run a program
# with ASAN_OPTIONS=fast_unwind_on_malloc=0, which is several times slower and can hang a
# program whose OpenGL driver compiles code (the unwinder then allocates under its own lock).
# intercept_tls_get_addr is off: this compiler's run-time (GCC 12) takes a thread's dynamic TLS
# block (what a library loaded with dlopen keeps per thread: the browser module's, Qt's
# plug-ins') that the C library happened to allocate 16 bytes into a page for a header of a
# C library older than 2.25, reads a start and a size out of the allocator's own bytes before
# it, and the leak check at the process's end then scans that made-up range and dies ("Tracer
# caught signal 11: addr=<a small number>", "LeakSanitizer has encountered a fatal error"),
# now and then (a Trevix of test_trevix_mainwindow, about one exit in a few dozen under load).
# The blocks are still scanned: the C library's table of
# them is heap memory the thread's own TLS points to.
# Options of your own (ASAN_OPTIONS, LSAN_OPTIONS, UBSAN_OPTIONS) come after these and win.
export ASAN_OPTIONS="halt_on_error=1:detect_leaks=1:check_initialization_order=1:strict_init_order=1:new_delete_type_mismatch=0:intercept_tls_get_addr=0:log_exe_name=1:log_path=$REPORTS/other/report${ASAN_OPTIONS:+:$ASAN_OPTIONS}"
export LSAN_OPTIONS="suppressions=$PROJECT_ROOT/scripts/lsan.supp:print_suppressions=0${LSAN_OPTIONS:+:$LSAN_OPTIONS}"
export UBSAN_OPTIONS="halt_on_error=1:print_stacktrace=1:suppressions=$PROJECT_ROOT/scripts/ubsan.supp:log_exe_name=1:log_path=$REPORTS/other/report${UBSAN_OPTIONS:+:$UBSAN_OPTIONS}"
# The sanitizer's dlopen stands between a program and the loader, which then searches the
# sanitizer's run path instead of the program's: the library the lazy-loading tests build into
# their own folder is found through the library path instead.
export LD_LIBRARY_PATH="$BUILD_DIR/tests/lazylibrary${LD_LIBRARY_PATH:+:$LD_LIBRARY_PATH}"
# OBS Studio is not built with the sanitizers; the module it loads in the in-OBS tests needs
# their run-time as the first library of the program (scripts/obs-headless.sh preloads it, and
# leaves OBS's own leaks unchecked).
TREVIX_OBS_PRELOAD="$(gcc -print-file-name=libasan.so)"
export TREVIX_OBS_PRELOAD
export TREVIX_SANITIZER_REPORTS="$REPORTS"
# Sanitized programs run several times slower: the tests' waits get longer limits (a wait still
# ends as soon as what it waits for happens).
export TREVIX_TEST_WAIT_FACTOR="${TREVIX_TEST_WAIT_FACTOR:-4}"
rm -rf "$REPORTS"
mkdir -p "$REPORTS/other"

start_test_servers

exclude=()
if [ "${#cannot_run[@]}" -gt 0 ]; then
  exclude=(-E "^($(IFS='|'; echo "${!cannot_run[*]}"))\$")
fi
status=0
ctest --test-dir "$BUILD_DIR" --output-on-failure --parallel "$TEST_JOBS" --output-junit "$REPORTS/results.xml" \
  "${exclude[@]}" "$@" || status=$?
list_skipped_cases

# Each program's result: what ctest said, failed as well when a report of it (or of a process
# it started) appeared.
echo
echo "Programs under AddressSanitizer and UndefinedBehaviorSanitizer:"
summary=$(python3 - "$REPORTS" <<'PY'
import os, sys, xml.etree.ElementTree as ET
reports = sys.argv[1]
results = {}
for case in ET.parse(os.path.join(reports, "results.xml")).getroot().iter("testcase"):
    results[case.get("name")] = case.get("status")
def reports_of(name):
    folder = os.path.join(reports, name)
    return sorted(f for f in os.listdir(folder) if f.startswith("report")) if os.path.isdir(folder) else []
names = sorted(set(results) | {n for n in os.listdir(reports) if reports_of(n)})
bad = False
for name in names:
    found = reports_of(name)
    status = results.get(name, "not in ctest")
    if found:
        line = "failed: %d report(s): %s" % (len(found), ", ".join(os.path.join(name, f) for f in found))
    elif status == "run":
        line = "passed"
    elif status == "notrun":
        line = "failed: not run"
    else:
        line = "failed"
    bad |= line != "passed"
    print("  %-45s %s" % (name, line))
print("BAD" if bad else "GOOD")
PY
)
printf '%s\n' "$summary" | sed '$d'
for name in "${!cannot_run[@]}"; do
  printf '  %-45s cannot run under the sanitizers: %s\n' "$name" "${cannot_run[$name]}"
done
if [ "$(printf '%s\n' "$summary" | tail -1)" = BAD ]; then
  [ "$status" -ne 0 ] || status=1
  echo
  echo "Reports are in $REPORTS/<program>/ (\"other\": ctest's own checks)."
fi
exit "$status"
