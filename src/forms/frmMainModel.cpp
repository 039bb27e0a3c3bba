#include "forms/frmMainModel.h"

#include "app/basMainService.h"
#include "launch/basConnection.h"
#include "store/clsAccounts.h"

namespace quillona::forms {
namespace {

constexpr char16_t kOptionOut[] = u"选项(&O) >>";
constexpr char16_t kOptionBack[] = u"选项(&O) <<";
constexpr char16_t kAdvanced[] = u"高级(&A)";
constexpr char16_t kTools[] = u"工具(&T)";

}  // namespace

int SmallIcon(std::int16_t types, std::int16_t icons) {
    int index = icons;
    switch (types) {
        case kTypeRemoteDesktop:
            index = icons + 10;
            break;
        case kTypeWeb:
            index = icons + 13;
            break;
        case kTypeQQ:
            index = icons + 1;
            break;
        case kTypeTM:
            index = icons + 2;
            break;
        case kTypeQQGame:
            index = 5;
            break;
        default:
            break;
    }
    return index >= 1 && index <= 14 ? index : 0;
}

std::u16string HelpFile(std::u16string_view programFolder, std::u16string_view windir) {
    const std::u16string folder(programFolder);
    // An installed program finds its page in the prefix's share folder (bin/../share/quillona).
    for (const char16_t* name :
         {u"\\help.chm", u"\\mstsc.chm", u"\\help.html", u"\\..\\share\\quillona\\help.html"}) {
        const std::u16string candidate = basMainService::ResolveAppPath(name, folder);
        if (basMainService::PathExists(candidate)) {
            return candidate;
        }
    }
    return std::u16string(windir) + u"\\mstsc.chm";
}

frmMainModel::frmMainModel(LaunchHost& host)
    : host_(host), store_(host.accounts), prompt_(host.prompt) {
    cmdConnection.Caption = u"连接(&N)";
    cmdNewAccounts.Caption = u"新建(&N)";
    cmdModify.Caption = u"修改(&M)";
    cmdRemove.Caption = u"移除(&R)";
    cmdUp.Caption = u"上移(&U)";
    cmdDown.Caption = u"下移(&V)";
    cmdHelp.Caption = u"帮助(&H)";
    cmdAbout.Caption = u"关于(&A)...";
    cmdCancel.Caption = u"取消(&C)";
    cmdAdvanced.Caption = kAdvanced;
    cmdOption.Caption = kOptionOut;
}

void frmMainModel::Form_Load() {
    Frame1Left = kFrame1Home;
    Frame2Left = kFrame2Home;
    menu.Form_Load(store_.Settings());
    SelectedRow = 0;
    ApplySelection();
}

bool frmMainModel::AnyChecked() const {
    for (std::int16_t p = 1; p > 0 && p <= store_.TotalAccounts(); ++p) {
        if (store_.GetCheckedByPosition(p)) {
            return true;
        }
    }
    return false;
}

bool frmMainModel::HasSelection() const {
    return SelectedRow >= 1 && SelectedRow <= store_.TotalAccounts();
}

void frmMainModel::RefreshAccounts(std::int16_t select) {
    cmdConnection.Enabled = AnyChecked();
    SelectedRow = select;
    if (!HasSelection()) {
        SelectedRow = 0;
    }
    ApplySelection();
}

void frmMainModel::RefreshForm() {
    menu.mnuSaveRDP.Enabled = store_.Settings().IsSaveRdpFile;
}

// The selection buttons and the menu's moves as the selected row allows.
void frmMainModel::ApplySelection() {
    const bool selected = HasSelection();
    cmdModify.Enabled = selected;
    cmdRemove.Enabled = selected;
    cmdUp.Enabled = selected && SelectedRow > 1;
    cmdDown.Enabled = selected && SelectedRow < store_.TotalAccounts();
    menu.mnuUpMove.Enabled = cmdUp.Enabled;
    menu.mnuDownMove.Enabled = cmdDown.Enabled;
}

void frmMainModel::lvAccounts_SelectionChanged(std::int16_t row) {
    SelectedRow = row;
    if (!HasSelection()) {
        SelectedRow = 0;
    }
    ApplySelection();
}

void frmMainModel::lvAccounts_MouseDown(std::int16_t row, int) {
    if (row == 0) {
        lvAccounts_SelectionChanged(0);
        cmdConnection.Enabled = false;
    }
}

MainCommand frmMainModel::lvAccounts_MouseUp(std::int16_t row, int button) {
    if (row == 0) {
        lvAccounts_SelectionChanged(0);
        return MainCommand::kNone;
    }
    lvAccounts_SelectionChanged(row);
    if (HasSelection()) {
        cmdConnection.Enabled = true;
    }
    return HasSelection() && button == 2 ? MainCommand::kPopupAccountMenu : MainCommand::kNone;
}

void frmMainModel::lvAccounts_ItemCheck(std::int16_t row, bool checked) {
    lvAccounts_SelectionChanged(0);  // a tick is no pick: the selection is cleared
    if (row >= 1 && row <= store_.TotalAccounts()) {
        store_.UpdateChecked(row, checked);
    }
    cmdConnection.Enabled = AnyChecked();
}

MainCommand frmMainModel::lvAccounts_DblClick() {
    if (!HasSelection()) {
        return MainCommand::kNone;
    }
    if (store_.Settings().IsDblClkRun) {
        cmdConnection_Click();
        return MainCommand::kNone;
    }
    return MainCommand::kOpenProperties;
}

bool frmMainModel::cmdConnection_Click() {
    return HasSelection() && ConnectSelected(host_, SelectedRow);
}

MainCommand frmMainModel::cmdNewAccounts_Click() {
    return MainCommand::kOpenEditor;
}

MainCommand frmMainModel::cmdModify_Click() {
    if (!HasSelection()) {
        prompt_.MessageBox(kNoAccountToModify, kAppTitle, PromptIcon::kError, PromptButtons::kOk);
        return MainCommand::kNone;
    }
    return MainCommand::kOpenProperties;
}

MainCommand frmMainModel::mnuAttribute_Click() {
    return cmdModify_Click();
}

void frmMainModel::cmdRemove_Click() {
    if (!HasSelection()) {
        return;
    }
    if (prompt_.MessageBox(kConfirmRemove, kConfirmTitle, PromptIcon::kQuestion,
                           PromptButtons::kYesNo) != PromptAnswer::kYes) {
        return;
    }
    basConnection::DeleteRdpFile(store_, SelectedRow);
    store_.Remove(SelectedRow);
    RefreshAccounts(0);
}

void frmMainModel::cmdUp_Click() {
    const std::int16_t i = SelectedRow;
    if (!HasSelection() || i <= 1) {
        return;
    }
    store_.UpPositon(i);
    RefreshAccounts(static_cast<std::int16_t>(i - 1));
}

void frmMainModel::cmdDown_Click() {
    const std::int16_t i = SelectedRow;
    if (!HasSelection() || i >= store_.TotalAccounts()) {
        return;
    }
    store_.DownPosition(i);
    RefreshAccounts(static_cast<std::int16_t>(i + 1));
}

MainCommand frmMainModel::cmdAdvanced_Click() {
    return cmdAdvanced.Caption == kTools ? MainCommand::kOpenEncryption
                                         : MainCommand::kOpenAdvanced;
}

MainCommand frmMainModel::cmdOption_Click() {
    if (sliding_) {
        return MainCommand::kNone;
    }
    cmdOption.Enabled = false;
    sliding_ = true;
    if (cmdOption.Caption == kOptionOut) {
        cmdOption.Caption = kOptionBack;
        cmdAdvanced.Caption = kTools;
        cmdConnection.Enabled = false;
        slideDirection_ = -1;
    } else {
        cmdOption.Caption = kOptionOut;
        cmdAdvanced.Caption = kAdvanced;
        cmdConnection.Enabled = true;
        slideDirection_ = 1;
    }
    return MainCommand::kStartSlide;
}

bool frmMainModel::SlideStep() {
    if (!sliding_) {
        return false;
    }
    Frame1Left += slideDirection_ * kSlideStep;
    Frame2Left += slideDirection_ * kSlideStep;
    const bool arrived = slideDirection_ < 0 ? Frame1Left <= -(kFrame2Home - 2 * kFrame1Home)
                                             : Frame1Left >= kFrame1Home;
    if (arrived) {
        sliding_ = false;
        cmdOption.Enabled = true;
    }
    return !arrived;
}

bool frmMainModel::QueryClose() {
    const SaveResult saved = store_.SaveAccounts();
    if (saved.ok) {
        return true;
    }
    std::u16string reason = saved.error;
    const std::u16string_view prefix = kSaveFailedMessage;
    if (reason.rfind(prefix, 0) == 0) {
        reason.erase(0, prefix.size());
    }
    return prompt_.MessageBox(kSaveFailed + reason + u"\n" + kQuitAnyway, kAppTitle,
                              PromptIcon::kError, PromptButtons::kYesNo) == PromptAnswer::kYes;
}

MainCommand frmMainModel::cmdCancel_Click() {
    return QueryClose() ? MainCommand::kEndProgram : MainCommand::kNone;
}

MainCommand frmMainModel::mnuExit_Click() {
    return QueryClose() ? MainCommand::kEndProgram : MainCommand::kNone;
}

MainCommand frmMainModel::Form_MouseDown(int button) {
    if (button != 2) {
        return MainCommand::kNone;
    }
    menu.FromWindow();
    return MainCommand::kPopupToolMenu;
}

MainCommand frmMainModel::stMinSysTray_MouseDown(int button) {
    if (button == 2) {
        menu.FromTray();
        return MainCommand::kPopupToolMenu;
    }
    return button == 1 ? MainCommand::kRestore : MainCommand::kNone;
}

void frmMainModel::mnuSaveRDP_Click() {
    prompt_.MessageBox(kCannotSaveRdp, kHintTitle, PromptIcon::kError, PromptButtons::kOk);
}

void frmMainModel::mnuDelRDP_Click() {
    if (!HasSelection()) {
        return;
    }
    if (prompt_.MessageBox(kConfirmDeleteRdp, kConfirmTitle, PromptIcon::kQuestion,
                           PromptButtons::kYesNo) == PromptAnswer::kYes) {
        basConnection::DeleteRdpFile(store_, SelectedRow);
    }
}

bool frmMainModel::HidesToTray(bool trayAvailable) const {
    return store_.Settings().IsMinSysTray && trayAvailable;
}

}  // namespace quillona::forms
