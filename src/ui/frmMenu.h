// SPDX-License-Identifier: GPL-3.0-or-later
// The never-shown host of the main window's two context menus. Each item is an action named
// after it; its state comes from the form model, its click goes to the main window.
#pragma once

#include <QAction>
#include <QMenu>
#include <QObject>

#include "forms/frmMenuModel.h"

namespace quillona::ui {

class frmMenu final : public QObject {
    Q_OBJECT

  public:
    explicit frmMenu(QWidget* parent);

    // Copies every item's caption and state from the model.
    void Sync(const forms::frmMenuModel& model);

    QMenu mnuPopup;
    QMenu mnuToolPopup;
    QAction *mnuConnection, *mnuNewAccounts, *mnuSaveRDP, *mnuDelRDP, *mnuRemove, *mnuUpMove,
        *mnuDownMove, *mnuAttribute;
    QAction *mnuMinimize, *mnuMaximize, *mnuAdvanced, *mnuTools, *mnuHomePage, *mnuAbout, *mnuExit;
};

}  // namespace quillona::ui
