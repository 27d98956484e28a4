// The all-or-nothing file write: links, owner and mode, write protection, and what is left
// behind when it fails.
#include "platform/sys/file_replace.h"

#include "tests/support/unprivileged_user.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>

#include <cerrno>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace fs = std::filesystem;

namespace {

// Get reads the whole file as bytes. If the file could not be opened, the stream is in a failed
// state and the marker "<missing>" is returned, so an absent file never compares equal to an empty
// one.
std::string Get(const fs::path& file)
{
    std::ifstream in(file, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return in ? s.str() : "<missing>";
}

// Put creates or truncates the file and writes text in binary mode. The temporary stream is closed
// at the end of the statement, so the bytes are in the file before the next line runs.
void Put(const fs::path& file, const std::string& text) { std::ofstream(file, std::ios::binary) << text; }

// If stat fails, a non-fatal failure naming the path is recorded and a zeroed struct is returned,
// so the caller's checks fail instead of reading garbage.
struct stat StatusOf(const fs::path& file)
{
    struct stat st {};
    EXPECT_EQ(stat(file.c_str(), &st), 0) << file;
    return st;
}

class FileReplaceTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Each test gets its own folder, named by process id and test name, so concurrent runs and
        // sibling tests do not share files. Anything a crashed earlier run left there is removed
        // first.
        dir = fs::temp_directory_path() /
              ("ztarn_replace_" + std::to_string(::getpid()) + "_" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir);
        fs::create_directories(dir);
    }
    void TearDown() override { fs::remove_all(dir); }

    // Counts only the direct entries of a folder, with links counted as entries and not followed.
    // The tests use it to prove no temporary file was left beside the target.
    std::size_t EntriesIn(const fs::path& folder) const
    {
        return static_cast<std::size_t>(std::distance(fs::directory_iterator(folder), fs::directory_iterator()));
    }

    fs::path dir;
};

TEST_F(FileReplaceTest, LinksAreFollowedToTheFileTheyLeadToAndStayLinks)
{
    // abs -> (absolute) a -> (relative) links/b -> (relative to links/) ../real/settings.ini
    fs::create_directory(dir / "real");
    fs::create_directory(dir / "links");
    Put(dir / "real" / "settings.ini", "old");
    fs::create_symlink("../real/settings.ini", dir / "links" / "b");
    fs::create_symlink("links/b", dir / "a");
    // The outer link holds an absolute path while the inner ones are relative, each resolved
    // against the folder of the link that holds it, so the chain mixes both kinds.
    fs::create_symlink(dir / "a", dir / "abs");

    // Success here means only real/settings.ini changed. The checks that follow confirm that every
    // link still holds its own target text and was not turned into a regular file.
    ASSERT_TRUE(ReplaceFileAtomically((dir / "abs").string(), "new"));
    EXPECT_EQ(Get(dir / "real" / "settings.ini"), "new");
    EXPECT_EQ(fs::read_symlink(dir / "abs"), dir / "a");
    EXPECT_EQ(fs::read_symlink(dir / "a"), "links/b");
    EXPECT_EQ(fs::read_symlink(dir / "links" / "b"), "../real/settings.ini");
    // A temporary made next to the resolved file would show up in real/ as a second entry.
    EXPECT_EQ(EntriesIn(dir / "real"), 1u) << "no temporary left";

    // A link to a file not made yet makes it where the link points.
    fs::create_symlink("real/later.ini", dir / "dangling");
    // The link's target does not exist yet, so the file must be created at real/later.ini while
    // the link itself stays a link.
    ASSERT_TRUE(ReplaceFileAtomically((dir / "dangling").string(), "made"));
    EXPECT_TRUE(fs::is_symlink(dir / "dangling"));
    EXPECT_EQ(Get(dir / "real" / "later.ini"), "made");

    // A loop of links leads nowhere.
    fs::create_symlink("loop2", dir / "loop1");
    fs::create_symlink("loop1", dir / "loop2");
    // loop1 and loop2 point at each other, so resolution never reaches a file. The call must fail
    // and leave loop1 a link.
    EXPECT_FALSE(ReplaceFileAtomically((dir / "loop1").string(), "x"));
    EXPECT_TRUE(fs::is_symlink(fs::symlink_status(dir / "loop1")));
    // Seven entries are expected: real, links, a, abs, dangling, loop1 and loop2. Any more would
    // be a leftover temporary.
    EXPECT_EQ(EntriesIn(dir), 7u) << "no temporary left";
}

TEST_F(FileReplaceTest, AnExistingFileKeepsItsModeOwnerAndGroup)
{
    // As root, GiveToUnprivilegedUser hands the file to another account, so the expected uid and
    // gid switch to UnprivilegedUserId. Otherwise the file stays the caller's.
    const bool root = geteuid() == 0;
    // The three modes differ in group, other and execute bits, so a replacement that took some
    // fixed creation mode would fail on at least one of them.
    for (const mode_t mode : {0600, 0640, 0751}) {
        const fs::path file = dir / ("mode" + std::to_string(mode));
        Put(file, "old");
        ASSERT_EQ(chmod(file.c_str(), mode), 0);
        ASSERT_TRUE(GiveToUnprivilegedUser(file));  // another owner when this process is root
        ASSERT_TRUE(ReplaceFileAtomically(file.string(), "new")) << mode;
        const struct stat st = StatusOf(file);
        EXPECT_EQ(Get(file), "new");
        // Masking with 07777 drops the file-type bits of st_mode and keeps the permission, setuid,
        // setgid and sticky bits.
        EXPECT_EQ(st.st_mode & 07777, mode);
        EXPECT_EQ(st.st_uid, root ? UnprivilegedUserId : geteuid());
        EXPECT_EQ(st.st_gid, root ? UnprivilegedUserId : getegid());
    }
}

TEST_F(FileReplaceTest, AFileTheUserMayNotGiveAwayBecomesTheirsWithItsMode)
{
    if (geteuid() != 0) GTEST_SKIP() << "needs a file of another user, which only root can make";
    const fs::path file = dir / "shared.ini";
    Put(file, "old");
    ASSERT_EQ(chmod(file.c_str(), 0666), 0);  // root's, writable by all
    // The folder is opened to everyone so the unprivileged user may add and rename entries in it.
    // The file itself is writable by all but owned by root.
    ASSERT_EQ(chmod(dir.c_str(), 0777), 0);
    // The unprivileged user cannot give the new file to root, so the result is owned by that user
    // but keeps the old file's mode 0666.
    EXPECT_TRUE(AsUnprivilegedUser([&] { return ReplaceFileAtomically(file.string(), "new"); }));
    const struct stat st = StatusOf(file);
    EXPECT_EQ(Get(file), "new");
    EXPECT_EQ(st.st_mode & 07777, 0666u);
    EXPECT_EQ(st.st_uid, UnprivilegedUserId);
}

TEST_F(FileReplaceTest, ANewFileGetsTheModeOpenGivesUnderTheUmask)
{
    // Worked examples: mask 027 gives 0666 & ~027 = 0640, mask 077 gives 0600, and mask 0 leaves
    // 0666.
    for (const mode_t mask : {022, 077, 0, 027, 002}) {
        const mode_t old = umask(mask);
        const fs::path byOpen = dir / ("open" + std::to_string(mask));
        // A file made by a plain open with mode 0666 under the same mask is the reference that the
        // replaced file's mode must match.
        const int fd = open(byOpen.c_str(), O_WRONLY | O_CREAT | O_EXCL, 0666);
        ASSERT_GE(fd, 0);
        close(fd);
        const fs::path file = dir / ("new" + std::to_string(mask));
        const bool written = ReplaceFileAtomically(file.string(), "text");
        // The old mask is restored before any ASSERT, since a failing ASSERT returns at once and
        // would leave the process mask changed for later tests.
        umask(old);
        ASSERT_TRUE(written);
        EXPECT_EQ(StatusOf(file).st_mode & 07777, StatusOf(byOpen).st_mode & 07777) << "umask " << mask;
        EXPECT_EQ(StatusOf(file).st_mode & 07777, 0666u & ~mask);
    }
}

TEST_F(FileReplaceTest, AWriteProtectedFileIsRefusedAsOpeningItForWritingWould)
{
    // This process: replaced exactly when it may open the file for writing (root may).
    const fs::path own = dir / "own.ini";
    Put(own, "old");
    ASSERT_EQ(chmod(own.c_str(), 0444), 0);
    // Whether a 0444 file can be opened for writing depends on the process's rights, so the test
    // probes it rather than assuming an answer.
    const int fd = open(own.c_str(), O_WRONLY);
    const bool mayOpen = fd >= 0;
    if (fd >= 0) close(fd);
    EXPECT_EQ(ReplaceFileAtomically(own.string(), "new"), mayOpen);
    EXPECT_EQ(Get(own), mayOpen ? "new" : "old");
    // Whatever the outcome, the file's mode stays 0444.
    EXPECT_EQ(StatusOf(own).st_mode & 07777, 0444u);

    // An ordinary user: their own write-protected file, and their writable file in a folder they
    // may not write, are refused and stay whole; their writable file is replaced.
    const fs::path theirs = dir / "theirs";
    const fs::path closed = dir / "closed";
    fs::create_directory(theirs);
    fs::create_directory(closed);
    ASSERT_TRUE(GiveToUnprivilegedUser(theirs));
    const fs::path locked = theirs / "locked.ini";
    const fs::path writable = theirs / "writable.ini";
    const fs::path inClosed = closed / "settings.ini";
    for (const auto& file : {locked, writable, inClosed}) {
        Put(file, "old");
        ASSERT_TRUE(GiveToUnprivilegedUser(file));
    }
    ASSERT_EQ(chmod(locked.c_str(), 0444), 0);
    // With closed at 0555, no entry can be added or renamed there without special rights, even
    // though inClosed itself is the user's and writable.
    ASSERT_EQ(chmod(closed.c_str(), 0555), 0);
    EXPECT_TRUE(AsUnprivilegedUser([&] {
        // If the user can still write to a 0555 folder, permissions are being ignored, and the
        // lambda reports success without testing anything.
        if (access(closed.c_str(), W_OK) == 0) return true;  // rights that ignore permissions
        return !ReplaceFileAtomically(locked.string(), "new") && !ReplaceFileAtomically(inClosed.string(), "new") &&
               ReplaceFileAtomically(writable.string(), "new");
    }));
    // The folder is reopened before the checks below read and count its entries.
    ASSERT_EQ(chmod(closed.c_str(), 0755), 0);
    if (geteuid() == 0 || access(closed.c_str(), W_OK) != 0) {
        EXPECT_EQ(Get(locked), "old");
        EXPECT_EQ(Get(inClosed), "old");
        EXPECT_EQ(Get(writable), "new");
        // theirs holds only locked.ini and writable.ini and closed holds only settings.ini, so any
        // extra entry would be a temporary.
        EXPECT_EQ(EntriesIn(theirs), 2u) << "no temporary left";
        EXPECT_EQ(EntriesIn(closed), 1u);
    }
}

TEST_F(FileReplaceTest, NothingIsLeftBehindWhateverFails)
{
    const fs::path file = dir / "ztarn.ini";
    Put(file, "old");
    fs::create_directory(dir / "folder.ini");
    // A folder and a named pipe stand where the target file would go; both must be refused and
    // left as they are.
    ASSERT_EQ(mkfifo((dir / "pipe.ini").c_str(), 0644), 0);
    // Each case pairs a bad name with the errno the call must leave behind, so a caller can tell
    // why it failed.
    const struct Case {
        fs::path Name;
        const char* What;
        int Error;  // what errno says then
    } cases[] = {
        {dir / "folder.ini", "a folder in the file's place", EISDIR},
        {dir / "pipe.ini", "a named pipe in the file's place", EINVAL},
        {dir / "missing" / "x.ini", "a missing folder", ENOENT},
        {file / "below", "a file taken for a folder", ENOTDIR},
        {"", "no name", ENOENT},
    };
    for (const Case& c : cases) {
        // errno is cleared first so that a value left over from an earlier call cannot make the
        // check pass.
        errno = 0;
        EXPECT_FALSE(ReplaceFileAtomically(c.Name.string(), "new")) << c.What;
        EXPECT_EQ(errno, c.Error) << c.What;
    }
    // Three entries are expected: ztarn.ini, folder.ini and pipe.ini. The failing calls must
    // create nothing.
    EXPECT_EQ(EntriesIn(dir), 3u);

    // Beyond the file-size limit: the process ignores SIGXFSZ, goes on, and reports the failure.
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // The default action of SIGXFSZ ends the process, so once it is restored only
        // IgnoreFileSizeLimitSignal can keep the child alive when a write passes the limit.
        std::signal(SIGXFSZ, SIG_DFL);
        IgnoreFileSizeLimitSignal();
        // A 2-byte soft and hard limit is exceeded by the 21-byte text, both when replacing
        // ztarn.ini and when creating new.ini.
        const rlimit limit{2, 2};
        setrlimit(RLIMIT_FSIZE, &limit);
        const bool refused = !ReplaceFileAtomically(file.string(), "longer than the limit") &&
                             !ReplaceFileAtomically((dir / "new.ini").string(), "longer than the limit");
        // _exit skips the atexit handlers and stream flushes that the forked child inherited from
        // the test runner.
        _exit(refused ? 0 : 1);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    // A child killed by SIGXFSZ counts as signalled rather than exited, and the message then names
    // the signal.
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0)
        << (WIFSIGNALED(status) ? "killed by signal " + std::to_string(WTERMSIG(status)) : "exit status");
    EXPECT_EQ(Get(file), "old");
    EXPECT_EQ(EntriesIn(dir), 3u) << "no temporary left";
}

}  // namespace
