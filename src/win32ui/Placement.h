// SPDX-License-Identifier: GPL-3.0-or-later
// Where the face's message boxes open: over the window they belong to. MessageBoxW itself centres
// a box on the screen, whatever its owner.
#pragma once

#include "win32ui/Win.h"

namespace quillona::win32ui {

// The window a message box belongs to: the face's active window (the gate, the main window, or
// the dialog open over it), else the face's foremost shown window on this thread; nullptr when
// the face shows none.
HWND MessageOwner();

// While it lives, the message box that this thread opens next over `owner` is centred over it,
// kept inside the owner's screen. Nothing happens for a box without an owner.
class CentredOverOwner {
  public:
    explicit CentredOverOwner(HWND owner);
    ~CentredOverOwner();
    CentredOverOwner(const CentredOverOwner&) = delete;
    CentredOverOwner& operator=(const CentredOverOwner&) = delete;

  private:
    HHOOK hook_ = nullptr;
    HWND previousOwner_ = nullptr;
};

// `window` (a top-level window) centred over `over`, within the work area of the screen that
// `over` is on.
void CentreOver(HWND window, HWND over);

}  // namespace quillona::win32ui
