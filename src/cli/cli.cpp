#include "cli/cli.h"

#include <filesystem>
#include <iostream>
#include <sstream>

#include "app/Installation.h"
#include "platform/files.h"
#include "platform/program_folder.h"
#include "platform/utf.h"

namespace quillona::cli {
namespace {

// where: the Profiles folder the command works on, as an absolute path.
int Where(Invocation& inv) {
    const auto a = ParseArgs(inv.args, {}, {});
    if (!a || !a->positional.empty()) {
        return inv.Usage("where");
    }
    std::error_code ec;
    const std::filesystem::path folder =
        std::filesystem::absolute(platform::ToNativePath(inv.profile), ec);
    inv.Print(ec ? inv.profile : platform::FromNativePath(folder.lexically_normal()));
    return kSuccess;
}

const std::vector<Command>& ProgramCommands() {
    static const std::vector<Command> commands = {{"where", "", Where}};
    return commands;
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

std::string UsageText() {
    std::ostringstream text;
    text << "usage: quillona-cli [--version] [--profile DIR] [--admin-password-stdin] COMMAND "
            "[ARGS]\n"
         << "commands:\n";
    for (const Command* c : AllCommands()) {
        text << "  " << c->name << (c->usage.empty() ? "" : " ") << c->usage << "\n";
    }
    return text.str();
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

int Invocation::Usage(std::string_view usage) const {
    err << "usage: quillona-cli " << usage << '\n';
    return kUsage;
}

std::optional<std::u16string> ParsedArgs::Value(const std::string& name) const {
    const auto it = values.find(name);
    if (it == values.end()) {
        return std::nullopt;
    }
    return it->second;
}

std::optional<ParsedArgs> ParseArgs(const std::vector<std::u16string>& args,
                                    const std::set<std::string>& flags,
                                    const std::set<std::string>& valued) {
    ParsedArgs parsed;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string arg = platform::Utf16ToUtf8(args[i]);
        if (arg == "--") {
            parsed.positional.insert(parsed.positional.end(),
                                     args.begin() + static_cast<std::ptrdiff_t>(i + 1), args.end());
            break;
        }
        if (arg.size() < 2 || arg[0] != '-') {
            parsed.positional.push_back(args[i]);
        } else if (flags.count(arg) != 0) {
            parsed.flags.insert(arg);
        } else if (valued.count(arg) != 0 && i + 1 < args.size()) {
            parsed.values[arg] = args[++i];
        } else {
            return std::nullopt;
        }
    }
    return parsed;
}

int Run(const std::vector<std::u16string>& args, std::istream& in, std::ostream& out,
        std::ostream& err) {
    Invocation inv{{}, {}, false, false, in, out, err, nullptr};
    std::size_t i = 0;
    for (; i < args.size(); ++i) {
        if (args[i] == u"--version") {
            out << "quillona-cli " << ProgramVersion() << '\n';
            return kSuccess;
        }
        if (args[i] == u"--profile" && i + 1 < args.size()) {
            inv.profile = args[++i];
        } else if (args[i] == u"--admin-password-stdin") {
            inv.adminPasswordStdin = true;
        } else {
            break;
        }
    }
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
        std::istringstream words(c->name);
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
        if (match && n > bestWords) {
            best = c;
            bestWords = n;
        }
    }
    if (best == nullptr) {
        err << UsageText();
        return kUsage;
    }
    inv.args.assign(args.begin() + static_cast<std::ptrdiff_t>(i + bestWords), args.end());
    return best->run(inv);
}

}  // namespace quillona::cli
