// SPDX-License-Identifier: GPL-3.0-or-later
// Accounts.dat: the writer's layout, the reader's rules, a hand-made file, saving safely.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "crypto/clsRC4.h"
#include "platform/ansi.h"
#include "platform/files.h"
#include "platform/utf.h"
#include "store/clsAccounts.h"
#include "support/temp_dir.h"
#include "support/text.h"

namespace quillona {
namespace {

using testing::U;
using testing::Utf8;

namespace fs = std::filesystem;
using testing::ReadBytes;
using testing::TempDir;
using testing::WriteBytes;

// Joins with CR LF between lines and none after the last, the layout the writer is expected to
// produce.
std::string Join(const std::vector<std::string>& lines) {
    std::string text;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        text += (i == 0 ? "" : "\r\n") + lines[i];
    }
    return text;
}

// The text the writer makes for the default settings with some values changed, and accounts.
std::string Written(const std::map<std::string, std::string>& changed,
                    const std::vector<std::string>& accounts = {}) {
    // The settings in the writer's fixed order; a key in changed replaces only its value, so the
    // order never moves, and a key missing from this list is ignored. For example, {"IsWindowTop",
    // "True"} changes the sixth setting line.
    const std::pair<std::string, std::string> defaults[] = {
        {"LoginPwd", "d41d8cd98f00b204e9800998ecf8427e"},
        {"IsCloseAfterRun", "False"},
        {"IsDblClkRun", "True"},
        {"IsSaveRdpFile", "False"},
        {"IsMinSysTray", "False"},
        {"IsWindowTop", "False"},
        {"QQPath", ""},
        {"TMPath", ""},
        {"QQGamePath", ""},
    };
    std::vector<std::string> lines = {"[Setting]"};
    for (const auto& [key, value] : defaults) {
        const auto it = changed.find(key);
        lines.push_back(key + "=" + (it == changed.end() ? value : it->second));
    }
    // [User] is always written, so a store with no accounts ends on "[User]" with no line break.
    lines.push_back("[User]");
    lines.insert(lines.end(), accounts.begin(), accounts.end());
    return Join(lines);
}

// Runs RC4 with the file key over its own copy and returns it; the same key turns a saved file
// back into plain text.
std::string Decipher(std::string bytes) {
    clsRC4 rc4;
    rc4.DecryptByte(bytes, kAccountsFileKey);
    return bytes;
}

// Eleven lines: [Setting], nine settings and [User]. Equal size but different bytes shows the file
// is enciphered while its length is kept.
TEST(AccountsFileTest, EmptyStoreWritesTheElevenSettingLines) {
    TempDir dir;
    clsAccounts store(platform::FromNativePath(dir.path()));
    ASSERT_TRUE(store.SaveAccounts().ok);
    const std::string expected =
        "[Setting]\r\nLoginPwd=d41d8cd98f00b204e9800998ecf8427e\r\nIsCloseAfterRun=False\r\n"
        "IsDblClkRun=True\r\nIsSaveRdpFile=False\r\nIsMinSysTray=False\r\nIsWindowTop=False\r\n"
        "QQPath=\r\nTMPath=\r\nQQGamePath=\r\n[User]";
    const std::string bytes = ReadBytes(dir.path() / "Accounts.dat");
    EXPECT_EQ(bytes.size(), expected.size());
    EXPECT_NE(bytes, expected);
    EXPECT_EQ(Decipher(bytes), expected);
}

TEST(AccountsFileTest, ReaderRules) {
    // A valid fourteen-field account, used as the line that survives.
    const std::string a = "1,a,h,u,p,1,2,1,d,0,x,True,0,0";
    struct Case {
        const char* what;
        std::string text;
        std::string written;
        int skipped;  // account lines lost at the next save, and lines before any section
    };
    // Lines before the first exactly spelt [Setting] or [User] line are skipped and counted, the
    // [Settings] line among them, while unknown or malformed lines inside [Setting] are left alone
    // uncounted. Keys match with their exact case, so "loginpwd" and "LoginPwd " do nothing. "0"
    // reads as False and "TRUE" or "2.5" as True, while "maybe" keeps the earlier value.
    const Case cases[] = {
        {"the section changes after its line, so [User] is no setting",
         Join({"[Setting]", "IsWindowTop=True", "[User]", "IsMinSysTray=True", a}),
         Written({{"IsWindowTop", "True"}}, {a}), 1},
        {"keys with their case, values untrimmed, later lines win, bad or unknown ones left alone",
         Join({"[Setting]", "IsDblClkRun=0", "IsWindowTop=TRUE", "loginpwd=abc", "LoginPwd =abc",
               "QQPath= a b ", "TMPath=x=y", "IsMinSysTray=maybe", "IsSaveRdpFile=-1",
               "IsSaveRdpFile=false", "IsCloseAfterRun=2.5", "Unknown=1", "no equals sign",
               "[Settings]"}),
         Written({{"IsDblClkRun", "False"},
                  {"IsWindowTop", "True"},
                  {"QQPath", " a b "},
                  {"TMPath", "x=y"},
                  {"IsCloseAfterRun", "True"}}),
         0},
        {"lines in no section", Join({"IsWindowTop=True", a, "[Settings]", "IsDblClkRun=0"}),
         Written({}), 4},
        {"section lines compared exactly",
         Join({"[setting]", "IsWindowTop=True", " [Setting]", "IsMinSysTray=True", "[Setting] ",
               "IsDblClkRun=False", "[USER]", a}),
         Written({}), 8},
        {"twelve fields, rounding, skipped lines and the lines after them",
         Join({"[User]", "1,a,h,u,p,1024.5,767.5,2,d,1,x,True",
               "2,b,h,u,p,abc,768,1,d,0,x,False,0,0", "2,c,h,u,p,1,2,1,d,0,x",
               "2,e,h,u,p,1,2,1,d,0,x,maybe,0,0", "2,f,h,u,p,1,2,1,d,0,x,False,40000,0",
               "x,f,h,u,p,1,2,1,d,0,x,False,0,0", "2,f,h,u,p,1,2,1,d,3.5e9,x,False,0,0", "no comma",
               "", "2,g,h,u,p,1,2,1,d,0,x,0,4,1,extra,,more"}),
         Written({}, {"1,a,h,u,p,1024,768,2,d,1,x,True,0,0", "2,g,h,u,p,1,2,1,d,0,x,False,4,1"}),
         7},
        {"thirteen fields: the icon flag reads as 0",
         Join({"[User]", "1,a,h,u,p,1,2,1,d,0,x,True,3"}),
         Written({}, {"1,a,h,u,p,1,2,1,d,0,x,True,3,0"}), 0},
        // The order of the positions read is kept, ties in the file's order; a line that Add
        // refuses (an empty address) is lost at the next save and counted.
        {"positions renumbered 1 to n, an empty address is no account",
         Join({"[User]", "5,a,h,u,p,1,2,1,d,0,x,True,0,0", "5,b,h,u,p,1,2,1,d,0,x,True,0,0",
               "-2,c,h,u,p,-1,-2,-3,d,-4,x,True,-5,-6", "3,d,,u,p,1,2,1,d,0,x,True,0,0"}),
         Written({}, {"2,a,h,u,p,1,2,1,d,0,x,True,0,0", "3,b,h,u,p,1,2,1,d,0,x,True,0,0",
                      "1,c,h,u,p,-1,-2,-3,d,-4,x,True,-5,-6"}),
         1},
        {"a hole closes, the file's order of slots stays",
         Join({"[User]", "3,c,h,u,p,1,2,1,d,0,x,True,0,0", "1,a,h,u,p,1,2,1,d,0,x,True,0,0"}),
         Written({}, {"2,c,h,u,p,1,2,1,d,0,x,True,0,0", "1,a,h,u,p,1,2,1,d,0,x,True,0,0"}), 0},
        {"only CR LF breaks lines; a break at the end is an empty line",
         "[Setting]\nIsWindowTop=True\r\n[User]\r\n" + a + "\r\n", Written({}, {a}), 1},
        {"empty text", "", Written({}), 0},
    };
    // In the twelve-field case 1024.5 and 767.5 write as 1024 and 768, both the even neighbour;
    // eight bad lines follow, but the empty one is not counted, giving 7. Positions 5, 5 and -2
    // become 2, 3 and 1, and slots stay in the file's order.
    for (const Case& c : cases) {
        clsAccounts store(u"");
        // ParseAccountsText returns the number of lines it skipped, and AccountsText rebuilds the
        // text from what was kept, so each case checks both.
        EXPECT_EQ(store.ParseAccountsText(U(c.text)), c.skipped) << c.what;
        EXPECT_EQ(Utf8(store.AccountsText()), c.written) << c.what;
    }
}

// The file's bytes read line by line give what the whole text, decoded at once, gives, pairs
// whose second byte is in the ASCII range and single bytes above 0x7F included.
TEST(AccountsFileTest, ReadingByLinesReadsAsTheWholeText) {
    const std::string setting = "[Setting]\r\nQQPath=C:\\qq\xD6\xD0.exe\r\n[User]\r\n";
    const std::string cases[] = {
        setting + "1,\xB7\xFE,h,u,,1024,768,1,d,0,2001/1/1/1:1,True,0,0",
        setting + "1,\x81\x40\x81\x7E,h,u,,1024,768,1,d\x80,0,x,False,0,0\r\n\r\n2,u,h",
        setting + "3,a\xFF\x80,h,u,,1,2,1,d,0,x,True,1,0\r\n\xFF\x80,",
    };
    for (const std::string& plain : cases) {
        std::string enciphered = plain;
        clsRC4 rc4;
        // Enciphering gives the bytes a saved file would hold, so LoadAccountsBytes gets what it
        // would read from disk.
        rc4.EncryptByte(enciphered, kAccountsFileKey);
        clsAccounts byLines(u"");
        const auto skipped = byLines.LoadAccountsBytes(enciphered);
        clsAccounts whole(u"");
        const int wholeSkipped = whole.ParseAccountsText(platform::FromAnsi(plain));
        ASSERT_TRUE(skipped.has_value()) << ::testing::PrintToString(plain);
        EXPECT_EQ(*skipped, wholeSkipped) << ::testing::PrintToString(plain);
        EXPECT_EQ(byLines.AccountsText(), whole.AccountsText()) << ::testing::PrintToString(plain);
    }
}

// A line that ends in the first byte of a pair stays a line of its own: the line break after it
// is not taken as the pair's second byte, and the next account is read.
TEST(AccountsFileTest, ALineEndingInAFirstByteDoesNotSwallowTheNext) {
    // "1,t" plus one high byte is an account line with too few fields; it is skipped, counted as
    // 1, and the next line gives the only account, titled u, at position 1.
    std::string bytes = "[User]\r\n1,t\xD6\r\n2,u,h,u,,1024,768,1,d,0,x,False,0,0";
    clsRC4 rc4;
    rc4.EncryptByte(bytes, kAccountsFileKey);
    clsAccounts store(u"");
    EXPECT_EQ(store.LoadAccountsBytes(bytes), std::optional<int>(1));
    EXPECT_EQ(store.TotalAccounts(), 1);
    EXPECT_EQ(store.GetTitleByPosition(1), u"u");
}

TEST(AccountsFileTest, SlotsWrittenInSlotOrderWhateverTheAddress) {
    clsAccounts store(u"");
    for (const char* address : {"a", "b", "c.de", "host.example"}) {
        store.Add(static_cast<std::int16_t>(store.TotalAccounts() + 1), u"t", U(address), u"", u"",
                  1024, 768, 1, u"", 0, u"d", false, 0, 0);
    }
    // After Remove(2), c.de and host.example sit at positions 2 and 3; UpPositon(2) swaps c.de
    // with a, and the text keeps slot order a, c.de, host.example with positions 2, 1, 3.
    store.Remove(2);
    store.UpPositon(2);
    EXPECT_EQ(
        Utf8(store.AccountsText()),
        Written({}, {"2,t,a,,,1024,768,1,,0,d,False,0,0", "1,t,c.de,,,1024,768,1,,0,d,False,0,0",
                     "3,t,host.example,,,1024,768,1,,0,d,False,0,0"}));
}

// Settings, non-ASCII paths, a path with '=' and blanks, a padded title, an address with ';' and
// extreme sizes must all survive a save and ReadAccounts.
TEST(AccountsFileTest, WrittenThenReadBackUnchanged) {
    QUILLONA_REQUIRE_GBK();
    TempDir dir;
    const std::u16string profile = platform::FromNativePath(dir.path());
    clsAccounts store(profile);
    Settings& s = store.Settings();
    s.LoginPwd = u"5fbf04644f45bb2be1afffe43f5fbb57";
    s.IsCloseAfterRun = true;
    s.IsDblClkRun = false;
    s.IsWindowTop = true;
    store.QQPath(u"C:\\Program Files\\腾讯\\qq.exe");
    store.QQGamePath(u" D:\\game=1\\QQGame.exe ");
    store.Add(1, u"  办公室  ", u"10.0.0.1", u"管理员", u"ABCDEF0123", 1280, 1024, 1, u"域", 2,
              u"2008/6/1/9:5", true, kTypeRemoteDesktop, 1);
    store.Add(2, u"网页", u"http://example.com/?q=1;x", u"", u"00", 1024, 768, 1, u"", 0,
              u"2008/6/1 9:05:00", false, kTypeWeb, 0);
    store.Add(3, u"Q", u"1", u"", u"", -1, 32767, 2, u"", 1, u"", true, kTypeQQGame, 1);
    store.Add(4, u"gone", u"x", u"", u"", 1, 1, 1, u"", 0, u"", false, 0, 0);
    store.Remove(1);
    store.DownPosition(1);
    ASSERT_TRUE(store.SaveAccounts().ok);

    clsAccounts back(profile);
    // Empty program folders, so the paths checked below come from the saved file.
    back.ReadAccounts(u"", u"");
    EXPECT_EQ(back.Settings(), store.Settings());
    EXPECT_EQ(back.QQPath(), store.QQPath());
    EXPECT_EQ(back.TMPath(), u"");
    EXPECT_EQ(back.QQGamePath(), store.QQGamePath());
    ASSERT_EQ(back.TotalAccounts(), 3);
    std::vector<AccountRecord> written;
    // Only slots with an address are expected back, so the rest are filtered out before the
    // comparison.
    for (const AccountRecord& r : store.Slots()) {
        if (!r.Address.empty()) {
            written.push_back(r);
        }
    }
    ASSERT_EQ(written.size(), 3u);
    for (std::size_t i = 0; i < written.size(); ++i) {
        EXPECT_EQ(back.Slots()[i], written[i]) << i;
    }
    EXPECT_EQ(back.AccountsText(), store.AccountsText());
}

// The plain text of tests/data/Accounts.dat, written by hand (see tests/data/README.md).
const char* const kFixtureLines[] = {
    "0,无节之行,1.2.3.4,,,1024,768,1,,0,x,False,0,0",
    "[Setting]",
    "LoginPwd=d41d8cd98f00b204e9800998ecf8427e",
    "loginpwd=5fbf04644f45bb2be1afffe43f5fbb57",
    "IsCloseAfterRun=False",
    "IsDblClkRun=0",
    "IsSaveRdpFile=TRUE",
    "IsMinSysTray=1",
    "IsWindowTop=true",
    "IsWindowTop=False",
    "QQPath=C:\\Program Files\\Tencent\\QQ\\qq.exe",
    "TMPath=",
    "QQGamePath=D:\\游戏\\QQGame.exe",
    "[User]",
    "1,办公室服务器,192.168.1.10,Administrator,"
    "3EA02468E4EAB1F99B61E6179740ADC663D44EDB79D013E0A64CD4E3AA5109A3,1280,1024,1,CORP,1,"
    "2008/6/1/9:5,True,0,1",
    "2,新浪网,http://www.sina.com.cn,Administrator,"
    "5F1918FA2166BED65E0F9237B3BDDD9314BF1AAE585683ED264E84A80DE8BD87,1024,768,1,,0,"
    "2008/6/2/10:30,False,1,0",
    "",
    "3,我的QQ,12345678,Administrator,"
    "A25C65629754D8BEC714CB81F1CF1BF0E4A5C153A89104A453533AF86B35E5CF,1024,768,1,,0,"
    "2008/6/3/8:0,-1,2,1",
    "4,  TM 号  ,87654321,,55596E4DBB76A5E24CFDB366533AF1428B80088A53B09A0FFBD5442B030D9821,"
    "1024,768,1,,0,2008/6/4/23:59,false,3,0",
    "x,位置不是数字,10.0.0.6,u,,1024,768,1,,0,2008/1/1/1:1,False,0,0",
    "5,QQ游戏,11223344,,A25C65629754D8BEC714CB81F1CF1BF0E4A5C153A89104A453533AF86B35E5CF,1024,"
    "768,1,,0,2008/6/5/0:0,TRUE,4,0",
    "6,宽度不是数字,10.0.0.7,u,,abc,768,1,,0,2008/1/1/1:1,False,0,0",
    "6,十一个字段,10.0.0.8,u,,1024,768,1,,0,2008/1/1/1:1",
    "没有逗号的行",
    "6,旧的远程桌面,10.0.0.5,root,,800,600,2,,2,2007/1/1/1:1,False",
    "7,四舍五入,10.0.0.9,u,,1024.5,767.5,1,,0,2008/1/1/1:1,0,0,0,多余,字段",
};

TEST(AccountsFileTest, HandMadeFileReadsAsWritten) {
    QUILLONA_REQUIRE_GBK();
    // The data file holds the enciphered fixture; deciphered, it must equal the lines joined and
    // converted to the ANSI code page.
    const std::string bytes = ReadBytes(fs::path(QUILLONA_TEST_DATA) / "Accounts.dat");
    const std::string plain = Join({std::begin(kFixtureLines), std::end(kFixtureLines)});
    ASSERT_EQ(Decipher(bytes), platform::ToAnsi(U(plain)));

    TempDir dir;
    WriteBytes(dir.path() / "Accounts.dat", bytes);
    clsAccounts store(platform::FromNativePath(dir.path()));
    store.ReadAccounts(u"", u"");
    // Later lines win, so IsWindowTop ends False; "loginpwd" is ignored for its case; and "0",
    // "TRUE" and "1" read as False, True and True.
    Settings settings = Settings::Defaults();
    settings.IsDblClkRun = false;
    settings.IsSaveRdpFile = true;
    settings.IsMinSysTray = true;
    EXPECT_EQ(store.Settings(), settings);
    // The LoginPwd line repeats the default value, and HasManagementPassword is false for it.
    EXPECT_FALSE(store.Settings().HasManagementPassword());
    EXPECT_EQ(store.QQPath(), u"C:\\Program Files\\Tencent\\QQ\\qq.exe");
    EXPECT_EQ(store.TMPath(), u"");
    EXPECT_EQ(store.QQGamePath(), u"D:\\游戏\\QQGame.exe");

    struct Expected {
        const char* title;
        const char* address;
        const char* username;
        const char* password;  // as GetPasswordByPosition gives it, padding removed
        int width, height, screen;
        const char* domain;
        int authentication;
        const char* date;
        bool checked;
        int types, icons;
    };
    // Skipped: the line before any section, a non-numeric position, a non-numeric width and an
    // eleven-field line; the empty line is passed over. The twelve-field line gets icons 0, "-1"
    // as checked reads as true, extra fields are ignored, and 1024.5 and 767.5 become 1024 and
    // 768.
    const Expected accounts[] = {
        {"办公室服务器", "192.168.1.10", "Administrator", "S3cret!", 1280, 1024, 1, "CORP", 1,
         "2008/6/1/9:5", true, 0, 1},
        {"新浪网", "http://www.sina.com.cn", "Administrator", "d41d8cd98f00b204e9800998ecf8427e",
         1024, 768, 1, "", 0, "2008/6/2/10:30", false, 1, 0},
        {"我的QQ", "12345678", "Administrator", "5fbf04644f45bb2be1afffe43f5fbb57", 1024, 768, 1,
         "", 0, "2008/6/3/8:0", true, 2, 1},
        {"TM 号", "87654321", "", "6a962563e235e1789e663e356ac8d9e4", 1024, 768, 1, "", 0,
         "2008/6/4/23:59", false, 3, 0},
        {"QQ游戏", "11223344", "", "5fbf04644f45bb2be1afffe43f5fbb57", 1024, 768, 1, "", 0,
         "2008/6/5/0:0", true, 4, 0},
        {"旧的远程桌面", "10.0.0.5", "root", "", 800, 600, 2, "", 2, "2007/1/1/1:1", false, 0, 0},
        {"四舍五入", "10.0.0.9", "u", "", 1024, 768, 1, "", 0, "2008/1/1/1:1", false, 0, 0},
    };
    ASSERT_EQ(store.TotalAccounts(), 7);
    for (std::int16_t p = 1; p <= 7; ++p) {
        const Expected& e = accounts[p - 1];
        std::u16string password = store.GetPasswordByPosition(p);
        // Passwords come back padded with NULs; an all-NUL one makes find_last_not_of return npos,
        // and npos + 1 wraps to 0, so everything is erased and it compares as empty.
        password.erase(password.find_last_not_of(u'\0') + 1);
        EXPECT_EQ(Utf8(store.GetTitleByPosition(p)), e.title) << p;
        EXPECT_EQ(Utf8(store.GetAddressByPosition(p)), e.address) << p;
        EXPECT_EQ(Utf8(store.GetUsernameByPosition(p)), e.username) << p;
        EXPECT_EQ(Utf8(password), e.password) << p;
        EXPECT_EQ(store.GetWidthByPosition(p), e.width) << p;
        EXPECT_EQ(store.GetHeightByPosition(p), e.height) << p;
        EXPECT_EQ(store.GetScreenByPosition(p), e.screen) << p;
        EXPECT_EQ(Utf8(store.GetDomainByPosition(p)), e.domain) << p;
        EXPECT_EQ(store.GetAuthenticationByPosition(p), e.authentication) << p;
        EXPECT_EQ(Utf8(store.GetLastLoginDateByPosition(p)), e.date) << p;
        EXPECT_EQ(store.GetCheckedByPosition(p), e.checked) << p;
        EXPECT_EQ(store.GetTypesByPosition(p), e.types) << p;
        EXPECT_EQ(store.GetIconsByPosition(p), e.icons) << p;
    }
    // GetTitleByPosition gave the title trimmed, while the slot keeps its blanks as read.
    EXPECT_EQ(store.Slots()[3].Title, u"  TM 号  ");
}

// Without Accounts.dat the defaults stand and there are no accounts; qq.exe exists in programs, so
// QQPath becomes folder plus that name, while TMPath and QQGamePath stay empty.
TEST(AccountsFileTest, WithoutAFileTheDefaultsStandAndMissingProgramsAreEmpty) {
    TempDir dir;
    TempDir programs;
    WriteBytes(programs.path() / "qq.exe", "MZ");
    // The trailing slash is needed because folder and file name are joined as plain strings.
    const std::u16string folder = platform::FromNativePath(programs.path()) + u"/";
    clsAccounts store(platform::FromNativePath(dir.path()));
    store.ReadAccounts(folder, folder);
    EXPECT_EQ(store.Settings(), Settings::Defaults());
    EXPECT_EQ(store.Settings().LoginPwd, u"d41d8cd98f00b204e9800998ecf8427e");
    EXPECT_TRUE(store.Settings().IsDblClkRun);
    EXPECT_EQ(store.TotalAccounts(), 0);
    EXPECT_EQ(store.QQPath(), folder + u"qq.exe");
    EXPECT_EQ(store.TMPath(), u"");
    EXPECT_EQ(store.QQGamePath(), u"");

    // The folder and the name are joined as they are: no separator is added.
    store.ReadAccounts(platform::FromNativePath(programs.path()), u"");
    EXPECT_EQ(store.QQPath(), u"");
}

TEST(AccountsFileTest, SaveKeepsThePreviousFileAsBackup) {
    TempDir dir;
    const std::u16string profile = platform::FromNativePath(dir.path());
    clsAccounts store(profile);
    ASSERT_TRUE(store.SaveAccounts().ok);
    store.Add(1, u"t", u"10.0.0.9", u"user", u"ABCD", 800, 600, 2, u"DOM", 1, u"2008/6/1/9:5", true,
              0, 1);
    store.Add(2, u"s", u"h", u"", u"", 1024, 768, 1, u"", 0, u"", false, 0, 0);  // short address
    // The first save had no file to back up; this second one moves the first into
    // Accounts.dat.bak.
    ASSERT_TRUE(store.SaveAccounts().ok);
    const std::string saved = ReadBytes(dir.path() / "Accounts.dat");
    const std::string expected =
        Written({}, {"1,t,10.0.0.9,user,ABCD,800,600,2,DOM,1,2008/6/1/9:5,True,0,1",
                     "2,s,h,,,1024,768,1,,0,,False,0,0"});
    EXPECT_EQ(saved.size(), expected.size());
    EXPECT_EQ(Decipher(saved), expected);
    // The backup holds the first save, the empty store's text.
    EXPECT_EQ(Decipher(ReadBytes(dir.path() / "Accounts.dat.bak")), Written({}));
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(dir.path())) {
        names.push_back(entry.path().filename().string());
    }
    std::sort(names.begin(), names.end());
    // Sorted so the order of directory_iterator does not matter; only the file and its backup may
    // remain, no temporary file.
    EXPECT_EQ(names, (std::vector<std::string>{"Accounts.dat", "Accounts.dat.bak"}));
}

// After the profile folder is deleted the save must fail with a reason and must not create the
// folder again.
TEST(AccountsFileTest, SaveIntoAFolderThatHasGoneSaysWhy) {
    TempDir dir;
    const fs::path profile = dir.path() / "Profiles";
    fs::create_directory(profile);
    clsAccounts store(platform::FromNativePath(profile));
    ASSERT_TRUE(store.SaveAccounts().ok);
    fs::remove_all(profile);
    const SaveResult result = store.SaveAccounts();
    EXPECT_FALSE(result.ok);
    EXPECT_EQ(result.Message().rfind(u"无法保存账号文件：", 0), 0u) << Utf8(result.Message());
    // Longer than the prefix means a reason follows it.
    EXPECT_GT(result.Message().size(), std::u16string(u"无法保存账号文件：").size());
    EXPECT_FALSE(fs::exists(profile));
}

}  // namespace
}  // namespace quillona
