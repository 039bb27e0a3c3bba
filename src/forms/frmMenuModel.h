// SPDX-License-Identifier: GPL-3.0-or-later
// The two context menus of the main window, hosted by the never-shown frmMenu: the account menu
// (over a row of the list) and the tool menu (over the window's background or the tray icon).
// Only their items' states live here; what the items do is the main window model's.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "forms/Controls.h"
#include "store/AccountRecord.h"
#include "store/Settings.h"

namespace quillona {
class clsAccounts;
}

namespace quillona::forms {

// How many accounts the tray's "最近连接" submenu holds at most.
inline constexpr std::size_t kRecentCount = 10;

// The positions of the accounts most recently used first, by their last-use dates, `count` at
// most. A date is read as its numbers in order (year, month, day, hour, minute, second); an
// account whose date has fewer than three is left out; equal dates keep the list's order.
std::vector<std::int16_t> RecentAccounts(const clsAccounts& store,
                                         std::size_t count = kRecentCount);

// One account of the "最近连接" submenu: its caption (the title as the list shows it), its
// type's small icon (SmallIcon) and the account, found again where the store has it when it is
// chosen.
struct RecentItem {
    std::int16_t position = 0;
    AccountIdentity account;
    std::u16string Caption;
    int icon = 0;
};

class frmMenuModel {
  public:
    frmMenuModel();

    // mnuPopup, the account menu
    ControlState mnuConnection, mnuNewAccounts, mnuSaveRDP, mnuDelRDP, mnuRemove, mnuUpMove,
        mnuDownMove, mnuAttribute;
    // mnuToolPopup, the tool menu
    ControlState mnuMinimize, mnuMaximize, mnuAdvanced, mnuTools, mnuHomePage, mnuAbout, mnuExit;
    // The tool menu's "最近连接" submenu, shown only when it pops up over the tray: its accounts,
    // then "查找账号…" (always there).
    ControlState mnuRecent, mnuFindAccount;
    bool RecentShown = false;
    std::vector<RecentItem> RecentItems;

    // The host's load: "保存 RDP文件" is on exactly when connection files are kept.
    void Form_Load(const Settings& settings);
    // The tool menu's three states, set just before it pops up over the window or the tray.
    // Over the tray, the recent accounts are taken from the store.
    void FromWindow();
    void FromTray(const clsAccounts& store);
};

}  // namespace quillona::forms
