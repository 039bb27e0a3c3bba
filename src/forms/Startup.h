// The start-up steps that come before any window: the program becomes Accounts.dat's one
// writer and reads it.
#pragma once

#include "app/Host.h"
#include "app/Prompt.h"
#include "store/AccountsLock.h"
#include "store/clsAccounts.h"

namespace quillona::forms {

// Takes the lock (waiting for another writer as long as a command would), reads the accounts,
// and keeps the file as it was when the reader had to skip lines of it (telling so). False after
// the message that ends the start: the program then writes nothing.
bool OpenAccountsForProgram(AccountsLock& lock, clsAccounts& store, Prompt& prompt,
                            const Clock& clock);

}  // namespace quillona::forms
