// SPDX-License-Identifier: GPL-3.0-or-later
#include "win32ui/frmMenu.h"

#include <initializer_list>

#include "win32ui/Text.h"
#include "win32ui/WindowServices.h"
#include "win32ui/resource.h"

namespace quillona::win32ui {
namespace {

// Sets an item's caption and enabled state by command id (FALSE means the id, not a position). The
// menu keeps its own copy of the text, so `caption` can go when this returns. The call's result is
// not checked: an id the menu lacks changes nothing.
void Apply(HMENU menu, UINT id, const forms::ControlState& state) {
    const std::wstring caption = W(state.Caption);
    MENUITEMINFOW info{};
    info.cbSize = sizeof info;
    info.fMask = MIIM_STRING | MIIM_STATE;
    info.dwTypeData = const_cast<wchar_t*>(caption.c_str());
    info.fState = state.Enabled ? MFS_ENABLED : MFS_DISABLED;
    SetMenuItemInfoW(menu, id, FALSE, &info);
}

}  // namespace

// A menu item's picture: the small icon drawn over the menu's colour.
HBITMAP Picture(HIMAGELIST images, int index) {
    // The picture is a square the size of a small icon, so it matches what the image list draws at
    // (0, 0).
    const int size = GetSystemMetrics(SM_CXSMICON);
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof info.bmiHeader;
    info.bmiHeader.biWidth = size;
    // A negative height makes the section top-down: row 0 is the top of the picture.
    info.bmiHeader.biHeight = -size;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    void* bits = nullptr;
    // The screen DC is needed only to create the section and the memory DC, so it is released at
    // once.
    HDC screen = GetDC(nullptr);
    HBITMAP bitmap = CreateDIBSection(screen, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    HDC dc = CreateCompatibleDC(screen);
    ReleaseDC(nullptr, screen);
    // When either creation fails, nothing is drawn and the caller gets the bitmap as it came back,
    // possibly null.
    if (bitmap == nullptr || dc == nullptr) {
        DeleteDC(dc);
        return bitmap;
    }
    // The bitmap is selected so the fill and the icon land in it; the old object goes back before
    // the DC is deleted, so the bitmap is left selected in no DC.
    HGDIOBJ old = SelectObject(dc, bitmap);
    const RECT all{0, 0, size, size};
    // The fill comes first so the icon's transparent parts show the menu's colour rather than the
    // section's zeroed pixels.
    FillRect(dc, &all, GetSysColorBrush(COLOR_MENU));
    ImageList_Draw(images, index, dc, 0, 0, ILD_TRANSPARENT);
    SelectObject(dc, old);
    DeleteDC(dc);
    return bitmap;
}

frmMenu::frmMenu()
    : mnuPopup_(CreatePopupMenu()),
      mnuToolPopup_(CreatePopupMenu()),
      mnuRecent_(CreatePopupMenu()) {
    // A 0 in these lists stands for a separator, which takes id 0; every other item starts with an
    // empty caption until Sync gives it one.
    for (const UINT id : std::initializer_list<UINT>{
             IDM_mnuConnection, IDM_mnuNewAccounts, 0, IDM_mnuSaveRDP, IDM_mnuDelRDP, IDM_mnuRemove,
             IDM_mnuUpMove, IDM_mnuDownMove, 0, IDM_mnuAttribute}) {
        AppendMenuW(mnuPopup_, id == 0 ? MF_SEPARATOR : MF_STRING, id, L"");
    }
    for (const UINT id : std::initializer_list<UINT>{
             IDM_mnuMinimize, IDM_mnuMaximize, IDM_mnuAdvanced, IDM_mnuTools, 0, IDM_mnuHomePage,
             IDM_mnuAbout, 0, IDM_mnuExit}) {
        AppendMenuW(mnuToolPopup_, id == 0 ? MF_SEPARATOR : MF_STRING, id, L"");
    }
}

// While attached, the recent menu is a submenu of the tool menu, and DestroyMenu on the tool menu
// destroys it too.
frmMenu::~frmMenu() {
    DestroyMenu(mnuPopup_);
    if (!recentAttached_) {
        DestroyMenu(mnuRecent_);  // else it goes with the tool menu
    }
    DestroyMenu(mnuToolPopup_);
    // The pictures are deleted only after the menus that show them are gone.
    DropPictures();
}

void frmMenu::DropPictures() {
    for (HBITMAP picture : pictures_) {
        DeleteObject(picture);
    }
    pictures_.clear();
}

void frmMenu::SyncRecent(const forms::frmMenuModel& m) {
    // Items are deleted from position 0 until none is left, find item and separator included, so
    // the list is rebuilt from nothing each time.
    while (GetMenuItemCount(mnuRecent_) > 0) {
        DeleteMenu(mnuRecent_, 0, MF_BYPOSITION);
    }
    DropPictures();
    for (std::size_t i = 0; i < m.RecentItems.size(); ++i) {
        const forms::RecentItem& item = m.RecentItems[i];
        // A title's "&" is shown, not taken as an access key.
        std::wstring caption;
        // Each "&" is doubled: "R&D" becomes "R&&D", which the menu shows as "R&D".
        for (const wchar_t c : W(item.Caption)) {
            caption += c;
            if (c == L'&') {
                caption += c;
            }
        }
        MENUITEMINFOW info{};
        info.cbSize = sizeof info;
        info.fMask = MIIM_STRING | MIIM_ID | MIIM_FTYPE;
        info.fType = MFT_STRING;
        // An item's id is its place in the list: the fourth (i = 3) gets IDM_mnuRecentFirst + 3 =
        // 2103.
        info.wID = IDM_mnuRecentFirst + static_cast<UINT>(i);
        info.dwTypeData = caption.data();
        if (images_ != nullptr) {
            pictures_.push_back(
                Picture(images_, item.icon >= 1 && item.icon <= 14 ? item.icon : 0));
            info.fMask |= MIIM_BITMAP;
            info.hbmpItem = pictures_.back();
        }
        // Inserted at position i, the items keep the model's order, ahead of the separator and
        // find item appended below.
        InsertMenuItemW(mnuRecent_, static_cast<UINT>(i), TRUE, &info);
    }
    // The separator comes only between recent items and the find item; with no recent items the
    // find item stands alone.
    if (!m.RecentItems.empty()) {
        AppendMenuW(mnuRecent_, MF_SEPARATOR, 0, nullptr);
    }
    AppendMenuW(mnuRecent_, MF_STRING, IDM_mnuFindAccount, L"");
    Apply(mnuRecent_, IDM_mnuFindAccount, m.mnuFindAccount);

    // Only over the tray: the submenu is put first in the tool menu, or taken out (kept).
    if (m.RecentShown && !recentAttached_) {
        // The submenu's caption is set only when it is inserted; while it stays attached, a
        // changed caption is not applied.
        const std::wstring caption = W(m.mnuRecent.Caption);
        MENUITEMINFOW info{};
        info.cbSize = sizeof info;
        info.fMask = MIIM_STRING | MIIM_SUBMENU;
        info.hSubMenu = mnuRecent_;
        info.dwTypeData = const_cast<wchar_t*>(caption.c_str());
        // Position 0 puts the submenu first, ahead of IDM_mnuMinimize.
        InsertMenuItemW(mnuToolPopup_, 0, TRUE, &info);
        recentAttached_ = true;
    } else if (!m.RecentShown && recentAttached_) {
        // RemoveMenu takes the item out without destroying the submenu, so it can be put back
        // later; position 0 is where it was inserted.
        RemoveMenu(mnuToolPopup_, 0, MF_BYPOSITION);
        recentAttached_ = false;
    }
}

// Apply finds items by id, so the tool menu's items are found whether or not the recent submenu
// was just put in front of them.
void frmMenu::Sync(const forms::frmMenuModel& m) {
    SyncRecent(m);
    Apply(mnuPopup_, IDM_mnuConnection, m.mnuConnection);
    Apply(mnuPopup_, IDM_mnuNewAccounts, m.mnuNewAccounts);
    Apply(mnuPopup_, IDM_mnuSaveRDP, m.mnuSaveRDP);
    Apply(mnuPopup_, IDM_mnuDelRDP, m.mnuDelRDP);
    Apply(mnuPopup_, IDM_mnuRemove, m.mnuRemove);
    Apply(mnuPopup_, IDM_mnuUpMove, m.mnuUpMove);
    Apply(mnuPopup_, IDM_mnuDownMove, m.mnuDownMove);
    Apply(mnuPopup_, IDM_mnuAttribute, m.mnuAttribute);
    Apply(mnuToolPopup_, IDM_mnuMinimize, m.mnuMinimize);
    Apply(mnuToolPopup_, IDM_mnuMaximize, m.mnuMaximize);
    Apply(mnuToolPopup_, IDM_mnuAdvanced, m.mnuAdvanced);
    Apply(mnuToolPopup_, IDM_mnuTools, m.mnuTools);
    Apply(mnuToolPopup_, IDM_mnuHomePage, m.mnuHomePage);
    Apply(mnuToolPopup_, IDM_mnuAbout, m.mnuAbout);
    Apply(mnuToolPopup_, IDM_mnuExit, m.mnuExit);
}

// The account menu goes to TrackMenu with the owner and screen point.
void frmMenu::PopupAccountMenu(HWND owner, POINT at) const {
    TrackMenu(mnuPopup_, owner, at);
}

void frmMenu::PopupToolMenu(HWND owner, POINT at) const {
    TrackMenu(mnuToolPopup_, owner, at);
}

}  // namespace quillona::win32ui
