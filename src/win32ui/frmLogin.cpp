// SPDX-License-Identifier: GPL-3.0-or-later
#include "win32ui/frmLogin.h"

#include "win32ui/Text.h"
#include "win32ui/WindowServices.h"
#include "win32ui/resource.h"

namespace quillona::win32ui {

frmLogin::frmLogin(const Settings& settings, Prompt& prompt, HICON icon)
    : model_(settings), prompt_(prompt), icon_(icon) {
    window_ = CreateDialogParamW(Instance(), MAKEINTRESOURCEW(IDD_LOGIN), nullptr,
                                 &DialogProc<frmLogin>, reinterpret_cast<LPARAM>(this));
}

frmLogin::~frmLogin() {
    if (window_ != nullptr) {
        DestroyWindow(window_);
    }
}

void frmLogin::Show() {
    ShowWindow(window_, SW_SHOW);
    SetForegroundWindow(window_);
    SetFocus(GetDlgItem(window_, IDC_txtPassword));
}

void frmLogin::cmdOK_Click() {
    HWND box = GetDlgItem(window_, IDC_txtPassword);
    model_.txtPassword = GetText(box);
    if (model_.cmdOK_Click(prompt_)) {
        ShowWindow(window_, SW_HIDE);
        if (Opened) {
            Opened();
        }
        return;
    }
    SendMessageW(box, EM_SETSEL, model_.txtPasswordSelStart,
                 static_cast<LPARAM>(model_.txtPasswordSelStart + model_.txtPasswordSelLength));
    SetFocus(box);
}

INT_PTR frmLogin::Message(HWND dialog, UINT message, WPARAM wParam, LPARAM) {
    switch (message) {
        case WM_INITDIALOG:
            window_ = dialog;
            // The separator and the close item: the title bar's close button goes with them.
            RemoveSystemMenuItems(dialog, {false, false, false, false, false, true, true});
            SendMessageW(dialog, WM_SETICON, ICON_BIG, reinterpret_cast<LPARAM>(icon_));
            SendMessageW(dialog, WM_SETICON, ICON_SMALL, reinterpret_cast<LPARAM>(icon_));
            // Both faces mask a password with "*", not the common control's own mark.
            SendDlgItemMessageW(dialog, IDC_txtPassword, EM_SETPASSWORDCHAR, L'*', 0);
            AddToolTips(dialog, {{IDC_imgHelp, forms::kGateHelp}});
            DialogShown(dialog, IDD_LOGIN);
            return TRUE;
        case WM_COMMAND:
            switch (LOWORD(wParam)) {
                case IDC_cmdOK:
                case IDOK:  // Enter in the password box does what the OK button does
                    cmdOK_Click();
                    return TRUE;
                case IDC_cmdExit:
                    if (Exit) {
                        Exit();
                    }
                    return TRUE;
                default:
                    return FALSE;
            }
        case WM_CLOSE:
            return TRUE;  // no close button: only the password or the exit button end the gate
        default:
            return FALSE;
    }
}

}  // namespace quillona::win32ui
