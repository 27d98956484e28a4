#pragma once
// The sanitizers' settings of every test program and of the benchmark program, whoever starts
// it: ctest, a developer or a debugger (options in the environment still win). Each program
// includes this in exactly one of its files.
//
// Leak checks do not follow calls for the thread-local storage of loaded libraries: under some
// locales (de_DE.UTF-8 among them) the checker otherwise reads a made-up block of that storage
// at exit and crashes there, failing a process whose tests all passed. Without following them,
// that storage is only not searched for pointers.
//
// The suppressed leaks are inside system libraries that Qt loads (fonts, platform plugins) and
// Mesa's off-screen renderer, the benchmarks' reference, which keeps a few blocks past its
// context; none is ours.

extern "C" const char* __asan_default_options() { return "detect_leaks=1:abort_on_error=0:intercept_tls_get_addr=0"; }

// A data race or a lock-order inversion that ThreadSanitizer reports fails the program at once.
extern "C" const char* __tsan_default_options() { return "halt_on_error=1:second_deadlock_stack=1"; }

extern "C" const char* __lsan_default_suppressions()
{
    return "leak:libfontconfig\n"
           "leak:libQt6Gui\n"
           "leak:libQt6Core\n"
           "leak:libQt6Widgets\n"
           "leak:libdbus\n"
           "leak:libglib\n"
           "leak:libOSMesa\n";
}
