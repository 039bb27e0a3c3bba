// SPDX-License-Identifier: GPL-3.0-or-later
// The start-up password gate: what the user types is compared, as its MD5 digest, with the
// management password's digest in the settings. The program's gate window and quillona-cli's
// --admin-password-stdin both pass through here.
#pragma once

#include <string>
#include <string_view>

#include "app/Prompt.h"
#include "store/Settings.h"

namespace quillona::forms {

inline constexpr char16_t kGateMessage[] =
    u"输入的密码不正确，该密码应该是您在高级设置中设定的管理登录密码！";

// The help picture's tip: how the password came about and what to do when it is forgotten.
inline constexpr char16_t kGateHelp[] =
    u"1.此登录密码应该是您在高级设置中设定的管理密码\n\n2.若忘记此登录密码，可删除本程序目录下的\n"
    u"\u3000Accounts.dat文件即可使用，但这样会丢失所有\n\u3000用户账号信息！";

// True when the typed text opens the gate: its 32-digit digest is exactly LoginPwd.
bool PasswordOpensGate(const Settings& settings, std::u16string_view typed);

class frmLoginModel {
  public:
    explicit frmLoginModel(const Settings& settings) : settings_(settings) {}

    // The masked password box, and its selection (start, length) after a refusal.
    std::u16string txtPassword;
    std::size_t txtPasswordSelStart = 0;
    std::size_t txtPasswordSelLength = 0;

    // True when the gate opens (the window closes and the main window is shown). Otherwise the
    // gate's message is shown through the prompt (error icon, the program's title) and the
    // whole text is selected so that the next typing replaces it.
    bool cmdOK_Click(Prompt& prompt);
    // The Enter key (13) does what cmdOK does; the result as cmdOK_Click, false for other keys.
    bool txtPassword_KeyDown(int keyCode, Prompt& prompt);

  private:
    const Settings& settings_;
};

}  // namespace quillona::forms
