// SPDX-License-Identifier: GPL-3.0-or-later
// Loading the accounts behind the management password gate, for every command table.
#pragma once

#include <cstdint>
#include <optional>

#include "cli/cli.h"

namespace quillona {
class clsAccounts;
}

namespace quillona::cli {

// Whether a command only reads the accounts or changes and saves them.
enum class Access { kRead, kWrite };

// Reads the profile's accounts and, when a management password is set, asks for it (from the
// first input line with --admin-password-stdin, else at the terminal). A writing command's
// store is attached to the file (inv.live), so that each change it makes is one commit, as the
// program's are; the file as it was read is kept aside when the read skipped lines. No lock is
// held here. Nothing when the command may go on; else its exit status, the message shown.
// (commands_store.cpp)
std::optional<int> OpenAccounts(Invocation& inv, clsAccounts& store, Access access);

// The commands whose first argument is a position N: checks N, opens the accounts behind the
// gate, refuses a position that no account holds, and hands over.
int WithPosition(Invocation& inv, Access access,
                 int (*work)(Invocation&, clsAccounts&, std::int16_t));

// --by-title TITLE, in place of a position N.
inline constexpr OptionSpec kByTitle = {
    .name = "--by-title",
    .value = "TITLE",
    .help = "The account with exactly this title, in place of N.",
    .need = OptionSpec::Need::kInsteadOfArguments};

// The commands that take one account by its position N or, with --by-title TITLE, by its exact
// title (as the list shows it, trimmed): a title that no account has is refused
// ("没有这个名称的账号：" and the title), and so is one that several accounts share, with their
// positions.
int WithAccount(Invocation& inv, Access access,
                int (*work)(Invocation&, clsAccounts&, std::int16_t));

}  // namespace quillona::cli
