// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <sstream>

#include "cli/cli.h"
#include "platform/utf.h"
#include "support/cli_run.h"
#include "support/temp_dir.h"
#include "support/text.h"

namespace quillona::cli {
namespace {

using testing::ReadBytes;
using testing::TempDir;
using testing::WriteBytes;

using Result = testing::CliResult;

// Passes no leading program arguments, only the command words and optional standard input.
Result RunCli(const std::vector<std::string>& args, const std::string& input = "") {
    return testing::RunCli({}, args, input);
}

struct CliCase {
    std::vector<std::string> args;
    std::string out;
};

TEST(CliCryptoTest, TextCommands) {
    // Worked values: --16 keeps the middle sixteen of the 32 hex digits, positions 8 to 23.
    // hex2base64 reads those 32 digits as 16 bytes and prints 22 Base64 characters with no ==
    // padding. AES of three bytes gives 64 hex digits, which is 32 bytes, and decrypting returns
    // the text followed by 29 zero bytes. RC4 keeps the length, so nine bytes become 18 upper-case
    // hex digits.
    const CliCase cases[] = {
        {{"md5", "abc"}, "900150983cd24fb0d6963f7d28e17f72\n"},
        {{"md5", "--16", "abc"}, "3cd24fb0d6963f7d\n"},
        {{"md5", "--", "-abc"}, "c66f00dce0e77d95c17488928ae5063c\n"},
        {{"hex2base64", "900150983cd24fb0d6963f7d28e17f72"}, "kAFQmDzST7DWlj99KOF/cg\n"},
        {{"aes", "encrypt", "--key", "", "abc"},
         "ABA02761A87642A15FACF93D0ED0ACD03F486CF43661EE64A052C789FE56A195\n"},
        {{"aes", "decrypt", "--key", "",
          "ABA02761A87642A15FACF93D0ED0ACD03F486CF43661EE64A052C789FE56A195"},
         "abc" + std::string(29, '\0') + "\n"},
        {{"rc4", "encrypt", "--key", "Key", "Plaintext"}, "BBF316E8D940AF0AD3\n"},
        {{"rc4", "decrypt", "--key", "Key", "BBF316E8D940AF0AD3"}, "Plaintext\n"},
        {{"codes", ""}, "\n"},
        {{"length", "abc"}, "3/3\n"},
    };
    // Every case must succeed and print exactly its line; the command name and standard error
    // label a failure.
    for (const auto& c : cases) {
        const Result r = RunCli(c.args);
        EXPECT_EQ(r.status, kSuccess) << c.args[0] << r.err;
        EXPECT_EQ(r.out, c.out) << c.args[0];
    }
}

// Skipped unless GBK is available. 中 then counts as one character of two bytes, so length prints
// 2/3, and codes prints the letter as 65 and the double-byte character as a negative number.
TEST(CliCryptoTest, ChineseText) {
    QUILLONA_REQUIRE_GBK();
    EXPECT_EQ(RunCli({"md5", "中"}).out, "6cba308f8d5f2b49971dbb43879a078c\n");
    EXPECT_EQ(RunCli({"codes", "A中"}).out, "65 -10544\n");
    EXPECT_EQ(RunCli({"length", "A中"}).out, "2/3\n");
}

TEST(CliCryptoTest, BadUsage) {
    // Each is malformed: no command, an unknown one, md5 with no text, with two texts or with an
    // unknown option, aes with no key or no verb, and a file command with only its input. All must
    // exit with the usage status, mention usage on standard error and print nothing.
    for (const auto& args :
         std::vector<std::vector<std::string>>{{},
                                               {"nonsense"},
                                               {"md5"},
                                               {"md5", "a", "b"},
                                               {"md5", "--32", "a"},
                                               {"aes", "encrypt", "abc"},
                                               {"aes"},
                                               {"rc4", "encrypt-file", "--key", "k", "in"}}) {
        const Result r = RunCli(args);
        EXPECT_EQ(r.status, kUsage);
        EXPECT_NE(r.err.find("usage"), std::string::npos);
        EXPECT_EQ(r.out, "");
    }
}

TEST(CliCryptoTest, FileCommands) {
    TempDir dir;
    const std::string in = platform::Utf16ToUtf8(dir.File("in.txt"));
    const std::string enc = platform::Utf16ToUtf8(dir.File("in.dat"));
    const std::string out = platform::Utf16ToUtf8(dir.File("out.txt"));
    // Ten plain bytes encrypt to a 32-byte file, and decrypting that file restores them exactly.
    WriteBytes(dir.path() / "in.txt", "hello file");
    EXPECT_EQ(RunCli({"aes", "encrypt-file", "--key", "k", in, enc}).status, kSuccess);
    EXPECT_EQ(ReadBytes(dir.path() / "in.dat").size(), 32u);
    EXPECT_EQ(RunCli({"aes", "decrypt-file", "--key", "k", enc, out}).status, kSuccess);
    EXPECT_EQ(ReadBytes(dir.path() / "out.txt"), "hello file");

    // A refused cipher file: status 1, a message, nothing written.
    const std::string bad = platform::Utf16ToUtf8(dir.File("bad.dat"));
    // A 33-byte file is refused, and the refusal must leave no output file behind.
    WriteBytes(dir.path() / "bad.dat", std::string(33, 'x'));
    const Result refused = RunCli({"aes", "decrypt-file", "--key", "k", bad, out + "2"});
    EXPECT_EQ(refused.status, kFailed);
    EXPECT_FALSE(refused.err.empty());
    EXPECT_FALSE(std::filesystem::exists(dir.path() / "out.txt2"));
    // An empty file says so, rather than that its length is wrong.
    const std::string empty = platform::Utf16ToUtf8(dir.File("empty.dat"));
    // An empty input gets its own message naming the path, rather than a complaint about its
    // length.
    WriteBytes(dir.path() / "empty.dat", "");
    const Result nothing = RunCli({"aes", "decrypt-file", "--key", "k", empty, out + "3"});
    EXPECT_EQ(nothing.status, kFailed);
    EXPECT_EQ(nothing.err, "文件是空的：" + empty + "\n");
    EXPECT_FALSE(std::filesystem::exists(dir.path() / "out.txt3"));
    // Options may follow the positional arguments; "--" ends the options.
    EXPECT_EQ(RunCli({"aes", "decrypt-file", enc, out, "--key", "k"}).status, kSuccess);
    // Here "--" makes --16 the text to digest rather than an option.
    EXPECT_EQ(RunCli({"md5", "--", "--16"}).out, "ef1463a06eb63b5d55f7001d780dfa01\n");

    const Result missing = RunCli({"rc4", "encrypt-file", "--key", "k", in + ".missing", out});
    EXPECT_EQ(missing.status, kFailed);

    // With --hex, the RC4 round trip also restores the original ten bytes.
    EXPECT_EQ(RunCli({"rc4", "encrypt-file", "--key", "Key", "--hex", in, enc}).status, kSuccess);
    EXPECT_EQ(RunCli({"rc4", "decrypt-file", "--key", "Key", "--hex", enc, out}).status, kSuccess);
    EXPECT_EQ(ReadBytes(dir.path() / "out.txt"), "hello file");
}

// An output that cannot be written is a failure with the reason, not a silent success.
TEST(CliCryptoTest, UnwritableOutputFails) {
    TempDir dir;
    const std::string plain = platform::Utf16ToUtf8(dir.File("in.txt"));
    const std::string cipher = platform::Utf16ToUtf8(dir.File("in.dat"));
    const std::string hex = platform::Utf16ToUtf8(dir.File("in.hex"));
    WriteBytes(dir.path() / "in.txt", "hello file");
    ASSERT_EQ(RunCli({"aes", "encrypt-file", "--key", "k", plain, cipher}).status, kSuccess);
    // This hex file is the input of the hex decryption case below.
    ASSERT_EQ(RunCli({"rc4", "encrypt-file", "--key", "k", "--hex", plain, hex}).status, kSuccess);
    // A regular file where the output's folder should be: no one, root included, can write there.
    WriteBytes(dir.path() / "file", "x");
    // The output path runs through a regular file, so opening it fails for every user.
    const std::string out = platform::Utf16ToUtf8(dir.File("file")) + "/out";
    const std::vector<std::vector<std::string>> commands = {
        {"aes", "encrypt-file", "--key", "k", plain, out},
        {"aes", "decrypt-file", "--key", "k", cipher, out},
        {"rc4", "encrypt-file", "--key", "k", plain, out},
        {"rc4", "encrypt-file", "--key", "k", "--hex", plain, out},
        {"rc4", "decrypt-file", "--key", "k", "--hex", hex, out},
    };
    // Each command must fail, report the cannot-write message starting with the output path, and
    // leave the blocking file holding x.
    for (const auto& args : commands) {
        SCOPED_TRACE(args[0] + " " + args[1] + " " + args[4]);
        const Result r = RunCli(args);
        EXPECT_EQ(r.status, kFailed);
        EXPECT_EQ(r.err.rfind("无法写入文件：" + out, 0), 0u) << r.err;
        EXPECT_EQ(ReadBytes(dir.path() / "file"), "x");
    }
}

}  // namespace
}  // namespace quillona::cli

namespace quillona::cli {
namespace {

// --version prints the program name and a dotted version; where prints the folder given with
// --profile in UTF-8 and refuses an extra argument with status 2.
TEST(CliProgramTest, VersionAndWhere) {
    const auto version = testing::RunCli({}, {"--version"});
    EXPECT_EQ(version.status, 0);
    EXPECT_TRUE(testing::HasShape(version.out, "quillona-cli #.#.#\n")) << version.out;

    TempDir dir;
    const auto where = testing::RunCli({u"--profile", dir.File("P")}, {"where"});
    EXPECT_EQ(where.status, 0);
    EXPECT_EQ(where.out, platform::Utf16ToUtf8(dir.File("P")) + "\n");
    EXPECT_EQ(testing::RunCli({}, {"where", "extra"}).status, 2);
}

}  // namespace
}  // namespace quillona::cli
