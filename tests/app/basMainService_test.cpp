// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/basMainService.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "platform/files.h"
#include "platform/utf.h"
#include "support/host.h"
#include "support/temp_dir.h"

namespace quillona::basMainService {
namespace {

using platform::PathStyle;
using testing::ReadBytes;
using testing::TempDir;

// Builds a calendar time from ordinary numbers: tm_year counts from 1900 and tm_mon from 0;
// seconds and the other fields stay zero.
std::tm Time(int year, int month, int day, int hour, int minute) {
    std::tm t{};
    t.tm_year = year - 1900;
    t.tm_mon = month - 1;
    t.tm_mday = day;
    t.tm_hour = hour;
    t.tm_min = minute;
    return t;
}

// 1 June 2008 at 09:05 gives "2008/6/1/9:5": no leading zeros, a slash before the hour and a colon
// before the minute.
TEST(NowStampTest, NumbersWithoutLeadingZerosAndSlashBeforeTheHour) {
    EXPECT_EQ(StampOf(Time(2008, 6, 1, 9, 5)), u"2008/6/1/9:5");
    EXPECT_EQ(StampOf(Time(2026, 12, 31, 23, 59)), u"2026/12/31/23:59");
    EXPECT_EQ(StampOf(Time(2000, 1, 10, 0, 0)), u"2000/1/10/0:0");

    // The stamp of the host's clock, whatever the machine's time.
    EXPECT_EQ(NowStamp(testing::FixedClock()), testing::kFixedStamp);
}

// Counts bytes in the GBK code page: an ASCII character takes one and a Chinese character two, so
// "A中" is 1 + 2 = 3 and four Chinese characters are 8.
TEST(AnsiByteLengthTest, CountsCodePageBytes) {
    QUILLONA_REQUIRE_GBK();
    EXPECT_EQ(AnsiByteLength(u""), 0);
    EXPECT_EQ(AnsiByteLength(u"abc"), 3);
    EXPECT_EQ(AnsiByteLength(u"A中"), 3);
    EXPECT_EQ(AnsiByteLength(u"连接名称"), 8);
}

struct PathCase {
    PathStyle style;
    const char16_t* folder;
    const char16_t* path;
    const char16_t* resolved;
};

// In Windows style a leading separator still stays inside the folder, a drive letter makes the
// path absolute, and every "/" becomes "\"; in POSIX style only a leading "/" is absolute, and "\"
// becomes "/".
TEST(PathRulesTest, ResolveAppPathInBothStyles) {
    const PathCase cases[] = {
        {PathStyle::kWindows, u"C:\\Tools", u"Profiles\\a.rdp", u"C:\\Tools\\Profiles\\a.rdp"},
        {PathStyle::kWindows, u"C:\\Tools", u"\\Profiles\\a.rdp", u"C:\\Tools\\Profiles\\a.rdp"},
        {PathStyle::kWindows, u"C:\\Tools", u"D:/x/y.rdp", u"D:\\x\\y.rdp"},
        {PathStyle::kWindows, u"C:\\Tools", u"a/b\\c", u"C:\\Tools\\a\\b\\c"},
        // One left-to-right pass: three separators in a row become two, four become two.
        {PathStyle::kWindows, u"C:\\Tools", u"a\\\\\\b", u"C:\\Tools\\a\\\\b"},
        {PathStyle::kWindows, u"C:\\Tools", u"a////b", u"C:\\Tools\\a\\\\b"},
        {PathStyle::kWindows, u"C:\\", u"x", u"C:\\x"},
        // A leading "/" is no drive: still inside the program folder.
        {PathStyle::kWindows, u"C:\\Tools", u"/etc/x", u"C:\\Tools\\etc\\x"},
        {PathStyle::kPosix, u"/opt/q", u"Profiles/a.rdp", u"/opt/q/Profiles/a.rdp"},
        {PathStyle::kPosix, u"/opt/q", u"\\Profiles\\a.rdp", u"/opt/q/Profiles/a.rdp"},
        {PathStyle::kPosix, u"/opt/q", u"/x/y.rdp", u"/x/y.rdp"},
        {PathStyle::kPosix, u"/opt/q", u"//x//y", u"/x/y"},
        {PathStyle::kPosix, u"/opt/q", u"a///b", u"/opt/q/a//b"},
        // A colon means nothing on POSIX.
        {PathStyle::kPosix, u"/opt/q", u"D:/x", u"/opt/q/D:/x"},
        {PathStyle::kPosix, u"/", u"x", u"/x"},
    };
    // The path and style go into the message so a failing case can be told from the others.
    for (const auto& c : cases) {
        EXPECT_EQ(ResolveAppPath(c.path, c.folder, c.style), c.resolved)
            << platform::Utf16ToUtf8(c.path) << " "
            << (c.style == PathStyle::kWindows ? "windows" : "posix");
    }
}

// A separator is added only when the text does not already end in the style's own one, so Windows
// style adds "\" even after "/"; an empty text stays empty.
TEST(PathRulesTest, WithTrailingBackslashInBothStyles) {
    EXPECT_EQ(WithTrailingBackslash(u"", PathStyle::kWindows), u"");
    EXPECT_EQ(WithTrailingBackslash(u"C:\\", PathStyle::kWindows), u"C:\\");
    EXPECT_EQ(WithTrailingBackslash(u"C:\\Tools", PathStyle::kWindows), u"C:\\Tools\\");
    EXPECT_EQ(WithTrailingBackslash(u"/opt/q/", PathStyle::kWindows), u"/opt/q/\\");
    EXPECT_EQ(WithTrailingBackslash(u"", PathStyle::kPosix), u"");
    EXPECT_EQ(WithTrailingBackslash(u"/", PathStyle::kPosix), u"/");
    EXPECT_EQ(WithTrailingBackslash(u"/opt/q", PathStyle::kPosix), u"/opt/q/");
    EXPECT_EQ(WithTrailingBackslash(u"C:\\Tools", PathStyle::kPosix), u"C:\\Tools/");
}

// The text goes out in the code page, each line ended by CRLF, the last one included; the third
// argument appends when true and replaces when false.
TEST(WriteTextFileTest, WritesOneAnsiLineInsideTheProgramFolder) {
    QUILLONA_REQUIRE_GBK();
    TempDir dir;
    const std::u16string folder = platform::FromNativePath(dir.path());
    WriteTextFile(u"第一行\r\nline 2", u"note.txt", false, folder);
    EXPECT_EQ(ReadBytes(dir.path() / "note.txt"), "\xB5\xDA\xD2\xBB\xD0\xD0\r\nline 2\r\n");

    WriteTextFile(u"more", u"note.txt", true, folder);
    EXPECT_EQ(ReadBytes(dir.path() / "note.txt"), "\xB5\xDA\xD2\xBB\xD0\xD0\r\nline 2\r\nmore\r\n");

    // Absolute paths are taken as they are; output replaces the whole file.
    WriteTextFile(u"x", dir.File("note.txt"), false, u"/nonexistent-folder");
    EXPECT_EQ(ReadBytes(dir.path() / "note.txt"), "x\r\n");

    // An empty text creates and changes nothing; a folder that is missing fails quietly.
    WriteTextFile(u"", u"empty.txt", false, folder);
    WriteTextFile(u"", u"note.txt", false, folder);
    WriteTextFile(u"y", u"missing/z.txt", false, folder);
    EXPECT_FALSE(std::filesystem::exists(dir.path() / "empty.txt"));
    EXPECT_EQ(ReadBytes(dir.path() / "note.txt"), "x\r\n");
    EXPECT_FALSE(std::filesystem::exists(dir.path() / "missing"));
}

// Hidden names, folders and the temporary folder itself all count as existing; the empty path does
// not.
TEST(PathExistsTest, FilesAndFoldersHiddenOnesIncluded) {
    TempDir dir;
    testing::WriteBytes(dir.path() / ".hidden", "h");
    std::filesystem::create_directory(dir.path() / "sub");
    EXPECT_FALSE(PathExists(u""));
    EXPECT_TRUE(PathExists(dir.File(".hidden")));
    EXPECT_TRUE(PathExists(dir.File("sub")));
    EXPECT_TRUE(PathExists(platform::FromNativePath(dir.path())));
    EXPECT_FALSE(PathExists(dir.File("absent")));
}

}  // namespace
}  // namespace quillona::basMainService
