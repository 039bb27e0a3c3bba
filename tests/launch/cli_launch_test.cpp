// SPDX-License-Identifier: GPL-3.0-or-later
// quillona-cli's connecting commands, driven in-process on a throw-away profile.
#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>

#include "cli/cli.h"
#include "launch/SafeTitle.h"
#include "launch/launch_support.h"
#include "platform/utf.h"
#include "support/cli_run.h"

namespace quillona::cli {
namespace {

namespace fs = std::filesystem;
using quillona::testing::ReadBytes;
using quillona::testing::TempDir;

using Result = quillona::testing::CliResult;

class CliLaunchTest : public ::testing::Test {
  protected:
    Result Run(const std::vector<std::string>& args, const std::string& input = "") {
        std::vector<std::u16string> leading = {u"--profile", platform::FromNativePath(profile_)};
        if (!input.empty()) {
            leading.push_back(u"--admin-password-stdin");
        }
        return quillona::testing::RunCli(std::move(leading), args, input);
    }

    // Adds an account with the store's own command; its position is TotalAccounts.
    void Add(const std::vector<std::string>& options) {
        std::vector<std::string> args = {"add"};
        args.insert(args.end(), options.begin(), options.end());
        const Result r = Run(args);
        ASSERT_EQ(r.status, kSuccess) << r.err;
    }

    TempDir dir_;
    fs::path profile_ = dir_.path() / "Profiles";
};

// rdp-blob encrypt binds to the machine identity, so on a machine without one there is nothing to
// round-trip and the test is skipped rather than failed.
TEST_F(CliLaunchTest, RdpBlobRoundTrip) {
    if (!testing::MachineHasIdentity()) {
        GTEST_SKIP() << "this machine has no identity for data protection to bind to";
    }
    const Result made = Run({"rdp-blob", "encrypt", "远程 pass"});
    ASSERT_EQ(made.status, kSuccess) << made.err;
    // The CLI ends its output with a newline; dropping that last character leaves just the hex,
    // which must be all uppercase digits.
    const std::string hex = made.out.substr(0, made.out.size() - 1);
    EXPECT_EQ(hex.find_first_not_of("0123456789ABCDEF"), std::string::npos);
    EXPECT_EQ(Run({"rdp-blob", "decrypt", hex}).out, "远程 pass\n");
    // A string that is not a blob decrypts to an empty line rather than an error text.
    EXPECT_EQ(Run({"rdp-blob", "decrypt", "not a blob"}).out, "\n");
    EXPECT_EQ(Run({"rdp-blob", "decrypt"}).status, kUsage);
}

// In a fresh profile the first added account is at position 1, which is why rdp-file takes "1"
// here.
TEST_F(CliLaunchTest, RdpFileWritesTheConnectionFileAndPrintsItsPath) {
    Add({"--title", "web1", "--address", "10.0.0.5", "--user", "admin", "--width", "800",
         "--height", "600", "--auth", "2"});
    const Result r = Run({"rdp-file", "1"});
    ASSERT_EQ(r.status, kSuccess) << r.err;
    // The printed path is read back through UTF-16 to a native path and must equal the absolute
    // path of the title-named file in Profiles.
    EXPECT_EQ(platform::ToNativePath(platform::Utf8ToUtf16(r.out.substr(0, r.out.size() - 1))),
              fs::absolute(profile_ / "web1.rdp"));
    const auto lines = quillona::testing::SplitCrLf(ReadBytes(profile_ / "web1.rdp"));
    // 28 pieces: the 27 lines of the file plus the empty piece after its final CRLF.
    ASSERT_EQ(lines.size(), 28u);
    EXPECT_EQ(lines[1], "desktopwidth:i:800");
    EXPECT_EQ(lines[15], "authentication level:i:2");

    // Position 2 holds no account, so the command fails with the position named in the message.
    const Result missing = Run({"rdp-file", "2"});
    EXPECT_EQ(missing.status, kFailed);
    EXPECT_EQ(missing.err, "没有这个位置的账号：2\n");
    EXPECT_EQ(Run({"rdp-file"}).status, kUsage);
}

TEST_F(CliLaunchTest, TitlesThatLeaveTheProfilesFolderAreRefused) {
    const std::string message = platform::Utf16ToUtf8(kUnsafeTitleMessage) + "\n";
    // One title per way out of the folder: parent traversal with backslashes, a forward slash and
    // a drive-style colon.
    for (const char* title : {"..\\..\\x", "a/b", "c:x"}) {
        const Result r = Run({"add", "--title", title, "--address", "10.0.0.5"});
        EXPECT_EQ(r.status, kFailed) << title;
        EXPECT_EQ(r.err, message) << title;
    }
    Add({"--title", "ok", "--address", "10.0.0.5"});
    const Result edit = Run({"edit", "--title", "../up", "1"});
    EXPECT_EQ(edit.status, kFailed);
    EXPECT_EQ(edit.err, message);
    // The refused edit left the stored title unchanged, so the listing never shows it.
    EXPECT_EQ(Run({"list"}).out.find("../up"), std::string::npos);
}

TEST_F(CliLaunchTest, ConnectShowsRefusalsAndPassesTheGate) {
    // The four-character address is too short to be a web address, so connect refuses before any
    // gate.
    Add({"--type", "1", "--title", "short", "--address", "abcd"});
    const Result refused = Run({"connect", "1"});
    EXPECT_EQ(refused.status, kFailed);
    EXPECT_EQ(refused.err, "请设置正确的连接URL\n");
    // Position 9 has no account, which also fails.
    EXPECT_EQ(Run({"connect", "9"}).status, kFailed);

    // Once an admin password is set, every connecting command needs it on standard input; Run adds
    // --admin-password-stdin whenever input is given.
    ASSERT_EQ(Run({"set-password", "--stdin"}, "\nsecret\nsecret\n").status, kSuccess);
    const Result wrong = Run({"connect", "1"}, "nope\n");
    EXPECT_EQ(wrong.status, kFailed);
    EXPECT_EQ(wrong.err, "输入的密码不正确，该密码应该是您在高级设置中设定的管理登录密码！\n");
    // The same gate guards rdp-file, and a wrong password leaves no connection file behind.
    EXPECT_EQ(Run({"rdp-file", "1"}, "nope\n").status, kFailed);
    EXPECT_FALSE(fs::exists(profile_ / "short.rdp"));
    // Past the gate, the account's own refusal.
    EXPECT_EQ(Run({"connect", "1"}, "secret\n").err, "请设置正确的连接URL\n");
}

}  // namespace
}  // namespace quillona::cli
