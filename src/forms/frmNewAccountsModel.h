// SPDX-License-Identifier: GPL-3.0-or-later
// The account editor's rules without a display: add and modify modes, the fields each account
// type uses, the size boxes, full screen, the password box, and OK, which checks what was
// typed and hands it to the store. The editor window and quillona-cli's add and edit both fill
// this model and press its OK, so they store accounts by one set of rules.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "app/Host.h"
#include "app/Prompt.h"
#include "forms/Controls.h"
#include "store/AccountRecord.h"

namespace quillona {
class clsAccounts;
}

namespace quillona::forms {

inline constexpr char16_t kAddCaption[] = u"新建连接";
inline constexpr char16_t kModifyCaption[] = u"账号属性";
inline constexpr char16_t kDefaultTitle[] = u"我的远程桌面连接";
inline constexpr char16_t kSampleAddress[] = u"192.168.1.100";
inline constexpr char16_t kNoTitle[] = u"好像忘了填连接名称！";
inline constexpr char16_t kNoAddress[] = u"好像忘了填远程计算机名！";
inline constexpr char16_t kBadSettings[] = u"请认真填写相关设置！";
inline constexpr char16_t kListFull[] = u"账号数量已达上限。";
inline constexpr char16_t kPasswordPlaceholder[] = u"********";
// The fields as the labels name them, in the editor's messages; the address's name follows the
// account's type (Label2).
inline constexpr char16_t kTitleName[] = u"连接名称";
inline constexpr char16_t kUsernameName[] = u"用户名";
inline constexpr char16_t kPasswordName[] = u"密码";
inline constexpr char16_t kDomainName[] = u"域";

// cmLinkType's entries; the index is the account's type code.
inline constexpr std::array<std::u16string_view, 5> kLinkTypes = {
    u"远程桌面连接(用于连接远程服务器)", u"网页URL(用于打开网站连接)", u"QQ(用于腾讯QQ登录)",
    u"TM(用于腾讯TM登录)", u"QQGame(用于QQ游戏登录)"};
// cbAuthentication's entries; the index is the authentication code.
inline constexpr std::array<std::u16string_view, 3> kAuthentications = {
    u"始终连接，即使身份验证失败", u"如果身份验证失败则向我发出警告", u"如果身份验证失败则不连接"};

// The controls the window gives the focus to.
enum class EditorFocus { kNone, kTitle, kPassword };

// Add mode makes a new account; modify mode changes the one the editor was filled from. The
// caption shows the mode ("新建连接", "账号属性").
enum class EditorMode { kAdd, kModify };

class frmNewAccountsModel {
  public:
    explicit frmNewAccountsModel(clsAccounts& store) : store_(store) {}

    std::u16string Caption;
    TextBoxState txtTitle, txtAddress, txtUsername, txtPassword, txtDomain, txtDesktopWidth,
        txtDesktopHeight;
    ListState cbAuthentication, cmLinkType;
    CheckBoxState chkScreen, chkIcons;
    LabelState Label2;
    std::u16string lblTitle = u"Title";    // modify mode: the title when the editor opened
    std::u16string lblUpdate = u"Update";  // modify mode: the account's position, as text
    EditorMode Mode = EditorMode::kAdd;
    std::int16_t UpdatePosition = 0;  // modify mode: the account's position
    bool PasswordChanged = false;
    bool TopMost = false;  // the window stays above others (IsWindowTop)

    // Where the focus goes when the window becomes active, and whether the box's whole text is
    // selected.
    EditorFocus Focus = EditorFocus::kNone;
    bool SelectAll = false;

    // Add mode: type 0 with its default name and the sample address, user "Administrator",
    // 1024 x 768, authentication 0, empty password and domain.
    void Form_Load();
    // Modify mode on the account at the position, filled as the main window opens it: the
    // stored fields, "********" in the password box, the type locked.
    void FillFromAccount(std::int16_t position);
    void Form_Activate();

    bool IsAddMode() const { return Mode == EditorMode::kAdd; }

    // cmLinkType's selection was changed (to cmLinkType.ListIndex): shows, hides, enables and
    // relabels the fields. Choosing Remote Desktop in add mode puts the default name and the
    // sample address back only into boxes that still hold what the editor put there.
    void cmLinkType_Click();
    // chkScreen was ticked or cleared (chkScreen.Value).
    void chkScreen_Click();
    // A key typed into a size box is kept only when it is a digit, "." or Backspace (8).
    static bool SizeBoxKeyAccepted(char16_t key);
    // A size box's text after a change: only its decimal digits, in order.
    static std::u16string SizeBoxText(std::u16string_view text);
    // A size box's text read as the account's 16-bit size at OK: digits only, nothing else.
    static std::optional<std::int16_t> SizeValue(std::u16string_view text);
    void txtDesktopWidth_Change();
    void txtDesktopHeight_Change();
    // The password box took the focus, by the mouse, Tab or an access key. In modify mode the
    // first time empties it and marks the password as changed, so that what is typed next is
    // the new password.
    void txtPassword_GotFocus();

    // Checks what the boxes hold and commits it: a new account after the last one in the file,
    // or the account shown, wherever the file now has it (gone: "该账号已被其他程序修改或删除，
    // 列表已重新读取。"). A commit that did not save keeps the editor open after its message. False
    // (the editor stays open, nothing stored) after a message: "请认真填写相关设置！" for a size
    // that is not a 16-bit number; in an information box titled "提示": a missing name or address,
    // and the texts the accounts file cannot hold. True when stored: the editor closes and the main
    // window rebuilds its list.
    bool cmdOK_Click(Prompt& prompt, const Clock& clock);

    // After a successful OK: the account's position.
    std::int16_t SavedPosition = 0;

  private:
    void ApplyType(bool fillDefaults);

    clsAccounts& store_;
    std::u16string filledTitle_;            // what the editor last put into txtTitle
    std::u16string filledAddress_;          // and into txtAddress
    std::optional<AccountIdentity> shown_;  // modify mode: the account as the editor opened it
};

// The editor's controls, by kind (NamedControl).
inline constexpr std::array<NamedControl<frmNewAccountsModel, TextBoxState>, 7> kEditorTextBoxes = {
    {
        {"txtTitle", &frmNewAccountsModel::txtTitle},
        {"txtAddress", &frmNewAccountsModel::txtAddress},
        {"txtUsername", &frmNewAccountsModel::txtUsername},
        {"txtPassword", &frmNewAccountsModel::txtPassword},
        {"txtDomain", &frmNewAccountsModel::txtDomain},
        {"txtDesktopWidth", &frmNewAccountsModel::txtDesktopWidth},
        {"txtDesktopHeight", &frmNewAccountsModel::txtDesktopHeight},
    }};
inline constexpr std::array<NamedControl<frmNewAccountsModel, ListState>, 2> kEditorLists = {{
    {"cbAuthentication", &frmNewAccountsModel::cbAuthentication},
    {"cmLinkType", &frmNewAccountsModel::cmLinkType},
}};
inline constexpr std::array<NamedControl<frmNewAccountsModel, CheckBoxState>, 2> kEditorCheckBoxes =
    {{
        {"chkScreen", &frmNewAccountsModel::chkScreen},
        {"chkIcons", &frmNewAccountsModel::chkIcons},
    }};
inline constexpr std::array<NamedControl<frmNewAccountsModel, LabelState>, 1> kEditorLabels = {{
    {"Label2", &frmNewAccountsModel::Label2},
}};

}  // namespace quillona::forms
