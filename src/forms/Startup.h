// SPDX-License-Identifier: GPL-3.0-or-later
// The start-up steps that come before any window: the program reads Accounts.dat, which it
// shares with quillona-cli and other machines, and keeps its store in step with it.
#pragma once

#include "app/Host.h"
#include "app/Prompt.h"
#include "store/LiveAccounts.h"
#include "store/clsAccounts.h"

namespace quillona::forms {

// Reads the accounts (no lock is held afterwards: every change takes it for itself), and keeps
// the file as it was when the reader had to skip lines of it (telling so). A file that can be
// read but not written opens read-only. False after the message that ends the start: the
// program then writes nothing.
bool OpenAccountsForProgram(LiveAccounts& live, clsAccounts& store, Prompt& prompt,
                            const Clock& clock);

}  // namespace quillona::forms
