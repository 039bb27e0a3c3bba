// SPDX-License-Identifier: GPL-3.0-or-later
// The man page that the build made, read as a reader reads it, against --help: the same
// commands with the same usage lines, the same options, and its prose around them. Then the
// generator's refusals of a template that does not fit the declarations.
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "cli/help.h"
#include "support/cli_run.h"

namespace quillona::cli {
namespace {

std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) {
        lines.push_back(line);
    }
    return lines;
}

void ReplaceAll(std::string& text, const std::string& from, const std::string& to) {
    for (std::size_t at = 0; (at = text.find(from, at)) != std::string::npos; at += to.size()) {
        text.replace(at, from.size(), to);
    }
}

// A line of roff as it reads: a font macro's name and quotes gone, font changes and the marks
// that only steer the layout dropped, escaped hyphens and backslashes plain.
std::string Unroff(std::string line) {
    if (!line.empty() && line[0] == '.') {
        const std::size_t space = line.find(' ');
        line = space == std::string::npos ? "" : line.substr(space + 1);
        ReplaceAll(line, "\"", "");
    }
    line = std::regex_replace(line, std::regex(R"(\\f[BIRP])"), "");
    ReplaceAll(line, "\\-", "-");
    ReplaceAll(line, "\\&", "");
    ReplaceAll(line, "\\%", "");
    ReplaceAll(line, "\\e", "\\");
    return line;
}

std::set<std::string> OptionsIn(const std::string& text) {
    std::set<std::string> options;
    const std::regex option(R"((^|[^A-Za-z0-9-])(--[a-z0-9][a-z0-9-]*))");
    for (auto it = std::sregex_iterator(text.begin(), text.end(), option);
         it != std::sregex_iterator(); ++it) {
        options.insert((*it)[2]);
    }
    return options;
}

// The command a usage line is for: its leading lower-case words ("aes encrypt").
std::string CommandOf(const std::string& usage) {
    std::istringstream words(usage);
    std::string name;
    for (std::string word;
         words >> word && std::regex_match(word, std::regex("[a-z][a-z0-9-]*"));) {
        name += (name.empty() ? "" : " ") + word;
    }
    return name;
}

// What a reader learns of the command line from one of the two texts.
struct Surface {
    std::set<std::string> programOptions;
    std::map<std::string, std::string> usage;                   // command: its usage line
    std::map<std::string, std::set<std::string>> options;       // command: its options
    std::map<std::string, std::set<std::string>> optionTakers;  // option: its commands
};

// --help: "options:" lists the program's options; under "commands:", a command's usage line is
// indented by two, and its description and option lines by six.
Surface FromHelp(const std::string& help) {
    Surface s;
    // "--name VALUE", then the help after two spaces or more (wrapped prose has one).
    const std::regex optionLine(R"(^      (--[a-z0-9-]+)(?: \S+)?  +\S)");
    std::string section;
    std::string command;
    for (const std::string& line : Lines(help)) {
        if (line.rfind("usage: ", 0) == 0) {
            s.programOptions.merge(OptionsIn(line));
        } else if (line == "options:" || line == "commands:") {
            section = line;
        } else if (section == "options:" && line.rfind("  --", 0) == 0) {
            s.programOptions.insert(line.substr(2, line.find(' ', 2) - 2));
        } else if (section == "commands:" && line.rfind("  ", 0) == 0 && line[2] != ' ') {
            command = CommandOf(line.substr(2));
            s.usage[command] = line.substr(2);
            s.options[command].merge(OptionsIn(line));
        } else if (std::smatch m;
                   section == "commands:" && std::regex_search(line, m, optionLine)) {
            s.options[command].insert(m[1]);
            s.optionTakers[m[1]].insert(command);
        }
    }
    return s;
}

// The man page: the program's options in SYNOPSIS and in OPTIONS' tags; each command's usage
// line as a tag in COMMANDS; the commands' options as the tags of "Options of the commands",
// each followed by "(commands) help", where a command's first word stands for all its verbs.
Surface FromManPage(const std::string& page) {
    Surface s;
    std::string section;
    bool tag = false;
    std::string option;
    for (const std::string& line : Lines(page)) {
        if (line.rfind(".SH ", 0) == 0 || line.rfind(".SS ", 0) == 0) {
            section = Unroff(line);
            tag = false;
            continue;
        }
        if (line == ".TP" || line == ".TQ") {
            tag = true;
            continue;
        }
        const bool isTag = tag;
        tag = false;
        const std::string text = Unroff(line);
        if (section == "SYNOPSIS") {
            s.programOptions.merge(OptionsIn(text));
        } else if (section == "OPTIONS" && isTag) {
            s.programOptions.merge(OptionsIn(text));
        } else if (section == "COMMANDS" && isTag) {
            const std::string command = CommandOf(text);
            s.usage[command] = text;
            s.options[command].merge(OptionsIn(text));
        } else if (section == "Options of the commands" && isTag) {
            option = text.substr(0, text.find(' '));
        } else if (section == "Options of the commands" && !option.empty()) {
            const std::string list = text.substr(1, text.find(')') - 1);
            std::istringstream names(list);
            for (std::string name; std::getline(names, name, ',');) {
                name.erase(0, name.find_first_not_of(' '));
                for (const auto& [command, usage] : s.usage) {
                    if (command == name || command.rfind(name + " ", 0) == 0) {
                        s.optionTakers[option].insert(command);
                    }
                }
            }
            option.clear();
        }
    }
    return s;
}

class CliManPageTest : public ::testing::Test {
  protected:
    void SetUp() override {
        page_ = ReadFile(QUILLONA_CLI_MAN_PAGE);
        ASSERT_FALSE(page_.empty()) << QUILLONA_CLI_MAN_PAGE;
        const testing::CliResult help = testing::RunCli({}, {"--help"});
        ASSERT_EQ(help.status, kSuccess);
        help_ = help.out;
    }

    std::string page_;
    std::string help_;
};

TEST_F(CliManPageTest, NamesWhatHelpNames) {
    const Surface help = FromHelp(help_);
    const Surface man = FromManPage(page_);
    ASSERT_GT(help.usage.size(), 30u) << "--help was not read";

    EXPECT_EQ(man.programOptions, help.programOptions);
    EXPECT_TRUE(help.programOptions.count("--profile") && help.programOptions.count("--help"));
    // Every command with the same usage line, and nothing else.
    EXPECT_EQ(man.usage, help.usage);
    for (const auto& [command, options] : help.options) {
        EXPECT_EQ(man.options.count(command) ? man.options.at(command) : std::set<std::string>{},
                  options)
            << command;
    }
    EXPECT_EQ(man.optionTakers, help.optionTakers);

    // Any option the page speaks of, in its prose too, is one of the program's or a command's.
    std::set<std::string> known = help.programOptions;
    for (const auto& [option, takers] : help.optionTakers) {
        known.insert(option);
    }
    std::string text;
    for (const std::string& line : Lines(page_)) {
        text += Unroff(line) + "\n";
    }
    for (const std::string& option : OptionsIn(text)) {
        EXPECT_TRUE(known.count(option)) << option;
    }
}

TEST_F(CliManPageTest, KeepsTheTemplatesProseAndIsCleanRoff) {
    for (const char* kept :
         {".SH DESCRIPTION\n", ".SH EXIT STATUS\n", "3 partly done", ".SH FILES\n",
          "Profiles/Accounts.dat.lock", "a title that several accounts share is refused",
          "with its count", "most recently used first by their",
          "exits with the client's exit status"}) {
        EXPECT_NE(page_.find(kept), std::string::npos) << kept;
    }
    EXPECT_EQ(page_.find("@"), std::string::npos) << "a marker or @VERSION@ was left";
    EXPECT_EQ(page_.rfind(".TH QUILLONA-CLI 1 ", 0), 0u);

    FILE* groff =
        popen(("groff -man -ww -z " + std::string(QUILLONA_CLI_MAN_PAGE) + " 2>&1 && echo groff-ok")
                  .c_str(),
              "r");
    ASSERT_NE(groff, nullptr);
    std::string said;
    char buffer[256];
    while (fgets(buffer, sizeof buffer, groff) != nullptr) {
        said += buffer;
    }
    pclose(groff);
    if (said.find("groff-ok") == std::string::npos && said.find("not found") != std::string::npos) {
        GTEST_SKIP() << "no groff here";
    }
    EXPECT_EQ(said, "groff-ok\n");
}

// The template and the declarations must fit: each declared command and option once.
TEST(CliManPageTemplateTest, RefusesATemplateThatDoesNotFit) {
    const std::string rest = ".\\\" @other-options\n.\\\" @other-commands\n";
    const struct {
        std::string text;
        std::string error;  // a part of it; empty: made
    } cases[] = {
        {rest, ""},
        {".\\\" @command md5, where\n" + rest, ""},
        {".\\\" @command md6\n" + rest, "md6"},
        {".\\\" @option --verbose\n" + rest, "--verbose"},
        {".\\\" @command md5\n.\\\" @command md5\n" + rest, "twice"},
        {".\\\" @other-options\n", "commands"},
        {".\\\" @other-commands\n", "options"},
        {".\\\" @commands\n" + rest, "marker"},
    };
    for (const auto& c : cases) {
        const ManPageResult page = ManPage(c.text);
        EXPECT_EQ(page.ok, c.error.empty()) << c.text;
        EXPECT_NE(page.error.find(c.error), std::string::npos) << page.error;
    }
    // Tags of markers that follow one another share one text.
    const ManPageResult page =
        ManPage(".\\\" @command md5\n.\\\" @command codes, length\nText.\n" + rest);
    ASSERT_TRUE(page.ok);
    EXPECT_EQ(
        page.page.find(".TP\n\\fBmd5\\fR [\\fB\\%\\-\\-16\\fR] \\fITEXT\\fR\n.TQ\n\\fBcodes\\fR "
                       "\\fITEXT\\fR\n.TQ\n\\fBlength\\fR \\fITEXT\\fR\nText.\n"),
        0u)
        << page.page;
}

}  // namespace
}  // namespace quillona::cli
