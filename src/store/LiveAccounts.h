// SPDX-License-Identifier: GPL-3.0-or-later
// The store kept in step with Accounts.dat, which other writers share: the program, every
// quillona-cli command, and other machines on a synced or network folder. Every change is one
// commit: take the lock, read the file again when it changed since this store last saw it, apply
// the change by the accounts' identity, save, release. The lock is held for that alone.
#pragma once

#include <chrono>
#include <string>
#include <thread>

#include "platform/files.h"
#include "store/AccountsChange.h"
#include "store/AccountsLock.h"
#include "store/clsAccounts.h"

namespace quillona {

// Accounts.dat read on a thread of its own, started before the program builds its windows so
// that the two overlap on a machine with a second core. LiveAccounts::Open takes what it read
// when the file is still the one it read; else it reads again.
class AccountsReadAhead {
  public:
    explicit AccountsReadAhead(std::u16string profileFolder);
    ~AccountsReadAhead();
    AccountsReadAhead(const AccountsReadAhead&) = delete;
    AccountsReadAhead& operator=(const AccountsReadAhead&) = delete;

  private:
    friend class LiveAccounts;
    void Join();

    clsAccounts store_;
    ReadResult read_;
    platform::FileStamp stamp_;  // the file as it was before the read
    std::u16string qqInstallDir_;
    std::u16string qqGameHallDir_;
    std::thread thread_;
};

class LiveAccounts {
  public:
    // Attaches to `store`, whose profile folder holds the file; `makeParents` as AccountsLock.
    explicit LiveAccounts(clsAccounts& store, bool makeParents = false);
    ~LiveAccounts();
    LiveAccounts(const LiveAccounts&) = delete;
    LiveAccounts& operator=(const LiveAccounts&) = delete;

    // Makes the Profiles folder when it is missing and reads the file, without the lock. The
    // store is read-only from then on when the folder or the file cannot be written but the file
    // can be read. Not ok when the folder cannot be made or the file cannot be read.
    ReadResult Open();
    // Open takes the file, and the registry's folders, from what this read ahead of it.
    void UseReadAhead(AccountsReadAhead& ahead) { ahead_ = &ahead; }
    // The same with the messenger install folders given instead of read from the registry.
    ReadResult Open(std::u16string_view qqInstallDir, std::u16string_view qqGameHallDir);

    bool ReadOnly() const { return readOnly_; }
    // Whether the file on disk is another than the one this store last read or wrote.
    bool ChangedOnDisk() const;
    // Reads the file again into the store. When it cannot be read, the store keeps what it
    // holds and the result says why.
    ReadResult Reload();

    // One transaction; see the header's first lines. A change that fails leaves the store as
    // the file is. Read-only: refused without applying.
    CommitResult Commit(const AccountsChange& change);
    // Why the last commit failed, while no commit has succeeded since; empty otherwise.
    const std::u16string& PendingFailure() const { return pendingFailure_; }

    // How long a commit waits for another writer.
    std::chrono::milliseconds wait = kWriterWait;

  private:
    friend class clsAccounts;  // forgets a store that goes first

    // Reads the file into a new store and, when that worked, hands it to the attached one.
    ReadResult ReadFresh();
    std::filesystem::path FilePath() const;

    clsAccounts* store_;
    AccountsLock lock_;
    std::u16string profileFolder_;
    std::u16string filePath_;
    platform::FileStamp seen_;  // the file as last read or written
    std::u16string qqInstallDir_;
    std::u16string qqGameHallDir_;
    bool readOnly_ = false;
    std::u16string pendingFailure_;
    AccountsReadAhead* ahead_ = nullptr;
};

}  // namespace quillona
