// SPDX-License-Identifier: GPL-3.0-or-later
#include "win32ui/frmMenu.h"

#include <initializer_list>

#include "win32ui/Text.h"
#include "win32ui/WindowServices.h"
#include "win32ui/resource.h"

namespace quillona::win32ui {
namespace {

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

frmMenu::frmMenu() : mnuPopup_(CreatePopupMenu()), mnuToolPopup_(CreatePopupMenu()) {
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

frmMenu::~frmMenu() {
    DestroyMenu(mnuPopup_);
    DestroyMenu(mnuToolPopup_);
}

void frmMenu::Sync(const forms::frmMenuModel& m) {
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

void frmMenu::PopupAccountMenu(HWND owner, POINT at) const {
    TrackMenu(mnuPopup_, owner, at);
}

void frmMenu::PopupToolMenu(HWND owner, POINT at) const {
    TrackMenu(mnuToolPopup_, owner, at);
}

}  // namespace quillona::win32ui
