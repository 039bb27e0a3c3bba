// SPDX-License-Identifier: GPL-3.0-or-later
// The command line as declared: the parser, the usage lines scripts see on bad usage, and --help.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "cli/cli.h"
#include "cli/help.h"
#include "platform/files.h"
#include "support/cli_run.h"
#include "support/temp_dir.h"

namespace quillona::cli {
namespace {

using Result = testing::CliResult;
using Need = OptionSpec::Need;
using Shown = OptionSpec::Shown;

class CliUsageTest : public ::testing::Test {
  protected:
    Result Run(const std::vector<std::string>& args) {
        // Each run gets this test's own temporary directory as its profile through the global
        // --profile option, so commands that read or write the profile never touch another test's
        // data.
        return testing::RunCli({u"--profile", platform::FromNativePath(dir_.path())}, args);
    }

    // Google Test builds a new fixture for each test, so every test starts with a fresh, empty
    // directory.
    testing::TempDir dir_;
};

// What scripts read on bad usage, word for word.
TEST_F(CliUsageTest, BadUsagePrintsTheCommandsUsageLine) {
    // Each case is one kind of bad usage: a missing argument, an unknown option (--32), a missing
    // --key, an option without its value, an extra argument, two options that exclude each other,
    // or a value outside the allowed set (maybe, Unknown, a for disk, big6).
    const struct {
        std::vector<std::string> args;
        std::string usage;
    } cases[] = {
        {{"md5"}, "md5 [--16] TEXT"},
        {{"md5", "--32", "a"}, "md5 [--16] TEXT"},
        {{"aes", "decrypt", "abc"}, "aes decrypt --key KEY HEX"},
        {{"aes", "encrypt", "--key"}, "aes encrypt --key KEY TEXT"},
        {{"rc4", "encrypt-file", "--key", "k", "in"}, "rc4 encrypt-file --key KEY [--hex] IN OUT"},
        {{"list", "x"}, "list"},
        {{"where", "x"}, "where"},
        {{"show"}, "show N | --by-title TITLE"},
        {{"connect", "1", "--by-title", "t"}, "connect [--wait] N | --by-title TITLE"},
        {{"connect", "--wait"}, "connect [--wait] N | --by-title TITLE"},
        {{"recent", "x"}, "recent"},
        {{"add", "--fullscreen", "--windowed"},
         "add [--type 0..4] --title T --address A [--user U] [--password P | --password-stdin] "
         "[--domain D] [--auth 0|1|2] [--width W --height H | --fullscreen | --windowed] "
         "[--mode2 | --no-mode2]"},
        {{"edit", "x"},
         "edit [--title T] [--address A] [--user U] [--password P | --password-stdin] "
         "[--domain D] [--auth 0|1|2] [--width W] [--height H] [--fullscreen | --windowed] "
         "[--mode2 | --no-mode2] N"},
        {{"edit", "--type", "1", "1"},
         "edit [--title T] [--address A] [--user U] [--password P | --password-stdin] "
         "[--domain D] [--auth 0|1|2] [--width W] [--height H] [--fullscreen | --windowed] "
         "[--mode2 | --no-mode2] N"},
        {{"import"}, "import FILE..."},
        {{"check", "1", "maybe"}, "check N on|off"},
        {{"set", "Unknown", "True"},
         "set IsCloseAfterRun|IsDblClkRun|IsSaveRdpFile|IsMinSysTray|IsWindowTop True|False, "
         "or set QQPath|TMPath|QQGamePath PATH"},
        {{"set-password", "x"},
         "set-password [--stdin]  (asks for the old password when one is set, then the new one "
         "and its confirmation: typed at the terminal without echo, or with --stdin the next "
         "lines of standard input; an empty new password removes a password that is set)"},
        {{"clear-password", "--stdin", "x"},
         "clear-password [--stdin]  (asks for the old password, at the terminal or with --stdin "
         "on the next line of standard input)"},
        {{"disk", "a"}, "disk [DRIVE]"},
        {{"disk", "1", "2"}, "disk [DRIVE]"},
        {{"convert-file", "--from", "gb", "--to", "big6", "a", "b"},
         "convert-file --from big5|gb|trad --to big5|gb|trad IN OUT"},
        {{"rdp-blob", "decrypt"}, "rdp-blob decrypt HEX"},
    };
    // The message names only the command at fault. It is not the full list, which is reserved for
    // a missing or unknown command.
    for (const auto& c : cases) {
        const Result r = Run(c.args);
        // Bad usage is told apart from other failures only by the kUsage status, so scripts can
        // rely on it.
        EXPECT_EQ(r.status, kUsage) << c.args[0];
        // The text must match exactly, trailing newline included, and go to standard error.
        // Streaming args[0] labels a failure with its command.
        EXPECT_EQ(r.err, "usage: quillona-cli " + c.usage + "\n") << c.args[0];
        // Bad usage writes nothing to standard output, so a script piping the output sees no
        // partial result.
        EXPECT_EQ(r.out, "");
    }
}

// No command, an unknown command, and a group name with no subcommand (aes) all count as bad usage
// of the program as a whole.
TEST_F(CliUsageTest, NoCommandPrintsEveryUsageLine) {
    // The full list shows set as the short "set KEY VALUE". Bad usage of set itself prints the
    // longer line naming every key.
    const std::string expected =
        "usage: quillona-cli [--version] [--profile DIR] [--admin-password-stdin] COMMAND [ARGS]\n"
        "commands:\n"
        "  where\n"
        "  md5 [--16] TEXT\n"
        "  hex2base64 TEXT\n"
        "  aes encrypt --key KEY TEXT\n"
        "  aes decrypt --key KEY HEX\n"
        "  aes encrypt-file --key KEY IN OUT\n"
        "  aes decrypt-file --key KEY IN OUT\n"
        "  rc4 encrypt --key KEY [--raw] TEXT\n"
        "  rc4 decrypt --key KEY [--raw] TEXT\n"
        "  rc4 encrypt-file --key KEY [--hex] IN OUT\n"
        "  rc4 decrypt-file --key KEY [--hex] IN OUT\n"
        "  codes TEXT\n"
        "  length TEXT\n"
        "  list\n"
        "  find TEXT\n"
        "  recent\n"
        "  show N | --by-title TITLE\n"
        "  password N | --by-title TITLE\n"
        "  add [--type 0..4] --title T --address A [--user U] [--password P | --password-stdin] "
        "[--domain D] [--auth 0|1|2] [--width W --height H | --fullscreen | --windowed] "
        "[--mode2 | --no-mode2]\n"
        "  import FILE...\n"
        "  edit [--title T] [--address A] [--user U] [--password P | --password-stdin] "
        "[--domain D] [--auth 0|1|2] [--width W] [--height H] [--fullscreen | --windowed] "
        "[--mode2 | --no-mode2] N\n"
        "  remove N\n"
        "  up N\n"
        "  down N\n"
        "  check N on|off\n"
        "  settings\n"
        "  set KEY VALUE\n"
        "  set-password [--stdin]  (asks for the old password when one is set, then the new one "
        "and its confirmation: typed at the terminal without echo, or with --stdin the next "
        "lines of standard input; an empty new password removes a password that is set)\n"
        "  clear-password [--stdin]  (asks for the old password, at the terminal or with --stdin "
        "on the next line of standard input)\n"
        "  rdp-blob encrypt TEXT\n"
        "  rdp-blob decrypt HEX\n"
        "  rdp-file N | --by-title TITLE\n"
        "  connect [--wait] N | --by-title TITLE\n"
        "  ip HOST\n"
        "  cookies URL\n"
        "  disk [DRIVE]\n"
        "  convert --from big5|gb|trad --to big5|gb|trad TEXT\n"
        "  convert-file --from big5|gb|trad --to big5|gb|trad IN OUT\n";
    // The three cases are: no arguments, an unknown word, and a group word alone.
    for (const auto& args : std::vector<std::vector<std::string>>{{}, {"nonsense"}, {"aes"}}) {
        const Result r = Run(args);
        EXPECT_EQ(r.status, kUsage);
        EXPECT_EQ(r.err, expected);
        EXPECT_EQ(r.out, "");
    }
}

// Help is a success, not bad usage. So it exits with kSuccess, writes to standard output and
// leaves standard error empty.
TEST_F(CliUsageTest, HelpGoesToStandardOutput) {
    const Result all = Run({"--help"});
    EXPECT_EQ(all.status, kSuccess);
    EXPECT_EQ(all.err, "");
    // rfind with start 0 can match only at the beginning, so a result of 0 means the output starts
    // with the global usage line.
    EXPECT_EQ(all.out.rfind("usage: quillona-cli [--version] [--profile DIR] "
                            "[--admin-password-stdin] COMMAND [ARGS]\n",
                            0),
              0u)
        << all.out;
    // These fragments check the layout. Commands are indented two spaces and their options six,
    // with descriptions after the option. Help for set also shows its PATH form.
    for (const char* line :
         {"\n  --help ", "\n  md5 [--16] TEXT\n", "\n      --16  The 16-digit digest.\n",
          "\n  set KEY VALUE\n", "\n      set QQPath|TMPath|QQGamePath PATH\n",
          "\n  connect [--wait] N | --by-title TITLE\n", "\n      --wait            Waits for the",
          "\n      --by-title TITLE  The account with",
          "\n  convert-file --from big5|gb|trad --to big5|gb|trad IN OUT\n"}) {
        EXPECT_NE(all.out.find(line), std::string::npos) << line;
    }

    // After a command, the command's own; anywhere among its options.
    for (const auto& args : std::vector<std::vector<std::string>>{
             {"rc4", "encrypt", "--help"}, {"rc4", "encrypt", "--key", "k", "--help", "a", "b"}}) {
        // The second case also passes two positional arguments, which would be too many for
        // encrypt. Help is still given, so --help overrides all other checks wherever it appears.
        const Result one = Run(args);
        EXPECT_EQ(one.status, kSuccess);
        EXPECT_EQ(one.out.rfind("usage: quillona-cli rc4 encrypt --key KEY [--raw] TEXT\n", 0), 0u)
            << one.out;
        EXPECT_NE(one.out.find("\n  --raw  "), std::string::npos) << one.out;
        // No other command's line appears, so only the named command's help was printed.
        EXPECT_EQ(one.out.find("md5"), std::string::npos);
    }

    // "--help" as a text or an option's value is not a request for help.
    EXPECT_EQ(Run({"md5", "--", "--help"}).out, "0c113ca6d57519b559ba5a426be3c6b6\n");
    // A lone - is taken as text, not as an option.
    EXPECT_EQ(Run({"md5", "-"}).out, "336d5ebc5436534e61d16e63ddfca327\n");
    // Right after --key, "--help" is read as the key's value. Both orders must give the same
    // cipher text, and neither produces help.
    EXPECT_EQ(Run({"rc4", "encrypt", "--key", "--help", "x"}).out,
              Run({"rc4", "encrypt", "x", "--key", "--help"}).out);
    EXPECT_EQ(Run({"rc4", "encrypt", "--key", "--help", "x"}).status, kSuccess);
}

// The parser and the usage line of one declaration that has every kind of option and argument.
TEST(CliDeclarationTest, OneDeclarationMakesTheParserAndTheUsageLine) {
    // One declaration covers every option kind. kWithPrevious puts --both in the same brackets as
    // --either. kOrPrevious joins --or to that group with |. kByRules prints like a required
    // option but is not enforced. kHelpOnly keeps --hidden out of the synopsis.
    // kInsteadOfArguments is offered after the arguments as the alternative to them.
    const Command command = {
        .name = "do it",
        .options = {{.name = "--flag"},
                    {.name = "--req", .value = "R", .need = Need::kRequired},
                    {.name = "--either", .value = "0|1"},
                    {.name = "--both", .value = "B", .shown = Shown::kWithPrevious},
                    {.name = "--or", .shown = Shown::kOrPrevious},
                    {.name = "--rule", .value = "T", .need = Need::kByRules},
                    {.name = "--hidden", .shown = Shown::kHelpOnly},
                    {.name = "--instead", .value = "I", .need = Need::kInsteadOfArguments}},
        .arguments = {{"A"}, {"on|off"}, {"REST", ArgumentSpec::Count::kOptional}},
    };
    // Tracing the declaration: the optional --flag is bracketed, the required --req is not, and
    // --hidden is absent. REST is bracketed because it is kOptional. The command name "do it"
    // prints as two words.
    EXPECT_EQ(PlainText(CommandSynopsis(command)),
              "do it [--flag] --req R [--either 0|1 --both B | --or] --rule T A on|off [REST] | "
              "--instead I");
    // In roff, literal words are set in bold (\fB) and placeholders in italic (\fI), each closed
    // by \fR. In an option, \% stops hyphenation and \- prints a real minus. In choices such as
    // 0|1 each alternative is bold and the bar is plain.
    EXPECT_EQ(RoffText(CommandSynopsis(command)),
              "\\fBdo\\fR \\fBit\\fR [\\fB\\%\\-\\-flag\\fR] \\fB\\%\\-\\-req\\fR \\fIR\\fR "
              "[\\fB\\%\\-\\-either\\fR \\fB0\\fR|\\fB1\\fR \\fB\\%\\-\\-both\\fR \\fIB\\fR | "
              "\\fB\\%\\-\\-or\\fR] \\fB\\%\\-\\-rule\\fR \\fIT\\fR \\fIA\\fR "
              "\\fBon\\fR|\\fBoff\\fR [\\fIREST\\fR] | \\fB\\%\\-\\-instead\\fR \\fII\\fR");

    // Each case gives the arguments, whether parsing succeeds, and the positional arguments
    // expected in the order given.
    const struct {
        std::vector<std::u16string> args;
        bool ok;
        std::vector<std::u16string> positional;
    } cases[] = {
        {{u"--req", u"r", u"a", u"b"}, true, {u"a", u"b"}},
        {{u"a", u"--flag", u"b", u"--req", u"-r", u"c"}, true, {u"a", u"b", u"c"}},
        {{u"--req", u"r", u"a", u"--", u"--flag", u"-"}, true, {u"a", u"--flag", u"-"}},
        {{u"--req", u"r", u"-", u"b"}, true, {u"-", u"b"}},
        {{u"--req", u"r", u"--instead", u"i"}, true, {}},
        {{u"--req", u"r", u"--hidden", u"a", u"b"}, true, {u"a", u"b"}},
        {{u"--req", u"r", u"a"}, false, {}},                      // too few
        {{u"--req", u"r", u"a", u"b", u"c", u"d"}, false, {}},    // too many
        {{u"a", u"b"}, false, {}},                                // --req missing
        {{u"--req", u"r", u"a", u"b", u"--rule"}, false, {}},     // its value missing
        {{u"--req", u"r", u"a", u"b", u"-x"}, false, {}},         // unknown
        {{u"--req", u"r", u"--instead", u"i", u"a"}, false, {}},  // both ways
    };
    // The declaration accepts two or three arguments: A, on|off and an optional REST. Options may
    // come between them. "-r" right after --req is its value, -- ends option parsing, and a lone -
    // is an argument.
    for (const auto& c : cases) {
        const auto parsed = ParseArgs(command, c.args);
        // ASSERT stops at the first mismatch. The argument count in the message helps identify
        // which case failed.
        ASSERT_EQ(parsed.has_value(), c.ok) << c.args.size();
        if (parsed) {
            EXPECT_EQ(parsed->positional, c.positional);
            // None of these cases mentions --help, so the help flag must stay false.
            EXPECT_FALSE(parsed->help);
        }
    }
    // --rule is needed by the command's rules, not by the parser; values keep the last given.
    const auto parsed =
        ParseArgs(command, {u"--req", u"1", u"--either", u"0", u"--req", u"2", u"a", u"b"});
    // Repeating --req is accepted, not rejected as a duplicate.
    ASSERT_TRUE(parsed);
    EXPECT_EQ(parsed->Value("--req"), u"2");
    EXPECT_EQ(parsed->Value("--either"), u"0");
    // --rule was not given, yet parsing succeeded. Value returns an empty result, and enforcing
    // --rule is left to the command.
    EXPECT_FALSE(parsed->Value("--rule"));
    // Has reports whether a flag was given, and --flag was not.
    EXPECT_FALSE(parsed->Has("--flag"));

    // --help asks for nothing else: the missing --req and arguments are not bad usage.
    const auto help = ParseArgs(command, {u"--help"});
    // --help alone parses even though --req and both required arguments are missing.
    ASSERT_TRUE(help);
    EXPECT_TRUE(help->help);
}

}  // namespace
}  // namespace quillona::cli
