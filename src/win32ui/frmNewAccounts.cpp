// SPDX-License-Identifier: GPL-3.0-or-later
#include "win32ui/frmNewAccounts.h"

#include <commctrl.h>

#include <algorithm>
#include <string_view>

#include "win32ui/ControlIds.h"
#include "win32ui/DialogProc.h"
#include "win32ui/Keyboard.h"
#include "win32ui/Text.h"
#include "win32ui/WindowServices.h"
#include "win32ui/resource.h"

namespace quillona::win32ui {
namespace {

using forms::frmNewAccountsModel;

static_assert(EveryControlHasId(kEditorControls, forms::kEditorTextBoxes),
              "a box of forms::kEditorTextBoxes has no control id in ControlIds.h");
static_assert(EveryControlHasId(kEditorControls, forms::kEditorLists),
              "a list of forms::kEditorLists has no control id in ControlIds.h");
static_assert(EveryControlHasId(kEditorControls, forms::kEditorCheckBoxes),
              "a check box of forms::kEditorCheckBoxes has no control id in ControlIds.h");
static_assert(EveryControlHasId(kEditorControls, forms::kEditorLabels),
              "a label of forms::kEditorLabels has no control id in ControlIds.h");

// The control id of the editor's control called `name` in the model's tables.
constexpr int Id(std::string_view name) {
    return ControlId(kEditorControls, name);
}

// The size boxes drop a typed character the model does not accept as the key is pressed, so
// that the rest of what is typed lands where the caret is. Control characters (Backspace, the
// clipboard's Ctrl keys) pass: what a paste brings in is filtered on the change.
LRESULT CALLBACK SizeBoxProc(HWND box, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR,
                             DWORD_PTR) {
    if (message == WM_CHAR && wParam >= 0x20 &&
        !frmNewAccountsModel::SizeBoxKeyAccepted(static_cast<char16_t>(wParam))) {
        return 0;
    }
    return DefSubclassProc(box, message, wParam, lParam);
}

struct Editor {
    const EditorRequest& request;
    frmNewAccountsModel model;
    HWND dialog = nullptr;
    bool showing = false;
    bool activated = false;

    void Take() {
        for (const auto& [name, box] : forms::kEditorTextBoxes) {
            (model.*box).Text = GetText(GetDlgItem(dialog, Id(name)));
        }
        for (const auto& [name, check] : forms::kEditorCheckBoxes) {
            (model.*check).Value = IsDlgButtonChecked(dialog, Id(name)) == BST_CHECKED;
        }
        for (const auto& [name, list] : forms::kEditorLists) {
            if ((model.*list).Locked) {
                continue;  // what a locked list shows is the model's, whatever reached it
            }
            (model.*list).ListIndex =
                static_cast<int>(SendDlgItemMessageW(dialog, Id(name), CB_GETCURSEL, 0, 0));
        }
    }

    void Show() {
        showing = true;
        SyncText(dialog, model.Caption);
        for (const auto& [name, box] : forms::kEditorTextBoxes) {
            HWND control = GetDlgItem(dialog, Id(name));
            SyncText(control, (model.*box).Text);
            EnableWindow(control, (model.*box).Enabled);
            ShowWindow(control, (model.*box).Visible ? SW_SHOWNA : SW_HIDE);
        }
        for (const auto& [name, check] : forms::kEditorCheckBoxes) {
            const int id = Id(name);
            HWND control = GetDlgItem(dialog, id);
            CheckDlgButton(dialog, id, (model.*check).Value ? BST_CHECKED : BST_UNCHECKED);
            EnableWindow(control, (model.*check).Enabled);
            ShowWindow(control, (model.*check).Visible ? SW_SHOWNA : SW_HIDE);
            if (!(model.*check).Caption.empty()) {
                SyncText(control, (model.*check).Caption);
            }
        }
        // A locked list (the type of an account being modified) shows its entry, turned off.
        for (const auto& [name, list] : forms::kEditorLists) {
            const int id = Id(name);
            SendDlgItemMessageW(dialog, id, CB_SETCURSEL,
                                static_cast<WPARAM>((model.*list).ListIndex), 0);
            EnableWindow(GetDlgItem(dialog, id), (model.*list).Enabled && !(model.*list).Locked);
        }
        for (const auto& [name, label] : forms::kEditorLabels) {
            HWND control = GetDlgItem(dialog, Id(name));
            if (!(model.*label).Caption.empty()) {
                SyncText(control, (model.*label).Caption);
            }
            EnableWindow(control, (model.*label).Enabled);
            ShowWindow(control, (model.*label).Visible ? SW_SHOWNA : SW_HIDE);
        }
        FollowBoxes(dialog);  // a label whose box is off gives up its access key
        showing = false;
    }

    void Init() {
        for (const auto& entry : forms::kLinkTypes) {
            SendDlgItemMessageW(dialog, IDC_cmLinkType, CB_ADDSTRING, 0,
                                reinterpret_cast<LPARAM>(W(entry).c_str()));
        }
        for (const auto& entry : forms::kAuthentications) {
            SendDlgItemMessageW(dialog, IDC_cbAuthentication, CB_ADDSTRING, 0,
                                reinterpret_cast<LPARAM>(W(entry).c_str()));
        }
        if (request.icon != nullptr) {
            SendMessageW(dialog, WM_SETICON, ICON_BIG, reinterpret_cast<LPARAM>(request.icon));
        }
        // Both faces mask a password with "*", not the common control's own mark.
        SendDlgItemMessageW(dialog, IDC_txtEdPassword, EM_SETPASSWORDCHAR, L'*', 0);
        for (const int id : {IDC_txtDesktopWidth, IDC_txtDesktopHeight}) {
            SetWindowSubclass(GetDlgItem(dialog, id), &SizeBoxProc, 1, 0);
        }
        model.Form_Load();
        if (request.position > 0) {
            model.FillFromAccount(request.position);
        }
        if (model.TopMost) {
            SetWindowTopMost(dialog, true);
        }
        Show();
    }

    // The first activation gives the focus where the model says.
    void Activate() {
        if (activated) {
            return;
        }
        activated = true;
        model.Form_Activate();
        Show();
        if (model.Focus != forms::EditorFocus::kNone) {
            HWND box =
                GetDlgItem(dialog, model.Focus == forms::EditorFocus::kTitle ? IDC_txtTitle
                                                                             : IDC_txtEdPassword);
            SetFocus(box);
            SendMessageW(box, EM_SETSEL, model.SelectAll ? 0 : static_cast<WPARAM>(-1), -1);
        }
    }

    // A size box changed: the model keeps its digits, and the caret stays after the digits
    // that were before it.
    void SizeBoxChanged(int id) {
        HWND box = GetDlgItem(dialog, id);
        DWORD caret = 0;
        SendMessageW(box, EM_GETSEL, 0, reinterpret_cast<LPARAM>(&caret));
        const std::u16string typed = GetText(box);
        Take();
        if (id == IDC_txtDesktopWidth) {
            model.txtDesktopWidth_Change();
        } else {
            model.txtDesktopHeight_Change();
        }
        Show();
        if (GetText(box) != typed) {
            const auto at = static_cast<WPARAM>(
                frmNewAccountsModel::SizeBoxText(std::u16string_view(typed).substr(
                                                     0, std::min<std::size_t>(caret, typed.size())))
                    .size());
            SendMessageW(box, EM_SETSEL, at, static_cast<LPARAM>(at));
        }
    }

    INT_PTR Command(int id, int code) {
        if (showing) {
            return FALSE;
        }
        switch (id) {
            case IDC_cmLinkType:
                if (code == CBN_SELCHANGE && model.cmLinkType.Locked) {
                    Show();  // a locked type is put back, whatever moved the list
                } else if (code == CBN_SELCHANGE) {
                    Take();
                    model.cmLinkType_Click();
                    Show();
                }
                return TRUE;
            case IDC_chkScreen:
                if (code == BN_CLICKED) {
                    Take();
                    model.chkScreen_Click();
                    Show();
                }
                return TRUE;
            case IDC_txtDesktopWidth:
            case IDC_txtDesktopHeight:
                if (code == EN_CHANGE) {
                    SizeBoxChanged(id);
                }
                return TRUE;
            case IDC_txtEdPassword:
                if (code == EN_SETFOCUS) {
                    Take();
                    model.txtPassword_GotFocus();
                    Show();
                }
                return TRUE;
            case IDC_cmdEdOK:
            case IDOK:
                Take();
                if (model.cmdOK_Click(request.prompt, request.clock)) {
                    EndDialog(dialog, IDOK);
                }
                return TRUE;
            case IDC_cmdEdCancel:
            case IDCANCEL:
                EndDialog(dialog, IDCANCEL);
                return TRUE;
            default:
                return FALSE;
        }
    }

    INT_PTR Message(HWND window, UINT message, WPARAM wParam, LPARAM) {
        switch (message) {
            case WM_INITDIALOG:
                dialog = window;
                Init();
                // The type list is locked and the focus given before the dialog manager would
                // give it to the first control, which is that list.
                Activate();
                DialogShown(window, IDD_EDITOR);
                return FALSE;
            case WM_ACTIVATE:
                if (LOWORD(wParam) != WA_INACTIVE) {
                    Activate();
                }
                return FALSE;
            case WM_COMMAND:
                return Command(LOWORD(wParam), HIWORD(wParam));
            default:
                return FALSE;
        }
    }
};

}  // namespace

std::optional<std::int16_t> ShowEditor(HWND owner, const EditorRequest& request) {
    Editor editor{request, frmNewAccountsModel(request.store)};
    if (DialogBoxParamW(Instance(), MAKEINTRESOURCEW(IDD_EDITOR), owner, &DialogProc<Editor>,
                        reinterpret_cast<LPARAM>(&editor)) != IDOK) {
        return std::nullopt;
    }
    return editor.model.SavedPosition;
}

}  // namespace quillona::win32ui
