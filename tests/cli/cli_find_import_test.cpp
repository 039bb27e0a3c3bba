// SPDX-License-Identifier: GPL-3.0-or-later
// quillona-cli's find, --by-title and import, driven in-process on a throw-away profile.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "cli/cli.h"
#include "platform/files.h"
#include "platform/utf.h"
#include "store/clsAccounts.h"
#include "support/cli_run.h"
#include "support/temp_dir.h"
#include "support/text.h"

namespace quillona::cli {
namespace {

namespace fs = std::filesystem;
using testing::ReadBytes;
using testing::TempDir;
using testing::WriteBytes;

using Result = testing::CliResult;

// The whole of standard error when a gated command gets a wrong admin password.
constexpr char kGate[] = "输入的密码不正确，该密码应该是您在高级设置中设定的管理登录密码！\n";

// Each test gets a fresh Profiles folder under one temporary folder and a second temporary folder
// for import fixtures, so imported files never sit inside the profile.
class CliFindImportTest : public ::testing::Test {
  protected:
    // Every run names the profile; any non-empty input also adds --admin-password-stdin and is
    // passed on standard input, which includes the set-password calls below.
    Result Run(const std::vector<std::string>& args, const std::string& input = "") {
        std::vector<std::u16string> leading = {u"--profile", platform::FromNativePath(profile_)};
        if (!input.empty()) {
            leading.push_back(u"--admin-password-stdin");
        }
        return testing::RunCli(std::move(leading), args, input);
    }

    // Returns standard output of a command that must succeed; on failure it reports the command
    // and standard error but still returns the output, so later checks run too.
    std::string Ok(const std::vector<std::string>& args, const std::string& input = "") {
        const Result r = Run(args, input);
        EXPECT_EQ(r.status, kSuccess) << args[0] << ": " << r.err;
        return r.out;
    }

    // Writes a file among the fixtures; its path as UTF-8 for the command line.
    std::string Fixture(const std::string& name, const std::string& bytes) {
        WriteBytes(files_.path() / name, bytes);
        return Path(name);
    }
    // Only names the file: Fixture writes it, while Path alone names one that is never created.
    std::string Path(const std::string& name) const {
        return platform::Utf16ToUtf8(platform::FromNativePath(files_.path() / name));
    }

    // Raw bytes of the account file, compared before and after a command to show it was not
    // rewritten.
    std::string FileBytes() const { return ReadBytes(profile_ / "Accounts.dat"); }

    TempDir dir_;
    // Built from dir_, so dir_ must stay declared above it, since members are constructed in
    // declaration order.
    fs::path profile_ = dir_.path() / "Profiles";
    TempDir files_;
};

TEST_F(CliFindImportTest, FindListsMatchingTitlesAndAddressesAsListDoes) {
    Ok({"add", "--title", "Mail server", "--address", "10.0.0.1"});
    Ok({"add", "--type", "1", "--title", "intranet", "--address", "http://MAIL.example"});
    Ok({"add", "--title", "db", "--address", "10.0.0.3"});
    Ok({"add", "--title", "-x-", "--address", "10.0.1.4"});
    Ok({"check", "3", "on"});

    // Matching ignores letter case and looks at titles and addresses: mAiL finds account 1 by
    // title and account 2 by address. Columns are position, title, address, type and the checked
    // flag, which is True for account 3 after check 3 on.
    EXPECT_EQ(Ok({"find", "mAiL"}),
              "1\tMail server\t10.0.0.1\t0\tFalse\n2\tintranet\thttp://MAIL.example\t1\tFalse\n");
    EXPECT_EQ(Ok({"find", "10.0.0"}),
              "1\tMail server\t10.0.0.1\t0\tFalse\n3\tdb\t10.0.0.3\t0\tTrue\n");
    // "--" lets a search text that begins with a hyphen through as text.
    EXPECT_EQ(Ok({"find", "--", "-x"}), "4\t-x-\t10.0.1.4\t0\tFalse\n");
    EXPECT_EQ(Ok({"find", "nothing like it"}), "");
    EXPECT_EQ(Run({"find"}).status, kUsage);
    EXPECT_EQ(Run({"find", "a", "b"}).status, kUsage);

    // Once an admin password is set, find is gated: a wrong one yields only the refusal, the right
    // one the usual line.
    ASSERT_EQ(Run({"set-password", "--stdin"}, "\nsecret\nsecret\n").status, kSuccess);
    const Result gate = Run({"find", "db"}, "wrong\n");
    EXPECT_EQ(gate.status, kFailed);
    EXPECT_EQ(gate.err, kGate);
    EXPECT_EQ(gate.out, "");
    EXPECT_EQ(Ok({"find", "db"}, "secret\n"), "3\tdb\t10.0.0.3\t0\tTrue\n");
}

// recent: the ten accounts used last, newest first by their dates (whatever their place in the
// list), in find's format; a date that cannot be read keeps an account out, and equal dates
// keep the list's order.
TEST_F(CliFindImportTest, RecentListsTheTenLastUsedNewestFirst) {
    // Accounts go straight into the store so that each can carry its own date string.
    fs::create_directories(profile_);
    clsAccounts store(platform::FromNativePath(profile_));
    const struct {
        const char16_t* title;
        const char16_t* date;
    } accounts[] = {
        {u"a", u"2026/3/4/5:6"},  {u"b", u"2026/12/1/0:0"},    {u"c", u"never"},
        {u"d", u"2026/3/4/15:6"}, {u"e", u"2025/12/31/23:59"}, {u"f", u"2026/3/4/5:6"},
        {u"g", u"2024/1/1/1:1"},  {u"h", u"2024/1/1/1:2"},     {u"i", u"2023/6/6/6:6"},
        {u"j", u"2022/1/1/0:0"},  {u"k", u"2021/1/1/0:0"},     {u"l", u"2020/1/1/0:0"},
    };
    std::int16_t position = 0;
    for (const auto& a : accounts) {
        ++position;
        store.Add(position, a.title, u"10.0.0.1", u"", u"", 1024, 768, 1, u"", 0, a.date, false,
                  kTypeRemoteDesktop, 0);
    }
    ASSERT_TRUE(store.SaveAccounts().ok);
    // Trace: b, from December 2026, is first. d at 15:06 beats a at 5:06 on the same day, so hours
    // compare as numbers. a and f share a date and keep list order, 1 then 6. Then come e, h at
    // 1:02 before g at 1:01, i, j and k. c, dated never, is left out, and l, the eleventh dated
    // account, falls past the ten.
    const std::string expected =
        "2\tb\t10.0.0.1\t0\tFalse\n4\td\t10.0.0.1\t0\tFalse\n1\ta\t10.0.0.1\t0\tFalse\n"
        "6\tf\t10.0.0.1\t0\tFalse\n5\te\t10.0.0.1\t0\tFalse\n8\th\t10.0.0.1\t0\tFalse\n"
        "7\tg\t10.0.0.1\t0\tFalse\n9\ti\t10.0.0.1\t0\tFalse\n10\tj\t10.0.0.1\t0\tFalse\n"
        "11\tk\t10.0.0.1\t0\tFalse\n";
    EXPECT_EQ(Ok({"recent"}), expected);
}

TEST_F(CliFindImportTest, ByTitleTakesOneExactTitleAndRefusesNoneOrSeveral) {
    Ok({"add", "--title", "srv", "--address", "10.0.0.1", "--password", "one"});
    Ok({"add", "--title", "db", "--address", "10.0.0.2", "--password", "two"});
    Ok({"add", "--title", "srv", "--address", "10.0.0.3"});
    Ok({"add", "--type", "1", "--title", "web", "--address", "abcd"});

    // A unique exact title stands in for a position for password, show, rdp-file and connect.
    EXPECT_EQ(Ok({"password", "--by-title", "db"}), "two\n");
    EXPECT_EQ(Ok({"show", "--by-title", "db"}).rfind("Index: 2\nTitle: db\nAddress: 10.0.0.2\n", 0),
              0u);
    const std::string file = Ok({"rdp-file", "--by-title", "db"});
    // rdp-file prints the written file's path; the trailing newline is dropped and the rest must
    // equal the absolute path of db.rdp in the profile.
    EXPECT_EQ(platform::ToNativePath(platform::Utf8ToUtf16(file.substr(0, file.size() - 1))),
              fs::absolute(profile_ / "db.rdp"));
    // The web account's own refusal: connect found it and tried to start it.
    const Result connect = Run({"connect", "--by-title", "web"});
    EXPECT_EQ(connect.status, kFailed);
    EXPECT_EQ(connect.err, "请设置正确的连接URL\n");

    // From here on, no refused lookup may change the account file or write an rdp file.
    const std::string before = FileBytes();
    for (const char* command : {"show", "password", "rdp-file", "connect"}) {
        struct Case {
            const char* title;
            std::string err;
        };
        // For each command: no match, a match only if case were ignored, a match only if the space
        // were trimmed, and a title shared by positions 1 and 3, which are listed.
        const Case cases[] = {
            {"nope", "没有这个名称的账号：nope\n"},
            {"SRV", "没有这个名称的账号：SRV\n"},  // exact: letter case counts
            {" db", "没有这个名称的账号： db\n"},
            {"srv", "有多个账号使用这个名称：srv，位置：1、3\n"},
        };
        for (const Case& c : cases) {
            const Result r = Run({command, "--by-title", c.title});
            EXPECT_EQ(r.status, kFailed) << command << " " << c.title;
            EXPECT_EQ(r.err, c.err) << command;
            EXPECT_EQ(r.out, "") << command;
        }
        // A title together with a position, or --by-title with no title, is a usage error.
        EXPECT_EQ(Run({command, "--by-title", "db", "2"}).status, kUsage) << command;
        EXPECT_EQ(Run({command, "--by-title"}).status, kUsage) << command;
    }
    EXPECT_FALSE(fs::exists(profile_ / "srv.rdp"));
    EXPECT_EQ(FileBytes(), before);
    EXPECT_EQ(Run({"remove", "--by-title", "db"}).status, kUsage) << "only the four take a title";
}

// UTF-16 little-endian with a byte-order mark, low byte first for each code unit: u'A', 0x0041,
// becomes bytes 0x41 then 0x00.
std::string Utf16Le(const std::u16string& text) {
    std::string bytes = "\xFF\xFE";
    for (const char16_t c : text) {
        bytes += static_cast<char>(c & 0xFF);
        bytes += static_cast<char>(c >> 8);
    }
    return bytes;
}

TEST_F(CliFindImportTest, ImportAddsWhatItCanSkipsTheRestAndSavesOnce) {
    Ok({"add", "--title", "existing", "--address", "10.0.0.1"});
    // The title comes from the file name, and CORP\alice is split into domain CORP and user alice.
    const std::string unicode =
        Fixture("office.rdp", Utf16Le(u"full address:s:10.0.0.2\r\nusername:s:CORP\\alice\r\n"
                                      u"desktopwidth:i:1280\r\ndesktopheight:i:800\r\n"));
    const std::string ansi =
        Fixture("lab.rdp", "full address:s:10.0.0.3\r\nscreen mode id:i:2\r\n");
    // A remmina file takes its title from name= rather than the file name.
    const std::string remmina = Fixture(
        "build.remmina", "[remmina]\nname=build\nserver=10.0.0.4\nprotocol=RDP\nusername=bob\n");
    // A CSV with a byte-order mark: row 2 has a comma inside its quoted title and is refused, and
    // row 3's doubled quote reads as one quote in s"a.
    const std::string csv = Fixture("more.csv",
                                    "\xEF\xBB\xBF"
                                    "title,address,user\r\n"
                                    "\"web, old\",10.0.0.5,u\r\n"
                                    "\"db main\",10.0.0.6,\"s\"\"a\"\r\n");
    const std::string missing = Path("missing.rdp");

    // Files are taken in argument order. Four accounts follow the existing one, the missing file
    // and the refused row get one line each, and the status says only part was done.
    const Result r = Run({"import", unicode, ansi, missing, remmina, csv});
    EXPECT_EQ(r.status, kPartlyDone) << "something was skipped, the rest saved";
    EXPECT_EQ(r.out, "已导入 4 个账号。\n");
    const std::string rowRefused =
        csv + " 第 2 行：连接名称、地址、用户名和域中不能包含逗号或换行符！\n";
    ASSERT_GT(r.err.size(), rowRefused.size());
    EXPECT_EQ(r.err.rfind(missing + "：无法读取：", 0), 0u) << r.err;
    EXPECT_EQ(r.err.substr(r.err.size() - rowRefused.size()), rowRefused) << r.err;
    EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 2);

    EXPECT_EQ(Ok({"list"}),
              "1\texisting\t10.0.0.1\t0\tFalse\n"
              "2\toffice\t10.0.0.2\t0\tFalse\n"
              "3\tlab\t10.0.0.3\t0\tFalse\n"
              "4\tbuild\t10.0.0.4\t0\tFalse\n"
              "5\tdb main\t10.0.0.6\t0\tFalse\n");
    // office.rdp's size is kept; lab.rdp has none, gets 1024 by 768 and keeps its screen mode 2.
    EXPECT_NE(Ok({"show", "2"})
                  .find("Username: alice\nPassword: ********\nDesktopWidth: 1280\n"
                        "DesktopHeight: 800\nScreenMode: 1\nDomain: CORP\n"),
              std::string::npos);
    EXPECT_NE(Ok({"show", "3"}).find("DesktopWidth: 1024\nDesktopHeight: 768\nScreenMode: 2\n"),
              std::string::npos);
    EXPECT_NE(Ok({"show", "5"}).find("Username: s\"a\n"), std::string::npos);
    // password prints an empty line for an imported account.
    EXPECT_EQ(Ok({"password", "2"}), "\n") << "passwords are not imported";

    // Everything taken: status 0 and nothing on standard error.
    const Result clean = Run({"import", ansi});
    EXPECT_EQ(clean.status, kSuccess);
    EXPECT_EQ(clean.out, "已导入 1 个账号。\n");
    EXPECT_EQ(clean.err, "");
}

TEST_F(CliFindImportTest, AnImportThatAddsNothingLeavesTheFileAsItWas) {
    Ok({"add", "--title", "existing", "--address", "10.0.0.1"});
    const std::string before = FileBytes();
    const std::string refused = Fixture("bad.csv", "title,address\nno address,\n");
    const std::string vnc = Fixture("v.remmina", "[remmina]\nserver=h\nprotocol=VNC\n");

    // Neither file yields an account: the CSV row lacks an address and the remmina file uses VNC.
    // The status is failure and the count 0, and neither the account file nor a .bak copy is
    // touched.
    const Result r = Run({"import", refused, vnc});
    EXPECT_EQ(r.status, kFailed);
    EXPECT_EQ(r.out, "已导入 0 个账号。\n");
    EXPECT_EQ(r.err, refused + " 第 2 行：好像忘了填远程计算机名！\n" + vnc +
                         "：不是远程桌面连接，协议为：VNC\n");
    EXPECT_EQ(FileBytes(), before);
    EXPECT_FALSE(fs::exists(profile_ / "Accounts.dat.bak")) << "no save at all";

    // Behind the gate, a wrong password imports nothing.
    ASSERT_EQ(Run({"set-password", "--stdin"}, "\nsecret\nsecret\n").status, kSuccess);
    const std::string gated = FileBytes();
    const std::string good = Fixture("good.rdp", "full address:s:10.0.0.9\r\n");
    const Result gate = Run({"import", good}, "wrong\n");
    EXPECT_EQ(gate.status, kFailed);
    EXPECT_EQ(gate.err, kGate);
    EXPECT_EQ(FileBytes(), gated);
    EXPECT_EQ(Run({"import", good}, "secret\n").out, "已导入 1 个账号。\n");

    EXPECT_EQ(Run({"import"}).status, kUsage);
}

TEST_F(CliFindImportTest, ImportStatusTellsAllSomeOrNoneAndAFullListIsReportedOnce) {
    // Two places left in the list.
    {
        fs::create_directories(profile_);
        clsAccounts nearlyFull(platform::FromNativePath(profile_));
        // Fills positions 1 to 32765, leaving 32766 and 32767, the largest value a std::int16_t
        // holds.
        for (int p = 1; p <= 32765; ++p) {
            nearlyFull.Add(static_cast<std::int16_t>(p), u"t", u"h", u"", u"", 1024, 768, 1, u"", 0,
                           u"d", false, 0, 0);
        }
        ASSERT_TRUE(nearlyFull.SaveAccounts().ok);
    }
    // A header-only CSV imports nothing and still counts as success, with empty standard error.
    const std::string empty = Fixture("empty.csv", "title,address\n");
    Result r = Run({"import", empty});
    EXPECT_EQ(r.status, kSuccess) << "nothing to import is all imported";
    EXPECT_EQ(r.out, "已导入 0 个账号。\n");
    EXPECT_EQ(r.err, "");

    // The full-screen size of the file is what is saved.
    const std::string wide = Fixture("wide.rdp",
                                     "full address:s:10.0.0.1\r\nscreen mode id:i:2\r\n"
                                     "desktopwidth:i:1920\r\ndesktopheight:i:1080\r\n");
    // wide.rdp takes place 32766 and keeps 1920 by 1080 with screen mode 2.
    r = Run({"import", wide});
    EXPECT_EQ(r.status, kSuccess) << r.err;
    EXPECT_NE(
        Ok({"show", "32766"}).find("DesktopWidth: 1920\nDesktopHeight: 1080\nScreenMode: 2\n"),
        std::string::npos);

    const std::string many = Fixture("many.csv", "title,address\na,h\nb,h\nc,h\nd,h\n");
    const std::string one = Fixture("one.rdp", "full address:s:h\r\n");
    const std::string two = Fixture("two.rdp", "full address:s:h\r\n");
    // One place is left, and row 2 of many.csv takes 32767. Rows 3 to 5 are reported as one range
    // with their count, and the two .rdp files as one line naming the first file and the number of
    // files.
    r = Run({"import", many, one, two});
    EXPECT_EQ(r.status, kPartlyDone);
    EXPECT_EQ(r.out, "已导入 1 个账号。\n");
    EXPECT_EQ(r.err, many + " 第 3 行至第 5 行（共 3 行）：账号数量已达上限。\n" + one +
                         " 等 2 个文件：账号数量已达上限。\n");
    EXPECT_EQ(Ok({"show", "32767"}).rfind("Index: 32767\nTitle: a\n", 0), 0u);

    const std::string before = FileBytes();
    // With the list full, all four rows share one line, the status is failure and the file stays
    // byte for byte the same.
    r = Run({"import", many});
    EXPECT_EQ(r.status, kFailed) << "none imported";
    EXPECT_EQ(r.out, "已导入 0 个账号。\n");
    EXPECT_EQ(r.err, many + " 第 2 行至第 5 行（共 4 行）：账号数量已达上限。\n");
    EXPECT_EQ(FileBytes(), before);
}

}  // namespace
}  // namespace quillona::cli
