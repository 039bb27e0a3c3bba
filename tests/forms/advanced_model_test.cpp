// SPDX-License-Identifier: GPL-3.0-or-later
// The advanced settings' rules: the options and paths, the password panel's four states, and
// what OK stores or refuses.
#include <gtest/gtest.h>

#include <functional>

#include "forms/frmAdvancedModel.h"
#include "launch/launch_support.h"
#include "support/text.h"

namespace quillona::forms {
namespace {

// MD5 of "", "abc" (RFC 1321) and "old" (md5sum).
constexpr char16_t kEmptyDigest[] = u"d41d8cd98f00b204e9800998ecf8427e";
constexpr char16_t kAbcDigest[] = u"900150983cd24fb0d6963f7d28e17f72";
constexpr char16_t kOldDigest[] = u"149603e6c03516362a8da23f624db945";

// Answers with the paths it is given, in turn, and records what it was asked.
class ScriptedPicker final : public FilePicker {
  public:
    // Implements FilePicker's single hook, so the dialog can be driven without a real file dialog.
    std::u16string BrowseForFile(bool openMode, const std::u16string& title,
                                 const std::u16string& filter,
                                 const std::u16string& initialPath) override {
        // Every call is recorded, letting a test check the mode, title, filter and initial path
        // the dialog passed.
        asked.push_back({openMode, title, filter, initialPath});
        // The same answer comes back on every call; an empty answer stands for a cancelled dialog.
        return answer;
    }
    struct Asked {
        bool openMode;
        std::u16string title, filter, initialPath;
    };
    std::u16string answer;
    std::vector<Asked> asked;
};

class AdvancedModelTest : public ::testing::Test {
  protected:
    // Sets the settings and paths before Form_Load so the load reads them; tests call it again to
    // start over on the same dialog.
    void Load(bool withPassword) {
        Settings& s = p_.accounts.Settings();
        // The stored password is an MD5 digest, and the digest of the empty text means that no
        // password is set.
        s.LoginPwd = withPassword ? kOldDigest : kEmptyDigest;
        s.IsWindowTop = true;
        s.IsDblClkRun = false;
        p_.accounts.QQPath(u"C:\\QQ\\qq.exe");
        p_.accounts.TMPath(u"");
        p_.accounts.QQGamePath(u"D:\\Game\\QQGame.exe");
        dialog_.Form_Load();
    }
    // Whether the three labels and the three boxes are shown, and lblTips.
    std::pair<bool, bool> Panel() const {
        // lblOldPassword is the reference, and the other five controls must match its visibility.
        const bool shown = dialog_.lblOldPassword.Visible;
        for (const bool v : {dialog_.lblNewPassword.Visible, dialog_.lblConfirm.Visible,
                             dialog_.txtOldPassword.Visible, dialog_.txtNewPassword.Visible,
                             dialog_.txtConfirm.Visible}) {
            EXPECT_EQ(v, shown);
        }
        // lblTips is returned on its own because its visibility does not follow the panel's.
        return {shown, dialog_.lblTips.Visible};
    }

    testing::Profile p_;
    testing::RecordingPrompt prompt_;
    // Built on p_.accounts, so the dialog reads and writes the fixture profile's settings and
    // paths.
    frmAdvancedModel dialog_{p_.accounts};
};

TEST_F(AdvancedModelTest, LoadShowsTheSettingsAndAClosedPanel) {
    Load(false);
    EXPECT_EQ(dialog_.Caption, u"高级设置");
    EXPECT_TRUE(dialog_.chkWindowTop.Value);
    EXPECT_FALSE(dialog_.chkDblClkRun.Value);
    EXPECT_EQ(dialog_.chkDblClkRun.Caption, u"双击进入远程连接，否则为编辑该账号");
    EXPECT_TRUE(dialog_.TopMost);
    EXPECT_EQ(dialog_.lvParameter[0].Text, u"QQ");
    EXPECT_EQ(dialog_.lvParameter[0].Path, u"C:\\QQ\\qq.exe");
    EXPECT_EQ(dialog_.lvParameter[1].Text, u"TM");
    EXPECT_EQ(dialog_.lvParameter[2].Text, u"QQ游戏");
    EXPECT_EQ(dialog_.lvParameter[2].Path, u"D:\\Game\\QQGame.exe");
    EXPECT_FALSE(dialog_.cmdBrowse.Enabled);
    EXPECT_FALSE(dialog_.cmdClear.Enabled);
    EXPECT_EQ(dialog_.cmdSetPassword.Caption, u"设置管理密码(&S)");
    // The panel starts closed, and with no password set the tips stay shown.
    EXPECT_EQ(Panel(), std::pair(false, true));
    EXPECT_FALSE(dialog_.txtOldPassword.Enabled);
    // With no password there is no old one to type, so the old-password box is disabled and
    // greyed.
    EXPECT_TRUE(dialog_.txtOldPasswordGrey);
    EXPECT_FALSE(dialog_.lblOldPassword.Enabled);

    // Loading again with a digest makes the button offer a change and enables the old-password
    // box.
    Load(true);
    EXPECT_EQ(dialog_.cmdSetPassword.Caption, u"更改管理密码(&M)");
    EXPECT_TRUE(dialog_.txtOldPassword.Enabled);
    EXPECT_FALSE(dialog_.txtOldPasswordGrey);
}

TEST_F(AdvancedModelTest, ThePanelButtonWalksItsFourStates) {
    struct Step {
        std::u16string caption;
        bool shown, tips;
        AdvancedFocus focus;
    };
    // The four states are password set or not, times panel open or closed.
    for (const bool withPassword : {false, true}) {
        SCOPED_TRACE(withPassword);
        Load(withPassword);
        // Without a password, two presses return to the start; with one, the third press shows the
        // panel reopening. Focus goes to the first box to fill: the new password when none is set,
        // the old one otherwise, and kNone when closed. With a password, the closed panel hides
        // the tips as well.
        const std::vector<Step> steps =
            withPassword
                ? std::vector<Step>{{u"取消更改密码(&D)", true, true, AdvancedFocus::kOldPassword},
                                    {u"更改管理密码(&M)", false, false, AdvancedFocus::kNone},
                                    {u"取消更改密码(&D)", true, true, AdvancedFocus::kOldPassword}}
                : std::vector<Step>{{u"取消管理密码(&D)", true, true, AdvancedFocus::kNewPassword},
                                    {u"设置管理密码(&S)", false, true, AdvancedFocus::kNone}};
        for (const Step& s : steps) {
            dialog_.cmdSetPassword_Click();
            EXPECT_EQ(dialog_.cmdSetPassword.Caption, s.caption);
            EXPECT_EQ(Panel(), std::pair(s.shown, s.tips));
            EXPECT_EQ(dialog_.Focus, s.focus);
        }
    }
}

TEST_F(AdvancedModelTest, OkStoresOrRefusesThePasswordAsThePanelSays) {
    struct Case {
        const char* what;
        bool withPassword;
        int presses;  // of the panel button
        std::u16string oldText, newText, confirm;
        std::u16string message, title;
        std::u16string loginPwd;  // after OK
        AdvancedFocus focus;
        bool selectAll;
    };
    // Each case lists the expected message and title ("" when OK stores), the digest after OK, and
    // the focus and selection OK leaves for correcting the input.
    const Case cases[] = {
        {"set", false, 1, u"", u"abc", u"abc", u"", u"", kAbcDigest, AdvancedFocus::kNone, false},
        {"set with nothing typed", false, 1, u"", u"", u"", u"请输入程序启动密码!", u"输入密码",
         kEmptyDigest, AdvancedFocus::kNewPassword, false},
        {"set, confirmation in another case", false, 1, u"", u"abc", u"ABC",
         u"两次输入的新密码不一致,请重新输入!", u"设置密码", kEmptyDigest,
         AdvancedFocus::kNewPassword, true},
        {"set panel opened and closed", false, 2, u"", u"abc", u"abc", u"", u"", kEmptyDigest,
         AdvancedFocus::kNone, false},
        {"change", true, 1, u"old", u"abc", u"abc", u"", u"", kAbcDigest, AdvancedFocus::kNone,
         false},
        {"change to nothing removes it", true, 1, u"old", u"", u"", u"", u"", kEmptyDigest,
         AdvancedFocus::kNone, false},
        {"change with a wrong old one", true, 1, u"Old", u"abc", u"abc",
         u"旧的密码不正确,请重新输入!", u"更改密码", kOldDigest, AdvancedFocus::kOldPassword, true},
        {"change, confirmation differs", true, 1, u"old", u"abc", u"abd",
         u"两次输入的新密码不一致,请重新输入!", u"设置密码", kOldDigest,
         AdvancedFocus::kNewPassword, true},
        {"change panel opened and closed", true, 2, u"", u"abc", u"abc", u"", u"", kOldDigest,
         AdvancedFocus::kNone, false},
        // The digest is of the ANSI bytes: "😀😀" would be kept as "????", and "????" would open.
        {"set, characters the code page cannot hold", false, 1, u"", u"a\U0001F600", u"a\U0001F600",
         u"新的密码中不能包含无法保存的字符：\U0001F600", u"提示", kEmptyDigest,
         AdvancedFocus::kNewPassword, true},
        {"change, characters the code page cannot hold", true, 1, u"old", u"\x0e01", u"\x0e01",
         u"新的密码中不能包含无法保存的字符：\x0e01", u"提示", kOldDigest,
         AdvancedFocus::kNewPassword, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case gets a fresh profile, prompt and dialog, so no case sees another's stored
        // digest or messages.
        testing::Profile p;
        testing::RecordingPrompt prompt;
        frmAdvancedModel dialog(p.accounts);
        // Set before Form_Load so the load knows whether a password exists.
        p.accounts.Settings().LoginPwd = c.withPassword ? kOldDigest : kEmptyDigest;
        dialog.Form_Load();
        // One press opens the panel and two open and close it; with the panel closed OK ignores
        // the typed passwords and the digest stays as loaded.
        for (int i = 0; i < c.presses; ++i) {
            dialog.cmdSetPassword_Click();
        }
        dialog.txtOldPassword.Text = c.oldText;
        dialog.txtNewPassword.Text = c.newText;
        dialog.txtConfirm.Text = c.confirm;
        // Changed from its starting value so the check below shows whether the options were stored
        // too.
        dialog.chkCloseAfterRun.Value = true;
        const bool stored = dialog.cmdOK_Click(prompt);
        // OK returns true exactly when no message is expected.
        EXPECT_EQ(stored, c.message.empty());
        EXPECT_EQ(p.accounts.Settings().LoginPwd, c.loginPwd);
        // A refusal stores nothing, the options included.
        EXPECT_EQ(p.accounts.Settings().IsCloseAfterRun, stored);
        EXPECT_EQ(dialog.Focus, c.focus);
        // Refusals of typed text select it for retyping; the nothing-typed case sets focus but no
        // selection.
        EXPECT_EQ(dialog.SelectAll, c.selectAll);
        if (c.message.empty()) {
            EXPECT_TRUE(prompt.shown.empty());
            continue;
        }
        ASSERT_EQ(prompt.shown.size(), 1u);
        EXPECT_EQ(prompt.shown[0].text, c.message);
        EXPECT_EQ(prompt.shown[0].title, c.title);
        // Titles 输入密码 and 提示 take the information icon, and the mismatch and wrong-old-password
        // titles take the error icon.
        EXPECT_EQ(prompt.shown[0].icon, c.title == u"输入密码" || c.title == u"提示"
                                            ? PromptIcon::kInformation
                                            : PromptIcon::kError);
    }
}

TEST_F(AdvancedModelTest, OkStoresTheOptionsAndThePaths) {
    Load(false);
    dialog_.chkWindowTop.Value = false;
    dialog_.chkMinSysTray.Value = true;
    dialog_.chkSaveRdpFile.Value = true;
    dialog_.chkDblClkRun.Value = true;
    dialog_.chkCloseAfterRun.Value = true;
    // Edited directly in the list row, and stored on OK as the TM path.
    dialog_.lvParameter[1].Path = u"C:\\TM\\TMShell.exe";
    // Mouse rows count from 1, so 3 selects lvParameter[2], and cmdClear empties it, which
    // QQGamePath shows below.
    dialog_.lvParameter_MouseDown(3);
    dialog_.cmdClear_Click();
    ASSERT_TRUE(dialog_.cmdOK_Click(prompt_));
    const Settings& s = p_.accounts.Settings();
    EXPECT_FALSE(s.IsWindowTop);
    EXPECT_TRUE(s.IsMinSysTray);
    EXPECT_TRUE(s.IsSaveRdpFile);
    EXPECT_TRUE(s.IsDblClkRun);
    EXPECT_TRUE(s.IsCloseAfterRun);
    // The panel was never opened, so the empty-text digest stays.
    EXPECT_EQ(s.LoginPwd, kEmptyDigest);
    EXPECT_EQ(p_.accounts.QQPath(), u"C:\\QQ\\qq.exe");
    EXPECT_EQ(p_.accounts.TMPath(), u"C:\\TM\\TMShell.exe");
    EXPECT_EQ(p_.accounts.QQGamePath(), u"");
}

TEST_F(AdvancedModelTest, PathsTheAccountsFileCannotHoldAreRefused) {
    // A line break and a character outside the ANSI code page, each refused with its own message.
    const std::pair<std::u16string, std::u16string> cases[] = {
        {u"C:\\a\nb.exe", u"程序路径中不能包含换行符！"},
        {u"C:\\\x0e01.exe", u"程序路径中不能包含无法保存的字符：\x0e01"},
    };
    for (const auto& [path, message] : cases) {
        Load(false);
        // Cleared because Load does not reset the fixture's prompt.
        prompt_.shown.clear();
        dialog_.lvParameter[0].Path = path;
        // Changed so the check below can show that a refused OK stores no options either.
        dialog_.chkWindowTop.Value = false;
        EXPECT_FALSE(dialog_.cmdOK_Click(prompt_));
        ASSERT_EQ(prompt_.shown.size(), 1u);
        EXPECT_EQ(prompt_.shown[0].text, message);
        EXPECT_EQ(prompt_.shown[0].title, u"提示");
        // The stored path and IsWindowTop keep their loaded values after the refusal.
        EXPECT_EQ(p_.accounts.QQPath(), u"C:\\QQ\\qq.exe");
        EXPECT_TRUE(p_.accounts.Settings().IsWindowTop);
    }
}

TEST_F(AdvancedModelTest, PressingTheListEnablesBrowseAndClearOnlyOverARow) {
    Load(false);
    // Rows 0 and 4 fall outside the three rows; the alternating order makes each press flip both
    // buttons.
    for (const auto& [row, enabled] :
         {std::pair(2, true), std::pair(0, false), std::pair(3, true), std::pair(4, false)}) {
        dialog_.lvParameter_MouseDown(row);
        EXPECT_EQ(dialog_.cmdBrowse.Enabled, enabled) << row;
        EXPECT_EQ(dialog_.cmdClear.Enabled, enabled) << row;
    }
}

TEST_F(AdvancedModelTest, BrowseTakesAProgramForTheSelectedRow) {
    struct Case {
        std::u16string answer;
        std::u16string path;  // row 1 afterwards
        bool refused;
    };
    const Case cases[] = {
        {u"", u"C:\\QQ\\qq.exe", false},  // cancelled
        {u"E:\\New\\QQ.EXE  ", u"E:\\New\\QQ.EXE", false},
        {u"E:\\New\\qq.lnk", u"C:\\QQ\\qq.exe", true},
        {u"exe", u"C:\\QQ\\qq.exe", true},
    };
    // A cancel keeps the old path, trailing spaces are trimmed and upper-case EXE is accepted,
    // while a shortcut or a bare "exe" is refused with a prompt and the path kept.
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Utf8(c.answer));
        Load(false);
        prompt_.shown.clear();
        ScriptedPicker picker;
        picker.answer = c.answer;
        // Selects the first row, lvParameter[0], which Browse then fills.
        dialog_.lvParameter_MouseDown(1);
        dialog_.cmdBrowse_Click(picker, prompt_);
        ASSERT_EQ(picker.asked.size(), 1u);
        EXPECT_TRUE(picker.asked[0].openMode);
        EXPECT_EQ(picker.asked[0].title, u"打开文件");
        EXPECT_EQ(picker.asked[0].filter, u"可执行文件(*.exe)|*.exe|所有文件(*.*)|*.*");
        // The picker opens at the selected row's current path.
        EXPECT_EQ(picker.asked[0].initialPath, u"C:\\QQ\\qq.exe");
        EXPECT_EQ(dialog_.lvParameter[0].Path, c.path);
        // Exactly one prompt on a refusal and none otherwise, the cancel included.
        ASSERT_EQ(prompt_.shown.size(), c.refused ? 1u : 0u);
        if (c.refused) {
            EXPECT_EQ(prompt_.shown[0].text, u"请选择应用程序文件!");
            EXPECT_EQ(prompt_.shown[0].title, u"请选择应用程序");
            EXPECT_EQ(prompt_.shown[0].icon, PromptIcon::kInformation);
        }
    }
}

}  // namespace
}  // namespace quillona::forms
