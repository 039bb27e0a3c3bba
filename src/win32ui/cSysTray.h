// SPDX-License-Identifier: GPL-3.0-or-later
// The notification-area icon: Shell_NotifyIconW with its own hidden window, whose callback
// message (1125) becomes the mouse events of the tray control.
#pragma once

#include "win32ui/Win.h"

#include <shellapi.h>

#include <functional>
#include <string>

namespace quillona::win32ui {

inline constexpr UINT kTrayCallbackMessage = 1125;

class cSysTray {
  public:
    cSysTray();
    ~cSysTray();
    cSysTray(const cSysTray&) = delete;
    cSysTray& operator=(const cSysTray&) = delete;

    bool InTray() const { return inTray_; }
    // Adds the icon to the notification area, or takes it away; writing the same value twice
    // does nothing.
    void InTray(bool value);
    void TrayIcon(HICON icon);
    void TrayTip(const std::u16string& tip);
    const std::u16string& TrayTip() const { return tip_; }
    // Whether the icon was really added (a desktop without a notification area refuses it).
    bool Shown() const { return added_; }
    // Whether the desktop has a notification area.
    static bool Available();

    HWND window() const { return window_; }

    // The mouse events: button 1 left, 2 right, and the icon's id.
    std::function<void(int button, int id)> MouseDown, MouseUp, MouseDblClick;
    std::function<void(int id)> MouseMove;

    // Turns the callback's mouse message into one event.
    void DispatchTrayMessage(LPARAM mouseMessage, WPARAM id);

  private:
    static LRESULT CALLBACK Proc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
    NOTIFYICONDATAW Record(UINT flags) const;

    HWND window_ = nullptr;
    HICON icon_ = nullptr;
    std::u16string tip_;
    bool inTray_ = false;
    bool added_ = false;
    UINT id_ = 0;
};

}  // namespace quillona::win32ui
