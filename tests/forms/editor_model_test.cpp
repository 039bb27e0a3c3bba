// SPDX-License-Identifier: GPL-3.0-or-later
// The account editor's rules: the fields each type uses, the add mode's defaults, the size
// boxes, the password box in modify mode, and what OK stores or refuses.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>

#include "forms/frmNewAccountsModel.h"
#include "launch/SafeTitle.h"
#include "launch/launch_support.h"
#include "store/AccountFields.h"
#include "support/host.h"
#include "support/text.h"

namespace quillona::forms {
namespace {

namespace fs = std::filesystem;
using testing::AccountSpec;
using testing::AddAccount;
using testing::kFixedStamp;

// MD5 of "" and of "qq-secret", worked out with md5sum.
constexpr char16_t kEmptyDigest[] = u"d41d8cd98f00b204e9800998ecf8427e";
constexpr char16_t kQqSecretDigest[] = u"b38a3408a6fd025426b170937a719e07";

class EditorModelTest : public ::testing::Test {
  protected:
    // The stored password in clear, without the cipher's zero padding.
    std::u16string PasswordAt(std::int16_t p) {
        // The store gives back the deciphered password with the cipher's zero padding, which is
        // stripped for comparison with typed text.
        return WithoutZeroPadding(p_.accounts.GetPasswordByPosition(p));
    }

    testing::Profile p_;
    testing::RecordingPrompt prompt_;
    testing::FixedClock clock_;
    // Built on p_.accounts and reused across steps; calling Form_Load again returns it to add
    // mode.
    frmNewAccountsModel editor_{p_.accounts};
};

TEST_F(EditorModelTest, AddModeOpensOnARemoteDesktopAccountWithItsDefaults) {
    // Form_Load then Form_Activate, as a window sees them; focus and selection are read after
    // activation.
    editor_.Form_Load();
    editor_.Form_Activate();
    EXPECT_EQ(editor_.Caption, u"新建连接");
    // Add mode opens on list index 0 with the type list unlocked, unlike modify mode.
    EXPECT_EQ(editor_.cmLinkType.ListIndex, 0);
    EXPECT_FALSE(editor_.cmLinkType.Locked);
    EXPECT_EQ(editor_.cbAuthentication.ListIndex, 0);
    EXPECT_EQ(editor_.txtTitle.Text, u"我的远程桌面连接");
    EXPECT_EQ(editor_.txtAddress.Text, u"192.168.1.100");
    EXPECT_EQ(editor_.txtUsername.Text, u"Administrator");
    EXPECT_EQ(editor_.txtPassword.Text, u"");
    EXPECT_EQ(editor_.txtDomain.Text, u"");
    EXPECT_EQ(editor_.txtDesktopWidth.Text, u"1024");
    EXPECT_EQ(editor_.txtDesktopHeight.Text, u"768");
    EXPECT_FALSE(editor_.chkScreen.Value);
    // In add mode the password box is a plain entry, so PasswordChanged starts false.
    EXPECT_FALSE(editor_.PasswordChanged);
    EXPECT_EQ(editor_.Focus, EditorFocus::kTitle);
    EXPECT_FALSE(editor_.SelectAll);
}

TEST_F(EditorModelTest, EachTypeShowsTheFieldsItUses) {
    struct Case {
        int code;
        std::u16string icons, label2;
        bool screenShown, user, password, domain, auth, size;
    };
    // Code 0 enables every field, code 1 only title and address, and codes 2 to 4 add the
    // password.
    const Case cases[] = {
        {0, u"连接模式二", u"远程计算名(&C)：", true, true, true, true, true, true},
        {1, u"连接模式二", u"连接URL(&U)", false, false, false, false, false, false},
        {2, u"隐身登录：", u"QQ 号码(&Q)：", false, false, true, false, false, false},
        {3, u"隐身登录：", u"QQ 号码(&Q)：", false, false, true, false, false, false},
        {4, u"隐身登录：", u"QQ 号码(&Q)：", false, false, true, false, false, false},
        // A type code the file may hold but the list has not: shown as Remote Desktop.
        {9, u"连接模式二", u"远程计算名(&C)：", true, true, true, true, true, true},
    };
    editor_.Form_Load();
    // Each case sets ListIndex and then calls cmLinkType_Click, as a click would do both.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        // Code 9 lies beyond the five list entries, yet it is set as the index.
        editor_.cmLinkType.ListIndex = c.code;
        editor_.cmLinkType_Click();
        EXPECT_EQ(editor_.chkIcons.Caption, c.icons);
        EXPECT_EQ(editor_.Label2.Caption, c.label2);
        EXPECT_EQ(editor_.chkScreen.Visible, c.screenShown);
        EXPECT_EQ(editor_.txtUsername.Enabled, c.user);
        EXPECT_EQ(editor_.txtPassword.Enabled, c.password);
        EXPECT_EQ(editor_.txtDomain.Enabled, c.domain);
        EXPECT_EQ(editor_.cbAuthentication.Enabled, c.auth);
        EXPECT_EQ(editor_.txtDesktopWidth.Enabled, c.size);
        EXPECT_EQ(editor_.txtDesktopHeight.Enabled, c.size);
        EXPECT_TRUE(editor_.txtTitle.Enabled);
        // Title and address stay enabled for every type.
        EXPECT_TRUE(editor_.txtAddress.Enabled);
    }
}

TEST_F(EditorModelTest, ChoosingRemoteDesktopAgainKeepsWhatWasTyped) {
    editor_.Form_Load();
    editor_.txtTitle.Text = u"Office";
    // Switching to the web type and back to Remote Desktop.
    editor_.cmLinkType.ListIndex = 1;
    editor_.cmLinkType_Click();
    editor_.cmLinkType.ListIndex = 0;
    editor_.cmLinkType_Click();
    EXPECT_EQ(editor_.txtTitle.Text, u"Office");
    EXPECT_EQ(editor_.txtAddress.Text, u"192.168.1.100");  // untouched: the sample again

    editor_.txtAddress.Text = u"";
    // Choosing the same type again, without changing ListIndex.
    editor_.cmLinkType_Click();
    EXPECT_EQ(editor_.txtAddress.Text, u"");  // emptied by the user: stays so
}

TEST_F(EditorModelTest, FullScreenDisablesTheSizeBoxesUntilRemoteDesktopIsChosenAgain) {
    editor_.Form_Load();
    editor_.chkScreen.Value = true;
    // The model updates the boxes only when chkScreen_Click is called after the value changes.
    editor_.chkScreen_Click();
    EXPECT_FALSE(editor_.txtDesktopWidth.Enabled);
    EXPECT_FALSE(editor_.txtDesktopHeight.Enabled);
    editor_.chkScreen.Value = false;
    editor_.chkScreen_Click();
    EXPECT_TRUE(editor_.txtDesktopWidth.Enabled);

    editor_.chkScreen.Value = true;
    editor_.chkScreen_Click();
    editor_.cmLinkType.ListIndex = 1;
    editor_.cmLinkType_Click();
    editor_.cmLinkType.ListIndex = 0;
    editor_.cmLinkType_Click();
    // Choosing Remote Desktop again enables the size boxes, though chkScreen stays checked.
    EXPECT_TRUE(editor_.txtDesktopWidth.Enabled);
    EXPECT_TRUE(editor_.chkScreen.Value);
}

// Modify mode opens the size boxes exactly as add mode shows the type: only a Remote Desktop
// account that is not full screen takes a size, whatever screen mode the others hold.
TEST_F(EditorModelTest, ModifyModeOpensTheSizeBoxesOnlyForRemoteDesktop) {
    struct Case {
        std::int16_t types, screen;
        bool size;
    };
    // Screen 1 is windowed and 2 full screen, matching what OK stores in
    // OkStoresEachTypeAsTheLauncherReadsIt.
    const Case cases[] = {
        {kTypeRemoteDesktop, 1, true}, {kTypeRemoteDesktop, 2, false},
        {kTypeWeb, 1, false},          {kTypeWeb, 2, false},
        {kTypeQQ, 1, false},           {kTypeTM, 1, false},
        {kTypeQQGame, 1, false},       {kTypeQQGame, 2, false},
    };
    // Positions count from 1; it is raised after each add so it names the account just added.
    std::int16_t position = 0;
    for (const Case& c : cases) {
        AccountSpec a;
        a.title = u"t";
        a.address = u"10.0.0.1";
        a.types = c.types;
        a.screen = c.screen;
        AddAccount(p_.accounts, a);
        ++position;
        SCOPED_TRACE(::testing::Message() << "type " << c.types << ", screen " << c.screen);
        // Form_Load, FillFromAccount, then Form_Activate is the modify-mode sequence, the same one
        // EditorModifyTest::Open uses.
        editor_.Form_Load();
        editor_.FillFromAccount(position);
        editor_.Form_Activate();
        EXPECT_EQ(editor_.txtDesktopWidth.Enabled, c.size);
        EXPECT_EQ(editor_.txtDesktopHeight.Enabled, c.size);
    }
}

TEST(EditorSizeBoxTest, KeysAndChangesKeepOnlyDigits) {
    // The accepted keys are the ten ASCII digits, '.' and backspace.
    for (const char16_t key : std::u16string(u"0123456789.\b")) {
        EXPECT_TRUE(frmNewAccountsModel::SizeBoxKeyAccepted(key)) << int(key);
    }
    // "\xff10" is one escape, the single full-width digit U+FF10, not 0xFF followed by '1' and
    // '0'; "\x7f" ends at the next backslash.
    for (const char16_t key : std::u16string(u"a-+ ,\r\x7f\xff10\x4e2d")) {
        EXPECT_FALSE(frmNewAccountsModel::SizeBoxKeyAccepted(key)) << int(key);
    }
    // '.' is accepted as a key but dropped from the text, so "1.5" keeps "15"; only ASCII digits
    // survive, so "-40" becomes "40".
    const std::pair<std::u16string, std::u16string> changes[] = {
        {u"12a.3", u"123"}, {u".", u""},    {u"1.5", u"15"}, {u"", u""},
        {u"-40", u"40"},    {u"１２", u""},  // full-width digits are not the box's digits
    };
    for (const auto& [typed, kept] : changes) {
        EXPECT_EQ(frmNewAccountsModel::SizeBoxText(typed), kept) << testing::Utf8(typed);
    }
}

TEST_F(EditorModelTest, OkRefusesWhatCannotBeStoredWithTheEditorsMessages) {
    struct Case {
        const char* what;
        std::function<void(frmNewAccountsModel&)> fill;
        std::u16string message;  // "" when OK stores
        std::u16string title;
    };
    // The hint title goes with the information icon, and the application title with the error
    // icon.
    const std::u16string hint = u"提示";
    const std::u16string app = u"Quillona";
    const std::u16string bad = u"请认真填写相关设置！";
    // The cases show the check order: size first (unless full screen), then name, then address,
    // then unstorable characters field by field, and the slash last. "40000" is refused because it
    // exceeds 32767, the largest 16-bit signed value.
    const Case cases[] = {
        {"the defaults with a title", [](auto&) {}, u"", u""},
        {"a short address", [](auto& e) { e.txtAddress.Text = u"h"; }, u"", u""},
        {"an empty width", [](auto& e) { e.txtDesktopWidth.Text = u""; }, bad, app},
        {"a width beyond 16 bits", [](auto& e) { e.txtDesktopWidth.Text = u"40000"; }, bad, app},
        {"a height with a letter", [](auto& e) { e.txtDesktopHeight.Text = u"7x"; }, bad, app},
        {"a bad size before a missing name",
         [](auto& e) {
             e.txtDesktopWidth.Text = u"";
             e.txtTitle.Text = u"";
         },
         bad, app},
        {"full screen with empty sizes",
         [](auto& e) {
             // Full screen skips the size check, so even two empty boxes pass.
             e.chkScreen.Value = true;
             e.txtDesktopWidth.Text = u"";
             e.txtDesktopHeight.Text = u"";
         },
         u"", u""},
        {"no name", [](auto& e) { e.txtTitle.Text = u""; }, u"好像忘了填连接名称！", hint},
        {"no name and no address",
         [](auto& e) {
             e.txtTitle.Text = u"";
             e.txtAddress.Text = u"";
         },
         u"好像忘了填连接名称！", hint},
        {"no address", [](auto& e) { e.txtAddress.Text = u""; }, u"好像忘了填远程计算机名！", hint},
        {"a comma in the name", [](auto& e) { e.txtTitle.Text = u"a,b"; }, kAccountFieldsMessage,
         hint},
        {"a line break in the domain", [](auto& e) { e.txtDomain.Text = u"d\nx"; },
         kAccountFieldsMessage, hint},
        {"a line break in the password", [](auto& e) { e.txtPassword.Text = u"p\r"; },
         u"密码中不能包含无法保存的字符：换行符", hint},
        {"a Thai letter in the user name", [](auto& e) { e.txtUsername.Text = u"\x0e01"; },
         u"用户名中不能包含无法保存的字符：\x0e01", hint},
        {"a Thai letter in the name and the domain",
         [](auto& e) {
             // With both fields bad, the message names the title, the field checked first.
             e.txtTitle.Text = u"a\x0e01";
             e.txtDomain.Text = u"\x0e02";
         },
         u"连接名称中不能包含无法保存的字符：\x0e01", hint},
        {"a Thai letter in the domain", [](auto& e) { e.txtDomain.Text = u"\x0e02"; },
         u"域中不能包含无法保存的字符：\x0e02", hint},
        {"a Thai letter in the password", [](auto& e) { e.txtPassword.Text = u"\x0e03"; },
         u"密码中不能包含无法保存的字符：\x0e03", hint},
        {"a web address named as its label names it",
         [](auto& e) {
             // On type 1 the address label reads 连接URL, and the message names the field by that
             // label.
             e.cmLinkType.ListIndex = 1;
             e.cmLinkType_Click();
             e.txtAddress.Text = u"http://\x0e04";
         },
         u"连接URL中不能包含无法保存的字符：\x0e04", hint},
        {"a messenger number named as its label names it",
         [](auto& e) {
             // On type 2 the message likewise names the address by its label, QQ 号码.
             e.cmLinkType.ListIndex = 2;
             e.cmLinkType_Click();
             e.txtAddress.Text = u"1\x0e05";
         },
         u"QQ 号码中不能包含无法保存的字符：\x0e05", hint},
        {"a slash in the name", [](auto& e) { e.txtTitle.Text = u"a/b"; }, kUnsafeTitleMessage,
         hint},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A fresh profile per case, so the account count below starts from zero.
        testing::Profile p;
        testing::RecordingPrompt prompt;
        frmNewAccountsModel editor(p.accounts);
        editor.Form_Load();
        // A title every ANSI code page holds (the default one needs code page 936).
        editor.txtTitle.Text = u"Office";
        c.fill(editor);
        // clock_ supplies the last-login stamp that OK writes.
        const bool stored = editor.cmdOK_Click(prompt, clock_);
        EXPECT_EQ(stored, c.message.empty());
        // A refusal adds nothing, so the store stays empty.
        EXPECT_EQ(p.accounts.TotalAccounts(), stored ? 1 : 0);
        if (c.message.empty()) {
            EXPECT_TRUE(prompt.shown.empty());
            continue;
        }
        ASSERT_EQ(prompt.shown.size(), 1u);
        EXPECT_EQ(testing::Utf8(prompt.shown[0].text), testing::Utf8(c.message));
        EXPECT_EQ(prompt.shown[0].title, c.title);
        EXPECT_EQ(prompt.shown[0].icon,
                  c.title == hint ? PromptIcon::kInformation : PromptIcon::kError);
    }
}

TEST_F(EditorModelTest, OkStoresEachTypeAsTheLauncherReadsIt) {
    struct Case {
        int type;
        std::u16string typed;
        std::u16string stored;  // the password the store gives back
    };
    const Case cases[] = {
        {0, u"rdp-secret", u"rdp-secret"},
        {1, u"", kEmptyDigest},  // a web account: the digest of the empty text
        {2, u"qq-secret", kQqSecretDigest},
        {3, u"qq-secret", kQqSecretDigest},
        {4, u"qq-secret", kQqSecretDigest},
    };
    // editor_ is reused and every OK adds an account, so the five cases fill positions 1 to 5.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        editor_.Form_Load();
        editor_.cmLinkType.ListIndex = c.type;
        editor_.cmLinkType_Click();
        // u'0' + c.type gives '0' to '4', keeping the five titles distinct.
        editor_.txtTitle.Text = u"t" + std::u16string(1, u'0' + c.type);
        editor_.txtAddress.Text = u"10.1.1.1";
        // The web case types nothing, and its stored value is the digest of the empty text.
        editor_.txtPassword.Text = c.typed;
        editor_.txtDomain.Text = u"CORP";
        editor_.txtDesktopWidth.Text = u"1280";
        editor_.txtDesktopHeight.Text = u"800";
        // These values are set for every type, even where the boxes are disabled, and each type
        // stores them as given.
        editor_.cbAuthentication.ListIndex = 2;
        editor_.chkIcons.Value = true;
        ASSERT_TRUE(editor_.cmdOK_Click(prompt_, clock_));
        const std::int16_t p = editor_.SavedPosition;
        // Each add takes the next position, so position equals type + 1.
        EXPECT_EQ(p, c.type + 1);
        EXPECT_EQ(p_.accounts.GetTitleByPosition(p), editor_.txtTitle.Text);
        EXPECT_EQ(PasswordAt(p), c.stored);
        EXPECT_EQ(p_.accounts.GetTypesByPosition(p), c.type);
        EXPECT_EQ(p_.accounts.GetIconsByPosition(p), 1);
        EXPECT_EQ(p_.accounts.GetWidthByPosition(p), 1280);
        EXPECT_EQ(p_.accounts.GetHeightByPosition(p), 800);
        // Screen 1 means windowed, since full screen was not checked.
        EXPECT_EQ(p_.accounts.GetScreenByPosition(p), 1);
        EXPECT_EQ(p_.accounts.GetDomainByPosition(p), u"CORP");
        EXPECT_EQ(p_.accounts.GetAuthenticationByPosition(p), 2);
        EXPECT_EQ(p_.accounts.GetLastLoginDateByPosition(p), kFixedStamp);
        // New accounts are stored unchecked.
        EXPECT_FALSE(p_.accounts.GetCheckedByPosition(p));
    }
    // Full screen stores 1024 x 768 whatever the boxes hold.
    editor_.Form_Load();
    // Form_Load returns to add mode with its defaults; chkScreen then overrides the typed width.
    editor_.txtTitle.Text = u"full";
    editor_.chkScreen.Value = true;
    editor_.txtDesktopWidth.Text = u"1600";
    ASSERT_TRUE(editor_.cmdOK_Click(prompt_, clock_));
    // This is the sixth account, after the five stored in the loop.
    EXPECT_EQ(p_.accounts.GetWidthByPosition(6), 1024);
    EXPECT_EQ(p_.accounts.GetHeightByPosition(6), 768);
    EXPECT_EQ(p_.accounts.GetScreenByPosition(6), 2);
}

class EditorModifyTest : public EditorModelTest {
  protected:
    // gtest runs SetUp after the constructor, so a derived constructor's types_ is already in
    // place here.
    void SetUp() override {
        AccountSpec first;
        first.title = u"first";
        first.address = u"10.0.0.1";
        // The first account takes position 1, so the edited account is 2 and OK must leave
        // position 1 alone.
        AddAccount(p_.accounts, first);
        AccountSpec a;
        a.title = u"office";
        a.address = u"10.0.0.2";
        a.user = u"alice";
        a.password = u"old-pw";
        a.domain = u"CORP";
        a.auth = 1;
        a.width = 1280;
        a.height = 1024;
        a.screen = 2;
        a.icons = 1;
        a.types = types_;
        AddAccount(p_.accounts, a);
        // Checked so that the tests can show OK clearing it.
        p_.accounts.UpdateChecked(2, true);
        Open();
    }
    void Open() {
        editor_.Form_Load();
        editor_.FillFromAccount(2);
        editor_.Form_Activate();
    }
    std::int16_t types_ = kTypeRemoteDesktop;
};

TEST_F(EditorModifyTest, OpensFilledTheTypeLockedAndThePasswordHidden) {
    EXPECT_EQ(editor_.Caption, u"账号属性");
    EXPECT_EQ(editor_.txtTitle.Text, u"office");
    EXPECT_EQ(editor_.txtAddress.Text, u"10.0.0.2");
    EXPECT_EQ(editor_.txtUsername.Text, u"alice");
    // Eight asterisks are shown instead of the stored password.
    EXPECT_EQ(editor_.txtPassword.Text, u"********");
    EXPECT_EQ(editor_.txtDomain.Text, u"CORP");
    EXPECT_EQ(editor_.cbAuthentication.ListIndex, 1);
    EXPECT_EQ(editor_.txtDesktopWidth.Text, u"1280");
    EXPECT_EQ(editor_.txtDesktopHeight.Text, u"1024");
    EXPECT_TRUE(editor_.chkScreen.Value);
    EXPECT_FALSE(editor_.txtDesktopWidth.Enabled);  // full screen
    EXPECT_TRUE(editor_.chkIcons.Value);
    // lblUpdate holds the account's position as text and lblTitle its title as loaded.
    EXPECT_EQ(editor_.lblUpdate, u"2");
    EXPECT_EQ(editor_.lblTitle, u"office");
    EXPECT_TRUE(editor_.cmLinkType.Locked);
    EXPECT_EQ(editor_.Focus, EditorFocus::kTitle);
    EXPECT_TRUE(editor_.SelectAll);
}

TEST_F(EditorModifyTest, OkWithoutTouchingThePasswordKeepsItAndResetsCheckAndDate) {
    editor_.txtUsername.Text = u"bob";
    // Only the user name changes; the password box is never focused.
    ASSERT_TRUE(editor_.cmdOK_Click(prompt_, clock_));
    EXPECT_EQ(PasswordAt(2), u"old-pw");
    EXPECT_EQ(p_.accounts.GetUsernameByPosition(2), u"bob");
    EXPECT_EQ(p_.accounts.GetDomainByPosition(2), u"CORP");
    EXPECT_FALSE(p_.accounts.GetCheckedByPosition(2));
    // OK replaces the last-login date with the clock's stamp.
    EXPECT_EQ(p_.accounts.GetLastLoginDateByPosition(2), kFixedStamp);
    EXPECT_EQ(p_.accounts.GetTitleByPosition(1), u"first");
    // Still two accounts: modify mode updates in place rather than adding.
    EXPECT_EQ(p_.accounts.TotalAccounts(), 2);
}

TEST_F(EditorModifyTest, ThePasswordBoxEmptiesOnceAndWhatIsTypedBecomesThePassword) {
    // The first focus in modify mode empties the masked box and marks the password as changed.
    editor_.txtPassword_GotFocus();
    EXPECT_EQ(editor_.txtPassword.Text, u"");
    EXPECT_TRUE(editor_.PasswordChanged);
    editor_.txtPassword.Text = u"new";
    editor_.txtPassword_GotFocus();  // back into the box: what was typed stays
    EXPECT_EQ(editor_.txtPassword.Text, u"new");
    editor_.txtPassword.Text = u"new-pw";
    ASSERT_TRUE(editor_.cmdOK_Click(prompt_, clock_));
    // What was typed after the box emptied replaces the stored password.
    EXPECT_EQ(PasswordAt(2), u"new-pw");
}

TEST_F(EditorModifyTest, AddModeNeverEmptiesThePasswordBox) {
    // Form_Load alone, without FillFromAccount, returns the editor to add mode.
    editor_.Form_Load();
    editor_.txtPassword.Text = u"typed";
    editor_.txtPassword_GotFocus();
    EXPECT_EQ(editor_.txtPassword.Text, u"typed");
    EXPECT_FALSE(editor_.PasswordChanged);
}

class EditorModifyMessengerTest : public EditorModifyTest {
  protected:
    // Set in the constructor so that SetUp stores the edited account as kTypeQQ.
    EditorModifyMessengerTest() { types_ = kTypeQQ; }
};

TEST_F(EditorModifyMessengerTest, ANewMessengerPasswordIsStoredAsItsDigest) {
    // The list index equals the type code.
    EXPECT_EQ(editor_.cmLinkType.ListIndex, kTypeQQ);
    EXPECT_EQ(editor_.Label2.Caption, u"QQ 号码(&Q)：");
    editor_.txtPassword_GotFocus();
    editor_.txtPassword.Text = u"qq-secret";
    ASSERT_TRUE(editor_.cmdOK_Click(prompt_, clock_));
    // Like a new messenger account, the changed password is stored as its digest.
    EXPECT_EQ(PasswordAt(2), kQqSecretDigest);
    EXPECT_EQ(p_.accounts.GetTypesByPosition(2), kTypeQQ);
}

TEST_F(EditorModifyTest, RenamingRemovesTheConnectionFileUnderTheOldName) {
    struct Case {
        const char* what;
        std::u16string newTitle;
        bool newFileExists;
        bool oldFileStays;
    };
    const Case cases[] = {
        {"renamed", u"office2", false, false},
        {"renamed onto an existing file", u"office2", true, true},
        {"the same name", u"office", false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Connection files sit in p_.profiles, named after the account title with ".rdp".
        const fs::path oldFile = p_.profiles / "office.rdp";
        const fs::path newFile = p_.profiles / "office2.rdp";
        testing::WriteBytes(oldFile, "old");
        // Removed so that a file from an earlier case does not carry over.
        fs::remove(newFile);
        if (c.newFileExists) {
            testing::WriteBytes(newFile, "new");
        }
        // Resets account 2 to the title "office" so every case renames from the same name.
        p_.accounts.UpdateByPosition(2, u"office", u"10.0.0.2", u"alice", u"", 1024, 768, 1, u"", 0,
                                     u"", false, 0, 0);
        Open();
        editor_.txtTitle.Text = c.newTitle;
        ASSERT_TRUE(editor_.cmdOK_Click(prompt_, clock_));
        // The old file goes only on a real rename with no file already under the new name.
        EXPECT_EQ(fs::exists(oldFile), c.oldFileStays);
        if (c.newFileExists) {
            // A file already under the new name is left as it was.
            EXPECT_EQ(testing::ReadBytes(newFile), "new");
        }
    }
}

}  // namespace
}  // namespace quillona::forms
