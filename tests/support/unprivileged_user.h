#pragma once
// Test steps with the rights of an ordinary user, so that permission checks apply also when the
// tests run as root (who may open a write-protected file for writing).

#include <grp.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <functional>

constexpr uid_t UnprivilegedUserId = 65534;  // nobody

// Runs `steps` as an ordinary user: when this process is root, in a child process that has
// dropped to user and group 65534; otherwise in this process as it is. Returns what `steps`
// returns, false when the child could not be made or did not end normally. `steps` reports by
// its result, not by the test framework's checks, whose failures a child would lose.
inline bool AsUnprivilegedUser(const std::function<bool()>& steps)
{
    if (geteuid() != 0) return steps();
    const pid_t child = fork();
    if (child < 0) return false;
    if (child == 0) {
        const bool ok = setgroups(0, nullptr) == 0 && setgid(UnprivilegedUserId) == 0 &&
                        setuid(UnprivilegedUserId) == 0 && steps();
        _exit(ok ? 0 : 1);
    }
    int status = 0;
    while (waitpid(child, &status, 0) < 0 && errno == EINTR) {}
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

// Makes `path` belong to the user AsUnprivilegedUser runs as (already so when that is this
// process's own user).
inline bool GiveToUnprivilegedUser(const std::filesystem::path& path)
{
    return geteuid() != 0 || chown(path.c_str(), UnprivilegedUserId, UnprivilegedUserId) == 0;
}
