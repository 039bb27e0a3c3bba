// SPDX-License-Identifier: GPL-3.0-or-later
#include <iostream>

#include "cli/cli.h"
#include "platform/command_line.h"

int main(int argc, char** argv) {
    quillona::platform::PrepareUtf8Console();
    const int status = quillona::cli::Run(quillona::platform::CommandLineArguments(argc, argv),
                                          std::cin, std::cout, std::cerr);
    std::cout.flush();
    return status;
}
