/*
 * Tests for writing key=value entries into an INI-style profile file, one key at a time with
 * WritePrivateProfileString or as a batch with WritePrivateProfileStrings. They cover creating the
 * file, updating it in place, rejecting names or values that would break its layout, and leaving
 * the old file and no temporary behind when a write fails. Each test works in its own temporary
 * folder holding ztarn.ini. Put and Get read and write that file raw, so the expected text is
 * compared byte for byte, and the CRLF line ends written in are expected back as LF.
 */
#include "platform/sys/profile.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <sys/stat.h>

namespace fs = std::filesystem;

namespace {

class ProfileTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Each test gets a folder of its own, named by process id and test name, cleared of
        // anything a crashed run left behind.
        dir = fs::temp_directory_path() /
              ("ztarn_profile_" + std::to_string(::getpid()) + "_" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir);
        fs::create_directories(dir);
        file = (dir / "ztarn.ini").string();
    }
    void TearDown() override
    {
        // Owner rights are restored first because one test makes the folder read-only, which would
        // stop remove_all from deleting the entries inside it.
        fs::permissions(dir, fs::perms::owner_all);
        fs::remove_all(dir);
    }
    void Put(const std::string& text) { std::ofstream(file, std::ios::binary) << text; }
    std::string Get() const
    {
        std::ifstream in(file, std::ios::binary);
        std::ostringstream s;
        s << in.rdbuf();
        return s.str();
    }
    fs::path dir;
    std::string file;
};

TEST_F(ProfileTest, CreatesMissingFileWithSectionAndKey)
{
    ASSERT_TRUE(WritePrivateProfileString("D3DRMDevice", "Dither", "0", file));
    ASSERT_TRUE(WritePrivateProfileString("D3DRMDevice", "Shades", "32", file));
    ASSERT_TRUE(WritePrivateProfileString("LefPort", "Field", "6", file));
    // The second key joins the existing section, and a section that is missing is appended with
    // its header at the end of the file.
    EXPECT_EQ(Get(), "[D3DRMDevice]\nDither=0\nShades=32\n[LefPort]\nField=6\n");
}

TEST_F(ProfileTest, UpdatesOneKeyAndKeepsEverythingElse)
{
    Put("; saved settings\r\n[D3DRMDevice]\r\nDither=1\r\nShades=16\r\n\r\n[RenderStates]\r\n"
        "D3DRENDERSTATE_ZENABLE=0\r\n");
    // Names compare without regard to case; the key keeps its place.
    ASSERT_TRUE(WritePrivateProfileString("d3drmdevice", "SHADES", "64", file));
    // A new key goes after the last line of its section, before the blank line.
    ASSERT_TRUE(WritePrivateProfileString("D3DRMDevice", "Quality", "137", file));
    // Every CRLF comes back as LF, the comment line and the blank line are kept, and the updated
    // key takes the spelling given in the call (SHADES).
    EXPECT_EQ(Get(), "; saved settings\n[D3DRMDevice]\nDither=1\nSHADES=64\nQuality=137\n\n[RenderStates]\n"
                     "D3DRENDERSTATE_ZENABLE=0\n");
}

TEST_F(ProfileTest, RejectsTextThatWouldBreakTheFileStructure)
{
    Put("[A]\nk=v\n");
    // Each rejected call carries one fault: a line break in the value, ']' in the section, '=' in
    // the key, or an empty section. None of them may touch the file.
    EXPECT_FALSE(WritePrivateProfileString("A", "k", "two\nlines", file));
    EXPECT_FALSE(WritePrivateProfileString("A]", "k", "v", file));
    EXPECT_FALSE(WritePrivateProfileString("A", "k=x", "v", file));
    EXPECT_FALSE(WritePrivateProfileString("", "k", "v", file));
    EXPECT_EQ(Get(), "[A]\nk=v\n");
}

TEST_F(ProfileTest, ABatchWritesWhatItsKeysOneByOneWouldWrite)
{
    const std::string old = "; saved settings\r\n[D3DRMDevice]\r\nDither=1\r\n\r\n[RenderStates]\r\nA=1\r\n";
    const std::vector<TProfileEntry> entries = {
        {"D3DRMDevice", "Dither", "0"},  {"d3drmdevice", "Shades", "32"}, {"LefPort", "Front", "0.5"},
        {"RenderStates", "B", "2"},      {"LEFPORT", "front", "1"},       {" Padded ", "k", "v"},
        {"Padded", " k ", "w"},          {"New", "Key", ""},
    };
    Put(old);
    // The same entries written one call at a time give the reference text for the batch.
    for (const TProfileEntry& e : entries) ASSERT_TRUE(WritePrivateProfileString(e.Section, e.Key, e.Value, file));
    const std::string oneByOne = Get();
    Put(old);
    ASSERT_TRUE(WritePrivateProfileStrings(entries, file));
    EXPECT_EQ(Get(), oneByOne);
    // LEFPORT/front lands in the LefPort section made earlier and replaces Front under the later
    // key spelling. Padded and " k " match " Padded " and k, so spaces around names are ignored
    // when comparing.
    EXPECT_EQ(Get(), "; saved settings\n[D3DRMDevice]\nDither=0\nShades=32\n\n[RenderStates]\nA=1\nB=2\n"
                     "[LefPort]\nfront=1\n[ Padded ]\n k =w\n[New]\nKey=\n");
}

TEST_F(ProfileTest, ABatchWithAnEntryThatCannotBeWrittenWritesNone)
{
    Put("[A]\nk=old\n");
    // The second entry's section contains ']', so the whole batch is refused and even the valid
    // first entry is not written.
    EXPECT_FALSE(WritePrivateProfileStrings({{"A", "k", "new"}, {"B]", "k", "v"}, {"C", "k", "v"}}, file));
    EXPECT_EQ(Get(), "[A]\nk=old\n");
}

TEST(ProfileNames, ASectionNameIsOneThatReadsBack)
{
    // '[', '=' and surrounding spaces are allowed in a section name. A ']', a line break, or a
    // name that is empty or blank is rejected.
    for (const char* name : {"LefPort", "RighPort", "[odd", "a=b", " padded ", "x"})
        EXPECT_TRUE(IsProfileSectionName(name)) << name;
    for (const char* name : {"Left]Port", "Two\nLines", "Car\rReturn", "  ", "\t", ""})
        EXPECT_FALSE(IsProfileSectionName(name)) << name;
}

TEST_F(ProfileTest, FailsOnUnwritableFolderAndLeavesOldFile)
{
    Put("[A]\nk=old\n");
    // Making the folder read-only stops a temporary from being created or renamed there, while the
    // old file stays readable.
    fs::permissions(dir, fs::perms::owner_read | fs::perms::owner_exec);
    if (::access(dir.c_str(), W_OK) == 0) GTEST_SKIP() << "running with rights that ignore permissions";
    EXPECT_FALSE(WritePrivateProfileString("A", "k", "new", file));
    EXPECT_EQ(Get(), "[A]\nk=old\n");
    // Only ztarn.ini may remain in the folder.
    EXPECT_EQ(std::distance(fs::directory_iterator(dir), fs::directory_iterator()), 1) << "no temporary left";
}

TEST_F(ProfileTest, FailsWhenTheNameIsAFolderAndLeavesNoTemporary)
{
    fs::create_directory(dir / "sub.ini");
    // A folder standing in the file's place must be refused and left as a folder, with nothing
    // else created beside it.
    EXPECT_FALSE(WritePrivateProfileString("A", "k", "v", (dir / "sub.ini").string()));
    EXPECT_TRUE(fs::is_directory(dir / "sub.ini"));
    EXPECT_EQ(std::distance(fs::directory_iterator(dir), fs::directory_iterator()), 1);
}

TEST_F(ProfileTest, FailsOnMissingFolder)
{
    EXPECT_FALSE(WritePrivateProfileString("A", "k", "v", (dir / "missing" / "x.ini").string()));
}

}  // namespace
