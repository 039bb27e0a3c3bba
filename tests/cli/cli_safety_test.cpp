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
    Result Run(const std::vector<std::string>& args) {
        return testing::RunCli({u"--profile", folder_}, args);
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
    const std::string message = "连接名称、地址、用户名、域和密码中不能包含无法保存的字符：";
    struct Case {
        std::vector<std::string> args;
        std::string err;
    };
    const Case cases[] = {
        {{"add", "--title", "서버", "--address", "h"}, message + "서\n"},
        {{"add", "--title", "t", "--address", "h", "--password", "pw\xF0\x9F\x94\x91"},
         message + "\xF0\x9F\x94\x91\n"},
        {{"edit", "1", "--user", "u한"}, message + "한\n"},
        {{"add", "--title", "t", "--address", "h", "--password", "a\nb"}, message + "换行符\n"},
        {{"set", "QQPath", "C:\\서\\qq.exe"}, "程序路径中不能包含无法保存的字符：서\n"},
    };
    for (const Case& c : cases) {
        const Result r = Run(c.args);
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
