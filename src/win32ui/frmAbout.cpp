// SPDX-License-Identifier: GPL-3.0-or-later
#include "win32ui/frmAbout.h"

#include "app/basMainService.h"
#include "forms/frmMainModel.h"
#include "win32ui/DialogProc.h"
#include "win32ui/Text.h"
#include "win32ui/WindowServices.h"
#include "win32ui/resource.h"

namespace quillona::win32ui {
namespace {

constexpr COLORREF kRed = RGB(255, 0, 0);
constexpr COLORREF kGreen = RGB(0, 192, 0);
constexpr COLORREF kDarkGreen = RGB(0, 128, 0);
constexpr COLORREF kBlue = RGB(0, 0, 255);
constexpr COLORREF kNavy = RGB(0, 0, 128);

struct AboutState {
    bool windowTop = false;
    COLORREF label5 = kGreen;
    COLORREF label6 = kBlue;

    INT_PTR Message(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);
};

void SetColours(HWND dialog, AboutState& state, COLORREF label5, COLORREF label6) {
    if (state.label5 != label5 || state.label6 != label6) {
        state.label5 = label5;
        state.label6 = label6;
        InvalidateRect(GetDlgItem(dialog, IDC_AboutLabel5), nullptr, TRUE);
        InvalidateRect(GetDlgItem(dialog, IDC_AboutLabel6), nullptr, TRUE);
    }
}

INT_PTR AboutState::Message(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case WM_INITDIALOG: {
            SetText(GetDlgItem(dialog, IDC_AboutLabel5), std::u16string(u"支持:") + kSupportForum);
            SetText(GetDlgItem(dialog, IDC_AboutLabel6),
                    std::u16string(u"主页:") + forms::kHomePage);
            if (windowTop) {
                SetWindowTopMost(dialog, true);
            }
            DialogShown(dialog, IDD_ABOUT);
            return TRUE;
        }
        case WM_CTLCOLORSTATIC: {
            const int id = GetDlgCtrlID(reinterpret_cast<HWND>(lParam));
            const auto dc = reinterpret_cast<HDC>(wParam);
            if (id == IDC_AboutLabel1) {
                SetTextColor(dc, kRed);
            } else if (id == IDC_AboutLabel5) {
                SetTextColor(dc, label5);
            } else if (id == IDC_AboutLabel6) {
                SetTextColor(dc, label6);
            } else {
                return FALSE;
            }
            SetBkMode(dc, TRANSPARENT);
            return reinterpret_cast<INT_PTR>(GetSysColorBrush(COLOR_BTNFACE));
        }
        case WM_SETCURSOR: {
            const int id = GetDlgCtrlID(reinterpret_cast<HWND>(wParam));
            if (id == IDC_AboutLabel5) {
                SetColours(dialog, *this, kDarkGreen, label6);
            } else if (id == IDC_AboutLabel6) {
                SetColours(dialog, *this, label5, kNavy);
            } else if (reinterpret_cast<HWND>(wParam) == dialog || id == IDC_AboutFrame1) {
                SetColours(dialog, *this, kGreen, kBlue);
            }
            if (id == IDC_AboutLabel5 || id == IDC_AboutLabel6) {
                SetCursor(LoadCursorW(nullptr, IDC_HAND));
                SetWindowLongPtrW(dialog, DWLP_MSGRESULT, TRUE);
                return TRUE;
            }
            return FALSE;
        }
        case WM_COMMAND:
            switch (LOWORD(wParam)) {
                case IDC_cmdClose:
                case IDCANCEL:
                    EndDialog(dialog, IDC_cmdClose);
                    return TRUE;
                case IDC_AboutLabel5:
                    basMainService::OpenWithShell(kSupportForum);
                    return TRUE;
                case IDC_AboutLabel6:
                    basMainService::OpenWithShell(forms::kHomePage);
                    return TRUE;
                default:
                    return FALSE;
            }
        default:
            return FALSE;
    }
}

}  // namespace

void ShowAbout(HWND owner, bool windowTop) {
    AboutState state;
    state.windowTop = windowTop;
    DialogBoxParamW(Instance(), MAKEINTRESOURCEW(IDD_ABOUT), owner, &DialogProc<AboutState>,
                    reinterpret_cast<LPARAM>(&state));
}

}  // namespace quillona::win32ui
