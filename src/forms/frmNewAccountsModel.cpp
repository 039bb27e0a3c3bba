// SPDX-License-Identifier: GPL-3.0-or-later
#include "forms/frmNewAccountsModel.h"

#include <optional>
#include <system_error>

#include "app/basMainService.h"
#include "crypto/basMD5.h"
#include "crypto/clsAES.h"
#include "launch/SafeTitle.h"
#include "launch/basConnection.h"
#include "store/AccountFields.h"
#include "store/ValueText.h"
#include "store/clsAccounts.h"

namespace quillona::forms {
namespace {

using basMainService::NumberText;

}  // namespace

// Empty text, or text holding any character other than the ten digits (a sign, a space, a dot),
// gives nothing before any conversion. So "1024" reaches TextToInt16, while "" and "-5" give
// nullopt.
std::optional<std::int16_t> frmNewAccountsModel::SizeValue(std::u16string_view text) {
    if (text.empty() || text.find_first_not_of(u"0123456789") != std::u16string_view::npos) {
        return std::nullopt;
    }
    return TextToInt16(text);
}

// Every box is reset to add mode's defaults. filledTitle_ and filledAddress_ are cleared before
// ApplyType(true), so the emptied title and address boxes equal them and receive the default title
// and sample address.
void frmNewAccountsModel::Form_Load() {
    Caption = kAddCaption;
    txtTitle = {};
    txtAddress = {};
    txtUsername = {u"Administrator"};
    txtPassword = {};
    txtDomain = {};
    txtDesktopWidth = {u"1024"};
    txtDesktopHeight = {u"768"};
    chkScreen = {false, true, true, u"全屏显示"};
    chkIcons = {false, true, true, u"连接模式二"};
    Label2 = {u"远程计算名(&C)："};
    cbAuthentication = {};
    cmLinkType = {};
    lblTitle = u"Title";
    lblUpdate = u"Update";
    Mode = EditorMode::kAdd;
    UpdatePosition = 0;
    filledTitle_.clear();
    filledAddress_.clear();
    // No identity from an earlier FillFromAccount may stay behind for the commit.
    shown_.reset();
    ApplyType(true);
    PasswordChanged = false;
    TopMost = store_.Settings().IsWindowTop;
    Focus = EditorFocus::kNone;
    SelectAll = false;
}

// The shown account's fields go into the boxes, with type, size and screen state applied in an
// order that keeps each later step from undoing an earlier one.
void frmNewAccountsModel::FillFromAccount(std::int16_t p) {
    // The caption first: the type selected below must not bring the add mode's defaults back.
    Caption = kModifyCaption;
    Mode = EditorMode::kModify;
    // A position no account holds fills what the store's getters give for one.
    const AccountRecord* held = store_.At(p);
    // A copy, so the editing below never works on what the store holds.
    const AccountRecord account = held != nullptr ? *held : AccountRecord();
    txtTitle.Text = account.ShownTitle();
    cbAuthentication.ListIndex = account.Authentication;
    txtUsername.Text = account.Username;
    txtAddress.Text = account.Address;
    txtDomain.Text = account.Domain;
    // The stored password is never shown. Until txtPassword_GotFocus clears this placeholder,
    // cmdOK_Click keeps the stored password.
    txtPassword.Text = kPasswordPlaceholder;
    txtDesktopWidth.Text = NumberText(account.DesktopWidth);
    txtDesktopHeight.Text = NumberText(account.DesktopHeight);
    cmLinkType.ListIndex = account.Types;
    // Called with false, so the stored title and address are not replaced by add mode's defaults.
    ApplyType(false);
    chkScreen.Value = account.ScreenMode == 2;
    // ApplyType enables the size boxes for every Remote Desktop account. This call turns them off
    // again when the stored screen mode is full screen.
    chkScreen_Click();
    chkIcons.Value = account.Icons == 1;
    lblUpdate = NumberText(p);
    UpdatePosition = p;
    lblTitle = txtTitle.Text;
    // The identity lets the commit find this account even if the file was changed or reordered
    // since it was read.
    shown_ = store_.IdentityAt(p);
}

void frmNewAccountsModel::Form_Activate() {
    Focus = EditorFocus::kTitle;
    // In modify mode the whole title is selected and the type is locked. In add mode the type can
    // still be chosen.
    SelectAll = !IsAddMode();
    cmLinkType.Locked = !IsAddMode();
}

void frmNewAccountsModel::cmLinkType_Click() {
    ApplyType(IsAddMode());
}

// Any code outside kTypeWeb..kTypeQQGame counts as Remote Desktop. kTypeQQ..kTypeQQGame are
// messengers, which keep only the password and address. Whatever else lies in the range gets the
// address alone.
void frmNewAccountsModel::ApplyType(bool fillDefaults) {
    const int code = cmLinkType.ListIndex;
    const bool remoteDesktop = code < kTypeWeb || code > kTypeQQGame;
    const bool messenger = code >= kTypeQQ && code <= kTypeQQGame;
    chkIcons.Caption = messenger ? u"隐身登录：" : u"连接模式二";
    chkScreen.Visible = remoteDesktop;
    txtUsername.Enabled = remoteDesktop;
    txtPassword.Enabled = remoteDesktop || messenger;
    txtDomain.Enabled = remoteDesktop;
    cbAuthentication.Enabled = remoteDesktop;
    txtDesktopWidth.Enabled = remoteDesktop;
    txtDesktopHeight.Enabled = remoteDesktop;
    Label2.Caption = remoteDesktop ? u"远程计算名(&C)："
                     : messenger   ? u"QQ 号码(&Q)："
                                   : u"连接URL(&U)";
    // After Form_Load both boxes are empty and equal their remembered fills, so they take the
    // defaults. If "Office" was typed, then web chosen and Remote Desktop chosen again, "Office"
    // no longer equals kDefaultTitle and stays.
    if (remoteDesktop && fillDefaults) {
        // Only into boxes that still hold what the editor put there: what was typed stays.
        if (txtTitle.Text == filledTitle_) {
            txtTitle.Text = filledTitle_ = kDefaultTitle;
        }
        if (txtAddress.Text == filledAddress_) {
            txtAddress.Text = filledAddress_ = kSampleAddress;
        }
    }
}

void frmNewAccountsModel::chkScreen_Click() {
    // The desktop size belongs to Remote Desktop accounts alone: for the other types the boxes
    // stay off whatever the box says (modify mode sets it from the stored screen mode).
    const int code = cmLinkType.ListIndex;
    // The same classification as ApplyType, so both agree on which types have a desktop size.
    const bool remoteDesktop = code < kTypeWeb || code > kTypeQQGame;
    txtDesktopWidth.Enabled = remoteDesktop && !chkScreen.Value;
    txtDesktopHeight.Enabled = remoteDesktop && !chkScreen.Value;
}

bool frmNewAccountsModel::SizeBoxKeyAccepted(char16_t key) {
    // The '.' and Backspace keys pass here, but SizeBoxText drops the '.' again after the change.
    return (key >= u'0' && key <= u'9') || key == u'.' || key == 8;
}

// For example, "1,024px" becomes "1024".
std::u16string frmNewAccountsModel::SizeBoxText(std::u16string_view text) {
    std::u16string digits;
    for (const char16_t c : text) {
        if (c >= u'0' && c <= u'9') {
            digits += c;
        }
    }
    return digits;
}

void frmNewAccountsModel::txtDesktopWidth_Change() {
    txtDesktopWidth.Text = SizeBoxText(txtDesktopWidth.Text);
}

void frmNewAccountsModel::txtDesktopHeight_Change() {
    txtDesktopHeight.Text = SizeBoxText(txtDesktopHeight.Text);
}

void frmNewAccountsModel::txtPassword_GotFocus() {
    // Only the first focus in modify mode clears the box. Later focuses keep what was typed.
    if (Mode == EditorMode::kModify && !PasswordChanged) {
        txtPassword.Text.clear();
        PasswordChanged = true;
    }
}

// The checks run in a fixed order: size, missing name and address, field rules, savable
// characters, password line break, title safety, position. Only then is anything written.
bool frmNewAccountsModel::cmdOK_Click(Prompt& prompt, const Clock& clock) {
    const auto refuse = [&prompt](std::u16string_view message) {
        prompt.MessageBox(std::u16string(message), kHintTitle, PromptIcon::kInformation,
                          PromptButtons::kOk);
        return false;
    };
    // With full screen ticked, 1024 x 768 is stored with screen mode 2. Otherwise the typed size
    // is stored with mode 1. If either box fails SizeValue, nothing is stored.
    std::int16_t width = 1024;
    std::int16_t height = 768;
    std::int16_t screenMode = 2;
    if (!chkScreen.Value) {
        const auto w = SizeValue(txtDesktopWidth.Text);
        const auto h = SizeValue(txtDesktopHeight.Text);
        if (!w || !h) {
            prompt.MessageBox(kBadSettings, kAppTitle, PromptIcon::kError, PromptButtons::kOk);
            return false;
        }
        width = *w;
        height = *h;
        screenMode = 1;
    }
    const std::int16_t icons = chkIcons.Value ? 1 : 0;
    const auto types = static_cast<std::int16_t>(cmLinkType.ListIndex);
    const bool adding = IsAddMode();
    // Add mode always takes the box's text. Modify mode takes it only after the box was cleared.
    const bool newPassword = adding || PasswordChanged;
    const std::u16string& title = txtTitle.Text;
    const std::u16string& address = txtAddress.Text;
    if (title.empty()) {
        return refuse(kNoTitle);
    }
    if (address.empty()) {
        return refuse(kNoAddress);
    }
    if (const auto refused = CheckAccountFields(title, address, txtUsername.Text, txtDomain.Text)) {
        return refuse(*refused);
    }
    // Named as the labels name them: the address after the account's type.
    const std::u16string_view password = newPassword ? std::u16string_view(txtPassword.Text) : u"";
    if (const auto refused = CheckSavableCharacters({{kTitleName, title},
                                                     {FieldName(Label2.Caption), address},
                                                     {kUsernameName, txtUsername.Text},
                                                     {kDomainName, txtDomain.Text},
                                                     {kPasswordName, password}})) {
        return refuse(*refused);
    }
    // The Remote Desktop client reads a line break in the password as its end.
    if (HasLineBreak(password)) {
        return refuse(kPasswordName + std::u16string(kUnsavableCharacterMessage) + u"换行符");
    }
    // The title names the connection file: nothing that leads out of the Profiles folder.
    if (!IsSafeTitle(title)) {
        return refuse(kUnsafeTitleMessage);
    }
    std::int16_t position = 0;
    if (adding) {
        // At INT16_MAX accounts, adding one would overflow the 16-bit position. The commit repeats
        // this check against the file as it is then.
        if (store_.TotalAccounts() == INT16_MAX) {
            return refuse(kListFull);
        }
        position = static_cast<std::int16_t>(store_.TotalAccounts() + 1);
    } else {
        // A modify position outside 1..TotalAccounts is refused with the general settings message.
        if (UpdatePosition < 1 || UpdatePosition > store_.TotalAccounts()) {
            prompt.MessageBox(kBadSettings, kAppTitle, PromptIcon::kError, PromptButtons::kOk);
            return false;
        }
        position = UpdatePosition;
    }
    clsAES aes;
    AccountRecord account;
    account.Title = title;
    account.Address = address;
    account.Username = txtUsername.Text;
    account.DesktopWidth = width;
    account.DesktopHeight = height;
    account.ScreenMode = screenMode;
    account.Domain = txtDomain.Text;
    account.Authentication = static_cast<std::int16_t>(cbAuthentication.ListIndex);
    account.LastDate = basMainService::NowStamp(clock);
    account.Checked = false;
    account.Types = types;
    account.Icons = icons;
    // Remote Desktop passwords are encrypted as typed. The other types encrypt MD5Digest of the
    // text instead.
    if (newPassword) {
        account.Password =
            aes.EncryptString(types == kTypeRemoteDesktop ? txtPassword.Text
                                                          : basMD5::MD5Digest(txtPassword.Text, 32),
                              kAccountPasswordKey);
    }
    // Applied to the list as the file has it now: a new account after the last one there, a
    // changed one wherever the account shown now is.
    std::u16string oldFile;
    std::u16string newFile;
    // The position is rebound to where the file now has the account. An unchanged password is
    // re-encrypted from the stored one. The connection file's path before and after the update
    // lets a rename retire the old file.
    const auto modify = [&](clsAccounts& s, std::int16_t at) {
        position = at;
        if (!newPassword) {
            account.Password =
                aes.EncryptString(s.PasswordOf(*s.At(position)), kAccountPasswordKey);
        }
        oldFile = basConnection::RdpFilePath(s, position);
        s.UpdateByPosition(position, account);
        newFile = basConnection::RdpFilePath(s, position);
    };
    // kNone leaves account.Index at 0, which the check after the commit turns into the list-full
    // message.
    const CommitResult result = adding   ? store_.Commit([&](clsAccounts& s) {
        if (s.TotalAccounts() == INT16_MAX) {
            return ChangeStatus::kNone;
        }
        position = static_cast<std::int16_t>(s.TotalAccounts() + 1);
        account.Index = position;
        s.Add(account);
        return ChangeStatus::kApplied;
    })
                                : shown_ ? store_.CommitOn(position, *shown_, modify)
                                         : store_.CommitOn(position, modify);
    if (!ReportCommit(prompt, result)) {
        // ReportCommit has already shown why the commit did not save.
        return false;  // the editor stays open with what was typed
    }
    if (adding && account.Index == 0) {
        return refuse(kListFull);
    }
    if (!adding) {
        // Passes both paths, taken before and after the update, so a title change can retire the
        // old connection file.
        basConnection::RetireRenamedRdpFile(oldFile, newFile);
    }
    // Set only on success, for the caller that rebuilds the list.
    SavedPosition = position;
    return true;
}

}  // namespace quillona::forms
