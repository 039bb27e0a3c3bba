// SPDX-License-Identifier: GPL-3.0-or-later
#include <termios.h>
#include <unistd.h>

#include <cstdio>
#include <iostream>

#include "platform/command_line.h"
#include "platform/utf.h"

namespace quillona::platform {

std::vector<std::u16string> CommandLineArguments(int argc, char** argv) {
    std::vector<std::u16string> args;
    for (int i = 1; i < argc; ++i) {
        args.push_back(BytesToText(argv[i]));  // any bytes, kept as they are
    }
    return args;
}

void PrepareUtf8Console() {}

bool ReadSecretLine(const std::string& prompt, std::string& line) {
    const bool terminal = ::isatty(STDIN_FILENO) != 0;
    termios saved{};
    if (terminal) {
        std::cerr << prompt << std::flush;
        ::tcgetattr(STDIN_FILENO, &saved);
        termios quiet = saved;
        quiet.c_lflag &= ~static_cast<tcflag_t>(ECHO);
        ::tcsetattr(STDIN_FILENO, TCSAFLUSH, &quiet);
    }
    const bool got = static_cast<bool>(std::getline(std::cin, line));
    if (terminal) {
        ::tcsetattr(STDIN_FILENO, TCSAFLUSH, &saved);
        std::cerr << '\n';
    }
    if (got && !line.empty() && line.back() == '\r') {
        line.pop_back();
    }
    return got;
}

}  // namespace quillona::platform
