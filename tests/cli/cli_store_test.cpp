// SPDX-License-Identifier: GPL-3.0-or-later
// quillona-cli's account and settings commands, driven in-process on a throw-away profile.
#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>

#include "cli/cli.h"
#include "platform/files.h"
#include "platform/utf.h"
#include "store/AccountFields.h"
#include "store/clsAccounts.h"
#include "support/cli_run.h"
#include "support/temp_dir.h"
#include "support/text.h"

namespace quillona::cli {
namespace {

using testing::HasShape;

namespace fs = std::filesystem;
using testing::ReadBytes;
using testing::TempDir;
using testing::WriteBytes;

using Result = testing::CliResult;

// The exact standard error expected whenever the management-password check fails.
constexpr char kGate[] = "输入的密码不正确，该密码应该是您在高级设置中设定的管理登录密码！\n";

// Each test gets a fresh TempDir used directly as the profile folder, with Accounts.dat inside it.
class CliStoreTest : public ::testing::Test {
  protected:
    // With adminStdin, --admin-password-stdin is added. The tests then give the management
    // password as the first input line, before any line the command reads itself.
    Result Run(std::vector<std::string> args, const std::string& input = "",
               bool adminStdin = false) {
        std::vector<std::u16string> leading = {u"--profile", platform::FromNativePath(dir_.path())};
        if (adminStdin) {
            leading.push_back(u"--admin-password-stdin");
        }
        return testing::RunCli(std::move(leading), args, input);
    }

    // Runs and expects success; the output.
    std::string Ok(std::vector<std::string> args, const std::string& input = "",
                   bool adminStdin = false) {
        const Result r = Run(args, input, adminStdin);
        EXPECT_EQ(r.status, kSuccess) << args[0] << ": " << r.err;
        return r.out;
    }

    std::string FileBytes() const { return ReadBytes(dir_.path() / "Accounts.dat"); }

    TempDir dir_;
};

TEST_F(CliStoreTest, ListsAFileFromAnIndependentWriter) {
    QUILLONA_REQUIRE_GBK();
    // Data from another writer is copied in. The last check compares the copy with the original to
    // prove that reading wrote nothing.
    fs::copy_file(fs::path(QUILLONA_TEST_DATA) / "Accounts.dat", dir_.path() / "Accounts.dat");
    EXPECT_EQ(Ok({"list"}),
              "1\t办公室服务器\t192.168.1.10\t0\tTrue\n"
              "2\t新浪网\thttp://www.sina.com.cn\t1\tFalse\n"
              "3\t我的QQ\t12345678\t2\tTrue\n"
              "4\tTM 号\t87654321\t3\tFalse\n"
              "5\tQQ游戏\t11223344\t4\tTrue\n"
              "6\t旧的远程桌面\t10.0.0.5\t0\tFalse\n"
              "7\t四舍五入\t10.0.0.9\t0\tFalse\n");
    EXPECT_EQ(Ok({"show", "1"}),
              "Index: 1\nTitle: 办公室服务器\nAddress: 192.168.1.10\nUsername: Administrator\n"
              "Password: ********\nDesktopWidth: 1280\nDesktopHeight: 1024\nScreenMode: 1\n"
              "Domain: CORP\nLastDate: 2008/6/1/9:5\nChecked: True\nAuthentication: 1\n"
              "Types: 0\nIcons: 1\n");
    // The type 0 account's password prints as plain text.
    EXPECT_EQ(Ok({"password", "1"}), "S3cret!\n");
    // For the type 2 account, password prints 32 hex digits, the same text the qqpass account
    // added later prints.
    EXPECT_EQ(Ok({"password", "3"}), "5f52840c1b70bbfb31cc7987aab5b945\n");
    EXPECT_EQ(Ok({"settings"}),
              "LoginPwd=not set\nIsCloseAfterRun=False\nIsDblClkRun=False\nIsSaveRdpFile=True\n"
              "IsMinSysTray=True\nIsWindowTop=False\n"
              "QQPath=C:\\Program Files\\Tencent\\QQ\\qq.exe\nTMPath=\n"
              "QQGamePath=D:\\游戏\\QQGame.exe\n");
    // Reading changes nothing.
    EXPECT_EQ(FileBytes(), ReadBytes(fs::path(QUILLONA_TEST_DATA) / "Accounts.dat"));
}

TEST_F(CliStoreTest, AddUsesTheEditorsRulesAndDefaults) {
    EXPECT_EQ(Ok({"add", "--title", "srv", "--address", "10.0.0.1", "--password", "pw"}), "1\n");
    const std::string shown = Ok({"show", "1"});
    EXPECT_NE(shown.find("Username: Administrator\nPassword: ********\nDesktopWidth: 1024\n"
                         "DesktopHeight: 768\nScreenMode: 1\nDomain: \n"),
              std::string::npos)
        << shown;
    // The date is stamped by add from the clock, so only its shape is checked.
    const std::size_t date = shown.find("LastDate: ");
    ASSERT_NE(date, std::string::npos);
    EXPECT_TRUE(
        HasShape(shown.substr(date, shown.find('\n', date) - date), "LastDate: dddd/#/#/#:#"))
        << shown;
    EXPECT_EQ(Ok({"password", "1"}), "pw\n");

    // The password comes from the first input line, without its newline. The output below shows
    // the text is not kept as given for a type 2 account.
    EXPECT_EQ(Ok({"add", "--type", "2", "--title", "qq", "--address", "123", "--mode2",
                  "--password-stdin"},
                 "qqpass\n"),
              "2\n");
    EXPECT_EQ(Ok({"password", "2"}), "5f52840c1b70bbfb31cc7987aab5b945\n");
    EXPECT_EQ(Ok({"add", "--type", "1", "--title", "web", "--address", "http://x"}), "3\n");
    // A web account added with no password still prints a 32-hex-digit value.
    EXPECT_EQ(Ok({"password", "3"}), "d47674ac2c7e54972b55dccb0338e717\n");
    // --width "" is accepted with --fullscreen. The shown size is 1024 × 768 with ScreenMode 2,
    // not the size given. Without fullscreen, an empty --height is refused (the --height case in
    // RefusedInputLeavesTheFileAlone).
    EXPECT_EQ(Ok({"add", "--title", "fs", "--address", "h", "--fullscreen", "--width", "", "--auth",
                  "2", "--domain", "CORP", "--user", "root"}),
              "4\n");
    EXPECT_NE(Ok({"show", "4"})
                  .find("Username: root\nPassword: ********\nDesktopWidth: 1024\n"
                        "DesktopHeight: 768\nScreenMode: 2\nDomain: CORP\n"),
              std::string::npos);
    EXPECT_EQ(Ok({"add", "--title", "w", "--address", "h", "--width", "800", "--height", "600"}),
              "5\n");
    // Every added account starts unchecked. The types column shows 2 and 1 for the QQ and web
    // accounts.
    EXPECT_EQ(Ok({"list"}),
              "1\tsrv\t10.0.0.1\t0\tFalse\n2\tqq\t123\t2\tFalse\n3\tweb\thttp://x\t1\tFalse\n"
              "4\tfs\th\t0\tFalse\n5\tw\th\t0\tFalse\n");
}

TEST_F(CliStoreTest, RefusedInputLeavesTheFileAlone) {
    Ok({"add", "--title", "a", "--address", "h"});
    const std::string before = FileBytes();
    // Commas, line feeds and carriage returns in a field all give this same message.
    const std::string fields = platform::Utf16ToUtf8(kAccountFieldsMessage) + "\n";
    struct Case {
        std::vector<std::string> args;
        std::string err;
    };
    // In each case the command fails and Accounts.dat stays byte for byte the same. The case with
    // an empty title and --width x gets the settings message, so the size check comes before the
    // title check. 70000 is out of range but is told as a missing position, not as a usage error.
    const Case cases[] = {
        {{"add", "--address", "h"}, "好像忘了填连接名称！\n"},
        {{"add", "--title", "", "--address", "h"}, "好像忘了填连接名称！\n"},
        {{"add", "--title", "t"}, "好像忘了填远程计算机名！\n"},
        {{"add", "--title", "t", "--address", "h", "--width", "40000"}, "请认真填写相关设置！\n"},
        {{"add", "--title", "t", "--address", "h", "--height", ""}, "请认真填写相关设置！\n"},
        {{"add", "--title", "t", "--address", "h", "--width", "12a"}, "请认真填写相关设置！\n"},
        {{"add", "--title", "", "--address", "h", "--width", "x"}, "请认真填写相关设置！\n"},
        {{"add", "--title", "a,b", "--address", "h"}, fields},
        {{"add", "--title", "t", "--address", "h\nx"}, fields},
        {{"add", "--title", "t", "--address", "h", "--user", "u,"}, fields},
        {{"add", "--title", "t", "--address", "h", "--domain", "d\r"}, fields},
        {{"edit", "--address", "", "1"}, "好像忘了填远程计算机名！\n"},
        {{"edit", "--title", "x,y", "1"}, fields},
        {{"edit", "--windowed", "--width", "-1", "1"}, "请认真填写相关设置！\n"},
        {{"show", "2"}, "没有这个位置的账号：2\n"},
        {{"show", "0"}, "没有这个位置的账号：0\n"},
        {{"remove", "9"}, "没有这个位置的账号：9\n"},
        {{"edit", "--title", "t", "70000"}, "没有这个位置的账号：70000\n"},
        {{"set", "QQPath", "a\nb"}, "程序路径中不能包含换行符！\n"},
    };
    for (const Case& c : cases) {
        const Result r = Run(c.args);
        EXPECT_EQ(r.status, kFailed) << c.args[0] << " " << c.err;
        EXPECT_EQ(r.err, c.err);
        EXPECT_EQ(FileBytes(), before);
    }
    // These are malformed command lines. They get kUsage and a message containing "usage", unlike
    // the kFailed refusals above. "1" as a setting value is one of them, while "true" is accepted
    // in MovesChecksAndSettings.
    for (const auto& args : std::vector<std::vector<std::string>>{
             {"add", "--type", "5", "--title", "t", "--address", "h"},
             {"add", "--auth", "3", "--title", "t", "--address", "h"},
             {"add", "--fullscreen", "--windowed", "--title", "t", "--address", "h"},
             {"add", "--title", "t", "--address", "h", "extra"},
             {"edit", "--type", "1", "1"},
             {"edit", "1", "2"},
             {"show", "x"},
             {"show", "-1"},
             {"up"},
             {"check", "1", "yes"},
             {"set", "IsWindowTop", "1"},
             {"set", "Unknown", "True"},
             {"set-password", "extra"}}) {
        const Result r = Run(args);
        EXPECT_EQ(r.status, kUsage) << args[0] << " " << args.back();
        EXPECT_NE(r.err.find("usage"), std::string::npos);
    }
    EXPECT_EQ(FileBytes(), before);
}

TEST_F(CliStoreTest, EditKeepsWhatIsNotGivenStampsTheDateAndClearsTheCheck) {
    // The title " old " is given with spaces. It is later shown as "old".
    Ok({"add", "--title", " old ", "--address", "h", "--password", "pw", "--domain", "D", "--auth",
        "1", "--width", "800", "--height", "600", "--mode2"});
    Ok({"check", "1", "on"});
    {
        // The store is used directly to set a date the CLI cannot set. Its scope ends before the
        // next command runs.
        clsAccounts store(platform::FromNativePath(dir_.path()));
        store.ReadAccounts(u"", u"");
        store.UpdateLastLoginDate(1, u"long ago");
        ASSERT_TRUE(store.SaveAccounts().ok);
    }
    // Editing only the user keeps every other field. It restamps the date, so "long ago" is gone,
    // and clears the check set above.
    Ok({"edit", "--user", "root", "1"});
    const std::string shown = Ok({"show", "1"});
    EXPECT_NE(shown.find("Title: old\nAddress: h\nUsername: root\nPassword: ********\n"
                         "DesktopWidth: 800\nDesktopHeight: 600\nScreenMode: 1\nDomain: D\n"),
              std::string::npos)
        << shown;
    EXPECT_NE(shown.find("Checked: False\nAuthentication: 1\nTypes: 0\nIcons: 1\n"),
              std::string::npos);
    EXPECT_EQ(shown.find("long ago"), std::string::npos);
    EXPECT_EQ(Ok({"password", "1"}), "pw\n");

    // --fullscreen replaces the 800 × 600 size with 1024 × 768 and ScreenMode 2.
    Ok({"edit", "--fullscreen", "--no-mode2", "--password", "new", "1"});
    EXPECT_NE(Ok({"show", "1"}).find("DesktopWidth: 1024\nDesktopHeight: 768\nScreenMode: 2\n"),
              std::string::npos);
    EXPECT_EQ(Ok({"password", "1"}), "new\n");
    // Full screen kept: the size given is not used.
    Ok({"edit", "--width", "640", "1"});
    EXPECT_NE(Ok({"show", "1"}).find("DesktopWidth: 1024\n"), std::string::npos);
}

TEST_F(CliStoreTest, ConnectionFilesFollowRenamesAndRemovals) {
    Ok({"add", "--title", "a", "--address", "h"});
    Ok({"add", "--title", "b", "--address", "h"});
    Ok({"add", "--title", "c", "--address", "h"});
    // Files are made for every title, and for "taken", which renaming account 2 will collide with.
    for (const char* name : {"a.rdp", "b.rdp", "taken.rdp", "c.rdp"}) {
        WriteBytes(dir_.path() / name, "x");
    }
    Ok({"edit", "--title", "a2", "1"});  // old file goes
    EXPECT_FALSE(fs::exists(dir_.path() / "a.rdp"));
    Ok({"edit", "--title", "taken", "2"});  // a file with the new name exists: the old stays
    EXPECT_TRUE(fs::exists(dir_.path() / "b.rdp"));
    // Removing position 3 also deletes c.rdp, but not the unrelated taken.rdp.
    Ok({"remove", "3"});
    EXPECT_FALSE(fs::exists(dir_.path() / "c.rdp"));
    EXPECT_TRUE(fs::exists(dir_.path() / "taken.rdp"));
    EXPECT_EQ(Ok({"list"}), "1\ta2\th\t0\tFalse\n2\ttaken\th\t0\tFalse\n");
}

TEST_F(CliStoreTest, MovesChecksAndSettings) {
    for (const char* t : {"a", "b", "c"}) {
        Ok({"add", "--title", t, "--address", "h"});
    }
    // up 3 moves c to position 2, giving a, c, b. up 1 and down 3 are at the ends, so the order
    // stays the same, and both must still succeed.
    Ok({"up", "3"});
    Ok({"up", "1"});
    Ok({"down", "3"});
    Ok({"check", "1", "on"});
    EXPECT_EQ(Ok({"list"}), "1\ta\th\t0\tTrue\n2\tc\th\t0\tFalse\n3\tb\th\t0\tFalse\n");
    // "true" in lower case is accepted as a setting value.
    Ok({"set", "IsWindowTop", "true"});
    Ok({"set", "IsDblClkRun", "False"});
    Ok({"set", "QQPath", "C:\\QQ\\qq.exe"});
    // "--" lets a value that starts with a dash through.
    Ok({"set", "--", "TMPath", "-odd"});
    EXPECT_EQ(Ok({"settings"}),
              "LoginPwd=not set\nIsCloseAfterRun=False\nIsDblClkRun=False\nIsSaveRdpFile=False\n"
              "IsMinSysTray=False\nIsWindowTop=True\nQQPath=C:\\QQ\\qq.exe\nTMPath=-odd\n"
              "QQGamePath=\n");
}

TEST_F(CliStoreTest, ManagementPasswordGatesEveryCommand) {
    Ok({"add", "--title", "a", "--address", "h"});
    // Set: empty and differing entries are refused.
    EXPECT_EQ(Run({"set-password", "--stdin"}, "\n\n").err, "请输入程序启动密码!\n");
    EXPECT_EQ(Run({"set-password", "--stdin"}, "x\ny\n").err,
              "两次输入的新密码不一致,请重新输入!\n");
    Ok({"set-password", "--stdin"}, "Secret\nSecret\n");
    // 13 characters is exactly "LoginPwd=set" and its newline.
    EXPECT_EQ(Ok({"settings"}, "Secret\n", true).substr(0, 13), "LoginPwd=set\n");

    // Read-only commands are gated too.
    for (const auto& args :
         std::vector<std::vector<std::string>>{{"list"},
                                               {"show", "1"},
                                               {"password", "1"},
                                               {"settings"},
                                               {"remove", "1"},
                                               {"set", "IsWindowTop", "True"},
                                               {"add", "--title", "t", "--address", "h"},
                                               {"clear-password", "--stdin"}}) {
        // A wrong-cased password, an empty line and no input at all each fail the same way and
        // print nothing.
        for (const std::string given : {"secret\n", "\n", ""}) {
            const Result r = Run(args, given, true);
            EXPECT_EQ(r.status, kFailed) << args[0];
            EXPECT_EQ(r.err, kGate);
            EXPECT_EQ(r.out, "");
        }
    }
    // With the password: the gate's line comes first, then the command's own lines.
    EXPECT_EQ(
        Ok({"add", "--title", "b", "--address", "h", "--password-stdin"}, "Secret\nbpass\n", true),
        "2\n");
    EXPECT_EQ(Ok({"password", "2"}, "Secret\n", true), "bpass\n");

    // Change: the old password is asked again; wrong, it is refused.
    EXPECT_EQ(Run({"set-password", "--stdin"}, "Secret\nsecret\nn\nn\n", true).err,
              "旧的密码不正确,请重新输入!\n");
    // The input order is: the gate line, the old password, the new password, then its repeat.
    EXPECT_EQ(Run({"set-password", "--stdin"}, "Secret\nSecret\nn\nm\n", true).err,
              "两次输入的新密码不一致,请重新输入!\n");
    Ok({"set-password", "--stdin"}, "Secret\nSecret\nNew\nNew\n", true);
    // The old password no longer opens the profile.
    EXPECT_EQ(Run({"list"}, "Secret\n", true).err, kGate);
    // Change to empty removes it.
    Ok({"set-password", "--stdin"}, "New\nNew\n\n\n", true);
    // 17 characters is "LoginPwd=not set" and its newline. After the change to empty, no admin
    // line is needed.
    EXPECT_EQ(Ok({"settings"}).substr(0, 17), "LoginPwd=not set\n");

    // Clear: the old password once more.
    Ok({"set-password", "--stdin"}, "P\nP\n");
    // clear-password takes the gate line, then the old password once more.
    EXPECT_EQ(Run({"clear-password", "--stdin"}, "P\nwrong\n", true).err,
              "旧的密码不正确,请重新输入!\n");
    Ok({"clear-password", "--stdin"}, "P\nP\n", true);
    // Without a password the gate's line is read and ignored.
    EXPECT_EQ(Ok({"list"}, "anything\n", true), "1\ta\th\t0\tFalse\n2\tb\th\t0\tFalse\n");
}

TEST_F(CliStoreTest, AProfilesFolderThatCannotBeMadeSaysWhy) {
    // The "no" folder under dir_ does not exist, and no part of this path may be created.
    const fs::path gone = dir_.path() / "no" / "Profiles";
    // The CLI's Run is called with its own streams. The input stream is empty, and the exact error
    // text is read from err.
    std::istringstream in;
    std::ostringstream out;
    std::ostringstream err;
    const int status = quillona::cli::Run({u"--profile", platform::FromNativePath(gone), u"add",
                                           u"--title", u"t", u"--address", u"h"},
                                          in, out, err);
    EXPECT_EQ(status, kFailed);
    EXPECT_EQ(err.str(),
              "无法创建配置文件夹：" + testing::Utf8(platform::FromNativePath(gone)) + "\n");
    EXPECT_FALSE(fs::exists(gone));
}

}  // namespace
}  // namespace quillona::cli
