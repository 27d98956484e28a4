#pragma once
// Bounds on a thumbnail's making: file managers run thumbnailers unasked on every file of a
// folder, so one file must not take long or take much memory whatever it holds. Past the time
// limit (wall clock, and processor time as a second guard) the process removes its partial
// output and ends with exit status kLimitExitCode; past the memory limit an allocation fails,
// which the caller reports as a failure.

constexpr int kLimitExitCode = 3;

struct TThumbnailLimits {
    int Milliseconds = 5000;
    // Address space the process may take; 0 leaves it unbounded (sanitized builds, whose
    // shadow memory needs far more address space than the program).
    unsigned long long AddressBytes = 0;
};

// The limits: 5 s and 2 GiB of address space by default; ZTARN_VIEW_THUMBNAIL_MS sets the
// time (for tests and for slow machines).
TThumbnailLimits DefaultThumbnailLimits();

// Sets the limits on this process from now on. False when the system refused one.
bool ApplyThumbnailLimits(const TThumbnailLimits& limits);
