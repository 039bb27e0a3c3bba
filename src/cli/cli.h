// SPDX-License-Identifier: GPL-3.0-or-later
// quillona-cli: every operation of the core from a terminal or a script.
//
// Each command is declared in one of the command tables (one file per area of the core): its
// options, arguments and description, and the function that runs it with the command line
// parsed into an Invocation. Text arrives and leaves as UTF-8.
#pragma once

#include <iosfwd>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "app/Prompt.h"

namespace quillona {
class LiveAccounts;
}

namespace quillona::cli {

// kPartlyDone: an import saved some accounts and skipped others.
enum ExitCode : int { kSuccess = 0, kFailed = 1, kUsage = 2, kPartlyDone = 3 };

struct Command;

// A command's options and positional arguments, parsed by its declaration.
struct ParsedArgs {
    std::set<std::string> flags;
    std::map<std::string, std::u16string> values;
    std::vector<std::u16string> positional;
    bool help = false;  // --help: the command's help is asked for, nothing else is checked

    bool Has(const std::string& flag) const { return flags.count(flag) != 0; }
    std::optional<std::u16string> Value(const std::string& name) const;
};

// What a command works with: its arguments and the streams it talks through.
struct Invocation {
    ParsedArgs args;                  // what follows the command's own name(s)
    std::u16string profile;           // the Profiles folder (--profile, or the program's own)
    bool defaultProfile = false;      // no --profile: the program's own folder
    bool adminPasswordStdin = false;  // --admin-password-stdin
    std::istream& in;
    std::ostream& out;
    std::ostream& err;
    // A changing command's store kept in step with Accounts.dat: each change is one commit.
    std::shared_ptr<LiveAccounts> live;
    const Command* command = nullptr;  // the command being run

    void Print(std::u16string_view text) const;   // text and a line feed on out
    int Fail(std::u16string_view message) const;  // message on err; kFailed
    int Usage() const;                            // the command's usage line on err; kUsage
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

// The command line is declared, not spelled out: each command names its options (with their
// values and a line of help), its positional arguments and a line of description, once. The
// parser, the usage line shown on bad usage, --help and the man page's synopsis and commands are
// all made from these declarations (help.h).

// One option of a command, as the parser takes it and the usage line shows it.
struct OptionSpec {
    enum class Need {
        kOptional,  // "[--raw]"
        kRequired,  // "--key KEY": without it, bad usage
        // "--title T": shown as needed, but the command itself refuses its absence with the
        // system's message (a refusal, not bad usage)
        kByRules,
        // "N | --by-title TITLE": given in place of all the positional arguments
        kInsteadOfArguments,
    };
    // Where the usage line shows the option. The brackets only show the usual combinations:
    // which options may go together is the command's to check.
    enum class Shown {
        kApart,         // on its own, in brackets when it is optional: "[--user U]"
        kWithPrevious,  // inside the previous option's brackets: "[--width W --height H"
        kOrPrevious,    // an alternative inside them: "[--password P | --password-stdin]"
        kHelpOnly,      // not in the usage line; in the help and the man page
    };

    std::string_view name;        // "--key"
    std::string_view value = {};  // the value's name ("KEY", "0|1|2"); empty for a flag
    std::string_view help = {};   // one line
    Need need = Need::kOptional;
    Shown shown = Shown::kApart;
};

// One positional argument. A name in capitals stands for a value ("TEXT"); other names are
// the words to type ("on|off").
struct ArgumentSpec {
    enum class Count { kOne, kOptional, kMany };  // "TEXT", "[DRIVE]", "FILE..."

    std::string_view name;
    Count count = Count::kOne;
};

struct Command {
    std::string_view name;  // "md5", or "aes encrypt" for a command with a verb
    std::vector<OptionSpec> options = {};
    std::vector<ArgumentSpec> arguments = {};
    std::string_view summary = {};  // one line of description
    // Said after the usage line, in parentheses: what the command asks for and how.
    std::string_view note = {};
    // For a command whose arguments take set words, the argument forms that the usage line on
    // bad usage spells out, one per form, in place of the arguments' names.
    std::vector<std::string_view> forms = {};
    int (*run)(Invocation&) = nullptr;
};

// Parses a command's arguments by its declaration: options and positional arguments in any
// order, "--" ending the options, an option's value taken as it comes (a text starting with "-"
// included). Nothing on bad usage: an unknown option, a value missing, a required option
// missing, too few or too many positional arguments, or positional arguments beside an option
// given in their place. "--help" is every command's option.
std::optional<ParsedArgs> ParseArgs(const Command& command,
                                    const std::vector<std::u16string>& args);

// The program's own options and arguments, declared as the commands' are ("quillona-cli").
const Command& Program();

const std::vector<Command>& CryptoCommands();   // commands_crypto.cpp
const std::vector<Command>& StoreCommands();    // commands_store.cpp
const std::vector<Command>& LaunchCommands();   // commands_launch.cpp
const std::vector<Command>& ToolsCommands();    // commands_tools.cpp
const std::vector<Command>& ConvertCommands();  // commands_convert.cpp
// Every command, in the order of the usage text: the program's own first, then the tables.
std::vector<const Command*> AllCommands();

// Runs the command line (without the program name); returns the exit status.
int Run(const std::vector<std::u16string>& args, std::istream& in, std::ostream& out,
        std::ostream& err);

}  // namespace quillona::cli
