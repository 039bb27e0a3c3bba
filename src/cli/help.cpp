// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/help.h"

#include <algorithm>
#include <cctype>
#include <set>
#include <sstream>

#include "app/Installation.h"

namespace quillona::cli {
namespace {

using Kind = SynopsisPiece::Kind;
using Need = OptionSpec::Need;
using Shown = OptionSpec::Shown;

constexpr std::size_t kHelpWidth = 80;

// A name in capitals stands for a value ("KEY"); anything else is typed as it is ("on", "0").
bool IsValueName(std::string_view word) {
    const bool upper =
        std::any_of(word.begin(), word.end(), [](unsigned char c) { return std::isupper(c) != 0; });
    const bool lower =
        std::any_of(word.begin(), word.end(), [](unsigned char c) { return std::islower(c) != 0; });
    return upper && !lower;
}

void Mark(Synopsis& s, std::string_view text) {
    s.push_back({Kind::kMark, std::string(text)});
}

// A value's or an argument's name, with its alternatives between bars ("big5|gb|trad").
void AddName(Synopsis& s, std::string_view name) {
    for (std::size_t start = 0;;) {
        const std::size_t bar = name.find('|', start);
        const std::string_view word =
            name.substr(start, bar == std::string_view::npos ? bar : bar - start);
        s.push_back({IsValueName(word) ? Kind::kValue : Kind::kWord, std::string(word)});
        if (bar == std::string_view::npos) {
            return;
        }
        Mark(s, "|");
        start = bar + 1;
    }
}

void AddWords(Synopsis& s, std::string_view words) {
    std::istringstream in{std::string(words)};
    std::string word;
    for (bool first = true; in >> word; first = false) {
        if (!first) {
            Mark(s, " ");
        }
        s.push_back({Kind::kWord, word});
    }
}

void AddOption(Synopsis& s, const OptionSpec& option) {
    s.push_back({Kind::kWord, std::string(option.name)});
    if (!option.value.empty()) {
        Mark(s, " ");
        AddName(s, option.value);
    }
}

Synopsis OptionSynopsis(const OptionSpec& option) {
    Synopsis s;
    AddOption(s, option);
    return s;
}

std::string RoffEscaped(std::string_view text) {
    std::string escaped;
    for (const char c : text) {
        if (c == '\\') {
            escaped += "\\e";
        } else if (c == '-') {
            escaped += "\\-";
        } else {
            escaped += c;
        }
    }
    // A line starting with a dot or an apostrophe would be a request.
    if (!escaped.empty() && (escaped[0] == '.' || escaped[0] == '\'')) {
        escaped.insert(0, "\\&");
    }
    return escaped;
}

// Words of `text` on lines of at most kHelpWidth characters, the first starting with `first`,
// the rest with `rest`.
std::string Wrapped(std::string_view text, const std::string& first, const std::string& rest) {
    std::istringstream in{std::string(text)};
    std::string out = first;
    std::size_t column = first.size();
    bool lineEmpty = true;
    std::string word;
    while (in >> word) {
        if (!lineEmpty && column + 1 + word.size() > kHelpWidth) {
            out += "\n" + rest;
            column = rest.size();
            lineEmpty = true;
        }
        if (!lineEmpty) {
            out += ' ';
            ++column;
        }
        out += word;
        column += word.size();
        lineEmpty = false;
    }
    return out + "\n";
}

// The options as a list of name and help, the help aligned.
std::string OptionList(const std::vector<OptionSpec>& options, const std::string& indent) {
    std::size_t width = 0;
    for (const OptionSpec& o : options) {
        width = std::max(width, PlainText(OptionSynopsis(o)).size());
    }
    std::string list;
    for (const OptionSpec& o : options) {
        std::string head = indent + PlainText(OptionSynopsis(o));
        head.resize(indent.size() + width + 2, ' ');
        list += Wrapped(o.help, head, std::string(head.size(), ' '));
    }
    return list;
}

std::string Note(const Command& command) {
    std::string note = "(";
    note += command.note;
    note += ')';
    return note;
}

// The names of a marker's comma-separated list.
std::vector<std::string> SplitNames(std::string_view list) {
    std::vector<std::string> names;
    std::string name;
    std::istringstream in{std::string(list)};
    while (std::getline(in, name, ',')) {
        const auto first = name.find_first_not_of(' ');
        const auto last = name.find_last_not_of(' ');
        if (first != std::string::npos) {
            names.push_back(name.substr(first, last - first + 1));
        }
    }
    return names;
}

const OptionSpec* FindProgramOption(std::string_view name) {
    for (const OptionSpec& o : Program().options) {
        if (o.name == name) {
            return &o;
        }
    }
    return nullptr;
}

const Command* FindCommand(std::string_view name) {
    for (const Command* c : AllCommands()) {
        if (c->name == name) {
            return c;
        }
    }
    return nullptr;
}

// A tagged paragraph's tags: the first with .TP, the others (and all of them when they go on
// from the tags just before) with .TQ, so that they stand one per line above one text.
std::string Tags(const std::vector<std::string>& tags, bool goOn = false) {
    std::string text;
    for (std::size_t i = 0; i < tags.size(); ++i) {
        text += (i == 0 && !goOn ? ".TP\n" : ".TQ\n") + tags[i] + "\n";
    }
    return text;
}

// The commands that take an option, shortest: a verb's family ("aes") when all of it does.
std::string CommandNames(const std::vector<const Command*>& takers) {
    std::vector<std::string> names;
    std::set<std::string> families;
    for (const Command* c : takers) {
        const std::string name(c->name);
        const std::string family = name.substr(0, name.find(' '));
        if (family != name) {
            const auto all = AllCommands();
            const bool whole = std::all_of(all.begin(), all.end(), [&](const Command* other) {
                return std::string(other->name).rfind(family + " ", 0) != 0 ||
                       std::find(takers.begin(), takers.end(), other) != takers.end();
            });
            if (whole) {
                if (families.insert(family).second) {
                    names.push_back(family);
                }
                continue;
            }
        }
        names.push_back(name);
    }
    std::string text;
    for (const std::string& name : names) {
        text += (text.empty() ? "" : ", ") + name;
    }
    return text;
}

// Every option of the commands with its help and the commands that take it; an option that
// means something else to other commands has an entry for each meaning.
std::string CommandOptions() {
    struct Entry {
        const OptionSpec* option;
        std::vector<const Command*> takers;
    };
    std::vector<Entry> entries;
    for (const Command* c : AllCommands()) {
        for (const OptionSpec& o : c->options) {
            auto same = std::find_if(entries.begin(), entries.end(), [&](const Entry& e) {
                return e.option->name == o.name && e.option->value == o.value &&
                       e.option->help == o.help;
            });
            if (same == entries.end()) {
                entries.push_back({&o, {}});
                same = entries.end() - 1;
            }
            same->takers.push_back(c);
        }
    }
    std::string text;
    for (const Entry& e : entries) {
        text += Tags({RoffText(OptionSynopsis(*e.option))}) + "(" +
                RoffEscaped(CommandNames(e.takers)) + ") " + RoffEscaped(e.option->help) + "\n";
    }
    return text;
}

}  // namespace

Synopsis CommandSynopsis(const Command& command) {
    Synopsis s;
    AddWords(s, command.name);
    const auto& options = command.options;
    for (std::size_t i = 0; i < options.size();) {
        if (options[i].shown == Shown::kHelpOnly || options[i].need == Need::kInsteadOfArguments) {
            ++i;
            continue;
        }
        // One pair of brackets: this option and those shown with it.
        std::size_t end = i + 1;
        while (end < options.size() && (options[end].shown == Shown::kWithPrevious ||
                                        options[end].shown == Shown::kOrPrevious)) {
            ++end;
        }
        const bool optional = options[i].need == Need::kOptional;
        Mark(s, optional ? " [" : " ");
        for (std::size_t j = i; j < end; ++j) {
            if (j > i) {
                Mark(s, options[j].shown == Shown::kOrPrevious ? " | " : " ");
            }
            AddOption(s, options[j]);
        }
        if (optional) {
            Mark(s, "]");
        }
        i = end;
    }
    for (const ArgumentSpec& a : command.arguments) {
        const bool optional = a.count == ArgumentSpec::Count::kOptional;
        Mark(s, optional ? " [" : " ");
        AddName(s, a.name);
        if (a.count == ArgumentSpec::Count::kMany) {
            Mark(s, "...");
        }
        if (optional) {
            Mark(s, "]");
        }
    }
    for (const OptionSpec& o : options) {
        if (o.need == Need::kInsteadOfArguments) {
            Mark(s, " | ");
            AddOption(s, o);
        }
    }
    return s;
}

std::string PlainText(const Synopsis& synopsis) {
    std::string text;
    for (const SynopsisPiece& piece : synopsis) {
        text += piece.text;
    }
    return text;
}

std::string RoffText(const Synopsis& synopsis) {
    std::string text;
    for (const SynopsisPiece& piece : synopsis) {
        const std::string escaped = RoffEscaped(piece.text);
        switch (piece.kind) {
            case Kind::kWord:
                // An option is not broken at a hyphen where a long usage line wraps.
                text += (piece.text[0] == '-' ? "\\fB\\%" : "\\fB") + escaped + "\\fR";
                break;
            case Kind::kValue:
                text += "\\fI" + escaped + "\\fR";
                break;
            case Kind::kMark:
                text += escaped;
                break;
        }
    }
    return text;
}

std::string SynopsisLine(const Command& command) {
    const std::string line = PlainText(CommandSynopsis(command));
    return command.note.empty() ? line : line + "  " + Note(command);
}

std::string UsageLine(const Command& command) {
    if (command.forms.empty()) {
        return SynopsisLine(command);
    }
    std::string line;
    for (const std::string_view form : command.forms) {
        line += (line.empty() ? "" : ", or ") + std::string(command.name) + " " + std::string(form);
    }
    return line;
}

std::string UsageText() {
    std::string text = "usage: " + PlainText(CommandSynopsis(Program())) + "\ncommands:\n";
    for (const Command* c : AllCommands()) {
        text += "  " + SynopsisLine(*c) + "\n";
    }
    return text;
}

std::string HelpText() {
    const Command& program = Program();
    std::string text = "usage: " + PlainText(CommandSynopsis(program)) + "\n\noptions:\n" +
                       OptionList(program.options, "  ") + "\ncommands:\n";
    for (const Command* c : AllCommands()) {
        text += "  " + PlainText(CommandSynopsis(*c)) + "\n";
        const std::string indent(6, ' ');
        if (!c->summary.empty()) {
            text += Wrapped(c->summary, indent, indent);
        }
        for (const std::string_view form : c->forms) {
            text += indent + std::string(c->name) + " " + std::string(form) + "\n";
        }
        if (!c->note.empty()) {
            text += Wrapped(Note(*c), indent, indent);
        }
        text += OptionList(c->options, indent);
    }
    return text;
}

std::string CommandHelp(const Command& command) {
    const std::string program(Program().name);
    std::string text = "usage: " + program + " " + PlainText(CommandSynopsis(command)) + "\n";
    for (const std::string_view form : command.forms) {
        text +=
            "       " + program + " " + std::string(command.name) + " " + std::string(form) + "\n";
    }
    if (!command.summary.empty()) {
        text += Wrapped(command.summary, "", "");
    }
    if (!command.note.empty()) {
        text += Wrapped(Note(command), "", "");
    }
    if (!command.options.empty()) {
        text += "\noptions:\n" + OptionList(command.options, "  ");
    }
    return text;
}

ManPageResult ManPage(std::string_view templateText) {
    constexpr std::string_view kMarker = ".\\\" @";
    std::vector<std::string> lines;
    {
        std::istringstream in{std::string(templateText)};
        for (std::string line; std::getline(in, line);) {
            lines.push_back(line);
        }
    }
    // What the template names, so that @other-... knows what is left.
    std::set<std::string> namedOptions;
    std::set<std::string> namedCommands;
    for (const std::string& line : lines) {
        if (line.rfind(kMarker, 0) != 0) {
            continue;
        }
        const std::string marker = line.substr(kMarker.size());
        const std::string keyword = marker.substr(0, marker.find(' '));
        const bool option = keyword == "option";
        if (!option && keyword != "command") {
            continue;
        }
        for (const std::string& name : SplitNames(marker.substr(keyword.size()))) {
            if (option ? FindProgramOption(name) == nullptr : FindCommand(name) == nullptr) {
                return {
                    false,
                    {},
                    "the template names " + keyword + " \"" + name + "\", which is not declared"};
            }
            if (!(option ? namedOptions : namedCommands).insert(name).second) {
                return {false, {}, "the template names " + keyword + " \"" + name + "\" twice"};
            }
        }
    }

    std::string page;
    bool otherOptions = false;
    bool otherCommands = false;
    bool tagsOpen = false;  // the page ends with tags that still wait for their text
    for (const std::string& line : lines) {
        const bool goOn = tagsOpen;
        tagsOpen = false;
        if (line.rfind(kMarker, 0) != 0) {
            std::string filled = line;
            for (std::size_t at; (at = filled.find("@VERSION@")) != std::string::npos;) {
                filled.replace(at, 9, ProgramVersion());
            }
            page += filled + "\n";
            continue;
        }
        const std::string marker = line.substr(kMarker.size());
        const std::string keyword = marker.substr(0, marker.find(' '));
        std::vector<std::string> tags;
        if (keyword == "synopsis") {
            page += RoffText(CommandSynopsis(Program())) + "\n";
        } else if (keyword == "option") {
            for (const std::string& name : SplitNames(marker.substr(keyword.size()))) {
                tags.push_back(RoffText(OptionSynopsis(*FindProgramOption(name))));
            }
            page += Tags(tags, goOn);
            tagsOpen = true;
        } else if (keyword == "command") {
            for (const std::string& name : SplitNames(marker.substr(keyword.size()))) {
                tags.push_back(RoffText(CommandSynopsis(*FindCommand(name))));
            }
            page += Tags(tags, goOn);
            tagsOpen = true;
        } else if (keyword == "other-options") {
            otherOptions = true;
            for (const OptionSpec& o : Program().options) {
                if (namedOptions.count(std::string(o.name)) == 0) {
                    page += Tags({RoffText(OptionSynopsis(o))}) + RoffEscaped(o.help) + "\n";
                }
            }
        } else if (keyword == "other-commands") {
            otherCommands = true;
            for (const Command* c : AllCommands()) {
                if (namedCommands.count(std::string(c->name)) == 0) {
                    page += Tags({RoffText(CommandSynopsis(*c))}) + RoffEscaped(c->summary) + "\n";
                }
            }
        } else if (keyword == "command-options") {
            page += CommandOptions();
        } else {
            return {false, {}, "the template has an unknown marker: " + line};
        }
    }
    if (!otherOptions && namedOptions.size() != Program().options.size()) {
        return {false, {}, "the template leaves out some of the program's options"};
    }
    if (!otherCommands && namedCommands.size() != AllCommands().size()) {
        return {false, {}, "the template leaves out some commands"};
    }
    return {true, page, {}};
}

}  // namespace quillona::cli
