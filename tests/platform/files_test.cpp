// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/files.h"

#include <gtest/gtest.h>

#include "platform/utf.h"
#include "support/temp_dir.h"

namespace quillona::platform {
namespace {

using testing::ReadBytes;
using testing::TempDir;
using testing::WriteBytes;

// Counts the entries directly inside folder without entering subfolders, so a temporary file left
// beside the destination raises the count above one.
std::size_t FilesIn(const std::filesystem::path& folder) {
    std::size_t n = 0;
    for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(folder)) {
        ++n;
    }
    return n;
}

// The destination keeps its old bytes while writing goes on; only Commit puts the new content in
// place, and the temporary file written through must be gone afterwards.
TEST(FileReplacementTest, ReplacesTheDestinationOnlyOnCommit) {
    TempDir dir;
    const auto dest = dir.path() / "data.bin";
    WriteBytes(dest, "old content");
    {
        FileReplacement out(dest);
        ASSERT_TRUE(out.Open());
        ASSERT_TRUE(out.Write("new"));
        EXPECT_EQ(ReadBytes(dest), "old content");
        ASSERT_TRUE(out.Commit());
    }
    EXPECT_EQ(ReadBytes(dest), "new");
    EXPECT_EQ(FilesIn(dir.path()), 1u);  // no temporary file left behind
}

// Destroying a FileReplacement without Commit keeps the old content and still removes its
// temporary file.
TEST(FileReplacementTest, UncommittedWriterLeavesNothing) {
    TempDir dir;
    const auto dest = dir.path() / "data.bin";
    WriteBytes(dest, "old");
    {
        FileReplacement out(dest);
        ASSERT_TRUE(out.Open());
        ASSERT_TRUE(out.Write("half"));
    }
    EXPECT_EQ(ReadBytes(dest), "old");
    EXPECT_EQ(FilesIn(dir.path()), 1u);
}

// Commit with a backup path moves the previous destination there; the first commit, with no
// destination yet, makes no backup.
TEST(FileReplacementTest, KeepsTheOldFileAsBackup) {
    TempDir dir;
    const auto dest = dir.path() / "Accounts.dat";
    const auto backup = dir.path() / "Accounts.dat.bak";
    {
        FileReplacement first(dest);  // no previous file: no backup yet
        ASSERT_TRUE(first.Open() && first.Write("one") && first.Commit(&backup));
    }
    EXPECT_FALSE(std::filesystem::exists(backup));
    FileReplacement second(dest);
    ASSERT_TRUE(second.Open() && second.Write("two") && second.Commit(&backup));
    EXPECT_EQ(ReadBytes(dest), "two");
    EXPECT_EQ(ReadBytes(backup), "one");
}

// A copy kept under a new name never replaces a file that took that name first.
TEST(FileReplacementTest, ANewFileNeverReplacesOneThatHasItsName) {
    TempDir dir;
    const auto dest = dir.path() / "kept";
    {
        FileReplacement first(dest);
        ASSERT_TRUE(first.Open() && first.Write("first"));
        ASSERT_TRUE(first.CommitAsNew()) << Utf16ToUtf8(first.Error());
        // NameTaken stays false after a successful CommitAsNew and is set only when the name
        // already exists.
        EXPECT_FALSE(first.NameTaken());
    }
    {
        FileReplacement second(dest);
        ASSERT_TRUE(second.Open() && second.Write("second"));
        EXPECT_FALSE(second.CommitAsNew());
        EXPECT_TRUE(second.NameTaken());
        // A taken name is reported through NameTaken with an empty Error, which tells it apart
        // from a failure to write.
        EXPECT_TRUE(second.Error().empty());
    }
    EXPECT_EQ(ReadBytes(dest), "first");
    EXPECT_EQ(FilesIn(dir.path()), 1u);  // the second one's temporary file is gone too
}

TEST(FileReplacementTest, MissingFolderFailsWithAReason) {
    TempDir dir;
    FileReplacement out(dir.path() / "gone" / "data.bin");
    // Once Open fails, Write and Commit fail too rather than touching the destination.
    EXPECT_FALSE(out.Open());
    EXPECT_FALSE(out.Error().empty());
    EXPECT_FALSE(out.Write("x"));
    EXPECT_FALSE(out.Commit());
}

// ReadWholeFile keeps an embedded NUL, a non-ASCII name survives ToNativePath and FromNativePath,
// and a missing file gives an empty optional.
TEST(FilesTest, ReadWholeFileAndChineseNames) {
    TempDir dir;
    const std::u16string name = dir.File("中文 name.txt");
    WriteBytes(ToNativePath(name), std::string("a\0b", 3));
    const auto bytes = ReadWholeFile(ToNativePath(name));
    ASSERT_TRUE(bytes.has_value());
    EXPECT_EQ(*bytes, std::string("a\0b", 3));
    EXPECT_EQ(FromNativePath(ToNativePath(name)), name);
    EXPECT_FALSE(ReadWholeFile(dir.path() / "missing").has_value());
}

}  // namespace
}  // namespace quillona::platform
