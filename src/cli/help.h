// SPDX-License-Identifier: GPL-3.0-or-later
// What the CLI says about itself, made from the commands' declarations (cli.h): the usage lines,
// --help, and the man page's synopsis and commands.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "cli/cli.h"

namespace quillona::cli {

// A usage line as pieces, so that the terminal and the man page show the same line: a word to
// type (bold in the man page), a name that stands for a value (italic), or the usage line's own
// marks (brackets, bars, "...", spaces).
struct SynopsisPiece {
    enum class Kind { kWord, kValue, kMark };
    Kind kind;
    std::string text;
};
using Synopsis = std::vector<SynopsisPiece>;

// "md5 [--16] TEXT": the command's name, its options and its arguments.
Synopsis CommandSynopsis(const Command& command);
std::string PlainText(const Synopsis& synopsis);
std::string RoffText(const Synopsis& synopsis);

// The command's line in the list of commands: its synopsis and its note.
std::string SynopsisLine(const Command& command);
// What "usage: quillona-cli " is followed by when the command is misused: its synopsis line,
// or its forms when it has them.
std::string UsageLine(const Command& command);

// The program's usage and every command's, shown when no command is given (bad usage).
std::string UsageText();
// --help: the program's options, then every command with its description and options.
std::string HelpText();
// COMMAND --help.
std::string CommandHelp(const Command& command);

// The man page, from a template holding its prose. Lines of the template that are roff
// comments of the form `.\" @...` are filled in from the declarations:
//   @synopsis              the program's synopsis
//   @option NAME, ...      a tagged paragraph for the program's options named; the prose below
//                          the marker is its text
//   @command NAME, ...     the same for commands ("aes encrypt")
//   @other-options         the program's options that no @option names, with their help
//   @other-commands        the commands that no @command names, with their description
//   @command-options       every option of the commands, with its help and its commands
// and "@VERSION@" is the program's version. A name that nothing declares, a name given twice, or
// a declared one left out with no @other-... marker to take it is an error.
struct ManPageResult {
    bool ok = false;
    std::string page;   // when ok
    std::string error;  // when not
};
ManPageResult ManPage(std::string_view templateText);

}  // namespace quillona::cli
