// SPDX-License-Identifier: GPL-3.0-or-later
// Runs quillona-cli's commands in-process, the way a script calls the program: UTF-8 arguments
// and input in, status and UTF-8 output out. For test programs that link quillona_cli.
#pragma once

#include <sstream>
#include <string>
#include <vector>

#include "cli/cli.h"
#include "platform/utf.h"

namespace quillona::testing {

struct CliResult {
    int status;
    std::string out;
    std::string err;
};

// `leading` are the global options (already UTF-16, such as a --profile path), `args` the rest.
inline CliResult RunCli(std::vector<std::u16string> leading, const std::vector<std::string>& args,
                        const std::string& input = "") {
    for (const auto& a : args) {
        leading.push_back(platform::Utf8ToUtf16(a));
    }
    std::istringstream in(input);
    std::ostringstream out;
    std::ostringstream err;
    const int status = cli::Run(leading, in, out, err);
    return {status, out.str(), err.str()};
}

}  // namespace quillona::testing
