// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <vector>

#include "launch/Launcher.h"
#include "launch/SafeTitle.h"
#include "launch/basConnection.h"
#include "launch/clsCryptData.h"
#include "launch/launch_support.h"
#include "platform/ansi.h"
#include "platform/files.h"
#include "store/AccountRecord.h"
#include "store/clsAccounts.h"

namespace quillona {
namespace {

using testing::AccountSpec;
using testing::AddAccount;
using testing::Profile;
using testing::ReadBytes;
using testing::SplitCrLf;

constexpr std::size_t kPasswordLine = 20;  // line 21, counted from 0

// The shared example account; its size, screen and auth values reappear in kWeb1Lines.
AccountSpec Web1() {
    AccountSpec a;
    a.title = u"web1";
    a.address = u"10.0.0.5";
    a.user = u"admin";
    a.password = u"s3cret";
    a.width = 800;
    a.height = 600;
    a.screen = 1;
    a.auth = 2;
    return a;
}

// Non-empty and of even length because each byte takes two digits; lowercase digits fail, so this
// also checks the case of the output.
bool IsUpperHex(std::string_view text) {
    return !text.empty() && text.size() % 2 == 0 &&
           text.find_first_not_of("0123456789ABCDEF") == std::string_view::npos;
}

// The example account's file, line by line as the connection file format gives it; line 21
// ends in the blob, checked on its own.
const char* const kWeb1Lines[27] = {
    "screen mode id:i:1",
    "desktopwidth:i:800",
    "desktopheight:i:600",
    "session bpp:i:16",
    "winposstr:s:2,3,0,0,800,600",
    "full address:s:10.0.0.5",
    "compression:i:1",
    "keyboardhook:i:2",
    "audiomode:i:0",
    "redirectdrives:i:0",
    "redirectprinters:i:0",
    "redirectcomports:i:0",
    "redirectsmartcards:i:0",
    "displayconnectionbar:i:1",
    "autoreconnection enabled:i:1",
    "authentication level:i:2",
    "username:s:admin",
    "domain:s:",
    "alternate shell:s:",
    "shell working directory:s:",
    "password 51:b:",
    "disable wallpaper:i:1",
    "disable full window drag:i:1",
    "disable menu anims:i:1",
    "disable themes:i:0",
    "disable cursor setting:i:0",
    "bitmapcachepersistenable:i:1",
};

// The lines, counted from 1, that hold no placeholder and so read the same in every file.
constexpr std::size_t kFixedLines[] = {4,  5,  7,  8,  9,  10, 11, 12, 13, 14,
                                       15, 19, 20, 22, 23, 24, 25, 26, 27};

TEST(ConnectionFileTest, ExampleAccountLineByLine) {
    Profile p;
    const auto position = AddAccount(p.accounts, Web1());
    // WriteRdpFile returns a result whose path is the file it wrote, named from the title inside
    // the profile's Profiles folder.
    const std::u16string path = basConnection::WriteRdpFile(p.accounts, position, p.binding).path;
    EXPECT_EQ(platform::ToNativePath(path), p.profiles / "web1.rdp");

    const std::string bytes = ReadBytes(p.profiles / "web1.rdp");
    ASSERT_GE(bytes.size(), 2u);
    // The file ends with CRLF, so SplitCrLf yields 28 pieces, the last one empty; that piece is
    // dropped before the line-by-line check.
    EXPECT_EQ(bytes.substr(bytes.size() - 2), "\r\n") << "a line end after the last line";
    std::vector<std::string> lines = SplitCrLf(bytes);
    ASSERT_EQ(lines.size(), 28u);
    EXPECT_EQ(lines.back(), "");
    lines.pop_back();

    for (std::size_t i = 0; i < 27; ++i) {
        if (i == kPasswordLine) {
            // rfind(prefix, 0) == 0 is a prefix test: the password line must start with its key,
            // and everything after the key is the hex blob.
            ASSERT_EQ(lines[i].rfind(kWeb1Lines[i], 0), 0u) << lines[i];
            const std::string hex = lines[i].substr(std::string(kWeb1Lines[i]).size());
            EXPECT_TRUE(IsUpperHex(hex)) << hex;
            // The blob holds the password without the cipher's zero padding.
            EXPECT_EQ(clsCryptData(p.binding).DecryptString(platform::FromAnsi(hex)), u"s3cret");
        } else {
            EXPECT_EQ(lines[i], kWeb1Lines[i]) << "line " << i + 1;
        }
    }
}

// The second account sets no width, height or auth, so its file shows 1024, 768 and 0; only the
// lines that carry account values differ from Web1's.
TEST(ConnectionFileTest, FixedLinesNeverChangeAndRewritingReplaces) {
    Profile p;
    AddAccount(p.accounts, Web1());
    AccountSpec other;
    other.title = u"full";
    other.address = u"host.example:3390";
    other.user = u"u";
    other.password = u"";
    other.screen = 2;
    other.domain = u"CORP";
    const auto second = AddAccount(p.accounts, other);

    const std::filesystem::path bPath =
        platform::ToNativePath(basConnection::WriteRdpFile(p.accounts, second, p.binding).path);
    const auto b = SplitCrLf(ReadBytes(bPath));
    ASSERT_EQ(b.size(), 28u);
    // kFixedLines counts from 1, hence the index line - 1.
    for (const std::size_t line : kFixedLines) {
        EXPECT_EQ(b[line - 1], kWeb1Lines[line - 1]) << "line " << line;
    }
    EXPECT_EQ(b[0], "screen mode id:i:2");
    EXPECT_EQ(b[1], "desktopwidth:i:1024");
    EXPECT_EQ(b[2], "desktopheight:i:768");
    EXPECT_EQ(b[5], "full address:s:host.example:3390");
    EXPECT_EQ(b[15], "authentication level:i:0");
    EXPECT_EQ(b[16], "username:s:u");
    EXPECT_EQ(b[17], "domain:s:CORP");
    // Index 27 is the empty piece after the file's final CRLF.
    EXPECT_EQ(b[27], "");

    // Starting twice writes the same file anew, not after the old content.
    const std::string before = ReadBytes(bPath);
    basConnection::WriteRdpFile(p.accounts, second, p.binding);
    // An append would double the length; the same size shows the second write truncated the file
    // and wrote it anew.
    EXPECT_EQ(ReadBytes(bPath).size(), before.size());
}

// The file's text and name are made from one account record and its password, with no store.
TEST(ConnectionFileTest, LaterPlaceholdersReplaceInsideEarlierValues) {
    AccountRecord a;
    a.Address = u"h$username$.$domain$";     // filled by the username, then the domain
    a.Username = u"$domain$-$fulladdress$";  // the domain comes later; the address came before
    a.Domain = u"$username$";                // the username came before: stays
    // The substitution follows the shown results: the address is put in first, then the username,
    // then the domain, and each replace runs over the whole text so far. Address
    // "h$username$.$domain$" gets "$domain$-$fulladdress$" for $username$, then "$username$" for
    // each $domain$, giving "h$username$-$fulladdress$.$username$". The $fulladdress$ it gained is
    // left alone because that replace has already run.
    std::u16string text = basConnection::RdpText(a, u"pw");
    // RdpText gives the 27 lines without a final line end; adding one makes the split match the
    // written file's 28 pieces.
    text += u"\r\n";
    const auto lines = SplitCrLf(platform::ToAnsi(text));
    ASSERT_EQ(lines.size(), 28u);
    EXPECT_EQ(lines[5], "full address:s:h$username$-$fulladdress$.$username$");
    EXPECT_EQ(lines[16], "username:s:$username$-$fulladdress$");
    EXPECT_EQ(lines[17], "domain:s:$username$");
}

// RdpFilePath trims the title's spaces and adds .rdp inside the given folder; a title that would
// leave the folder gives an empty string.
TEST(ConnectionFileTest, TheNameIsTheShownTitleInTheFolder) {
    const std::filesystem::path folder = std::filesystem::temp_directory_path() / "conn";
    const std::u16string folderText = platform::FromNativePath(folder);
    const std::pair<std::u16string, std::filesystem::path> cases[] = {
        {u"  srv one ", folder / "srv one.rdp"},
        {u"a/b", {}},
        {u"..\\up", {}},
        {u"c:x", {}},
    };
    for (const auto& [title, path] : cases) {
        AccountRecord a;
        a.Title = title;
        a.Address = u"h";
        EXPECT_EQ(basConnection::RdpFilePath(a, folderText),
                  path.empty() ? u"" : platform::FromNativePath(path));
    }
}

TEST(LaunchTargetsTest, AWebAddressAndAMessengerLoginComeFromTheRecord) {
    const std::pair<std::u16string, std::optional<std::u16string>> web[] = {
        {u"a.cn", std::nullopt},  // shorter than five characters
        {u"intranet", u"http://intranet"},
        {u"https://x.example/a://b", u"https://x.example/a://b"},
        {u"ftp.example/://", u"http://ftp.example/://"},  // "://" not in the first eight
    };
    for (const auto& [address, opened] : web) {
        AccountRecord a;
        a.Address = address;
        EXPECT_EQ(WebAddress(a), opened);
    }

    // A password digest as the store deciphers it, the cipher's zero padding and all.
    AccountRecord qq;
    qq.Address = u"12345";
    qq.Icons = 1;
    // The 32 hex digits name 16 bytes, and Base64 writes those 16 bytes as the 24 characters after
    // PWDHASH:; the 16 trailing NULs must not reach the hash.
    const std::u16string digest =
        std::u16string(u"8fe4c11451281c094a6578e6ddbf5eed") + std::u16string(16, u'\0');
    // Icons picks the last argument: 1 gives /STAT:40 and 0 gives /STAT:41.
    EXPECT_EQ(MessengerLoginArguments(qq, digest),
              (std::vector<std::u16string>{u"/START", u"QQUIN:12345",
                                           u"PWDHASH:j+TBFFEoHAlKZXjm3b9e7Q==", u"/STAT:40"}));
    qq.Icons = 0;
    EXPECT_EQ(MessengerLoginArguments(qq, digest).back(), u"/STAT:41");
}

TEST(ConnectionFileTest, ChineseTitleAndUserInTheAnsiCodePage) {
    // The expected user name bytes are in the ANSI code page, so the test needs that code page to
    // be the active one.
    QUILLONA_REQUIRE_GBK();
    Profile p;
    AccountSpec a = Web1();
    a.title = u"  服务器 一  ";  // the title is trimmed of its spaces
    a.user = u"管理员";
    const auto position = AddAccount(p.accounts, a);
    const std::u16string path = basConnection::WriteRdpFile(p.accounts, position, p.binding).path;
    EXPECT_EQ(platform::ToNativePath(path), p.profiles / platform::ToNativePath(u"服务器 一.rdp"));
    const auto lines = SplitCrLf(ReadBytes(platform::ToNativePath(path)));
    ASSERT_EQ(lines.size(), 28u);
    // The user name is written as code-page bytes, not UTF-8.
    EXPECT_EQ(lines[16], "username:s:\xB9\xDC\xC0\xED\xD4\xB1");
}

TEST(ConnectionFileTest, NoSelectionOrNoAccountWritesNothing) {
    Profile p;
    AddAccount(p.accounts, Web1());
    // Position 0 means nothing is selected, and position 2 holds no account; neither writes a file
    // or returns a path.
    EXPECT_EQ(basConnection::WriteRdpFile(p.accounts, 0, p.binding).path, u"");
    EXPECT_EQ(basConnection::WriteRdpFile(p.accounts, 2, p.binding).path, u"");
    EXPECT_TRUE(std::filesystem::is_empty(p.profiles));
}

TEST(ConnectionFileTest, DeleteRemovesOnlyTheAccountsFile) {
    Profile p;
    const auto position = AddAccount(p.accounts, Web1());
    const std::u16string path = basConnection::WriteRdpFile(p.accounts, position, p.binding).path;
    // An unrelated file in the same folder, which no delete may touch.
    testing::WriteBytes(p.profiles / "other.rdp", "x");

    basConnection::DeleteRdpFile(p.accounts, 0);  // nothing selected
    EXPECT_TRUE(std::filesystem::exists(platform::ToNativePath(path)));
    basConnection::DeleteRdpFile(p.accounts, position);
    EXPECT_FALSE(std::filesystem::exists(platform::ToNativePath(path)));
    basConnection::DeleteRdpFile(p.accounts, position);  // already gone: nothing happens
    EXPECT_TRUE(std::filesystem::exists(p.profiles / "other.rdp"));
}

TEST(SafeTitleTest, RefusesWhatWouldLeaveTheProfilesFolder) {
    for (const char16_t* bad : {u"..\\..\\x", u"a/b", u"c:x", u"a*", u"a?", u"\"q\"", u"<x", u"x>",
                                u"a|b", u"tab\t", u"line\nbreak", u"del\x7f"}) {
        EXPECT_FALSE(IsSafeTitle(bad)) << platform::ToAnsi(bad);
    }
    // A bare "..", an empty title and placeholder text all pass, because only the listed
    // characters and control characters are checked.
    for (const char16_t* good : {u"web1", u"服务器 一", u"a.b", u"..", u"$username$", u""}) {
        EXPECT_TRUE(IsSafeTitle(good)) << platform::ToAnsi(good);
    }
    // Over the ASCII range: the control characters (0x00 to 0x1F and 0x7F) and the nine of the
    // message are refused, alone or inside a title; every other character is fine.
    const std::u16string_view refused = u"\\/:*?\"<>|";
    // Every ASCII character is tried alone and between two letters, so a check that only looks at
    // the ends of a title would fail here.
    for (char16_t c = 0; c < 0x80; ++c) {
        const bool safe = c >= 0x20 && c != 0x7F && refused.find(c) == std::u16string_view::npos;
        EXPECT_EQ(IsSafeTitle(std::u16string(1, c)), safe) << static_cast<int>(c);
        EXPECT_EQ(IsSafeTitle(u"a" + std::u16string(1, c) + u"b"), safe) << static_cast<int>(c);
    }
    EXPECT_EQ(std::u16string(kUnsafeTitleMessage),
              u"连接名称不能包含下列字符：\\ / : * ? \" < > |");
}

// AddAccount stores these titles without checking them, so each function that builds a path must
// refuse them itself; the file one level above Profiles stays as it was.
TEST(SafeTitleTest, UnsafeTitlesFromAnOldFileTouchNothing) {
    Profile p;
    // A file where such a title would lead, outside the Profiles folder.
    testing::WriteBytes(p.dir.path() / "x.rdp", "keep");
    for (const char16_t* title : {u"..\\x", u"../x", u"c:x"}) {
        AccountSpec a = Web1();
        a.title = title;
        const auto position = AddAccount(p.accounts, a);
        EXPECT_EQ(basConnection::RdpFilePath(p.accounts, position), u"");
        EXPECT_EQ(basConnection::WriteRdpFile(p.accounts, position, p.binding).path, u"");
        basConnection::DeleteRdpFile(p.accounts, position);
    }
    EXPECT_EQ(ReadBytes(p.dir.path() / "x.rdp"), "keep");
    EXPECT_TRUE(std::filesystem::is_empty(p.profiles));
}

}  // namespace
}  // namespace quillona
