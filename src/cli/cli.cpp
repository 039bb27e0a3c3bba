// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/cli.h"

#include <filesystem>
#include <iostream>
#include <sstream>

#include "app/Installation.h"
#include "cli/help.h"
#include "platform/files.h"
#include "platform/program_folder.h"
#include "platform/utf.h"

namespace quillona::cli {
namespace {

// where: the Profiles folder the command works on, as an absolute path.
int Where(Invocation& inv) {
    std::error_code ec;
    const std::filesystem::path folder =
        std::filesystem::absolute(platform::ToNativePath(inv.profile), ec);
    // When the path cannot be made absolute, the profile is printed as given; otherwise
    // lexically_normal drops "." and ".." parts, so "Profiles/../x" prints as the folder "x" under
    // the current directory.
    inv.Print(ec ? inv.profile : platform::FromNativePath(folder.lexically_normal()));
    return kSuccess;
}

// The table is built once on first use, so the Command pointers that AllCommands hands out stay
// valid for the run.
const std::vector<Command>& ProgramCommands() {
    static const std::vector<Command> commands = {
        {.name = "where",
         .summary = "The Profiles folder the commands use, as an absolute path.",
         .run = Where},
    };
    return commands;
}

const OptionSpec* FindOption(const Command& command, std::string_view name) {
    // Names match only whole and exactly: neither "--prof" nor "--key=value" is recognised.
    for (const OptionSpec& o : command.options) {
        if (o.name == name) {
            return &o;
        }
    }
    return nullptr;
}

std::u16string DefaultProfile() {
    return DefaultProfileFolder();
}

}  // namespace

void Invocation::Print(std::u16string_view text) const {
    out << platform::Utf16ToUtf8(text) << '\n';
}

int Invocation::Fail(std::u16string_view message) const {
    err << platform::Utf16ToUtf8(message) << '\n';
    return kFailed;
}

int Invocation::Usage() const {
    // command must already be set; Run sets it before any path that can reach this call.
    err << "usage: " << Program().name << ' ' << UsageLine(*command) << '\n';
    return kUsage;
}

std::optional<std::u16string> ParsedArgs::Value(const std::string& name) const {
    const auto it = values.find(name);
    if (it == values.end()) {
        return std::nullopt;
    }
    return it->second;
}

const Command& Program() {
    static const Command program = {
        .name = "quillona-cli",
        .options = {{.name = "--version", .help = "Print the program's name and version."},
                    {.name = "--profile",
                     .value = "DIR",
                     .help = "Work on the Profiles folder DIR."},
                    {.name = "--admin-password-stdin",
                     .help = "Read the management password from the first line of standard "
                             "input."},
                    {.name = "--help",
                     .help = "Print this help; after a command, the command's help.",
                     .shown = OptionSpec::Shown::kHelpOnly}},
        .arguments = {{"COMMAND"}, {"ARGS", ArgumentSpec::Count::kOptional}},
    };
    return program;
}

std::vector<const Command*> AllCommands() {
    std::vector<const Command*> all;
    for (const auto* table : {&ProgramCommands(), &CryptoCommands(), &StoreCommands(),
                              &LaunchCommands(), &ToolsCommands(), &ConvertCommands()}) {
        for (const Command& c : *table) {
            all.push_back(&c);
        }
    }
    return all;
}

std::optional<ParsedArgs> ParseArgs(const Command& command,
                                    const std::vector<std::u16string>& args) {
    ParsedArgs parsed;
    // A text that does not start with "-", or is a lone "-", is positional; "-5" is looked up as
    // an option and fails unless it comes after "--".
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string arg = platform::Utf16ToUtf8(args[i]);
        if (arg == "--") {
            parsed.positional.insert(parsed.positional.end(),
                                     args.begin() + static_cast<std::ptrdiff_t>(i + 1), args.end());
            break;
        }
        if (arg.size() < 2 || arg[0] != '-') {
            parsed.positional.push_back(args[i]);
            continue;
        }
        // --help is recorded and scanning goes on, so an unknown option after it still makes the
        // usage bad.
        if (arg == "--help") {
            parsed.help = true;
            continue;
        }
        const OptionSpec* option = FindOption(command, arg);
        if (option == nullptr) {
            return std::nullopt;
        }
        // A repeated flag counts once; a repeated value option keeps its last value.
        if (option->value.empty()) {
            parsed.flags.insert(arg);
        } else if (i + 1 < args.size()) {
            parsed.values[arg] = args[++i];
        } else {
            return std::nullopt;
        }
    }
    // With --help, neither required options nor argument counts are checked.
    if (parsed.help) {
        return parsed;
    }
    bool instead = false;  // an option given in place of the arguments
    for (const OptionSpec& o : command.options) {
        const std::string name(o.name);
        const bool given = parsed.Has(name) || parsed.Value(name).has_value();
        if (o.need == OptionSpec::Need::kRequired && !given) {
            return std::nullopt;
        }
        instead = instead || (o.need == OptionSpec::Need::kInsteadOfArguments && given);
    }
    std::size_t least = 0;
    std::size_t most = 0;
    bool many = false;
    for (const ArgumentSpec& a : command.arguments) {
        // Example: convert-file declares IN and OUT, so least and most are both 2 and a third
        // positional is refused; a kMany argument lifts the upper bound.
        least += a.count == ArgumentSpec::Count::kOptional ? 0 : 1;
        most += 1;
        many = many || a.count == ArgumentSpec::Count::kMany;
    }
    const std::size_t n = parsed.positional.size();
    // With an option given in place of the arguments, any positional argument is refused, even
    // where one would otherwise be required.
    if (instead ? n != 0 : n < least || (!many && n > most)) {
        return std::nullopt;
    }
    return parsed;
}

int Run(const std::vector<std::u16string>& args, std::istream& in, std::ostream& out,
        std::ostream& err) {
    // The fields are set in declaration order: empty args and profile, both flags false, the three
    // streams, no live store; command keeps its default null.
    Invocation inv{{}, {}, false, false, in, out, err, nullptr};
    std::size_t i = 0;
    for (; i < args.size(); ++i) {
        const std::string arg = platform::Utf16ToUtf8(args[i]);
        const OptionSpec* option = FindOption(Program(), arg);
        // Program options are read only before the command. A value option given as the last
        // argument ends this scan and is then matched as a command name, which fails with the
        // usage text.
        if (option == nullptr || (!option->value.empty() && i + 1 == args.size())) {
            break;  // the command
        }
        // --version and --help answer at once, ignoring anything after them.
        if (arg == "--version") {
            out << Program().name << ' ' << ProgramVersion() << '\n';
            return kSuccess;
        }
        if (arg == "--help") {
            out << HelpText();
            return kSuccess;
        }
        if (arg == "--profile") {
            inv.profile = args[++i];
        } else if (arg == "--admin-password-stdin") {
            inv.adminPasswordStdin = true;
        }
    }
    // An empty --profile value also falls back to the program's own folder.
    if (inv.profile.empty()) {
        inv.profile = DefaultProfile();
        inv.defaultProfile = true;
    }
    if (i == args.size()) {
        err << UsageText();
        return kUsage;
    }
    // The longest command name that the arguments spell ("aes encrypt" before "aes").
    const Command* best = nullptr;
    std::size_t bestWords = 0;
    for (const Command* c : AllCommands()) {
        // Command names are split on whitespace and compared word by word with the arguments.
        std::istringstream words{std::string(c->name)};
        std::string word;
        std::size_t n = 0;
        bool match = true;
        while (words >> word) {
            if (i + n >= args.size() || platform::Utf16ToUtf8(args[i + n]) != word) {
                match = false;
                break;
            }
            ++n;
        }
        // The strict comparison keeps the earlier command in AllCommands order when two match the
        // same number of words.
        if (match && n > bestWords) {
            best = c;
            bestWords = n;
        }
    }
    if (best == nullptr) {
        err << UsageText();
        return kUsage;
    }
    inv.command = best;
    auto parsed =
        ParseArgs(*best, {args.begin() + static_cast<std::ptrdiff_t>(i + bestWords), args.end()});
    if (!parsed) {
        return inv.Usage();
    }
    if (parsed->help) {
        out << CommandHelp(*best);
        return kSuccess;
    }
    inv.args = std::move(*parsed);
    return best->run(inv);
}

}  // namespace quillona::cli
