// SPDX-License-Identifier: GPL-3.0-or-later
// The main window's two popup menus (the account menu and the tool menu), built from the menu
// model's captions; their items send WM_COMMAND with the IDM_ ids to the window they pop over.
#pragma once

#include "win32ui/Win.h"

#include "forms/frmMenuModel.h"

namespace quillona::win32ui {

class frmMenu {
  public:
    frmMenu();
    ~frmMenu();
    frmMenu(const frmMenu&) = delete;
    frmMenu& operator=(const frmMenu&) = delete;

    void Sync(const forms::frmMenuModel& model);
    // TrackPopupMenu at the screen point; the chosen item's command goes to `owner`.
    void PopupAccountMenu(HWND owner, POINT at) const;
    void PopupToolMenu(HWND owner, POINT at) const;

    HMENU mnuPopup() const { return mnuPopup_; }
    HMENU mnuToolPopup() const { return mnuToolPopup_; }

  private:
    HMENU mnuPopup_;
    HMENU mnuToolPopup_;
};

}  // namespace quillona::win32ui
