// SPDX-License-Identifier: GPL-3.0-or-later
#include "forms/frmLoginModel.h"

#include "crypto/basMD5.h"

namespace quillona::forms {

bool PasswordOpensGate(const Settings& settings, std::u16string_view typed) {
    // The typed text's 32-digit digest must equal LoginPwd exactly, character for character.
    return basMD5::MD5Digest(typed, 32) == settings.LoginPwd;
}

bool frmLoginModel::cmdOK_Click(Prompt& prompt) {
    if (PasswordOpensGate(settings_, txtPassword)) {
        return true;
    }
    prompt.MessageBox(kGateMessage, kAppTitle, PromptIcon::kError, PromptButtons::kOk);
    txtPasswordSelStart = 0;
    // The whole typed text is selected, so the next typing replaces it.
    txtPasswordSelLength = txtPassword.size();
    return false;
}

bool frmLoginModel::txtPassword_KeyDown(int keyCode, Prompt& prompt) {
    // Because of the &&, cmdOK_Click runs only for key code 13; any other key returns false
    // without a prompt.
    return keyCode == 13 && cmdOK_Click(prompt);
}

}  // namespace quillona::forms
