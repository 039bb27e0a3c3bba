// SPDX-License-Identifier: GPL-3.0-or-later
// The program's arguments and standard streams as UTF-8 text, on both platforms.
#pragma once

#include <string>
#include <vector>

namespace quillona::platform {

// The arguments (without the program name) as UTF-16 text.
std::vector<std::u16string> CommandLineArguments(int argc, char** argv);

// Prepares the standard streams for UTF-8 text (on Windows: binary mode, so that line feeds
// and bytes pass unchanged).
void PrepareUtf8Console();

// Reads one line of standard input without showing what is typed, when standard input is a
// terminal; otherwise reads one line as it is. The line break is removed. Nothing at the end
// of input gives nothing.
bool ReadSecretLine(const std::string& prompt, std::string& line);

}  // namespace quillona::platform
