// SPDX-License-Identifier: GPL-3.0-or-later
#include "forms/frmAdvancedModel.h"

#include "crypto/basMD5.h"
#include "store/AccountFields.h"
#include "store/clsAccounts.h"

namespace quillona::forms {
namespace {

// The last four characters in lower case (ASCII letters only: ".EXE" and ".exe" alike).
bool EndsWithExe(const std::u16string& path) {
    // A path shorter than four characters is refused before size() - 4 could wrap around.
    if (path.size() < 4) {
        return false;
    }
    std::u16string tail = path.substr(path.size() - 4);
    for (char16_t& c : tail) {
        if (c >= u'A' && c <= u'Z') {
            c = static_cast<char16_t>(c + (u'a' - u'A'));
        }
    }
    return tail == u".exe";
}

}  // namespace

// Fills every control from the store and records the settings and paths as loadedSettings_ and
// loadedPaths_. cmdOK_Click compares against this snapshot, so Form_Load must run before the
// dialog is used.
void frmAdvancedModel::Form_Load() {
    const Settings& s = store_.Settings();
    Caption = kAdvancedCaption;
    chkWindowTop = {s.IsWindowTop, true, true, u"总在最前端显示窗口"};
    chkMinSysTray = {s.IsMinSysTray, true, true, u"最小化到系统托盘"};
    chkSaveRdpFile = {s.IsSaveRdpFile, true, true, u"保存远程桌面连接RDP文件"};
    chkDblClkRun = {s.IsDblClkRun, true, true, u"双击进入远程连接，否则为编辑该账号"};
    chkCloseAfterRun = {s.IsCloseAfterRun, true, true, u"启动远程连接后关闭本程序"};
    lblOldPassword = {u"旧的密码(&O)："};
    lblNewPassword = {u"新的密码(&N)："};
    lblConfirm = {u"确认密码(&E)："};
    lblTips = {kTipsText};
    txtOldPassword = {};
    txtNewPassword = {};
    txtConfirm = {};
    txtOldPasswordGrey = false;
    cmdSetPassword.Enabled = true;
    // With no management password, the button starts as the set-password button, and the
    // old-password box and its label are greyed because there is nothing to check against.
    if (!s.HasManagementPassword()) {
        SetPanel(PasswordPanel::kSetClosed);
        txtOldPasswordGrey = true;
        txtOldPassword.Enabled = false;
        lblOldPassword.Enabled = false;
    } else {
        SetPanel(PasswordPanel::kChangeClosed);
    }
    // The password labels and boxes start hidden, while the tips label starts shown.
    ShowPanel(false, true);
    cmdBrowse = {false, u"浏览(&B)"};
    cmdClear = {false, u"清除(&C)"};
    // SelectedRow 0 means no row is selected. Browse and Clear stay disabled until
    // lvParameter_SelectionChanged picks a row.
    SelectedRow = 0;
    // The rows are in the order QQ, TM, QQ游戏. loadedPaths_ and the setters in cmdOK_Click use the
    // same order and are matched to the rows by index.
    lvParameter = {ParameterRow{u"QQ", store_.QQPath()}, ParameterRow{u"TM", store_.TMPath()},
                   ParameterRow{u"QQ游戏", store_.QQGamePath()}};
    TopMost = s.IsWindowTop;
    Focus = AdvancedFocus::kNone;
    SelectAll = false;
    loadedSettings_ = s;
    loadedPaths_ = {store_.QQPath(), store_.TMPath(), store_.QQGamePath()};
}

// `shown` sets the three password labels and boxes together; `tips` sets only the tips label.
void frmAdvancedModel::ShowPanel(bool shown, bool tips) {
    for (LabelState* label : {&lblOldPassword, &lblNewPassword, &lblConfirm}) {
        label->Visible = shown;
    }
    for (TextBoxState* box : {&txtOldPassword, &txtNewPassword, &txtConfirm}) {
        box->Visible = shown;
    }
    lblTips.Visible = tips;
}

void frmAdvancedModel::lvParameter_MouseDown(int row) {
    lvParameter_SelectionChanged(row);
}

void frmAdvancedModel::lvParameter_SelectionChanged(int row) {
    // Rows are 1-based. Anything outside 1 to 3 becomes 0 and disables both buttons; row 2 selects
    // lvParameter[1], the TM path.
    SelectedRow = row >= 1 && row <= 3 ? row : 0;
    cmdBrowse.Enabled = SelectedRow != 0;
    cmdClear.Enabled = SelectedRow != 0;
}

void frmAdvancedModel::cmdBrowse_Click(FilePicker& picker, Prompt& prompt) {
    if (SelectedRow < 1 || SelectedRow > 3) {
        return;
    }
    ParameterRow& row = lvParameter[static_cast<std::size_t>(SelectedRow - 1)];
    // Opens the dialog in open mode on the row's current path, with the program filter.
    std::u16string chosen = picker.BrowseForFile(true, kBrowseTitle, kProgramFilter, row.Path);
    // Trailing spaces are dropped before the checks, so "QQ.EXE  " becomes "QQ.EXE" and passes. A
    // cancelled dialog, or a choice made only of spaces, gives "" and changes nothing.
    while (!chosen.empty() && chosen.back() == u' ') {
        chosen.pop_back();
    }
    if (chosen.empty()) {
        return;
    }
    // A choice that is not an .exe is refused with a message and leaves the row's path as it was.
    if (!EndsWithExe(chosen)) {
        prompt.MessageBox(kNotAProgram, kNotAProgramTitle, PromptIcon::kInformation,
                          PromptButtons::kOk);
        return;
    }
    // Only the row changes here; the store is written when OK commits.
    row.Path = chosen;
}

void frmAdvancedModel::cmdClear_Click() {
    // Without a selected row, Clear does nothing.
    if (SelectedRow >= 1 && SelectedRow <= 3) {
        lvParameter[static_cast<std::size_t>(SelectedRow - 1)].Path.clear();
    }
}

void frmAdvancedModel::cmdSetPassword_Click() {
    Focus = AdvancedFocus::kNone;
    SelectAll = false;
    // Each press toggles between the closed and open states of the current kind of panel; opening
    // it moves the focus to the first box to type in.
    switch (Panel) {
        case PasswordPanel::kSetClosed:
            SetPanel(PasswordPanel::kSetOpen);
            ShowPanel(true, lblTips.Visible);
            Focus = AdvancedFocus::kNewPassword;
            break;
        case PasswordPanel::kSetOpen:
            SetPanel(PasswordPanel::kSetClosed);
            // Closing the set panel keeps the tips as they were, while closing the change panel
            // hides them.
            ShowPanel(false, lblTips.Visible);
            break;
        case PasswordPanel::kChangeClosed:
            SetPanel(PasswordPanel::kChangeOpen);
            ShowPanel(true, true);
            Focus = AdvancedFocus::kOldPassword;
            break;
        case PasswordPanel::kChangeOpen:
            SetPanel(PasswordPanel::kChangeClosed);
            ShowPanel(false, false);
            break;
    }
}

void frmAdvancedModel::SetPanel(PasswordPanel panel) {
    Panel = panel;
    // When closed, the button offers to set or to change the password; when open, it offers to
    // cancel that action.
    cmdSetPassword.Caption = panel == PasswordPanel::kSetClosed    ? kSetPasswordCaption
                             : panel == PasswordPanel::kSetOpen    ? kCancelSetCaption
                             : panel == PasswordPanel::kChangeOpen ? kCancelChangeCaption
                                                                   : kChangePasswordCaption;
}

std::optional<std::u16string> frmAdvancedModel::NewPasswordRefusal() const {
    // The digest is made of the password's ANSI bytes: a character the code page cannot hold
    // would become "?", and the gate would then open for "?" as well.
    return CheckSavableCharacters({{FieldName(lblNewPassword.Caption), txtNewPassword.Text}});
}

bool frmAdvancedModel::cmdOK_Click(Prompt& prompt) {
    Focus = AdvancedFocus::kNone;
    SelectAll = false;
    Settings& s = store_.Settings();
    const auto refuse = [&](std::u16string text, const char16_t* title, PromptIcon icon,
                            AdvancedFocus focus, bool selectAll) {
        prompt.MessageBox(text, title, icon, PromptButtons::kOk);
        Focus = focus;
        SelectAll = selectAll;
        return false;
    };
    // loginPwd keeps the stored digest unless an open panel supplies a new one, so OK with the
    // panel closed leaves the password as it was.
    std::u16string loginPwd = s.LoginPwd;
    if (Panel == PasswordPanel::kSetOpen) {
        // The checks run in order: empty, characters the file cannot hold, then the confirmation.
        // The first one that fails shows its message and returns false with nothing committed.
        if (txtNewPassword.Text.empty()) {
            return refuse(kNoNewPassword, kNoNewPasswordTitle, PromptIcon::kInformation,
                          AdvancedFocus::kNewPassword, false);
        }
        if (const auto refused = NewPasswordRefusal()) {
            return refuse(*refused, kHintTitle, PromptIcon::kInformation,
                          AdvancedFocus::kNewPassword, true);
        }
        if (txtConfirm.Text != txtNewPassword.Text) {
            return refuse(kPasswordsDiffer, kPasswordsDifferTitle, PromptIcon::kError,
                          AdvancedFocus::kNewPassword, true);
        }
        loginPwd = basMD5::MD5Digest(txtNewPassword.Text, 32);
    } else if (Panel == PasswordPanel::kChangeOpen) {
        // The old password is checked by comparing its 32-digit digest with the stored LoginPwd. A
        // wrong one refuses OK before the new password is looked at.
        if (basMD5::MD5Digest(txtOldPassword.Text, 32) != s.LoginPwd) {
            return refuse(kWrongOldPassword, kWrongOldPasswordTitle, PromptIcon::kError,
                          AdvancedFocus::kOldPassword, true);
        }
        if (const auto refused = NewPasswordRefusal()) {
            return refuse(*refused, kHintTitle, PromptIcon::kInformation,
                          AdvancedFocus::kNewPassword, true);
        }
        if (txtConfirm.Text != txtNewPassword.Text) {
            return refuse(kPasswordsDiffer, kPasswordsDifferTitle, PromptIcon::kError,
                          AdvancedFocus::kNewPassword, true);
        }
        loginPwd = basMD5::MD5Digest(txtNewPassword.Text, 32);
    }
    // The paths become lines of the accounts file, in the ANSI code page.
    for (const ParameterRow& row : lvParameter) {
        // Each of the three paths must pass both checks; the first path that fails refuses the
        // whole OK before the commit.
        if (HasLineBreak(row.Path)) {
            return refuse(kPathLineBreak, kHintTitle, PromptIcon::kInformation,
                          AdvancedFocus::kNone, false);
        }
        if (const auto refused = CheckSavableCharacters({{kPathName, row.Path}})) {
            return refuse(*refused, kHintTitle, PromptIcon::kInformation, AdvancedFocus::kNone,
                          false);
        }
    }
    // Only what was changed here reaches the file: another writer's change of another key,
    // made while the dialog was open, stays.
    const Settings wanted{loginPwd,
                          chkCloseAfterRun.Value,
                          chkDblClkRun.Value,
                          chkSaveRdpFile.Value,
                          chkMinSysTray.Value,
                          chkWindowTop.Value};
    const CommitResult result = store_.Commit([&](clsAccounts& store) {
        Settings& now = store.Settings();
        bool changed = false;
        const auto take = [&changed](auto& target, const auto& was, const auto& wanted) {
            if (!(was == wanted)) {
                target = wanted;
                changed = true;
            }
        };
        // For example, if IsWindowTop was loaded as false and the box is still unchecked, a true
        // written by another writer in the meantime stays.
        take(now.LoginPwd, loadedSettings_.LoginPwd, wanted.LoginPwd);
        take(now.IsCloseAfterRun, loadedSettings_.IsCloseAfterRun, wanted.IsCloseAfterRun);
        take(now.IsDblClkRun, loadedSettings_.IsDblClkRun, wanted.IsDblClkRun);
        take(now.IsSaveRdpFile, loadedSettings_.IsSaveRdpFile, wanted.IsSaveRdpFile);
        take(now.IsMinSysTray, loadedSettings_.IsMinSysTray, wanted.IsMinSysTray);
        take(now.IsWindowTop, loadedSettings_.IsWindowTop, wanted.IsWindowTop);
        // The setters are in the rows' order, so lvParameter[i], loadedPaths_[i] and setters[i]
        // all refer to the same program path.
        const std::array<void (clsAccounts::*)(std::u16string), 3> setters = {
            &clsAccounts::QQPath, &clsAccounts::TMPath, &clsAccounts::QQGamePath};
        for (std::size_t i = 0; i < setters.size(); ++i) {
            if (lvParameter[i].Path != loadedPaths_[i]) {
                (store.*setters[i])(lvParameter[i].Path);
                changed = true;
            }
        }
        // kNone tells the commit that the dialog changed nothing.
        return changed ? ChangeStatus::kApplied : ChangeStatus::kNone;
    });
    if (!ReportCommit(prompt, result)) {
        return false;  // the dialog stays open with what was chosen
    }
    return true;
}

}  // namespace quillona::forms
