// Loading the accounts behind the management password gate, for every command table.
#pragma once

#include <optional>

#include "cli/cli.h"

namespace quillona {
class clsAccounts;
}

namespace quillona::cli {

// Reads the profile's accounts and, when a management password is set, asks for it (from the
// first input line with --admin-password-stdin, else at the terminal). Nothing when the command
// may go on; else its exit status, the gate's message shown. (commands_store.cpp)
std::optional<int> OpenAccounts(Invocation& inv, clsAccounts& store);

}  // namespace quillona::cli
