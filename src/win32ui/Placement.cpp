// SPDX-License-Identifier: GPL-3.0-or-later
#include "win32ui/Placement.h"

#include <algorithm>

namespace quillona::win32ui {
namespace {

// The owner the next message box of this thread is centred over (a box's own message boxes
// nest: each keeps the one before it).
thread_local HWND centreOwner = nullptr;

// Enumeration stops at the first visible, enabled window of the thread that is not a tool window,
// and leaves it in `found`.
BOOL CALLBACK FirstShown(HWND window, LPARAM found) {
    if (IsWindowVisible(window) && IsWindowEnabled(window) &&
        (GetWindowLongPtrW(window, GWL_EXSTYLE) & WS_EX_TOOLWINDOW) == 0) {
        *reinterpret_cast<HWND*>(found) = window;
        return FALSE;
    }
    return TRUE;
}

LRESULT CALLBACK CentreHook(int code, WPARAM wParam, LPARAM lParam) {
    // HCBT_ACTIVATE comes before the window is activated, so the box is moved as it is about to
    // become active.
    if (code == HCBT_ACTIVATE && centreOwner != nullptr) {
        const auto window = reinterpret_cast<HWND>(wParam);
        wchar_t name[16] = {};
        GetClassNameW(window, name, 16);
        // Only a dialog-class window owned by the chosen owner is moved, such as a message box
        // over it.
        if (lstrcmpW(name, L"#32770") == 0 && GetWindow(window, GW_OWNER) == centreOwner) {
            CentreOver(window, centreOwner);
            centreOwner = nullptr;  // once: the box's later activations stay where the user puts it
        }
    }
    return CallNextHookEx(nullptr, code, wParam, lParam);
}

}  // namespace

HWND MessageOwner() {
    // The thread's active window first, then the foreground window if this thread owns it, then
    // the first window shown by this thread; nullptr when none fits.
    if (HWND active = GetActiveWindow()) {
        return active;
    }
    HWND foreground = GetForegroundWindow();
    if (foreground != nullptr &&
        GetWindowThreadProcessId(foreground, nullptr) == GetCurrentThreadId()) {
        return foreground;
    }
    HWND found = nullptr;
    EnumThreadWindows(GetCurrentThreadId(), &FirstShown, reinterpret_cast<LPARAM>(&found));
    return found;
}

// The owner in effect is saved and put back on destruction, so nested boxes each centre over their
// own; a null owner hooks nothing.
CentredOverOwner::CentredOverOwner(HWND owner) : previousOwner_(centreOwner) {
    if (owner == nullptr) {
        return;
    }
    centreOwner = owner;
    hook_ = SetWindowsHookExW(WH_CBT, &CentreHook, nullptr, GetCurrentThreadId());
}

CentredOverOwner::~CentredOverOwner() {
    if (hook_ != nullptr) {
        UnhookWindowsHookEx(hook_);
    }
    centreOwner = previousOwner_;
}

void CentreOver(HWND window, HWND over) {
    if (!IsWindowVisible(over) || IsIconic(over)) {
        return;  // nothing to be over: where the system put it
    }
    RECT box;
    RECT owner;
    GetWindowRect(window, &box);
    GetWindowRect(over, &owner);
    MONITORINFO monitor{};
    monitor.cbSize = sizeof monitor;
    GetMonitorInfoW(MonitorFromWindow(over, MONITOR_DEFAULTTONEAREST), &monitor);
    const RECT& work = monitor.rcWork;
    const int width = box.right - box.left;
    const int height = box.bottom - box.top;
    // Centred on the owner: an owner from 100 to 700 and a box 200 wide give x = 300.
    int x = owner.left + (owner.right - owner.left - width) / 2;
    int y = owner.top + (owner.bottom - owner.top - height) / 2;
    // Then kept inside the monitor's work area; a box wider than it is aligned to its left edge.
    x = std::max<int>(work.left, std::min<int>(x, work.right - width));
    y = std::max<int>(work.top, std::min<int>(y, work.bottom - height));
    SetWindowPos(window, nullptr, x, y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

}  // namespace quillona::win32ui
