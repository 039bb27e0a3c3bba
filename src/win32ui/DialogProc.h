// SPDX-License-Identifier: GPL-3.0-or-later
// The dialog procedure of every window of the face that is an object: the object comes as the
// dialog's creation parameter (the lParam of CreateDialogParamW or DialogBoxParamW), is kept in
// the dialog's DWLP_USER from WM_INITDIALOG on, and receives each message through its member
//   INT_PTR Message(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);
// WM_INITDIALOG included, whose result is the dialog manager's (TRUE: it sets the focus). What
// Message returns is the procedure's: FALSE for a message it leaves to the dialog manager.
// What every window of the face does alike comes after it, for a message it left
// (DialogDefaults: a change of the screen's DPI).
#pragma once

#include "win32ui/Layout.h"
#include "win32ui/Win.h"

namespace quillona::win32ui {

template <class T>
INT_PTR CALLBACK DialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_INITDIALOG) {
        SetWindowLongPtrW(dialog, DWLP_USER, lParam);
    }
    // Messages before WM_INITDIALOG (WM_SETFONT and the like) find no object yet.
    auto* self = reinterpret_cast<T*>(GetWindowLongPtrW(dialog, DWLP_USER));
    const INT_PTR result = self != nullptr ? self->Message(dialog, message, wParam, lParam) : FALSE;
    return result != FALSE ? result : DialogDefaults(dialog, message, wParam, lParam);
}

}  // namespace quillona::win32ui
