// SPDX-License-Identifier: GPL-3.0-or-later
#include <windows.h>
#include <fcntl.h>
#include <io.h>
#include <shellapi.h>

#include <cstdio>
#include <iostream>

#include "platform/command_line.h"

namespace quillona::platform {

// Reads the process's own wide command line and ignores argc and argv. Element 0, the program, is
// skipped, and a failed split gives an empty list.
std::vector<std::u16string> CommandLineArguments(int, char**) {
    std::vector<std::u16string> args;
    int count = 0;
    wchar_t** argv = CommandLineToArgvW(GetCommandLineW(), &count);
    if (argv == nullptr) {
        return args;
    }
    for (int i = 1; i < count; ++i) {
        const std::wstring arg(argv[i]);
        args.emplace_back(arg.begin(), arg.end());
    }
    LocalFree(argv);
    return args;
}

// Binary mode stops the C runtime from turning each \n into \r\n, and the console reads the output
// bytes as UTF-8.
void PrepareUtf8Console() {
    _setmode(_fileno(stdout), _O_BINARY);
    _setmode(_fileno(stderr), _O_BINARY);
    _setmode(_fileno(stdin), _O_BINARY);
    SetConsoleOutputCP(CP_UTF8);
}

bool ReadSecretLine(const std::string& prompt, std::string& line) {
    HANDLE in = GetStdHandle(STD_INPUT_HANDLE);
    DWORD mode = 0;
    const bool console = GetConsoleMode(in, &mode) != 0;
    if (console) {
        std::cerr << prompt << std::flush;
        SetConsoleMode(in, mode & ~static_cast<DWORD>(ENABLE_ECHO_INPUT));
    }
    const bool got = static_cast<bool>(std::getline(std::cin, line));
    if (console) {
        SetConsoleMode(in, mode);
        std::cerr << '\n';
    }
    // Lines ending in CR LF leave the CR behind after getline, so it is dropped here.
    if (got && !line.empty() && line.back() == '\r') {
        line.pop_back();
    }
    return got;
}

}  // namespace quillona::platform
