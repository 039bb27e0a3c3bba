// SPDX-License-Identifier: GPL-3.0-or-later
#include "win32ui/WindowServices.h"

#include <commctrl.h>

#include <string>

#include "win32ui/Text.h"

namespace quillona::win32ui {
namespace {

DialogShownHook& Hook() {
    static DialogShownHook hook;
    return hook;
}

MenuShownHook& MenuHook() {
    static MenuShownHook hook;
    return hook;
}

}  // namespace

bool InitControlClasses() {
    INITCOMMONCONTROLSEX classes{};
    classes.dwSize = sizeof classes;
    classes.dwICC = ICC_USEREX_CLASSES | ICC_LISTVIEW_CLASSES | ICC_STANDARD_CLASSES;
    return InitCommonControlsEx(&classes) != FALSE;
}

void SetWindowTopMost(HWND window, bool topMost) {
    SetWindowPos(window, topMost ? HWND_TOPMOST : HWND_NOTOPMOST, 0, 0, 0, 0,
                 SWP_NOMOVE | SWP_NOSIZE);
}

void FlattenListHeader(HWND listView) {
    const auto header = reinterpret_cast<HWND>(SendMessageW(listView, LVM_GETHEADER, 0, 0));
    if (header == nullptr) {
        return;
    }
    const LONG_PTR style = GetWindowLongPtrW(header, GWL_STYLE);
    SetWindowLongPtrW(header, GWL_STYLE, style ^ HDS_BUTTONS);
}

void RemoveSystemMenuItems(HWND window, const std::array<bool, 7>& positions) {
    HMENU menu = GetSystemMenu(window, FALSE);
    if (menu == nullptr) {
        return;
    }
    for (int position = 6; position >= 0; --position) {
        if (positions[static_cast<std::size_t>(position)]) {
            DeleteMenu(menu, static_cast<UINT>(position), MF_BYPOSITION);
        }
    }
}

void AddToolTips(HWND dialog, std::initializer_list<std::pair<int, std::u16string_view>> tips) {
    HWND control = CreateWindowExW(
        WS_EX_TOPMOST, TOOLTIPS_CLASSW, nullptr, WS_POPUP | TTS_ALWAYSTIP, CW_USEDEFAULT,
        CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, dialog, nullptr, Instance(), nullptr);
    SendMessageW(control, TTM_SETMAXTIPWIDTH, 0, 600);  // a width makes "\n" break the line
    for (const auto& [id, tip] : tips) {
        std::wstring text = W(tip);
        TTTOOLINFOW info{};
        info.cbSize = sizeof info;
        info.uFlags = TTF_IDISHWND | TTF_SUBCLASS;
        info.hwnd = dialog;
        info.uId = reinterpret_cast<UINT_PTR>(GetDlgItem(dialog, id));
        info.lpszText = text.data();
        SendMessageW(control, TTM_ADDTOOLW, 0, reinterpret_cast<LPARAM>(&info));
    }
}

HINSTANCE Instance() {
    return GetModuleHandleW(nullptr);
}

void SetDialogShownHook(DialogShownHook hook) {
    Hook() = std::move(hook);
}

void DialogShown(HWND dialog, int id) {
    if (Hook()) {
        Hook()(dialog, id);
    }
}

void SetMenuShownHook(MenuShownHook hook) {
    MenuHook() = std::move(hook);
}

void TrackMenu(HMENU menu, HWND owner, POINT at) {
    if (MenuHook()) {
        if (const UINT command = MenuHook()(menu); command != 0) {
            PostMessageW(owner, WM_COMMAND, command, 0);
        }
        return;
    }
    SetForegroundWindow(owner);  // so that the menu closes when the user clicks elsewhere
    TrackPopupMenu(menu, TPM_LEFTALIGN | TPM_RIGHTBUTTON, at.x, at.y, 0, owner, nullptr);
    PostMessageW(owner, WM_NULL, 0, 0);
}

}  // namespace quillona::win32ui
