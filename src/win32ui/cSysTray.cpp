// SPDX-License-Identifier: GPL-3.0-or-later
#include "win32ui/cSysTray.h"

#include <shellapi.h>

#include <algorithm>

#include "win32ui/Text.h"
#include "win32ui/WindowServices.h"

namespace quillona::win32ui {
namespace {

constexpr wchar_t kClass[] = L"QuillonaSysTray";

}  // namespace

// Registers the hidden window's class and creates one zero-sized popup window for the shell to
// send the callback message to. A second instance finds the class already registered;
// RegisterClassExW's failure is ignored and CreateWindowExW uses the existing class.
cSysTray::cSysTray() {
    WNDCLASSEXW wc{};
    wc.cbSize = sizeof wc;
    wc.lpfnWndProc = &cSysTray::Proc;
    wc.hInstance = Instance();
    wc.lpszClassName = kClass;
    RegisterClassExW(&wc);
    window_ = CreateWindowExW(0, kClass, L"", WS_POPUP, 0, 0, 0, 0, nullptr, nullptr, Instance(),
                              nullptr);
    // Proc finds the object through this pointer; until it is stored, tray messages are dropped.
    SetWindowLongPtrW(window_, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
}

cSysTray::~cSysTray() {
    // Takes the icon out of the notification area before the window it reports to goes away.
    InTray(false);
    DestroyWindow(window_);
}

bool cSysTray::Available() {
    return FindWindowW(L"Shell_TrayWnd", nullptr) != nullptr;
}

// Builds the record that every Shell_NotifyIconW call shares. Window, id and callback message
// identify the icon, and the shell reads only the members that `flags` names.
NOTIFYICONDATAW cSysTray::Record(UINT flags) const {
    NOTIFYICONDATAW data{};
    data.cbSize = sizeof data;
    data.hWnd = window_;
    data.uID = id_;
    data.uFlags = flags;
    data.uCallbackMessage = kTrayCallbackMessage;
    data.hIcon = icon_;
    const std::wstring tip = W(tip_);
    // The tip is cut to leave room for the terminating zero, which the zero-initialised record
    // already holds: with a 128-character szTip, a 200-character tip keeps its first 127.
    const std::size_t n = std::min(tip.size(), std::size(data.szTip) - 1);
    std::copy_n(tip.begin(), n, data.szTip);
    return data;
}

// inTray_ records what was asked and added_ records what the shell accepted. When NIM_ADD fails,
// inTray_ still becomes true, so writing true again does nothing until false is written.
void cSysTray::InTray(bool value) {
    if (value == inTray_) {
        return;
    }
    if (value) {
        UINT flags = NIF_MESSAGE;
        if (icon_ != nullptr) {
            flags |= NIF_ICON;
        }
        if (!tip_.empty()) {
            flags |= NIF_TIP;
        }
        NOTIFYICONDATAW data = Record(flags);
        added_ = Shell_NotifyIconW(NIM_ADD, &data) != FALSE;
    } else if (added_) {
        // Deleting needs only the window and id, so no member flags are set.
        NOTIFYICONDATAW data = Record(0);
        Shell_NotifyIconW(NIM_DELETE, &data);
        added_ = false;
    }
    inTray_ = value;
}

void cSysTray::TrayIcon(HICON icon) {
    if (icon == nullptr) {
        return;  // the previous icon stays
    }
    icon_ = icon;
    // Before the icon is added, a new icon is only stored; the later NIM_ADD carries it.
    if (added_) {
        NOTIFYICONDATAW data = Record(NIF_ICON);
        Shell_NotifyIconW(NIM_MODIFY, &data);
    }
}

void cSysTray::TrayTip(const std::u16string& tip) {
    tip_ = tip;
    if (added_) {
        NOTIFYICONDATAW data = Record(NIF_TIP);
        Shell_NotifyIconW(NIM_MODIFY, &data);
    }
}

// The callback's lParam carries the mouse message in its low word and wParam carries the icon's
// id. Middle-button and other messages fall to the default branch and raise nothing.
void cSysTray::DispatchTrayMessage(LPARAM mouseMessage, WPARAM wid) {
    const int id = static_cast<int>(wid);
    auto raise = [id](const std::function<void(int, int)>& event, int button) {
        if (event) {
            event(button, id);
        }
    };
    switch (LOWORD(mouseMessage)) {
        case WM_MOUSEMOVE:
            if (MouseMove) {
                MouseMove(id);
            }
            break;
        case WM_LBUTTONDOWN:
            raise(MouseDown, 1);
            break;
        case WM_LBUTTONUP:
            raise(MouseUp, 1);
            break;
        case WM_LBUTTONDBLCLK:
            raise(MouseDblClick, 1);
            break;
        case WM_RBUTTONDOWN:
            raise(MouseDown, 2);
            break;
        case WM_RBUTTONUP:
            raise(MouseUp, 2);
            break;
        case WM_RBUTTONDBLCLK:
            raise(MouseDblClick, 2);
            break;
        default:
            break;
    }
}

LRESULT CALLBACK cSysTray::Proc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == kTrayCallbackMessage) {
        auto* self = reinterpret_cast<cSysTray*>(GetWindowLongPtrW(window, GWLP_USERDATA));
        if (self != nullptr) {
            self->DispatchTrayMessage(lParam, wParam);
        }
        return 0;
    }
    // Every message other than the tray callback gets the default window handling.
    return DefWindowProcW(window, message, wParam, lParam);
}

}  // namespace quillona::win32ui
