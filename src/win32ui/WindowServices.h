// SPDX-License-Identifier: GPL-3.0-or-later
// The shared window services of the Windows face, with the operating system's own calls.
#pragma once

#include "win32ui/Win.h"

#include <array>
#include <functional>
#include <initializer_list>
#include <string_view>
#include <utility>

namespace quillona::win32ui {

// InitCommonControlsEx with ICC_USEREX_CLASSES (and the list view's class); true when it
// succeeded. Start-up ignores the result.
bool InitControlClasses();
// SetWindowPos with HWND_TOPMOST or HWND_NOTOPMOST, neither moved nor sized.
void SetWindowTopMost(HWND window, bool topMost);
// Flips the header's HDS_BUTTONS style, so that its items no longer look like buttons.
void FlattenListHeader(HWND listView);
// Deletes, from the highest position down, the system menu items whose flag is set.
void RemoveSystemMenuItems(HWND window, const std::array<bool, 7>& positions);

// Gives each control of the dialog named by id its tool tip, through one tooltip control owned
// by the dialog (lines break at "\n"). The controls must take the mouse (SS_NOTIFY for a
// static).
void AddToolTips(HWND dialog, std::initializer_list<std::pair<int, std::u16string_view>> tips);

// The module the face's resources are in.
HINSTANCE Instance();

// Called at the end of every dialog's initialisation with the dialog and its resource id: tests
// drive modal dialogs through it. Empty in the program.
using DialogShownHook = std::function<void(HWND dialog, int id)>;
void SetDialogShownHook(DialogShownHook hook);
void DialogShown(HWND dialog, int id);

// Called instead of TrackPopupMenu when set, with the menu about to pop up; the command it
// returns (0: none) goes to the owner as the chosen item would. Tests read menus through it.
using MenuShownHook = std::function<UINT(HMENU menu)>;
void SetMenuShownHook(MenuShownHook hook);
// Pops the menu up at the screen point; the chosen item's command goes to `owner`.
void TrackMenu(HMENU menu, HWND owner, POINT at);

}  // namespace quillona::win32ui
