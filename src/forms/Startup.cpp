#include "forms/Startup.h"

namespace quillona::forms {

bool OpenAccountsForProgram(AccountsLock& lock, clsAccounts& store, Prompt& prompt,
                            const Clock& clock) {
    const auto refuse = [&prompt](const std::u16string& message) {
        prompt.MessageBox(message, kAppTitle, PromptIcon::kError, PromptButtons::kOk);
        return false;
    };
    // The program is Accounts.dat's one writer for as long as it runs.
    const SaveResult locked = lock.Take(kWriterWait);
    if (!locked.ok) {
        return refuse(locked.error);
    }
    const ReadResult read = store.ReadAccounts();
    if (!read.ok) {
        return refuse(read.error);
    }
    if (read.skippedLines > 0) {
        const SaveResult kept = store.KeepSkippedOriginal(clock.Now());
        if (!kept.ok) {
            return refuse(kept.error);
        }
        prompt.MessageBox(store.SkippedLinesMessage(), kAppTitle, PromptIcon::kWarning,
                          PromptButtons::kOk);
    }
    return true;
}

}  // namespace quillona::forms
