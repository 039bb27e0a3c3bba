// SPDX-License-Identifier: GPL-3.0-or-later
// The main window over its form model: a dialog holding the list panel (Frame1: the report-view
// list and the button column) and the tools panel (Frame2), the bottom buttons, the popup menus
// and the tray icon. Every handler passes to the model; the window then shows what the model
// holds and does what it asks.
#pragma once

#include "win32ui/Win.h"

#include <commctrl.h>
#include <shellapi.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "crypto/clsAES.h"
#include "forms/FilePicker.h"
#include "forms/frmMainModel.h"
#include "win32ui/DialogProc.h"
#include "win32ui/Layout.h"
#include "win32ui/ToolsPanel.h"
#include "win32ui/Win32FileDialog.h"
#include "win32ui/cSysTray.h"
#include "win32ui/frmMenu.h"

namespace quillona::win32ui {

class frmFind;

class frmMain {
  public:
    // `programFolder` is where the help file is looked for.
    frmMain(LaunchHost& host, Prompt& prompt, std::u16string programFolder);
    ~frmMain();
    frmMain(const frmMain&) = delete;
    frmMain& operator=(const frmMain&) = delete;

    HWND hwnd() const { return window_; }
    // A control of the window or of either panel, by its id.
    HWND Control(int id) const;
    HWND ListPanel() const { return listPanel_; }
    HWND ToolsPanelWindow() const { return tools_->hwnd(); }
    HICON Icon() const { return icon_; }

    // Rebuilds the list with `select` as its selected row (row 1 unless told; 0: none).
    void RefreshAccounts(std::int16_t select = 1);
    void RefreshForm();
    // Shows the window with the focus on the connect button when it is on, else on new.
    void ShowAndFocus();
    // Closes the window, which runs the close sequence.
    void ExitForm();
    // Ends the program at once, after a save done elsewhere.
    void EndProgram();
    void Restore();
    void MinimizeToTray();
    // Opens the find box (made the first time), or brings it forward.
    void OpenFind();
    frmFind* findBox() const { return find_.get(); }

    // What the message loop offers the window before dispatching a message: the keys of the
    // find box and of the window (Ctrl+F, F3, Shift+F3), then the dialog keys of the find box
    // and of the window. True when the message was taken.
    bool DialogMessage(MSG& message);

    // Accounts.dat is shared with quillona-cli and other machines: what they change shows here.
    // The change notification of the Profiles folder, which the message loop waits on beside
    // the messages (nullptr while the folder cannot be watched); FolderChanged once it is
    // signalled.
    HANDLE FolderChange() const { return folderChange_; }
    void FolderChanged();
    // Reads Accounts.dat again when it changed on disk, and shows it: the folder's notification
    // once the folder has been quiet a moment, a timer while the window is shown, and a restore
    // from the tray call it.
    void CheckAccountsFile();

    forms::frmMainModel& model() { return model_; }
    frmMenu& menus() { return menu_; }
    cSysTray& stMinSysTray() { return tray_; }
    ToolsPanel& toolsPanel() { return *tools_; }

    // Ends the program's message loop; by default PostQuitMessage(0).
    std::function<void()> Quit = [] { PostQuitMessage(0); };
    // The session is ending (WM_ENDSESSION): the process ends soon after the window answers,
    // without its message loop running to the end; what the program does at its end is done
    // here, before the window ends the program.
    std::function<void()> SessionEnding;
    // The picker the settings and the encryption window use: by default the operating system's file
    // dialogs through DialogFilePicker; tests give their own.
    void SetFilePicker(forms::FilePicker& picker) { filePicker_ = &picker; }
    Win32FileDialog& fileDialog() { return fileDialog_; }
    // A later start of the program knocked (KnockMessage): bring the program forward.
    std::function<void()> Knocked;
    static UINT KnockMessage();

  private:
    friend INT_PTR CALLBACK DialogProc<frmMain>(HWND, UINT, WPARAM, LPARAM);
    static INT_PTR CALLBACK PanelProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);
    static LRESULT CALLBACK ListProc(HWND list, UINT message, WPARAM wParam, LPARAM lParam,
                                     UINT_PTR id, DWORD_PTR data);
    INT_PTR Message(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);
    void OnInit();
    void Command(int id);
    LRESULT Notify(const NMHDR& header);
    void Sync();
    // What the window does after a handler: rebuilds the list when the action asks, carries
    // out its command (popup menus at `at`, in screen coordinates; {-1, -1}: at the mouse),
    // then gives the list the focus when the action asks.
    void Follow(const forms::MainAction& action, POINT at = {-1, -1});
    void Do(forms::MainCommand command, POINT at);
    void SelectRow(std::int16_t row);
    // Rebuilds the list from the store, keeping where it was scrolled to.
    void Rebuild();
    // Starts watching the Profiles folder, when it is not watched yet.
    void Watch();
    std::int16_t RowAt(POINT client) const;
    // The window's controls where its size says (the anchor tables), then the panels.
    void Layout();
    // The panels where the window's size and the slide say: the list panel takes the window's
    // growth, the tools panel stays centred in the same room; the slide moves both by the
    // window's width over the model's steps. A panel out of view is hidden, and both are off
    // while they move, so that neither takes the focus or an access key then.
    void MovePanels();
    // How far the slide has gone: 0 with the list panel in view, 1 with the tools panel.
    double SlideProgress() const;
    void ShowPanel(HWND panel, bool inView);
    // The tools panel as large as its controls, so that it can be centred.
    void FitToolsPanel();
    // The address column takes the list's room beyond the title column.
    void FitColumns();
    // The list's focused row, so that the list shows where the focus is once it has it.
    void ShowListFocus();
    // The list's small pictures, `size` pixels square.
    void LoadListImages(int size);
    void DpiChanged(UINT dpi, const RECT& suggested);
    void Close();
    void OpenAdvanced();
    // The window's own keys; true when the key was one of them.
    bool KeyDown(WPARAM key);
    // Files dropped on the window: imported through the model, which then has the report shown.
    void DropFiles(HDROP drop);

    LaunchHost& host_;
    Prompt& prompt_;
    std::u16string programFolder_;
    Win32FileDialog fileDialog_;
    forms::DialogFilePicker picker_;
    forms::FilePicker* filePicker_ = &picker_;
    clsAES aes_;  // the program's block cipher object, for the encryption window
    forms::frmMainModel model_;
    frmMenu menu_;
    cSysTray tray_;
    std::unique_ptr<ToolsPanel> tools_;
    std::unique_ptr<frmFind> find_;
    HWND window_ = nullptr;
    HWND listPanel_ = nullptr;
    HWND list_ = nullptr;
    HIMAGELIST images_ = nullptr;
    HICON icon_ = nullptr;
    HICON smallIcon_ = nullptr;
    HICON trayIcon_ = nullptr;
    HBRUSH banner_ = nullptr;
    AnchorLayout layout_;        // the window's own controls
    AnchorLayout listLayout_;    // the list panel's controls
    SIZE listPanelBase_{};       // the list panel's size at the window's base size
    POINT panelHome_{};          // where the list panel stands in view, in client pixels
    SIZE minimumSize_{};         // the window's smallest size: the one the resource gives
    int addressColumn_ = 0;      // the address column's width in the resource
    bool panelsMoving_ = false;  // the slide runs
    bool poweredHover_ = false;
    bool syncing_ = false;
    bool ended_ = false;
    HANDLE folderChange_ = nullptr;
    // The store's, when the list was last rebuilt; nothing before RefreshAccounts first fills it.
    std::optional<std::uint64_t> listGeneration_;
    int revealedRow_ = -1;        // the selected row, as last scrolled into view
    bool inItemChanged_ = false;  // the list is telling of a changed item
    bool rebuildPosted_ = false;
    forms::MainDialog openDialog_ = forms::MainDialog::kNone;  // for Restore
};

}  // namespace quillona::win32ui
