// SPDX-License-Identifier: GPL-3.0-or-later
// Scripts that add accounts through quillona-cli processes, the way people script it beside the
// program: for tests of several writers at once (Linux).
#pragma once

#include <filesystem>
#include <string>

namespace quillona::testing {

// A /bin/sh script that adds `count` accounts titled "$0-0", "$0-1"... (its first argument
// names them), address "h", each by its own quillona-cli process, and prints each title whose
// add reported success.
inline std::string CliAddLoop(const std::string& cli, const std::filesystem::path& profile,
                              int count) {
    return "i=0; while [ $i -lt " + std::to_string(count) + " ]; do \"" + cli + "\" --profile \"" +
           profile.native() +
           "\" add --title \"$0-$i\" --address h >/dev/null && echo \"$0-$i\"; i=$((i+1)); done";
}

}  // namespace quillona::testing
