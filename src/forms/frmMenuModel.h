// SPDX-License-Identifier: GPL-3.0-or-later
// The two context menus of the main window, hosted by the never-shown frmMenu: the account menu
// (over a row of the list) and the tool menu (over the window's background or the tray icon).
// Only their items' states live here; what the items do is the main window model's.
#pragma once

#include <string>

#include "forms/Controls.h"
#include "store/Settings.h"

namespace quillona::forms {

class frmMenuModel {
  public:
    frmMenuModel();

    // mnuPopup, the account menu
    ControlState mnuConnection, mnuNewAccounts, mnuSaveRDP, mnuDelRDP, mnuRemove, mnuUpMove,
        mnuDownMove, mnuAttribute;
    // mnuToolPopup, the tool menu
    ControlState mnuMinimize, mnuMaximize, mnuAdvanced, mnuTools, mnuHomePage, mnuAbout, mnuExit;

    // The host's load: "保存 RDP文件" is on exactly when connection files are kept.
    void Form_Load(const Settings& settings);
    // The tool menu's three states, set just before it pops up over the window or the tray.
    void FromWindow();
    void FromTray();
};

}  // namespace quillona::forms
