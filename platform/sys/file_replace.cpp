#include "platform/sys/file_replace.h"

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <fcntl.h>
#include <filesystem>
#include <random>
#include <sys/stat.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

constexpr int MaxLinksFollowed = 40;  // as many as the kernel follows in one path
constexpr int MaxNameAttempts = 100;
constexpr std::size_t MaxNameKept = 200;  // of the file's name in a temporary name, below NAME_MAX

// The file a write to `fileName` ends in: symbolic links at the name followed, a relative one
// from its own folder. A name that does not exist (also the end of a dangling link) is where the
// file will be made. False for a loop of links or a link that cannot be read.
bool FollowLinks(const std::string& fileName, fs::path& target)
{
    target = fileName;
    for (int followed = 0; followed < MaxLinksFollowed; ++followed) {
        std::error_code error;
        if (!fs::is_symlink(fs::symlink_status(target, error))) return true;
        const fs::path link = fs::read_symlink(target, error);
        if (error) {
            errno = error.value();
            return false;
        }
        target = link.is_absolute() ? link : target.parent_path() / link;
    }
    errno = ELOOP;
    return false;
}

// Removes a temporary file after a failure, leaving errno as the failure set it.
void RemoveAfterFailure(const std::string& name)
{
    const int error = errno;
    unlink(name.c_str());
    errno = error;
}

fs::path FolderOf(const fs::path& target)
{
    return target.has_parent_path() ? target.parent_path() : fs::path(".");
}

struct TOldFile {
    bool Exists = false;
    struct stat Status {};
};

// What is at `target` now. Refuses what opening it for writing would refuse, and anything that
// is not a regular file (which a rename would put aside for good).
bool CheckTarget(const fs::path& target, TOldFile& old)
{
    if (stat(target.c_str(), &old.Status) != 0) return errno == ENOENT;
    if (!S_ISREG(old.Status.st_mode)) {
        errno = S_ISDIR(old.Status.st_mode) ? EISDIR : EINVAL;
        return false;
    }
    const int fd = open(target.c_str(), O_WRONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) return false;
    close(fd);
    old.Exists = true;
    return true;
}

// A name beside `target` for the temporary file: the file's name and six random characters.
std::string TemporaryName(const fs::path& target)
{
    static constexpr char Letters[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    thread_local std::mt19937 random{std::random_device{}()};
    std::uniform_int_distribution<std::size_t> pick(0, sizeof Letters - 2);
    std::string name = target.filename().string().substr(0, MaxNameKept) + ".";
    for (int i = 0; i < 6; ++i) name += Letters[pick(random)];
    return (target.parent_path() / name).string();
}

// Gives the new file the old one's owner, group and mode, then writes text and syncs it. A
// process that may not give the file away (EPERM) keeps it as its own.
bool Fill(int fd, const TOldFile& old, std::string_view text)
{
    if (old.Exists) {
        if (fchown(fd, old.Status.st_uid, old.Status.st_gid) != 0 && errno != EPERM) return false;
        if (fchmod(fd, old.Status.st_mode & 07777) != 0) return false;
    }
    std::size_t written = 0;
    while (written < text.size()) {
        const ssize_t n = write(fd, text.data() + written, text.size() - written);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        written += static_cast<std::size_t>(n);
    }
    return fsync(fd) == 0;
}

// Puts the written temporary file in the place of `target`, and the change of the folder on disk.
bool MoveInPlace(const std::string& tempName, const fs::path& target)
{
    if (std::rename(tempName.c_str(), target.c_str()) != 0) {
        RemoveAfterFailure(tempName);
        return false;
    }
    const int folder = open(FolderOf(target).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (folder >= 0) {
        fsync(folder);  // the new content is in place either way; some file systems cannot sync a folder
        close(folder);
    }
    return true;
}

enum class TOutcome { Done, Failed, Unsupported };

// Gives the unnamed file `fd` a fresh temporary name beside `target`; 0 or the error.
int LinkUnnamed(int fd, const fs::path& target, std::string& tempName)
{
    const std::string procName = "/proc/self/fd/" + std::to_string(fd);
    for (int attempt = 0; attempt < MaxNameAttempts; ++attempt) {
        tempName = TemporaryName(target);
        if (linkat(fd, "", AT_FDCWD, tempName.c_str(), AT_EMPTY_PATH) == 0) return 0;
        if (errno == EEXIST) continue;
        // Naming a file by its descriptor alone takes a privilege; its /proc name does not.
        if (linkat(AT_FDCWD, procName.c_str(), AT_FDCWD, tempName.c_str(), AT_SYMLINK_FOLLOW) == 0) return 0;
        if (errno != EEXIST) return errno;
    }
    return EEXIST;
}

// The file is written without a name, so that nothing is left when the process ends halfway,
// and named only to be renamed at once.
TOutcome ReplaceThroughUnnamedFile(const fs::path& target, const TOldFile& old, std::string_view text)
{
    const int fd = open(FolderOf(target).c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC, 0666);
    if (fd < 0)
        return errno == EOPNOTSUPP || errno == EISDIR || errno == EINVAL ? TOutcome::Unsupported : TOutcome::Failed;
    if (!Fill(fd, old, text)) {
        close(fd);
        return TOutcome::Failed;
    }
    std::string tempName;
    const int linkError = LinkUnnamed(fd, target, tempName);
    close(fd);
    // A real fault (a full disk) fails the named way again; a missing /proc does not.
    if (linkError != 0) return TOutcome::Unsupported;
    return MoveInPlace(tempName, target) ? TOutcome::Done : TOutcome::Failed;
}

bool ReplaceThroughNamedFile(const fs::path& target, const TOldFile& old, std::string_view text)
{
    std::string tempName;
    int fd = -1;
    for (int attempt = 0; fd < 0 && attempt < MaxNameAttempts; ++attempt) {
        tempName = TemporaryName(target);
        fd = open(tempName.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd < 0 && errno != EEXIST) return false;
    }
    if (fd < 0) return false;
    const bool filled = Fill(fd, old, text);
    if (close(fd) != 0 || !filled) {
        RemoveAfterFailure(tempName);
        return false;
    }
    return MoveInPlace(tempName, target);
}

}  // namespace

bool ReplaceFileAtomically(const std::string& fileName, std::string_view text)
{
    fs::path target;
    TOldFile old;
    if (fileName.empty()) {
        errno = ENOENT;
        return false;
    }
    if (!FollowLinks(fileName, target) || !CheckTarget(target, old)) return false;
    const TOutcome unnamed = ReplaceThroughUnnamedFile(target, old, text);
    if (unnamed != TOutcome::Unsupported) return unnamed == TOutcome::Done;
    return ReplaceThroughNamedFile(target, old, text);
}

void IgnoreFileSizeLimitSignal() { std::signal(SIGXFSZ, SIG_IGN); }
