// SPDX-License-Identifier: GPL-3.0-or-later
#include "forms/Startup.h"

namespace quillona::forms {

bool OpenAccountsForProgram(LiveAccounts& live, clsAccounts& store, Prompt& prompt,
                            const Clock& clock) {
    // Shows the message as an error under the program title and returns false, which the caller
    // takes as the end of the start.
    const auto refuse = [&prompt](const std::u16string& message) {
        prompt.MessageBox(message, kAppTitle, PromptIcon::kError, PromptButtons::kOk);
        return false;
    };
    const ReadResult read = live.Open();
    if (!read.ok) {
        return refuse(read.Message());
    }
    if (read.Lossy()) {
        // Read-only, nothing will replace the file: there is nothing to keep aside.
        if (!live.ReadOnly()) {
            // The kept copy is stamped with the clock's current time. If keeping it fails, the
            // start ends before the skipped-lines warning is shown.
            const Outcome kept = store.KeepSkippedOriginal(clock.Now());
            if (!kept.ok) {
                return refuse(kept.Message());
            }
        }
        // Shown both after the copy was kept and when the store is read-only.
        prompt.MessageBox(store.SkippedLinesMessage(), kAppTitle, PromptIcon::kWarning,
                          PromptButtons::kOk);
    }
    return true;
}

}  // namespace quillona::forms
