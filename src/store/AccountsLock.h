// SPDX-License-Identifier: GPL-3.0-or-later
// One writer of Accounts.dat at a time. A writer holds the lock for one change, from its check
// of the file to its save; readers need none, because a save replaces the file whole with one
// rename.
#pragma once

#include <chrono>
#include <string>

#include "platform/file_lock.h"
#include "store/clsAccounts.h"

namespace quillona {

inline constexpr char16_t kAccountsBusyMessage[] = u"账号文件正被另一个程序使用，请稍后再试。";
inline constexpr char16_t kProfileFolderMessage[] = u"无法创建配置文件夹：";
inline constexpr char16_t kLockFailedMessage[] = u"无法锁定账号文件：";
// How long a command waits for another writer to finish.
inline constexpr std::chrono::seconds kWriterWait{10};

class AccountsLock {
  public:
    // The lock of `profileFolder`/Accounts.dat, kept in Accounts.dat.lock beside it. With
    // `makeParents`, the folders above a missing Profiles folder are made too (the user's data
    // folder of an installed program); without it a Profiles folder is made only where its
    // parent exists, so that a mistyped path is refused rather than made.
    explicit AccountsLock(const std::u16string& profileFolder, bool makeParents = false);

    // Makes the Profiles folder when it is missing (its owner's alone; with `makeFolder` only),
    // then takes the lock, waiting up to `wait` while another writer has it. Holding it, sweeps
    // the temporary files that earlier saves left when they were killed: no other save can be
    // under way. Not ok, with the message to show, when the folder cannot be made, the lock
    // stays taken, or it cannot be used.
    Outcome Take(std::chrono::milliseconds wait, bool makeFolder = true);
    // Makes the Profiles folder when it is missing; false when it cannot be made.
    bool MakeFolder();
    // Whether the last Take failed because another writer kept the lock.
    bool WasBusy() const { return busy_; }
    void Release() { lock_.Release(); }
    bool StillHeld() const { return lock_.StillHeld(); }
    bool Held() const { return lock_.Held(); }

  private:
    std::u16string folder_;
    bool makeParents_;
    bool busy_ = false;
    platform::FileLock lock_;
};

}  // namespace quillona
