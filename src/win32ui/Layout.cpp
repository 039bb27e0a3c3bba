// SPDX-License-Identifier: GPL-3.0-or-later
#include "win32ui/Layout.h"

#include <commctrl.h>

#include <algorithm>

namespace quillona::win32ui {
namespace {

// The DPI a window was last laid out for, when a WM_DPICHANGED came.
constexpr wchar_t kDpiProp[] = L"Quillona.Dpi";
// The DPI the dialog's own font (the resource's, WM_GETFONT) was made for.
constexpr wchar_t kMadeDpiProp[] = L"Quillona.MadeDpi";
// The font the face made for the window's DPI, deleted with the window.
constexpr wchar_t kFontProp[] = L"Quillona.Font";

// Class names are compared without case; a name longer than the buffer is cut and so matches none
// of the names asked for here.
bool IsClass(HWND window, const wchar_t* name) {
    wchar_t found[64] = {};
    GetClassNameW(window, found, 64);
    return lstrcmpiW(found, name) == 0;
}

UINT SystemDpi(HWND window) {
    // GetDpiForWindow came with Windows 10 (1607); the face also runs on older ones.
    using GetDpiForWindowFn = UINT(WINAPI*)(HWND);
    // Looked up once per process; a null result means this Windows lacks the function.
    static const auto getDpiForWindow = reinterpret_cast<GetDpiForWindowFn>(reinterpret_cast<void*>(
        GetProcAddress(GetModuleHandleW(L"user32.dll"), "GetDpiForWindow")));
    if (getDpiForWindow != nullptr) {
        if (const UINT dpi = getDpiForWindow(window); dpi != 0) {
            return dpi;
        }
    }
    // Without it, or when it answers 0, the screen's vertical DPI is used, and 96 when that is not
    // positive.
    HDC dc = GetDC(window);
    const int dpi = GetDeviceCaps(dc, LOGPIXELSY);
    ReleaseDC(window, dc);
    return dpi > 0 ? static_cast<UINT>(dpi) : 96;
}

void ScaleColumns(HWND list, int from, int to) {
    const auto header = reinterpret_cast<HWND>(SendMessageW(list, LVM_GETHEADER, 0, 0));
    const int columns = header != nullptr ? Header_GetItemCount(header) : 0;
    for (int i = 0; i < columns; ++i) {
        // Each width is scaled by to/from: a 100-pixel column going from 96 to 144 DPI becomes
        // 150.
        ListView_SetColumnWidth(list, i, MulDiv(ListView_GetColumnWidth(list, i), to, from));
    }
}

// Every control of `parent`, and of its child dialogs, takes `font` and its place scaled.
void ScaleControls(HWND parent, int from, int to, HFONT font) {
    for (HWND child = GetWindow(parent, GW_CHILD); child != nullptr;
         child = GetWindow(child, GW_HWNDNEXT)) {
        RECT r;
        GetWindowRect(child, &r);
        const bool combo = IsClass(child, WC_COMBOBOXW);
        if (combo) {
            // A drop-down list's height is the height of its open list: the box itself follows
            // its font.
            RECT dropped;
            // The rectangle is stretched to the open list's bottom, so the drop-down height the
            // control keeps is scaled too.
            if (SendMessageW(child, CB_GETDROPPEDCONTROLRECT, 0,
                             reinterpret_cast<LPARAM>(&dropped))) {
                r.bottom = std::max(r.bottom, dropped.bottom);
            }
        }
        MapWindowPoints(nullptr, parent, reinterpret_cast<POINT*>(&r), 2);
        const RECT s = ScaleRect(r, from, to);
        // FALSE asks for no redraw here; FollowDpi redraws the whole window once at the end.
        SendMessageW(child, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
        SetWindowPos(child, nullptr, s.left, s.top, s.right - s.left, s.bottom - s.top,
                     SWP_NOZORDER | SWP_NOACTIVATE);
        if (IsClass(child, WC_LISTVIEWW)) {
            ScaleColumns(child, from, to);
        } else if (IsClass(child, L"#32770")) {
            ScaleControls(child, from, to, font);
        }
    }
}

}  // namespace

void AnchorLayout::Capture(HWND parent, std::span<const Anchor> anchors) {
    entries_.clear();
    RECT client;
    GetClientRect(parent, &client);
    base_ = {client.right, client.bottom};
    for (const Anchor& anchor : anchors) {
        HWND control = GetDlgItem(parent, anchor.id);
        if (control == nullptr) {
            continue;
        }
        RECT place;
        GetWindowRect(control, &place);
        MapWindowPoints(nullptr, parent, reinterpret_cast<POINT*>(&place), 2);
        entries_.push_back({anchor.id, anchor.edges, place});
    }
}

void AnchorLayout::Scale(int from, int to) {
    // MulDiv rounds to the nearest: a base width of 401 going from 96 to 144 DPI becomes 602
    // (601.5 rounded).
    base_ = {MulDiv(base_.cx, to, from), MulDiv(base_.cy, to, from)};
    for (Entry& entry : entries_) {
        entry.place = ScaleRect(entry.place, from, to);
    }
}

void AnchorLayout::Apply(HWND parent, int width, int height) const {
    // Growth against the base: with a base width of 400 and a new width of 500, dx is 100, so a
    // kMovesRight control at 300..380 goes to 400..480 and a kGrowsWide one at 10..380 stretches
    // to 10..480; shrinking gives negative deltas.
    const int dx = width - base_.cx;
    const int dy = height - base_.cy;
    // All moves are batched into one repaint; when no batch can be had the handle is null and each
    // control is moved at once.
    HDWP moves = BeginDeferWindowPos(static_cast<int>(entries_.size()));
    for (const Entry& entry : entries_) {
        RECT r = entry.place;
        r.left += (entry.edges & kLeftFollows) != 0 ? dx : 0;
        r.right += (entry.edges & kRightFollows) != 0 ? dx : 0;
        r.top += (entry.edges & kTopFollows) != 0 ? dy : 0;
        r.bottom += (entry.edges & kBottomFollows) != 0 ? dy : 0;
        HWND control = GetDlgItem(parent, entry.id);
        const UINT flags = SWP_NOZORDER | SWP_NOACTIVATE | SWP_NOCOPYBITS;
        if (moves != nullptr) {
            moves = DeferWindowPos(moves, control, nullptr, r.left, r.top, r.right - r.left,
                                   r.bottom - r.top, flags);
        } else {
            SetWindowPos(control, nullptr, r.left, r.top, r.right - r.left, r.bottom - r.top,
                         flags);
        }
    }
    if (moves != nullptr) {
        EndDeferWindowPos(moves);
    }
}

RECT ScaleRect(const RECT& r, int from, int to) {
    return {MulDiv(r.left, to, from), MulDiv(r.top, to, from), MulDiv(r.right, to, from),
            MulDiv(r.bottom, to, from)};
}

UINT WindowDpi(HWND window) {
    // The DPI is kept as the property's handle value itself; FollowDpi never stores 0, so a
    // missing property means no WM_DPICHANGED has come yet.
    if (HANDLE dpi = GetPropW(window, kDpiProp)) {
        return static_cast<UINT>(reinterpret_cast<UINT_PTR>(dpi));
    }
    return SystemDpi(window);
}

void FollowDpi(HWND dialog, UINT dpi, const RECT& suggested) {
    // The DPI the controls stand at now, read before anything changes; a dpi of 0 changes nothing.
    const UINT from = WindowDpi(dialog);
    if (dpi == 0) {
        return;
    }
    // Recorded only at the first change, while the layout DPI is still the one the dialog was made
    // at; the dialog itself is never sent WM_SETFONT here, so WM_GETFONT keeps returning the
    // resource's font.
    if (GetPropW(dialog, kMadeDpiProp) == nullptr) {
        SetPropW(dialog, kMadeDpiProp, reinterpret_cast<HANDLE>(static_cast<UINT_PTR>(from)));
    }
    const auto madeDpi =
        static_cast<int>(reinterpret_cast<UINT_PTR>(GetPropW(dialog, kMadeDpiProp)));

    // The dialog's font, from the one it was made with, to the new DPI.
    auto made = reinterpret_cast<HFONT>(SendMessageW(dialog, WM_GETFONT, 0, 0));
    LOGFONTW description{};
    GetObjectW(made != nullptr ? static_cast<HGDIOBJ>(made) : GetStockObject(DEFAULT_GUI_FONT),
               sizeof description, &description);
    // Scaled from the made font each time, so rounding does not pile up over changes: a height of
    // -12 at 96 DPI becomes -18 at 144.
    description.lfHeight = MulDiv(description.lfHeight, static_cast<int>(dpi), madeDpi);
    description.lfWidth = MulDiv(description.lfWidth, static_cast<int>(dpi), madeDpi);
    HFONT font = CreateFontIndirectW(&description);

    ScaleControls(dialog, static_cast<int>(from), static_cast<int>(dpi), font);
    if (auto previous = reinterpret_cast<HFONT>(GetPropW(dialog, kFontProp))) {
        DeleteObject(previous);  // no control uses it any more
    }
    SetPropW(dialog, kFontProp, font);
    SetPropW(dialog, kDpiProp, reinterpret_cast<HANDLE>(static_cast<UINT_PTR>(dpi)));
    // The window takes the system's suggested rectangle rather than a size scaled here.
    SetWindowPos(dialog, nullptr, suggested.left, suggested.top, suggested.right - suggested.left,
                 suggested.bottom - suggested.top, SWP_NOZORDER | SWP_NOACTIVATE);
    RedrawWindow(dialog, nullptr, nullptr,
                 RDW_ERASE | RDW_FRAME | RDW_INVALIDATE | RDW_ALLCHILDREN);
}

INT_PTR DialogDefaults(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case WM_DPICHANGED:
            FollowDpi(dialog, HIWORD(wParam), *reinterpret_cast<const RECT*>(lParam));
            // The message's result goes through DWLP_MSGRESULT; TRUE tells the dialog manager the
            // message was handled.
            SetWindowLongPtrW(dialog, DWLP_MSGRESULT, 0);
            return TRUE;
        case WM_NCDESTROY:
            // The last message the window gets: the font made for it and the DPI properties go
            // with it.
            if (auto font = reinterpret_cast<HFONT>(RemovePropW(dialog, kFontProp))) {
                DeleteObject(font);
            }
            RemovePropW(dialog, kDpiProp);
            RemovePropW(dialog, kMadeDpiProp);
            return FALSE;
        default:
            return FALSE;
    }
}

}  // namespace quillona::win32ui
