// SPDX-License-Identifier: GPL-3.0-or-later
// One change of the accounts or the settings, and what came of committing it to Accounts.dat.
#pragma once

#include <functional>
#include <string>

#include "app/Prompt.h"

namespace quillona {

class clsAccounts;

inline constexpr char16_t kCommitFailedMessage[] = u"保存账号文件失败：";
inline constexpr char16_t kAccountGoneMessage[] = u"该账号已被其他程序修改或删除，列表已重新读取。";
inline constexpr char16_t kReadOnlyMessage[] = u"账号文件是只读的，无法保存更改：";

// What a change did to the store it was given.
enum class ChangeStatus {
    kApplied,  // the store holds the change: it is to be saved
    kNone,     // nothing needed changing: nothing is saved
    kGone,     // the account it names is no longer in the store: nothing was changed
};

// A change, applied to the store as the file has it at the moment of the commit. It finds the
// accounts it changes by their identity (clsAccounts::Locate), never by a position alone, since
// another writer may have moved them.
using AccountsChange = std::function<ChangeStatus(clsAccounts&)>;

enum class CommitStatus {
    kSaved,     // on disk (or nothing to save)
    kGone,      // the account was changed or removed by another writer: nothing applied
    kFailed,    // the file could not be read or written: nothing applied, `reason` says why
    kReadOnly,  // the file cannot be written here: nothing applied
    kBusy,      // another writer kept the lock past the wait
};

struct CommitResult {
    CommitStatus status = CommitStatus::kFailed;
    std::u16string reason;  // kFailed: what went wrong; kReadOnly: the file's path
    bool reloaded = false;  // the store was read again from the file on the way

    bool Saved() const { return status == CommitStatus::kSaved; }
    // The message for the user; empty when saved.
    std::u16string Message() const;
};

// Shows the message of a commit that did not save, in an error box (an information box when
// the account was gone); true when it saved.
bool ReportCommit(Prompt& prompt, const CommitResult& result);

}  // namespace quillona
