// SPDX-License-Identifier: GPL-3.0-or-later
#include "store/AccountsChange.h"

#include "store/AccountsLock.h"

namespace quillona {

// Each status gives one message: empty when saved, and only kFailed and kReadOnly append `reason`
// after their fixed text.
std::u16string CommitResult::Message() const {
    switch (status) {
        case CommitStatus::kSaved:
            return {};
        case CommitStatus::kGone:
            return kAccountGoneMessage;
        case CommitStatus::kFailed:
            return kCommitFailedMessage + reason;
        case CommitStatus::kReadOnly:
            return kReadOnlyMessage + reason;
        case CommitStatus::kBusy:
            return kAccountsBusyMessage;
    }
    // Reached only by a status value outside the enum.
    return {};
}

bool ReportCommit(Prompt& prompt, const CommitResult& result) {
    if (result.Saved()) {
        return true;
    }
    // kGone is shown as information, and every other unsaved status as an error.
    prompt.MessageBox(
        result.Message(), kAppTitle,
        result.status == CommitStatus::kGone ? PromptIcon::kInformation : PromptIcon::kError,
        PromptButtons::kOk);
    return false;
}

}  // namespace quillona
