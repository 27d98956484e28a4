/*
 * Tests the two INI writers through the text they leave on disk. TIniFile puts each key in the
 * file as soon as it is written. TMemIniFile holds written keys in memory until UpdateFile, then
 * writes them all at once. Both raise EIniFileException with "Unable to write to " and the file's
 * path when a write fails. A failing TMemIniFile leaves the file's old contents and no extra file
 * in its folder. WriteAll, ReadAll and UpdateMessage are small helpers that keep the tests
 * themselves to setup and expectations.
 */
#include "platform/ui/exceptions.h"
#include "platform/ui/ini_file.h"
#include "tests/support/unprivileged_user.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <sys/stat.h>

namespace {

// A boolean, an integer and a string in two sections.
template <class Ini>
void WriteSampleKeys(Ini& ini)
{
    // The expected file text shows false stored as 0, the integer in decimal, and the sections in
    // the order they were first written.
    ini.WriteBool("D3DRMDevice", "Dither", false);
    ini.WriteInteger("D3DRMDevice", "Quality", 137);
    ini.WriteString("LefPort", "Field", "6");
}

TEST(IniFile, WritesTypedValuesAndRaisesWhenItCannot)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    // No update or flush call comes between writing and reading, so TIniFile has to put every key
    // on disk as it is written.
    TIniFile ini(dir.filePath("ztarn.ini"));
    WriteSampleKeys(ini);
    QFile file(ini.FileName());
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), "[D3DRMDevice]\nDither=0\nQuality=137\n[LefPort]\nField=6\n");

    // None of these folders exist, so the file cannot be created, and the message carries the full
    // path.
    const QString missing = dir.filePath("no/such/folder/ztarn.ini");
    try {
        TIniFile(missing).WriteInteger("D3DRMDevice", "Shades", 32);
        // Reached only if nothing above threw.
        FAIL() << "no exception";
    } catch (const EIniFileException& e) {
        EXPECT_EQ(e.Message(), "Unable to write to " + missing);
    }
}

bool WriteAll(const QString& fileName, const QByteArray& text)
{
    QFile file(fileName);
    // A short write also counts as failure, because fewer bytes than text.size() fails the
    // comparison.
    return file.open(QIODevice::WriteOnly) && file.write(text) == text.size();
}

QByteArray ReadAll(const QString& fileName)
{
    QFile file(fileName);
    // A missing file reads as a marker text, so it can never match expected file contents,
    // including empty ones.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

// The message UpdateFile raises, or "" when it raises none.
QString UpdateMessage(TMemIniFile& ini)
{
    try {
        ini.UpdateFile();
        return {};
    } catch (const EIniFileException& e) {
        return e.Message();
    }
}

TEST(MemIniFile, WritesEveryKeyAtOnceWhenUpdated)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    TMemIniFile ini(dir.filePath("ztarn.ini"));
    WriteSampleKeys(ini);
    // The writes are still only in memory, so the file does not exist yet.
    EXPECT_FALSE(QFile::exists(ini.FileName()));
    EXPECT_EQ(UpdateMessage(ini), "");
    // The same text the TIniFile test expects, so both classes write the same layout.
    EXPECT_EQ(ReadAll(ini.FileName()), "[D3DRMDevice]\nDither=0\nQuality=137\n[LefPort]\nField=6\n");
}

TEST(MemIniFile, AKeyThatCannotBeWrittenRaisesAndNothingIsWritten)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString name = dir.filePath("ztarn.ini");
    // An existing file, so the test can check that it survives unchanged.
    ASSERT_TRUE(WriteAll(name, "[A]\nk=old\n"));
    TMemIniFile ini(name);
    // A valid change that is still pending when the next write fails.
    ini.WriteString("A", "k", "new");
    try {
        // A section name containing ']' cannot be written as a header, so WriteString raises at
        // once, before any UpdateFile; the message still names the file.
        ini.WriteString("B]", "k", "v");
        FAIL() << "no exception";
    } catch (const EIniFileException& e) {
        EXPECT_EQ(e.Message(), "Unable to write to " + name);
    }
    // The failure did not flush the earlier pending "new".
    EXPECT_EQ(ReadAll(name), "[A]\nk=old\n");
}

TEST(MemIniFile, AWriteProtectedFileRaisesAndStaysWhole)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString name = dir.filePath("ztarn.ini");
    ASSERT_TRUE(WriteAll(name, "[A]\nk=old\n"));
    // Read-only for owner, group and others.
    ASSERT_EQ(chmod(name.toLocal8Bit().constData(), 0444), 0);
    ASSERT_TRUE(GiveToUnprivilegedUser(name.toStdString()));
    // Owned by a user without privileges, the read-only mode binds; with the folder writable, only
    // the file's own mode stands in the way.
    ASSERT_TRUE(GiveToUnprivilegedUser(dir.path().toStdString()));  // the folder is theirs to write
    // The expectation is checked inside the lambda, and the lambda's result is what the outer
    // EXPECT_TRUE tests.
    EXPECT_TRUE(AsUnprivilegedUser([&] {
        TMemIniFile ini(name);
        ini.WriteString("A", "k", "new");
        return UpdateMessage(ini) == "Unable to write to " + name;
    }));
    EXPECT_EQ(ReadAll(name), "[A]\nk=old\n");
    // Exactly one entry, hidden ones included, so the failed update left no other file next to the
    // original.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden).size(), 1);
}

}  // namespace
