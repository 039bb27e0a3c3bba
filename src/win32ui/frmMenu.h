// SPDX-License-Identifier: GPL-3.0-or-later
// The main window's two popup menus (the account menu and the tool menu), built from the menu
// model's captions; their items send WM_COMMAND with the IDM_ ids to the window they pop over.
#pragma once

#include "win32ui/Win.h"

#include <commctrl.h>

#include <vector>

#include "forms/frmMenuModel.h"

namespace quillona::win32ui {

class frmMenu {
  public:
    frmMenu();
    ~frmMenu();
    frmMenu(const frmMenu&) = delete;
    frmMenu& operator=(const frmMenu&) = delete;

    void Sync(const forms::frmMenuModel& model);
    // Where the recent accounts take their pictures: the list's small icons, by index.
    void SetImages(HIMAGELIST images) { images_ = images; }
    // TrackPopupMenu at the screen point; the chosen item's command goes to `owner`.
    void PopupAccountMenu(HWND owner, POINT at) const;
    void PopupToolMenu(HWND owner, POINT at) const;

    HMENU mnuPopup() const { return mnuPopup_; }
    HMENU mnuToolPopup() const { return mnuToolPopup_; }
    // The tray's "最近连接" submenu: IDM_mnuRecentFirst + i for the recent accounts, then
    // IDM_mnuFindAccount. First in the tool menu while the model shows it.
    HMENU mnuRecent() const { return mnuRecent_; }

  private:
    void SyncRecent(const forms::frmMenuModel& model);
    void DropPictures();

    HMENU mnuPopup_;
    HMENU mnuToolPopup_;
    HMENU mnuRecent_;
    bool recentAttached_ = false;
    HIMAGELIST images_ = nullptr;
    std::vector<HBITMAP> pictures_;  // the recent items' pictures, while they are shown
};

}  // namespace quillona::win32ui
