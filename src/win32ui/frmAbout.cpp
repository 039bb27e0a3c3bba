// SPDX-License-Identifier: GPL-3.0-or-later
#include "win32ui/frmAbout.h"

#include <algorithm>

#include "app/basMainService.h"
#include "forms/frmMainModel.h"
#include "win32ui/DialogProc.h"
#include "win32ui/Text.h"
#include "win32ui/WindowServices.h"
#include "win32ui/resource.h"

namespace quillona::win32ui {
namespace {

// Label 1 is always red. Labels 5 and 6 start green and blue and take the darker shade while the
// pointer is over them.
constexpr COLORREF kRed = RGB(255, 0, 0);
constexpr COLORREF kGreen = RGB(0, 192, 0);
constexpr COLORREF kDarkGreen = RGB(0, 128, 0);
constexpr COLORREF kBlue = RGB(0, 0, 255);
constexpr COLORREF kNavy = RGB(0, 0, 128);

// The product picture, as large as the control holds it, on the dialog's face colour: the
// picture's own transparency is blended here, as a static control draws a bitmap as it is.
HBITMAP LoadPicture(HWND control) {
    // LR_CREATEDIBSECTION keeps the pixels reachable through bmBits, so they can be blended in
    // place below.
    auto* native = static_cast<HBITMAP>(LoadImageW(Instance(), MAKEINTRESOURCEW(IDB_ABOUT),
                                                   IMAGE_BITMAP, 0, 0, LR_CREATEDIBSECTION));
    DIBSECTION dib{};
    // A picture that did not load or has no size is returned unscaled, which may be null.
    if (native == nullptr || GetObjectW(native, sizeof dib, &dib) != sizeof dib ||
        dib.dsBm.bmWidth <= 0 || dib.dsBm.bmHeight <= 0) {
        return native;
    }
    // Each 32-bit pixel is stored as blue, green, red, alpha and is blended over the face colour
    // with rounding. For example, a channel of 200 with alpha 128 over a back of 240 gives (25600
    // + 30480 + 127) / 255 = 220, and alpha then becomes 255 so the pixel is opaque.
    if (dib.dsBm.bmBitsPixel == 32 && dib.dsBm.bmBits != nullptr) {
        const COLORREF face = GetSysColor(COLOR_BTNFACE);
        // The back colour is ordered blue, green, red to match the byte order of the pixels.
        const unsigned back[3] = {GetBValue(face), GetGValue(face), GetRValue(face)};
        auto* bytes = static_cast<unsigned char*>(dib.dsBm.bmBits);
        // Rows of 32-bit pixels have no padding, so stepping four bytes over width-bytes times
        // height visits each pixel once.
        for (int i = 0; i < dib.dsBm.bmWidthBytes * dib.dsBm.bmHeight; i += 4) {
            const unsigned alpha = bytes[i + 3];
            for (int c = 0; c < 3; ++c) {
                bytes[i + c] = static_cast<unsigned char>(
                    (bytes[i + c] * alpha + back[c] * (255 - alpha) + 127) / 255);
            }
            bytes[i + 3] = 255;
        }
    }
    RECT room;
    GetClientRect(control, &room);
    // The smaller ratio keeps the aspect: a 300×200 picture in a 150×150 control gets min(0.5,
    // 0.75) = 0.5 and becomes 150×100. A control larger than the picture enlarges it.
    const double scale = std::min(static_cast<double>(room.right) / dib.dsBm.bmWidth,
                                  static_cast<double>(room.bottom) / dib.dsBm.bmHeight);
    // Both sizes are kept at least one pixel when the scale rounds them down to zero.
    const int w = std::max(1, static_cast<int>(dib.dsBm.bmWidth * scale));
    const int h = std::max(1, static_cast<int>(dib.dsBm.bmHeight * scale));
    HDC screen = GetDC(nullptr);
    HBITMAP picture = CreateCompatibleBitmap(screen, w, h);
    HDC from = CreateCompatibleDC(screen);
    HDC to = CreateCompatibleDC(screen);
    HGDIOBJ oldFrom = SelectObject(from, native);
    HGDIOBJ oldTo = SelectObject(to, picture);
    // HALFTONE gives the smoother stretch, and SetBrushOrgEx must follow it to realign the brush
    // origin.
    SetStretchBltMode(to, HALFTONE);
    SetBrushOrgEx(to, 0, 0, nullptr);
    StretchBlt(to, 0, 0, w, h, from, 0, 0, dib.dsBm.bmWidth, dib.dsBm.bmHeight, SRCCOPY);
    // The old objects go back into the DCs before the DCs are deleted, so neither bitmap is still
    // selected when freed. Only the scaled copy survives, and the caller owns it.
    SelectObject(from, oldFrom);
    SelectObject(to, oldTo);
    DeleteDC(from);
    DeleteDC(to);
    ReleaseDC(nullptr, screen);
    DeleteObject(native);
    return picture;
}

// Per-dialog state that lives on ShowAbout's stack for the whole modal loop. label5 and label6
// hold the current link colours that WM_CTLCOLORSTATIC applies.
struct AboutState {
    bool windowTop = false;
    HBITMAP picture = nullptr;
    COLORREF label5 = kGreen;
    COLORREF label6 = kBlue;

    INT_PTR Message(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);
};

// WM_SETCURSOR arrives on every mouse move, so the labels are repainted only when a colour
// actually changes; this avoids flicker.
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
            AddToolTips(dialog, {{IDC_AboutLabel5, u"论坛支持"}, {IDC_AboutLabel6, u"软件主页"}});
            picture = LoadPicture(GetDlgItem(dialog, IDC_Image1));
            // The static control shows this bitmap but does not free it; the state keeps the
            // handle so ShowAbout can delete it.
            SendDlgItemMessageW(dialog, IDC_Image1, STM_SETIMAGE, IMAGE_BITMAP,
                                reinterpret_cast<LPARAM>(picture));
            if (windowTop) {
                SetWindowTopMost(dialog, true);
            }
            // The hook runs last, so a test sees the finished dialog.
            DialogShown(dialog, IDD_ABOUT);
            return TRUE;
        }
        // Returning a brush makes the dialog paint the label's background with the face colour,
        // and TRANSPARENT keeps the text from drawing its own box. Other statics return FALSE and
        // keep the default colours.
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
                // Over a link, that link darkens and the other keeps its colour. Over the dialog's
                // own face or the frame, both return to normal. Over any other control, nothing
                // changes.
                SetColours(dialog, *this, kDarkGreen, label6);
            } else if (id == IDC_AboutLabel6) {
                SetColours(dialog, *this, label5, kNavy);
            } else if (reinterpret_cast<HWND>(wParam) == dialog || id == IDC_AboutFrame1) {
                SetColours(dialog, *this, kGreen, kBlue);
            }
            if (id == IDC_AboutLabel5 || id == IDC_AboutLabel6) {
                SetCursor(LoadCursorW(nullptr, IDC_HAND));
                // DWLP_MSGRESULT TRUE tells the system the cursor is set, so it does not put the
                // arrow back.
                SetWindowLongPtrW(dialog, DWLP_MSGRESULT, TRUE);
                return TRUE;
            }
            return FALSE;
        }
        case WM_COMMAND:
            switch (LOWORD(wParam)) {
                case IDC_cmdClose:
                case IDCANCEL:
                    // Escape and the close button both end the dialog with the same value, which
                    // ShowAbout ignores.
                    EndDialog(dialog, IDC_cmdClose);
                    return TRUE;
                // A click on a link label arrives with the label's id and opens that label's
                // address through the shell.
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

// The state reaches DialogProc through the lParam. After the modal loop returns, the picture the
// static was given is deleted here.
void ShowAbout(HWND owner, bool windowTop) {
    AboutState state;
    state.windowTop = windowTop;
    DialogBoxParamW(Instance(), MAKEINTRESOURCEW(IDD_ABOUT), owner, &DialogProc<AboutState>,
                    reinterpret_cast<LPARAM>(&state));
    if (state.picture != nullptr) {
        DeleteObject(state.picture);
    }
}

}  // namespace quillona::win32ui
