// quillona-cli: every operation of the core from a terminal or a script.
//
// The command line is parsed here into an Invocation; each command is a function in one of the
// command tables (one file per area of the core). Text arrives and leaves as UTF-8.
#pragma once

#include <iosfwd>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "app/Prompt.h"

namespace quillona {
class LiveAccounts;
}

namespace quillona::cli {

// kPartlyDone: an import saved some accounts and skipped others.
enum ExitCode : int { kSuccess = 0, kFailed = 1, kUsage = 2, kPartlyDone = 3 };

// What a command works with: its arguments and the streams it talks through.
struct Invocation {
    std::vector<std::u16string> args;  // after the command's own name(s)
    std::u16string profile;            // the Profiles folder (--profile, or the program's own)
    bool defaultProfile = false;       // no --profile: the program's own folder
    bool adminPasswordStdin = false;   // --admin-password-stdin
    std::istream& in;
    std::ostream& out;
    std::ostream& err;
    // A changing command's store kept in step with Accounts.dat: each change is one commit.
    std::shared_ptr<LiveAccounts> live;

    void Print(std::u16string_view text) const;   // text and a line feed on out
    int Fail(std::u16string_view message) const;  // message on err; kFailed
    int Usage(std::string_view usage) const;      // usage on err; kUsage
};

// The core's and the form models' message boxes, as lines on standard error. A question is
// answered No: a script is never asked.
class StderrPrompt final : public Prompt {
  public:
    explicit StderrPrompt(const Invocation& inv) : inv_(inv) {}
    PromptAnswer MessageBox(const std::u16string& text, const std::u16string&, PromptIcon,
                            PromptButtons buttons) override {
        inv_.Fail(text);
        return buttons == PromptButtons::kYesNo ? PromptAnswer::kNo : PromptAnswer::kOk;
    }

  private:
    const Invocation& inv_;
};

// Options and positional arguments of one command, in any order; "--" ends the options, so
// that a text starting with "-" can follow.
struct ParsedArgs {
    std::set<std::string> flags;
    std::map<std::string, std::u16string> values;
    std::vector<std::u16string> positional;

    bool Has(const std::string& flag) const { return flags.count(flag) != 0; }
    std::optional<std::u16string> Value(const std::string& name) const;
};
// Parses `args` with the given flag and valued-option names; nothing on an unknown option or a
// missing value.
std::optional<ParsedArgs> ParseArgs(const std::vector<std::u16string>& args,
                                    const std::set<std::string>& flags,
                                    const std::set<std::string>& valued);

struct Command {
    std::string name;   // "md5", or "aes encrypt" for a command with a verb
    std::string usage;  // the argument part of the usage line
    int (*run)(Invocation&);
};

const std::vector<Command>& CryptoCommands();   // commands_crypto.cpp
const std::vector<Command>& StoreCommands();    // commands_store.cpp
const std::vector<Command>& LaunchCommands();   // commands_launch.cpp
const std::vector<Command>& ToolsCommands();    // commands_tools.cpp
const std::vector<Command>& ConvertCommands();  // commands_convert.cpp

// Runs the command line (without the program name); returns the exit status.
int Run(const std::vector<std::u16string>& args, std::istream& in, std::ostream& out,
        std::ostream& err);

}  // namespace quillona::cli
