/*
 * Bounds one thumbnail run by time and, outside sanitized builds, by address space.
 * DefaultThumbnailLimits takes the time from the environment when it parses as a whole number from
 * 1 to 600000. ApplyThumbnailLimits routes both the wall-clock alarm and the processor-time signal
 * to GiveUp, then caps processor time and address space, and arms a one-shot timer last. Every
 * limit counts from that call, so it must come before the work it bounds.
 */
#include "viewer/thumbnail_limits.h"

#include <csignal>
#include <cstdlib>
#include <cstring>
#include <sys/resource.h>
#include <sys/time.h>
#include <unistd.h>

namespace {

void GiveUp(int)
{
    // A picture being written has no name yet: ending here leaves no file.
    static const char message[] = "ztarn-view: the thumbnail took longer than its time limit\n";
    // write and _exit may be called from a signal handler, unlike stdio and exit; sizeof - 1
    // leaves out the terminating null.
    [[maybe_unused]] const ssize_t ignored = write(STDERR_FILENO, message, sizeof message - 1);
    _exit(kLimitExitCode);
}

bool SanitizedBuild()
{
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
    return true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(thread_sanitizer) || __has_feature(memory_sanitizer)
    return true;
#else
    return false;
#endif
#else
    return false;
#endif
}

} // namespace

TThumbnailLimits DefaultThumbnailLimits()
{
    TThumbnailLimits limits;
    if (const char* text = std::getenv("ZTARN_VIEW_THUMBNAIL_MS")) {
        char* end = nullptr;
        const long value = std::strtol(text, &end, 10);
        // The whole text must parse: "250ms" stops at 'm' and is ignored, as is anything outside
        // 1..600000; either way the 5000 ms default stays.
        if (end != text && *end == '\0' && value > 0 && value <= 600000) limits.Milliseconds = static_cast<int>(value);
    }
    if (!SanitizedBuild()) limits.AddressBytes = 2ULL << 30;
    return limits;
}

bool ApplyThumbnailLimits(const TThumbnailLimits& limits)
{
    struct sigaction action {};
    action.sa_handler = GiveUp;
    sigemptyset(&action.sa_mask);
    // Failing to install either handler returns before any limit is set.
    if (sigaction(SIGALRM, &action, nullptr) != 0 || sigaction(SIGXCPU, &action, nullptr) != 0) return false;

    // Processor time: all threads together may use the cores for the whole wall-clock limit;
    // the hard limit (one second on) ends the process should the handler not run.
    const rlim_t seconds = static_cast<rlim_t>((limits.Milliseconds + 999) / 1000);
    rlimit cpu {};
    if (getrlimit(RLIMIT_CPU, &cpu) != 0) return false;
    // Example: 5000 ms rounds up to 5 s, so the soft limit is 10 s and the hard limit 11 s.
    const rlim_t wantedSoft = 2 * seconds;
    // Only ever lowers: a hard limit already at or below wantedSoft + 1 is kept, and the soft
    // limit goes one second under it so SIGXCPU still comes before the kill.
    if (cpu.rlim_max == RLIM_INFINITY || cpu.rlim_max > wantedSoft + 1) {
        cpu.rlim_cur = wantedSoft;
        cpu.rlim_max = wantedSoft + 1;
    } else {
        cpu.rlim_cur = cpu.rlim_max > 0 ? cpu.rlim_max - 1 : 0;
    }
    if (setrlimit(RLIMIT_CPU, &cpu) != 0) return false;

    if (limits.AddressBytes > 0) {
        rlimit space {};
        if (getrlimit(RLIMIT_AS, &space) != 0) return false;
        // An existing smaller soft limit is kept; the hard limit is left as it is.
        if (space.rlim_cur == RLIM_INFINITY || space.rlim_cur > limits.AddressBytes) {
            space.rlim_cur = limits.AddressBytes;
            if (setrlimit(RLIMIT_AS, &space) != 0) return false;
        }
    }

    itimerval timer {};
    timer.it_value.tv_sec = limits.Milliseconds / 1000;
    // it_interval stays zero, so the timer fires once; 2500 ms gives 2 s and 500000 µs.
    timer.it_value.tv_usec = static_cast<suseconds_t>(limits.Milliseconds % 1000) * 1000;
    return setitimer(ITIMER_REAL, &timer, nullptr) == 0;
}
