// SPDX-License-Identifier: GPL-3.0-or-later
// quillona-cli on a profile it must not damage: a file it cannot read, a file another writer
// holds, lines it cannot read, texts the code page cannot hold, a full list, and options in any
// order. In-process, on both platforms.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>

#include "cli/cli.h"
#include "crypto/clsRC4.h"
#include "platform/files.h"
#include "platform/utf.h"
#include "store/AccountsLock.h"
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

class CliSafetyTest : public ::testing::Test {
  protected:
    Result Run(const std::vector<std::string>& args, const std::string& input = "") {
        return testing::RunCli({u"--profile", folder_}, args, input);
    }
    std::string Ok(const std::vector<std::string>& args) {
        const Result r = Run(args);
        EXPECT_EQ(r.status, kSuccess) << args[0] << ": " << r.err;
        return r.out;
    }
    std::string FileBytes() const { return ReadBytes(dir_.path() / "Accounts.dat"); }

    TempDir dir_;
    std::u16string folder_ = platform::FromNativePath(dir_.path());
};

TEST_F(CliSafetyTest, OptionsMayFollowThePosition) {
    Ok({"add", "--title", "a", "--address", "h"});
    Ok({"edit", "1", "--title", "renamed", "--user", "root"});
    EXPECT_EQ(Run({"add", "--address", "h2", "--", "--title", "t"}).status, kUsage)
        << "after \"--\" nothing is an option";
    Ok({"add", "--address", "h2", "--title", "--dash"});  // a valued option takes any text
    Ok({"check", "--", "2", "on"});
    EXPECT_EQ(Ok({"list"}), "1\trenamed\th\t0\tFalse\n2\t--dash\th2\t0\tTrue\n");
    EXPECT_NE(Ok({"show", "1"}).find("Username: root\n"), std::string::npos);
}

TEST_F(CliSafetyTest, AFileThatCannotBeReadIsNeitherListedNorReplaced) {
    fs::create_directories(dir_.path() / "Accounts.dat");
    for (const auto& args : std::vector<std::vector<std::string>>{
             {"add", "--title", "t", "--address", "h"}, {"list"}, {"set", "IsWindowTop", "True"}}) {
        const Result r = Run(args);
        EXPECT_EQ(r.status, kFailed) << args[0];
        EXPECT_EQ(r.err.rfind("无法读取账号文件：", 0), 0u) << r.err;
        EXPECT_EQ(r.out, "");
    }
    EXPECT_TRUE(fs::is_directory(dir_.path() / "Accounts.dat"));
    EXPECT_FALSE(fs::exists(dir_.path() / "Accounts.dat.bak"));
}

TEST_F(CliSafetyTest, WritersWaitForTheLockAndReadersDoNot) {
    Ok({"add", "--title", "a", "--address", "h"});
    const std::string before = FileBytes();
    AccountsLock program(folder_);  // another writer in the middle of a long change
    ASSERT_TRUE(program.Take(std::chrono::milliseconds(0)).ok);

    EXPECT_EQ(Ok({"list"}), "1\ta\th\t0\tFalse\n");
    const auto start = std::chrono::steady_clock::now();
    const Result refused = Run({"add", "--title", "b", "--address", "h"});
    EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::seconds(9))
        << "gave up without waiting";
    EXPECT_EQ(refused.status, kFailed);
    EXPECT_EQ(refused.err, "账号文件正被另一个程序使用，请稍后再试。\n");
    EXPECT_EQ(FileBytes(), before);

    program.Release();
    EXPECT_EQ(Ok({"add", "--title", "b", "--address", "h"}), "2\n");
}

TEST_F(CliSafetyTest, TextsTheCodePageCannotHoldAreRefusedAndNothingStored) {
    Ok({"add", "--title", "a", "--address", "h"});
    const std::string before = FileBytes();
    const std::string message = "中不能包含无法保存的字符：";
    struct Case {
        std::vector<std::string> args;
        std::string err;
        std::string input = {};
    };
    const Case cases[] = {
        {{"add", "--title", "서버", "--address", "h"}, "连接名称" + message + "서\n"},
        {{"add", "--title", "t", "--address", "h", "--password", "pw\xF0\x9F\x94\x91"},
         "密码" + message + "\xF0\x9F\x94\x91\n"},
        {{"edit", "1", "--user", "u한"}, "用户名" + message + "한\n"},
        {{"add", "--title", "t", "--address", "h", "--password", "a\nb"},
         "密码" + message + "换行符\n"},
        {{"set", "QQPath", "C:\\서\\qq.exe"}, "程序路径" + message + "서\n"},
        // The management password's digest is made of its ANSI bytes: "😀😀" would be "????".
        {{"set-password", "--stdin"},
         "新的密码" + message + "\xF0\x9F\x98\x80\n",
         "\xF0\x9F\x98\x80\xF0\x9F\x98\x80\n\xF0\x9F\x98\x80\xF0\x9F\x98\x80\n"},
    };
    for (const Case& c : cases) {
        const Result r = Run(c.args, c.input);
        EXPECT_EQ(r.status, kFailed) << c.err;
        EXPECT_EQ(r.err, c.err);
        EXPECT_EQ(FileBytes(), before);
    }
}

TEST_F(CliSafetyTest, LinesTheReaderSkipsAreKeptAsideBeforeTheSave) {
    std::string bytes =
        "[Setting]\r\n[User]\r\n1,a,h,u,,1024,768,1,,0,2001/1/1/1:1,False,0,0\r\n"
        "2,b,h,u,,1024,768,1,,0,2001/1/1/1:1";  // eleven fields: skipped
    clsRC4 rc4;
    rc4.EncryptByte(bytes, kAccountsFileKey);
    WriteBytes(dir_.path() / "Accounts.dat", bytes);

    // A reader tells; it writes nothing.
    const Result listed = Run({"list"});
    EXPECT_EQ(listed.out, "1\ta\th\t0\tFalse\n");
    EXPECT_EQ(listed.err, "有 1 行账号无法读取。\n");
    EXPECT_EQ(FileBytes(), bytes);

    const Result added = Run({"add", "--title", "c", "--address", "h"});
    EXPECT_EQ(added.status, kSuccess);
    fs::path kept;
    for (const auto& entry : fs::directory_iterator(dir_.path())) {
        if (entry.path().filename().string().rfind("Accounts.dat.unreadable-", 0) == 0) {
            kept = entry.path();
        }
    }
    ASSERT_FALSE(kept.empty());
    EXPECT_EQ(ReadBytes(kept), bytes);
    EXPECT_EQ(added.err, "有 1 行账号无法读取，原文件已另存为：" +
                             platform::Utf16ToUtf8(platform::FromNativePath(kept)) + "\n");
    EXPECT_EQ(Ok({"list"}), "1\ta\th\t0\tFalse\n2\tc\th\t0\tFalse\n");
}

// Files the reader cannot take whole: every account read is listed and reachable by its row,
// and what the reader could not take as it was is kept aside before the first save.
TEST_F(CliSafetyTest, WhatTheReaderCannotTakeWholeLeavesNoHoleAndIsKept) {
    QUILLONA_REQUIRE_GBK();
    const std::string settings = "[Setting]\r\nIsDblClkRun=True\r\n";
    const auto line = [](const std::string& position, const std::string& title) {
        return position + "," + title + ",h,u,,1024,768,1,,0,2001/1/1/1:1,False,0,0";
    };
    struct Case {
        const char* what;
        std::string plain;
        std::string listed;  // before the add
        std::string told;    // by the reader, and by the writer with where the file was kept
        std::string kept;    // ", 原文件已另存为：" follows in the writer's message
        int removed;         // the position `remove` is given after the add of "new"
        std::string left;    // listed after the add and the remove
    };
    const Case cases[] = {
        {"a hole: the second line's title held a comma",
         settings + "[User]\r\n" + line("1", "alpha") + "\r\n" + line("2", "be,ta") + "\r\n" +
             line("3", "gamma"),
         "1\talpha\th\t0\tFalse\n2\tgamma\th\t0\tFalse\n", "有 1 行账号无法读取", "kept", 3,
         "1\talpha\th\t0\tFalse\n2\tgamma\th\t0\tFalse\n"},
        {"a position given twice",
         settings + "[User]\r\n" + line("1", "alpha") + "\r\n" + line("1", "beta"),
         "1\talpha\th\t0\tFalse\n2\tbeta\th\t0\tFalse\n", "", "", 1,
         "1\tbeta\th\t0\tFalse\n2\tnew\th\t0\tFalse\n"},
        // "Café" from a machine of code page 1252: 0xE9 and the comma after it spell nothing in
        // code page 936. The account is read with a stand-in, which the next save would write.
        {"a byte the code page cannot decode",
         settings + "[User]\r\n" + line("1", "Caf\xE9") + "\r\n" + line("2", "beta"),
         "1\tCaf?\th\t0\tFalse\n2\tbeta\th\t0\tFalse\n", "有 1 行账号含有无法识别的字符", "kept", 3,
         "1\tCaf?\th\t0\tFalse\n2\tbeta\th\t0\tFalse\n"},
        {"unknown settings and a key in another letter case are left alone",
         "[Setting]\r\nFoo=1\r\nloginpwd=abc\r\nIsWindowTop=maybe\r\n[User]\r\n" +
             line("1", "alpha"),
         "1\talpha\th\t0\tFalse\n", "", "", 2, "1\talpha\th\t0\tFalse\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        fs::remove_all(dir_.path());
        fs::create_directories(dir_.path());
        std::string bytes = c.plain;
        clsRC4 rc4;
        rc4.EncryptByte(bytes, kAccountsFileKey);
        WriteBytes(dir_.path() / "Accounts.dat", bytes);

        const Result listed = Run({"list"});
        EXPECT_EQ(listed.out, c.listed);
        EXPECT_EQ(listed.err, c.told.empty() ? "" : c.told + "。\n");
        EXPECT_EQ(FileBytes(), bytes) << "a reader writes nothing";

        const Result added = Run({"add", "--title", "new", "--address", "h"});
        EXPECT_EQ(added.status, kSuccess) << added.err;
        fs::path kept;
        for (const auto& entry : fs::directory_iterator(dir_.path())) {
            if (entry.path().filename().string().rfind("Accounts.dat.unreadable-", 0) == 0) {
                kept = entry.path();
            }
        }
        if (c.kept.empty()) {
            EXPECT_TRUE(kept.empty()) << "nothing was lost, nothing is kept";
            EXPECT_EQ(added.err, "");
        } else {
            ASSERT_FALSE(kept.empty());
            EXPECT_EQ(ReadBytes(kept), bytes);
            EXPECT_EQ(added.err, c.told + "，原文件已另存为：" +
                                     platform::Utf16ToUtf8(platform::FromNativePath(kept)) + "\n");
        }
        const Result removed = Run({"remove", std::to_string(c.removed)});
        EXPECT_EQ(removed.status, kSuccess) << removed.err;
        EXPECT_EQ(Ok({"list"}), c.left) << "one account removed, the one at that row";
    }
}

TEST_F(CliSafetyTest, AFullListTakesNoMore) {
    clsAccounts full(folder_);
    for (int p = 1; p <= 32767; ++p) {
        full.Add(static_cast<std::int16_t>(p), u"t", u"h", u"", u"", 1024, 768, 1, u"", 0, u"d",
                 false, 0, 0);
    }
    ASSERT_TRUE(full.SaveAccounts().ok);
    const std::string before = FileBytes();
    const Result r = Run({"add", "--title", "one-more", "--address", "h"});
    EXPECT_EQ(r.status, kFailed);
    EXPECT_EQ(r.err, "账号数量已达上限。\n");
    EXPECT_EQ(FileBytes(), before);
}

}  // namespace
}  // namespace quillona::cli
