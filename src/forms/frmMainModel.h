// SPDX-License-Identifier: GPL-3.0-or-later
// The main window's rules without a display: the state of every button, the account list's
// selection and check boxes, moves and removal, the panel slide, the tray and the close
// sequence. The window shows the list rows straight from the store (row i is position i) and,
// after every handler, copies the controls' states from here.
//
// Unlike the program's first design, the selection buttons (modify, remove, up, down, and the
// menu's two moves) always follow the row that is really selected, keyboard changes included,
// and the moves act only between the first and the last row.
//
// Connect is never on without a selected row, since it starts the selected account. So every
// rebuild selects one: row 1 at start-up, the ticked account after a tick, the account acted on
// after an edit or a move, and after a removal the account that took its place (the new last
// one when the last was removed). Where no row can be selected (an empty list, the selected
// account gone under another writer, a click on empty space) connect is off.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "app/Prompt.h"
#include "forms/AccountImporter.h"
#include "forms/frmMenuModel.h"
#include "launch/Launcher.h"
#include "platform/path_style.h"
#include "store/AccountRecord.h"
#include "store/AccountsChange.h"

namespace quillona {
class clsAccounts;
}

namespace quillona::forms {

// What the window is asked to do after a handler, beyond showing the model's state.
enum class MainCommand {
    kNone,
    kPopupAccountMenu,  // mnuPopup at the mouse
    kPopupToolMenu,     // mnuToolPopup at the mouse
    kOpenEditor,        // the account editor, empty
    kOpenProperties,    // ShowAttribute (SelectedRow): the account editor on the selected account
    kOpenAbout,
    kOpenAdvanced,
    kOpenEncryption,
    kOpenHelp,      // HelpFile, as F1 would
    kOpenHomePage,  // kHomePage in the desktop's browser
    kStartSlide,    // call SlideStep, letting events run between steps, until it returns false
    kMinimizeToTray,
    kRestore,
    kEndProgram,
    kOpenFind,         // the find box
    kShowDropReport,   // DropReport, in a message box
    kRestoreAndFind,   // kRestore, then kOpenFind
    kShowFailure,      // Failure, in a message box that does not hold up the window
    kShowTrayFailure,  // Failure, as a message of the tray icon
};

// What the window does after a handler, beyond showing the model's state, in this order:
// rebuild the list's rows from the store (the store changed under them), carry out the
// command, then give the list the focus.
struct MainAction {
    MainCommand command = MainCommand::kNone;
    bool rebuildList = false;
    bool focusList = false;

    constexpr MainAction() = default;
    constexpr MainAction(MainCommand c, bool rebuild = false, bool focus = false)
        : command(c), rebuildList(rebuild), focusList(focus) {}
    bool operator==(const MainAction&) const = default;
};

inline constexpr char16_t kMainCaption[] = u"Corvane远程桌面连接工具";
inline constexpr char16_t kTrayTip[] = u"Corvane远程桌面连接";
inline constexpr char16_t kHomePage[] = u"https://quillona.example.org/";
// The credit line at the bottom of the main window (lblPowered), and the banner's link's tip.
inline constexpr char16_t kPoweredBy[] = u"Powered by Quillona 远程桌面连接管理";
inline constexpr char16_t kHomePageTip[] = u"作者主页";
inline constexpr char16_t kNoAccountToModify[] = u"请选择一个有效的账号进行修改！";
inline constexpr char16_t kConfirmRemove[] = u"确认要删除该账号吗？";
inline constexpr char16_t kConfirmDeleteRdp[] = u"确认要删除该RDP文件吗？";
inline constexpr char16_t kConfirmTitle[] = u"确认删除";
inline constexpr char16_t kCannotSaveRdp[] =
    u"不能保存RDP文件，如要保存RDP文件请在高级中进行相关设置!";
inline constexpr const char16_t* kSaveFailed = kCommitFailedMessage;
inline constexpr char16_t kQuitAnyway[] = u"是否仍然退出？";

// The panel slide, in twips: 31 steps of 200 between the two ends.
inline constexpr int kFrame1Home = 120;
inline constexpr int kFrame2Home = 6200;
inline constexpr int kSlideStep = 200;

// The dialogs the main window opens, one at a time.
enum class MainDialog { kNone, kEditor, kAdvanced, kEncryption, kAbout };

// Restoring the window from the tray closes the dialog it has open, except the account editor,
// which stays with what was typed into it.
constexpr bool RestoreCloses(MainDialog dialog) {
    return dialog != MainDialog::kNone && dialog != MainDialog::kEditor;
}

// The row the list selects once the editor on `shown` (0: a new account) has closed, having
// stored the account at `saved` or nothing: the saved account; else, for the properties, the row
// they showed, since they always rebuild the list; nothing when a new account was cancelled.
constexpr std::optional<std::int16_t> RowAfterEditor(std::int16_t shown,
                                                     std::optional<std::int16_t> saved) {
    if (saved) {
        return saved;
    }
    if (shown != 0) {
        return shown;
    }
    return std::nullopt;
}

// The list's small icon (1 to 14) for an account's type and Icons flag; 0 for a value outside
// 1 to 14 (the window shows a fallback picture: the file may hold any number).
int SmallIcon(std::int16_t types, std::int16_t icons);

// The help file the help button opens: help.chm in the program folder, else mstsc.chm there,
// else the program's own help.html there or, installed, in share/quillona beside the program's
// bin folder. Then, on Windows, mstsc.chm in the Windows folder (windir), unchecked; elsewhere
// there is none.
std::optional<std::u16string> HelpFile(std::u16string_view programFolder,
                                       std::u16string_view windir,
                                       platform::PathStyle style = platform::DefaultPathStyle());
// The installed program's help page: share/quillona/help.html beside its bin folder.
std::u16string InstalledHelpPage(std::u16string_view programFolder,
                                 platform::PathStyle style = platform::DefaultPathStyle());
inline constexpr char16_t kNoHelpFile[] = u"找不到帮助文件：";

class frmMainModel {
  public:
    // The launcher's host gives the store, the prompt, and the program's ways to restore,
    // minimise and end.
    explicit frmMainModel(LaunchHost& host);

    ControlState cmdConnection, cmdNewAccounts, cmdModify, cmdRemove, cmdUp, cmdDown, cmdHelp,
        cmdAbout, cmdCancel, cmdAdvanced, cmdOption;
    int Frame1Left = kFrame1Home;  // twips
    int Frame2Left = kFrame2Home;
    std::int16_t SelectedRow = 0;  // 0: none
    frmMenuModel menu;             // the menu host's items

    void Form_Load();
    // Rebuilds from the store: cmdConnection on exactly when an account is checked and a row is
    // selected; `select` becomes the selected row (row 1 unless told; 0, or a row that no
    // longer exists: none).
    void RefreshAccounts(std::int16_t select = 1);
    void RefreshForm();
    // Whether the store was read again since the list was last rebuilt (another writer's
    // change came in with a commit or a reload).
    bool ListOutdated() const;
    // When it was: rebuilds the selection and the settings' states, the selected account kept
    // selected where it now is. True when it did; the window then rebuilds its list too.
    bool CatchUp();
    // The accounts file may have changed on disk (the folder watcher, the timer, a restore):
    // reads it again when it did and follows. True when the list changed.
    bool Form_FileChanged();

    // The list's selection changed by any means (mouse, keyboard, the window).
    void lvAccounts_SelectionChanged(std::int16_t row);
    // Mouse events on the list; row is the row under the mouse (0: empty space), button 1
    // left, 2 right.
    void lvAccounts_MouseDown(std::int16_t row, MouseButton button);
    MainAction lvAccounts_MouseUp(std::int16_t row, MouseButton button);
    void lvAccounts_ItemCheck(std::int16_t row, bool checked);
    MainAction lvAccounts_DblClick();

    // Starts the selected account; true when it started.
    bool cmdConnection_Click();
    MainAction cmdNewAccounts_Click();
    // Finds the help file (HelpFile) into HelpPath and asks for it to be opened; when there is
    // none, says so with the path it looked at last ("找不到帮助文件：" and the path).
    MainAction cmdHelp_Click(std::u16string_view programFolder, std::u16string_view windir);
    std::u16string HelpPath;
    MainAction cmdModify_Click();
    MainAction cmdRemove_Click();
    MainAction cmdUp_Click();
    MainAction cmdDown_Click();
    MainAction cmdAdvanced_Click();
    MainAction cmdOption_Click();
    // One step of the slide; false once the panels have arrived (cmdOption is on again).
    bool SlideStep();
    MainAction cmdCancel_Click();
    // The close sequence. Every change is on disk already; true when the program may end: no
    // commit failed since the last that succeeded, or the user chose to end after one did
    // ("保存账号文件失败：" and the reason, "是否仍然退出？").
    bool QueryClose();

    // A right click on the window's background; a button pressed on the tray icon. While a
    // dialog of the window is up (`open`), the tray's menu waits for it, as the window's own
    // controls do; the left button still restores the window, closing that dialog
    // (RestoreCloses).
    MainAction Form_MouseDown(MouseButton button);
    MainAction stMinSysTray_MouseDown(MouseButton button, MainDialog open = MainDialog::kNone);

    // The account menu's items (on the selected row) and the tool menu's.
    bool mnuConnection_Click() { return cmdConnection_Click(); }
    MainAction mnuNewAccounts_Click() { return MainCommand::kOpenEditor; }
    void mnuSaveRDP_Click();
    void mnuDelRDP_Click();
    MainAction mnuRemove_Click() { return cmdRemove_Click(); }
    MainAction mnuUpMove_Click() { return cmdUp_Click(); }
    MainAction mnuDownMove_Click() { return cmdDown_Click(); }
    MainAction mnuAttribute_Click();
    MainAction mnuMinimize_Click() { return MainCommand::kMinimizeToTray; }
    MainAction mnuMaximize_Click() { return MainCommand::kRestore; }
    MainAction mnuAdvanced_Click() { return MainCommand::kOpenAdvanced; }
    MainAction mnuTools_Click() { return MainCommand::kOpenEncryption; }
    MainAction mnuHomePage_Click() { return MainCommand::kOpenHomePage; }
    MainAction mnuAbout_Click() { return MainCommand::kOpenAbout; }
    MainAction mnuExit_Click();
    // The tray's "最近连接" items, by their place in menu.RecentItems: the account, where the
    // store has it now, starts as 连接 starts it; true when it started.
    bool mnuRecent_Click(std::size_t item);
    MainAction mnuFindAccount_Click() { return MainCommand::kRestoreAndFind; }

    // A Remote Desktop client failed (LaunchHost::clientFailed): the text is shown in a message
    // box while the window is up, as a tray message while the program is in the tray.
    MainAction ClientFailed(const std::u16string& text, bool inTray);
    std::u16string Failure;

    // Files dropped on the window: imported in one commit (ImportDroppedFiles); the window
    // rebuilds its list and shows DropReport.
    MainAction Form_DragDrop(const std::vector<std::u16string>& files);
    ImportMessage DropReport;

    // The folder bare file names of the encryption window resolve into: the one that holds
    // Profiles, so beside the program for a copy of its own, in the user's data folder when the
    // program is installed (and its own folder is not the user's to write).
    std::u16string DataFolder() const;

    // Whether a minimise hides the window into the notification area: with IsMinSysTray on,
    // and only when the notification area can show the icon (else the window would be lost).
    bool HidesToTray(bool trayAvailable) const;

  private:
    // The selected account kept selected where the store now has it, after a read.
    void FollowReload();
    // Commits `apply` on the account shown at `row`, where the file now has it
    // (clsAccounts::CommitOn); tells the user when it did not save.
    CommitResult CommitOn(std::int16_t row,
                          const std::function<void(clsAccounts&, std::int16_t)>& apply);
    // Moves the selected account one place up (-1) or down (1), where the file now has it.
    void Move(int direction);
    bool HasSelection() const;
    void ApplySelection();
    bool AnyChecked() const;

    LaunchHost& host_;
    clsAccounts& store_;
    Prompt& prompt_;
    bool sliding_ = false;
    bool toolsShown_ = false;  // the tools panel is out (cmdOption reads "选项(&O) <<")
    int slideDirection_ = 0;
    std::uint64_t listGeneration_ = 0;
    std::optional<AccountIdentity> selected_;  // the selected row's account
};

// The buttons the window copies from the model after every handler, by their names: the Qt
// form's object names, and the Win32 dialog's control ids after "IDC_".
using MainButton = NamedControl<frmMainModel, ControlState>;
inline constexpr std::array<MainButton, 11> kMainButtons = {{
    {"cmdConnection", &frmMainModel::cmdConnection},
    {"cmdNewAccounts", &frmMainModel::cmdNewAccounts},
    {"cmdModify", &frmMainModel::cmdModify},
    {"cmdRemove", &frmMainModel::cmdRemove},
    {"cmdUp", &frmMainModel::cmdUp},
    {"cmdDown", &frmMainModel::cmdDown},
    {"cmdHelp", &frmMainModel::cmdHelp},
    {"cmdAbout", &frmMainModel::cmdAbout},
    {"cmdCancel", &frmMainModel::cmdCancel},
    {"cmdAdvanced", &frmMainModel::cmdAdvanced},
    {"cmdOption", &frmMainModel::cmdOption},
}};

}  // namespace quillona::forms
