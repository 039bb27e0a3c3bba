// SPDX-License-Identifier: GPL-3.0-or-later
#include "forms/frmMainModel.h"

#include <algorithm>
#include <filesystem>

#include "app/basMainService.h"
#include "launch/basConnection.h"
#include "platform/files.h"
#include "store/LiveAccounts.h"
#include "store/clsAccounts.h"

namespace quillona::forms {
namespace {

constexpr char16_t kOptionOut[] = u"选项(&O) >>";
constexpr char16_t kOptionBack[] = u"选项(&O) <<";
constexpr char16_t kAdvanced[] = u"高级(&B)";
constexpr char16_t kTools[] = u"工具(&T)";

}  // namespace

// types picks an offset into the small icons, so kTypeQQ with icons 3 gives 4. kTypeQQGame ignores
// icons and gives 5, and any other type uses icons as it is.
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
    // An index outside 1 to 14 becomes 0; kTypeWeb with icons 2 gives 15, which becomes 0.
    return index >= 1 && index <= 14 ? index : 0;
}

std::u16string InstalledHelpPage(std::u16string_view programFolder, platform::PathStyle style) {
    std::u16string_view folder = programFolder;
    const std::u16string_view separators = style == platform::PathStyle::kWindows ? u"\\/" : u"/";
    // Trailing separators are dropped, but one character is always kept, so a root "/" stays "/".
    while (folder.size() > 1 && separators.find(folder.back()) != std::u16string_view::npos) {
        folder.remove_suffix(1);
    }
    // "/usr/bin/" becomes "/usr/bin", where last is 4 and the prefix is "/usr". "/bin" gives last
    // 0 and the prefix "/", and "bin" with no separator gives "..".
    const std::size_t last = folder.find_last_of(separators);
    // The prefix the bin folder stands in (bin/..): "/usr" for "/usr/bin".
    const std::u16string prefix = last == std::u16string_view::npos ? std::u16string(u"..")
                                  : last == 0 ? std::u16string(folder.substr(0, 1))
                                              : std::u16string(folder.substr(0, last));
    // ResolveAppPath resolves the page path against the prefix in the given style.
    return basMainService::ResolveAppPath(u"share\\quillona\\help.html", prefix, style);
}

std::optional<std::u16string> HelpFile(std::u16string_view programFolder,
                                       std::u16string_view windir, platform::PathStyle style) {
    const std::u16string folder(programFolder);
    // The candidates are tried in this order in the program folder, and the first that exists
    // wins; the installed page comes next.
    for (const char16_t* name : {u"\\help.chm", u"\\mstsc.chm", u"\\help.html"}) {
        const std::u16string candidate = basMainService::ResolveAppPath(name, folder, style);
        if (basMainService::PathExists(candidate)) {
            return candidate;
        }
    }
    if (const std::u16string page = InstalledHelpPage(programFolder, style);
        basMainService::PathExists(page)) {
        return page;
    }
    if (style == platform::PathStyle::kWindows) {
        // On Windows the system help file is returned without checking that it exists, so this
        // style never ends with no file.
        return std::u16string(windir) + u"\\mstsc.chm";
    }
    return std::nullopt;  // no Windows folder to fall back on
}

// Only the captions are set here; the enabled states come from Form_Load and ApplySelection.
frmMainModel::frmMainModel(LaunchHost& host)
    : host_(host), store_(host.accounts), prompt_(host.prompt) {
    cmdConnection.Caption = u"连接(&P)";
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

// The frames go back to their home positions and the selection is emptied. ApplySelection then
// turns off the buttons that need a row.
void frmMainModel::Form_Load() {
    Frame1Left = kFrame1Home;
    Frame2Left = kFrame2Home;
    menu.Form_Load(store_.Settings());
    SelectedRow = 0;
    ApplySelection();
}

bool frmMainModel::AnyChecked() const {
    // The p > 0 test ends the loop should the 16-bit counter wrap past its largest value.
    // Positions with no record are skipped.
    for (std::int16_t p = 1; p > 0 && p <= store_.TotalAccounts(); ++p) {
        if (const AccountRecord* account = store_.At(p); account != nullptr && account->Checked) {
            return true;
        }
    }
    return false;
}

bool frmMainModel::HasSelection() const {
    return SelectedRow >= 1 && SelectedRow <= store_.TotalAccounts();
}

void frmMainModel::RefreshAccounts(std::int16_t select) {
    // The store's generation is recorded so that ListOutdated can tell when the store moves on
    // after this refresh.
    listGeneration_ = store_.Generation();
    // Connect is first enabled by any ticked row; ApplySelection below turns it off again when
    // select is not a valid row.
    cmdConnection.Enabled = AnyChecked();
    SelectedRow = select;
    if (!HasSelection()) {
        SelectedRow = 0;
    }
    ApplySelection();
}

bool frmMainModel::ListOutdated() const {
    return store_.Generation() != listGeneration_;
}

bool frmMainModel::CatchUp() {
    if (!ListOutdated()) {
        return false;
    }
    FollowReload();
    return true;
}

void frmMainModel::FollowReload() {
    // The selected account stays selected wherever the other writer put it.
    std::int16_t row = 0;
    // selected_ is read before RefreshAccounts, which runs ApplySelection and overwrites it.
    // Locate takes the old row as a hint together with the stored identity, and the value_or gives
    // 0 when the account is gone.
    if (selected_) {
        row = store_.Locate(SelectedRow, *selected_).value_or(std::int16_t{0});
    }
    RefreshAccounts(row);
    RefreshForm();
}

bool frmMainModel::Form_FileChanged() {
    // With no live file, or one unchanged on disk, there is nothing to follow.
    LiveAccounts* live = store_.Live();
    if (live == nullptr || !live->ChangedOnDisk()) {
        return false;
    }
    live->Reload();
    return CatchUp();  // false when it could not be read: the list stays as it was
}

CommitResult frmMainModel::CommitOn(std::int16_t row,
                                    const std::function<void(clsAccounts&, std::int16_t)>& apply) {
    // Every commit is reported through ReportCommit here, so callers only decide what to select
    // afterwards.
    const CommitResult result = store_.CommitOn(row, apply);
    ReportCommit(prompt_, result);
    return result;
}

void frmMainModel::RefreshForm() {
    // Saving an RDP file is offered in the menu only while the setting allows it.
    menu.mnuSaveRDP.Enabled = store_.Settings().IsSaveRdpFile;
}

// The selection buttons and the menu's moves as the selected row allows.
void frmMainModel::ApplySelection() {
    const bool selected = HasSelection();
    cmdModify.Enabled = selected;
    cmdRemove.Enabled = selected;
    if (!selected) {
        cmdConnection.Enabled = false;  // with no row to start, the button would do nothing
    }
    cmdUp.Enabled = selected && SelectedRow > 1;
    cmdDown.Enabled = selected && SelectedRow < store_.TotalAccounts();
    menu.mnuUpMove.Enabled = cmdUp.Enabled;
    menu.mnuDownMove.Enabled = cmdDown.Enabled;
    // The selected account's identity is kept so that FollowReload can find it again after a
    // reload; with no selection it is cleared.
    selected_ = selected ? store_.IdentityAt(SelectedRow) : std::nullopt;
}

void frmMainModel::lvAccounts_SelectionChanged(std::int16_t row) {
    // A row outside the list, 0 included, becomes no selection.
    SelectedRow = row;
    if (!HasSelection()) {
        SelectedRow = 0;
    }
    ApplySelection();
}

void frmMainModel::lvAccounts_MouseDown(std::int16_t row, MouseButton) {
    // A press on a row waits for the release in lvAccounts_MouseUp. A press outside the rows
    // clears the selection and turns connect off at once.
    if (row == 0) {
        lvAccounts_SelectionChanged(0);
        cmdConnection.Enabled = false;
    }
}

MainAction frmMainModel::lvAccounts_MouseUp(std::int16_t row, MouseButton button) {
    if (row == 0) {
        lvAccounts_SelectionChanged(0);
        return MainCommand::kNone;
    }
    lvAccounts_SelectionChanged(row);
    // Here connect is enabled for any selected row, whether or not any row is ticked.
    cmdConnection.Enabled = HasSelection();
    // Only a right release on a valid row asks for the account menu.
    return HasSelection() && button == MouseButton::kRight ? MainCommand::kPopupAccountMenu
                                                           : MainCommand::kNone;
}

void frmMainModel::lvAccounts_ItemCheck(std::int16_t row, bool checked) {
    // The ticked account becomes the selected one: connect then starts what the user sees.
    lvAccounts_SelectionChanged(row);
    if (HasSelection()) {
        // The tick is stored by a commit on the row, and UpdateChecked uses at, the row the commit
        // found.
        const CommitResult result = CommitOn(
            row, [checked](clsAccounts& s, std::int16_t at) { s.UpdateChecked(at, checked); });
        // A failed save, or a reload of another writer's changes, may have moved rows. The list
        // therefore follows the file before connect is worked out again.
        if (!result.Saved() || result.reloaded) {
            FollowReload();  // the ticked account stays selected where the file has it
        }
    }
    // Connect needs both a ticked account and a selected row.
    cmdConnection.Enabled = AnyChecked() && HasSelection();
}

MainAction frmMainModel::lvAccounts_DblClick() {
    if (!HasSelection()) {
        return MainCommand::kNone;
    }
    // With IsDblClkRun set, a double-click starts the account and opens nothing; otherwise it
    // opens the properties.
    if (store_.Settings().IsDblClkRun) {
        cmdConnection_Click();
        return MainCommand::kNone;
    }
    return MainCommand::kOpenProperties;
}

bool frmMainModel::cmdConnection_Click() {
    // Without a selection nothing starts, and the result is false.
    return HasSelection() && ConnectSelected(host_, SelectedRow);
}

MainAction frmMainModel::cmdNewAccounts_Click() {
    return MainCommand::kOpenEditor;
}

MainAction frmMainModel::cmdHelp_Click(std::u16string_view programFolder,
                                       std::u16string_view windir) {
    // The path found is kept in HelpPath for the caller to open. Without one, HelpPath is emptied
    // and the message names the installed page that was looked for.
    if (std::optional<std::u16string> file = HelpFile(programFolder, windir)) {
        HelpPath = std::move(*file);
        return MainCommand::kOpenHelp;
    }
    HelpPath.clear();
    prompt_.MessageBox(kNoHelpFile + InstalledHelpPage(programFolder), kAppTitle,
                       PromptIcon::kError, PromptButtons::kOk);
    return MainCommand::kNone;
}

MainAction frmMainModel::cmdModify_Click() {
    if (!HasSelection()) {
        prompt_.MessageBox(kNoAccountToModify, kAppTitle, PromptIcon::kError, PromptButtons::kOk);
        return MainCommand::kNone;
    }
    return MainCommand::kOpenProperties;
}

MainAction frmMainModel::mnuAttribute_Click() {
    return cmdModify_Click();
}

MainAction frmMainModel::cmdRemove_Click() {
    if (!HasSelection()) {
        return {};
    }
    // Only a Yes goes on; any other answer leaves the list as it is.
    if (prompt_.MessageBox(kConfirmRemove, kConfirmTitle, PromptIcon::kQuestion,
                           PromptButtons::kYesNo) != PromptAnswer::kYes) {
        return {};
    }
    basConnection::AccountRemoval removal;
    std::int16_t removedAt = 0;
    const CommitResult result =
        CommitOn(SelectedRow, [&removal, &removedAt](clsAccounts& s, std::int16_t at) {
            removal.Apply(s, at);
            removedAt = at;
        });
    if (!result.Saved()) {
        FollowReload();  // nothing removed: the account stays selected where the file has it
        return {MainCommand::kNone, true};
    }
    removal.Finish();
    // The account that took the removed one's place, or the new last one.
    RefreshAccounts(std::min(removedAt, store_.TotalAccounts()));
    return {MainCommand::kNone, true};
}

MainAction frmMainModel::cmdUp_Click() {
    // The move is tried only when a neighbour exists in that direction; the same action is
    // returned either way.
    if (HasSelection() && SelectedRow > 1) {
        Move(-1);
    }
    return {MainCommand::kNone, true, true};
}

MainAction frmMainModel::cmdDown_Click() {
    if (HasSelection() && SelectedRow < store_.TotalAccounts()) {
        Move(1);
    }
    return {MainCommand::kNone, true, true};
}

MainAction frmMainModel::Form_DragDrop(const std::vector<std::u16string>& files) {
    // The import's report is kept in DropReport for the caller to show.
    DropReport = ImportDroppedFiles(store_, files, host_.clock);
    return {MainCommand::kShowDropReport, true};
}

void frmMainModel::Move(int direction) {
    std::int16_t landed = 0;
    // landed comes from at, the row the commit worked on, not from SelectedRow. Moving row 3 up
    // lands on 2, while the first row moving up or the last moving down stays where it is.
    const CommitResult result = CommitOn(SelectedRow, [&](clsAccounts& s, std::int16_t at) {
        if (direction < 0) {
            s.UpPositon(at);
            landed = at > 1 ? static_cast<std::int16_t>(at - 1) : at;
        } else {
            s.DownPosition(at);
            landed = at < s.TotalAccounts() ? static_cast<std::int16_t>(at + 1) : at;
        }
    });
    if (result.Saved()) {
        RefreshAccounts(landed);
    } else {
        FollowReload();  // the account stays selected where the file has it, if anywhere
    }
}

MainAction frmMainModel::cmdAdvanced_Click() {
    // The same button opens the encryption window while the tools are shown and the advanced
    // settings otherwise, as the caption set by cmdOption_Click says.
    return toolsShown_ ? MainCommand::kOpenEncryption : MainCommand::kOpenAdvanced;
}

MainAction frmMainModel::cmdOption_Click() {
    // A press during a slide is ignored, and cmdOption stays off until SlideStep reports arrival.
    if (sliding_) {
        return MainCommand::kNone;
    }
    cmdOption.Enabled = false;
    sliding_ = true;
    toolsShown_ = !toolsShown_;
    if (toolsShown_) {
        cmdOption.Caption = kOptionBack;
        cmdAdvanced.Caption = kTools;
        // Connect stays off while the tools panel is out and comes back with the selection when
        // the panel slides home.
        cmdConnection.Enabled = false;
        slideDirection_ = -1;
    } else {
        cmdOption.Caption = kOptionOut;
        cmdAdvanced.Caption = kAdvanced;
        cmdConnection.Enabled = HasSelection();
        slideDirection_ = 1;
    }
    return MainCommand::kStartSlide;
}

bool frmMainModel::SlideStep() {
    if (!sliding_) {
        return false;
    }
    // Both frames move together by kSlideStep each step: left while the tools open (direction -1),
    // right while they close.
    Frame1Left += slideDirection_ * kSlideStep;
    Frame2Left += slideDirection_ * kSlideStep;
    // Opening stops once frame 1 is at or left of -(kFrame2Home - 2 * kFrame1Home), and closing
    // stops at kFrame1Home or beyond. SlideStep returns true while more steps are needed.
    const bool arrived = slideDirection_ < 0 ? Frame1Left <= -(kFrame2Home - 2 * kFrame1Home)
                                             : Frame1Left >= kFrame1Home;
    if (arrived) {
        sliding_ = false;
        cmdOption.Enabled = true;
    }
    return !arrived;
}

bool frmMainModel::QueryClose() {
    // Every change was committed as it was made; only one that failed is left to ask about.
    const LiveAccounts* live = store_.Live();
    // With no live file, or no failure pending, the program closes without asking.
    if (live == nullptr || live->PendingFailure().empty()) {
        return true;
    }
    // Only an explicit Yes quits; the question shows the pending failure's text first.
    return prompt_.MessageBox(kSaveFailed + live->PendingFailure() + u"\n" + kQuitAnyway, kAppTitle,
                              PromptIcon::kError, PromptButtons::kYesNo) == PromptAnswer::kYes;
}

MainAction frmMainModel::cmdCancel_Click() {
    // Cancel and the Exit menu item both go through QueryClose, so both ask the same question.
    return QueryClose() ? MainCommand::kEndProgram : MainCommand::kNone;
}

MainAction frmMainModel::mnuExit_Click() {
    return QueryClose() ? MainCommand::kEndProgram : MainCommand::kNone;
}

MainAction frmMainModel::Form_MouseDown(MouseButton button) {
    if (button != MouseButton::kRight) {
        return MainCommand::kNone;
    }
    // A right press on the window shows the tool menu as built for the window.
    menu.FromWindow();
    return MainCommand::kPopupToolMenu;
}

MainAction frmMainModel::stMinSysTray_MouseDown(MouseButton button, MainDialog open) {
    // The tray menu is built only when no dialog is open. A left press restores the window, and
    // other presses do nothing.
    if (button == MouseButton::kRight && open == MainDialog::kNone) {
        // The recent accounts as the file has them now: a start elsewhere changed their dates.
        const bool changed = Form_FileChanged();
        menu.FromTray(store_);
        return {MainCommand::kPopupToolMenu, changed};
    }
    return button == MouseButton::kLeft ? MainCommand::kRestore : MainCommand::kNone;
}

bool frmMainModel::mnuRecent_Click(std::size_t item) {
    // An index past the recent list is refused.
    if (item >= menu.RecentItems.size()) {
        return false;
    }
    const RecentItem& chosen = menu.RecentItems[item];
    // Locate takes the remembered position as a hint and the remembered account as the identity. A
    // recent account that is no longer in the store starts nothing.
    const std::optional<std::int16_t> at = store_.Locate(chosen.position, chosen.account);
    return at && ConnectSelected(host_, *at);
}

MainAction frmMainModel::ClientFailed(const std::u16string& text, bool inTray) {
    // The text is kept in Failure for the caller, and the action tells where to show it: the tray
    // or the window.
    Failure = text;
    return inTray ? MainCommand::kShowTrayFailure : MainCommand::kShowFailure;
}

void frmMainModel::mnuSaveRDP_Click() {
    // This item only shows kCannotSaveRdp; it writes nothing.
    prompt_.MessageBox(kCannotSaveRdp, kHintTitle, PromptIcon::kError, PromptButtons::kOk);
}

void frmMainModel::mnuDelRDP_Click() {
    if (!HasSelection()) {
        return;
    }
    if (prompt_.MessageBox(kConfirmDeleteRdp, kConfirmTitle, PromptIcon::kQuestion,
                           PromptButtons::kYesNo) == PromptAnswer::kYes) {
        // The RDP file of the selected row is deleted only after a Yes.
        basConnection::DeleteRdpFile(store_, SelectedRow);
    }
}

std::u16string frmMainModel::DataFolder() const {
    std::filesystem::path profiles = platform::ToNativePath(store_.ProfileFolder());
    // A path ending in a separator has no filename part, so that separator is dropped first. With
    // "/srv/q/profiles/" the result is "/srv/q", the parent of the profile folder.
    if (!profiles.has_filename()) {
        profiles = profiles.parent_path();  // a trailing separator
    }
    return platform::FromNativePath(profiles.parent_path());
}

bool frmMainModel::HidesToTray(bool trayAvailable) const {
    // Hiding to the tray needs both the setting and a tray to hide in.
    return store_.Settings().IsMinSysTray && trayAvailable;
}

}  // namespace quillona::forms
