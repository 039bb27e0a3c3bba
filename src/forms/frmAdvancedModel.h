// SPDX-License-Identifier: GPL-3.0-or-later
// The advanced settings' rules without a display: the five options, the three messenger
// program paths, and the management password panel with its four states. The settings window
// and quillona-cli's set, set-password and clear-password fill this model and press its OK.
#pragma once

#include <array>
#include <optional>
#include <string>

#include "app/Prompt.h"
#include "forms/Controls.h"
#include "forms/FilePicker.h"
#include "store/Settings.h"

namespace quillona {
class clsAccounts;
}

namespace quillona::forms {

inline constexpr char16_t kAdvancedCaption[] = u"高级设置";
inline constexpr char16_t kSetPasswordCaption[] = u"设置管理密码(&S)";
inline constexpr char16_t kCancelSetCaption[] = u"取消管理密码(&D)";
inline constexpr char16_t kChangePasswordCaption[] = u"更改管理密码(&M)";
inline constexpr char16_t kCancelChangeCaption[] = u"取消更改密码(&D)";
inline constexpr char16_t kNoNewPassword[] = u"请输入程序启动密码!";
inline constexpr char16_t kNoNewPasswordTitle[] = u"输入密码";
inline constexpr char16_t kPasswordsDiffer[] = u"两次输入的新密码不一致,请重新输入!";
inline constexpr char16_t kPasswordsDifferTitle[] = u"设置密码";
inline constexpr char16_t kWrongOldPassword[] = u"旧的密码不正确,请重新输入!";
inline constexpr char16_t kWrongOldPasswordTitle[] = u"更改密码";
inline constexpr char16_t kNotAProgram[] = u"请选择应用程序文件!";
inline constexpr char16_t kNotAProgramTitle[] = u"请选择应用程序";
inline constexpr char16_t kBrowseTitle[] = u"打开文件";
inline constexpr char16_t kProgramFilter[] = u"可执行文件(*.exe)|*.exe|所有文件(*.*)|*.*";
inline constexpr char16_t kPathLineBreak[] = u"程序路径中不能包含换行符！";
inline constexpr char16_t kPathName[] = u"程序路径";  // in "程序路径中不能包含无法保存的字符："
inline constexpr char16_t kTipsText[] = u"注意:新密码为空表示无需密码进入";

// One row of lvParameter: the messenger's name and its program path.
struct ParameterRow {
    std::u16string Text;
    std::u16string Path;
};

// The controls the window gives the focus to.
enum class AdvancedFocus { kNone, kOldPassword, kNewPassword };

// The management password panel's four states; cmdSetPassword's caption shows the state.
enum class PasswordPanel { kSetClosed, kSetOpen, kChangeClosed, kChangeOpen };

class frmAdvancedModel {
  public:
    explicit frmAdvancedModel(clsAccounts& store) : store_(store) {}

    std::u16string Caption;
    CheckBoxState chkWindowTop, chkMinSysTray, chkSaveRdpFile, chkDblClkRun, chkCloseAfterRun;
    // Rows 1 to 3 (QQ, TM, QQ游戏) at indexes 0 to 2.
    std::array<ParameterRow, 3> lvParameter;
    int SelectedRow = 0;  // 0: none
    ControlState cmdBrowse, cmdClear, cmdSetPassword;
    PasswordPanel Panel = PasswordPanel::kSetClosed;
    TextBoxState txtOldPassword, txtNewPassword, txtConfirm;
    bool txtOldPasswordGrey = false;  // the grey back colour of the set states
    LabelState lblOldPassword, lblNewPassword, lblConfirm, lblTips;
    bool TopMost = false;  // the window stays above others (IsWindowTop)

    // Where the focus goes after a handler, and whether that box's whole text is selected.
    AdvancedFocus Focus = AdvancedFocus::kNone;
    bool SelectAll = false;

    // Reads the settings and the paths; the password panel closed in its set or change state.
    void Form_Load();
    // A press on the list: row 1 to 3 under the press, 0 outside the rows.
    void lvParameter_MouseDown(int row);
    // The selected row changed by any means (the keyboard too).
    void lvParameter_SelectionChanged(int row);
    // Picks a program for the selected row; a file not ending in ".exe" is refused with
    // "请选择应用程序文件!" (information, title "请选择应用程序").
    void cmdBrowse_Click(FilePicker& picker, Prompt& prompt);
    void cmdClear_Click();
    // Opens or closes the password panel.
    void cmdSetPassword_Click();
    // Commits the password (as the open panel says), the paths and the options: only those
    // changed since Form_Load, onto the file's present settings. False (the dialog stays open,
    // nothing stored) after a message; true when stored: the dialog closes, the main window
    // re-applies the settings and is shown.
    bool cmdOK_Click(Prompt& prompt);

  private:
    void ShowPanel(bool shown, bool tips);
    // The panel's state and the caption that shows it.
    void SetPanel(PasswordPanel panel);
    // Why the new management password cannot be kept, or nothing.
    std::optional<std::u16string> NewPasswordRefusal() const;

    clsAccounts& store_;
    Settings loadedSettings_;  // as Form_Load found them
    std::array<std::u16string, 3> loadedPaths_;
};

// The settings window's controls, by kind (NamedControl); the list of program paths is shown
// row by row.
inline constexpr std::array<NamedControl<frmAdvancedModel, CheckBoxState>, 5> kAdvancedCheckBoxes =
    {{
        {"chkWindowTop", &frmAdvancedModel::chkWindowTop},
        {"chkMinSysTray", &frmAdvancedModel::chkMinSysTray},
        {"chkSaveRdpFile", &frmAdvancedModel::chkSaveRdpFile},
        {"chkDblClkRun", &frmAdvancedModel::chkDblClkRun},
        {"chkCloseAfterRun", &frmAdvancedModel::chkCloseAfterRun},
    }};
inline constexpr std::array<NamedControl<frmAdvancedModel, ControlState>, 3> kAdvancedButtons = {{
    {"cmdBrowse", &frmAdvancedModel::cmdBrowse},
    {"cmdClear", &frmAdvancedModel::cmdClear},
    {"cmdSetPassword", &frmAdvancedModel::cmdSetPassword},
}};
inline constexpr std::array<NamedControl<frmAdvancedModel, TextBoxState>, 3> kAdvancedTextBoxes = {{
    {"txtOldPassword", &frmAdvancedModel::txtOldPassword},
    {"txtNewPassword", &frmAdvancedModel::txtNewPassword},
    {"txtConfirm", &frmAdvancedModel::txtConfirm},
}};
inline constexpr std::array<NamedControl<frmAdvancedModel, LabelState>, 4> kAdvancedLabels = {{
    {"lblOldPassword", &frmAdvancedModel::lblOldPassword},
    {"lblNewPassword", &frmAdvancedModel::lblNewPassword},
    {"lblConfirm", &frmAdvancedModel::lblConfirm},
    {"lblTips", &frmAdvancedModel::lblTips},
}};

}  // namespace quillona::forms
