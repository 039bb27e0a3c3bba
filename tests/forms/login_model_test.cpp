// SPDX-License-Identifier: GPL-3.0-or-later
// The password gate's rules: the typed text's digest against LoginPwd.
#include <gtest/gtest.h>

#include "forms/frmLoginModel.h"
#include "launch/launch_support.h"

namespace quillona::forms {
namespace {

struct Case {
    const char* what;
    std::u16string loginPwd;
    std::u16string typed;
    int key;  // 0: the OK button; else the key pressed in the box
    bool opens;
    bool message;
};

TEST(LoginModelTest, TheDigestOfWhatIsTypedOpensTheGate) {
    // MD5 of "Secret" and of "" (no password set), worked out with md5sum.
    const std::u16string secret = u"1e6947ac7fb3a9529a9726eb692c8cc5";
    const std::u16string empty = u"d41d8cd98f00b204e9800998ecf8427e";
    const Case cases[] = {
        {"the right password", secret, u"Secret", 0, true, false},
        {"the same in another letter case", secret, u"secret", 0, false, true},
        {"empty", secret, u"", 0, false, true},
        {"Enter in the box", secret, u"Secret", 13, true, false},
        {"Enter with a wrong one", secret, u"Secre", 13, false, true},
        {"another key is typing", secret, u"Secret", 65, false, false},
        {"a LoginPwd that is no digest", u"", u"", 0, false, true},
        {"a LoginPwd that is no digest, anything typed", u"xyz", u"xyz", 13, false, true},
        {"no password set, empty typed", empty, u"", 0, true, false},
    };
    for (const Case& c : cases) {
        Settings settings = Settings::Defaults();
        settings.LoginPwd = c.loginPwd;
        frmLoginModel gate(settings);
        gate.txtPassword = c.typed;
        testing::RecordingPrompt prompt;
        const bool opened =
            c.key == 0 ? gate.cmdOK_Click(prompt) : gate.txtPassword_KeyDown(c.key, prompt);
        EXPECT_EQ(opened, c.opens) << c.what;
        ASSERT_EQ(prompt.shown.size(), c.message ? 1u : 0u) << c.what;
        if (c.message) {
            EXPECT_EQ(prompt.shown[0].text,
                      u"输入的密码不正确，该密码应该是您在高级设置中设定的管理登录密码！");
            EXPECT_EQ(prompt.shown[0].title, u"Quillona");
            EXPECT_EQ(prompt.shown[0].icon, PromptIcon::kError);
            // The whole text selected, so that the next typing replaces it.
            EXPECT_EQ(gate.txtPasswordSelStart, 0u);
            EXPECT_EQ(gate.txtPasswordSelLength, c.typed.size()) << c.what;
        }
    }
}

}  // namespace
}  // namespace quillona::forms
