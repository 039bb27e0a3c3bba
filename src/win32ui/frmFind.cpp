// SPDX-License-Identifier: GPL-3.0-or-later
#include "win32ui/frmFind.h"

#include <utility>

#include "win32ui/Text.h"
#include "win32ui/WindowServices.h"
#include "win32ui/resource.h"

namespace quillona::win32ui {

// Passes `this` through the creation parameter so that DialogProc can route the dialog's messages
// to Message; WM_INITDIALOG arrives inside this call, so window_ is already set before the
// assignment here.
frmFind::frmFind(forms::frmMainModel& main, const clsAccounts& store, Prompt& prompt,
                 std::function<void()> selected, HWND owner)
    : model_(main, store, prompt), selected_(std::move(selected)) {
    window_ = CreateDialogParamW(Instance(), MAKEINTRESOURCEW(IDD_FIND), owner,
                                 &DialogProc<frmFind>, reinterpret_cast<LPARAM>(this));
}

frmFind::~frmFind() {
    // The box is owned by `owner`, and Windows destroys owned windows with their owner, so the
    // handle may already be gone.
    if (IsWindow(window_)) {
        DestroyWindow(window_);
    }
}

void frmFind::Open() {
    ShowWindow(window_, SW_SHOW);
    SetForegroundWindow(window_);
    HWND box = GetDlgItem(window_, IDC_txtFind);
    SetFocus(box);
    // Selects the whole text, so that typing replaces the last search.
    SendMessageW(box, EM_SETSEL, 0, -1);
}

void frmFind::Sync() {
    // While this is set, Message ignores WM_COMMAND, so the notifications raised by these text and
    // enable changes never reach the model.
    syncing_ = true;
    SyncText(window_, model_.Caption);
    for (const auto& [id, state] : {std::pair{IDC_cmdFindNext, &model_.cmdFindNext},
                                    std::pair{IDC_cmdFindPrevious, &model_.cmdFindPrevious}}) {
        HWND button = GetDlgItem(window_, id);
        SyncText(button, state->Caption);
        EnableWindow(button, state->Enabled);
    }
    SyncText(GetDlgItem(window_, IDC_lblFindStatus), model_.lblStatus.Caption);
    syncing_ = false;
}

void frmFind::txtFind_Change() {
    // The model reads its own copy of the text, so the box's text is copied in before its change
    // handler runs.
    model_.txtFind.Text = GetText(GetDlgItem(window_, IDC_txtFind));
    model_.txtFind_Change();
    Sync();
    // Runs after Sync, so the main window shows the selection the model has just moved.
    selected_();
}

void frmFind::cmdFindNext_Click() {
    model_.cmdFindNext_Click();
    Sync();
    selected_();
}

void frmFind::cmdFindPrevious_Click() {
    model_.cmdFindPrevious_Click();
    Sync();
    selected_();
}

bool frmFind::KeyDown(WPARAM key) {
    // GetKeyState's high bit, which makes the value negative, means the key is down.
    const bool shift = GetKeyState(VK_SHIFT) < 0;
    switch (key) {
        case VK_RETURN:
            // Ctrl+Enter starts the account found, as 连接 does.
            if (GetKeyState(VK_CONTROL) < 0) {
                model_.StartFound();
                Sync();
                selected_();
                return true;
            }
            // Enter presses the default button, 查找下一个, wherever the focus is in the box.
            if (model_.cmdFindNext.Enabled) {
                cmdFindNext_Click();
            }
            return true;
        case VK_F3:
            // A disabled direction does nothing, but the key is still reported as handled.
            if (shift ? model_.cmdFindPrevious.Enabled : model_.cmdFindNext.Enabled) {
                shift ? cmdFindPrevious_Click() : cmdFindNext_Click();
            }
            return true;
        default:
            // Any other key goes on to the dialog manager.
            return false;
    }
}

INT_PTR frmFind::Message(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case WM_INITDIALOG:
            window_ = dialog;
            model_.Form_Load();
            Sync();
            DialogShown(dialog, IDD_FIND);
            return TRUE;
        case WM_COMMAND:
            // A command raised by Sync's own changes is left to the default handling.
            if (syncing_) {
                return FALSE;
            }
            switch (LOWORD(wParam)) {
                case IDC_txtFind:
                    if (HIWORD(wParam) == EN_CHANGE) {
                        txtFind_Change();
                    }
                    return TRUE;
                case IDC_cmdFindNext:
                // IDOK is what the dialog manager sends for Enter when KeyDown did not take it.
                case IDOK:
                    cmdFindNext_Click();
                    return TRUE;
                case IDC_cmdFindPrevious:
                    cmdFindPrevious_Click();
                    return TRUE;
                case IDC_cmdFindCancel:
                case IDCANCEL:
                    ShowWindow(dialog, SW_HIDE);  // kept, with its text, for the next Ctrl+F
                    return TRUE;
                default:
                    return FALSE;
            }
        case WM_CTLCOLORSTATIC: {
            // The status in red, the line of keys in the grey of secondary text.
            const int id = GetDlgCtrlID(reinterpret_cast<HWND>(lParam));
            // Every other static keeps the default colours, because FALSE is returned for it.
            if (id != IDC_lblFindStatus && id != IDC_FindLabel2) {
                return FALSE;
            }
            const auto dc = reinterpret_cast<HDC>(wParam);
            SetTextColor(dc,
                         id == IDC_lblFindStatus ? RGB(192, 0, 0) : GetSysColor(COLOR_GRAYTEXT));
            SetBkMode(dc, TRANSPARENT);
            // The returned brush paints the label's background, and the transparent mode draws the
            // text over it without a box of its own.
            return reinterpret_cast<INT_PTR>(GetSysColorBrush(COLOR_BTNFACE));
        }
        default:
            return FALSE;
    }
}

}  // namespace quillona::win32ui
