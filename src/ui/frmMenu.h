// SPDX-License-Identifier: GPL-3.0-or-later
// The never-shown host of the main window's two context menus. Each item is an action named
// after it; its state comes from the form model, its click goes to the main window.
#pragma once

#include <QAction>
#include <QIcon>
#include <QMenu>
#include <QObject>
#include <functional>
#include <vector>

#include "forms/frmMenuModel.h"

namespace quillona::ui {

class frmMenu final : public QObject {
    Q_OBJECT

  public:
    explicit frmMenu(QWidget* parent);

    // Copies every item's caption and state from the model.
    void Sync(const forms::frmMenuModel& model);
    // Where the recent accounts get their pictures: by small-icon index (forms::SmallIcon).
    void SetIcons(std::function<QIcon(int)> icon) { icon_ = std::move(icon); }

    QMenu mnuPopup;
    QMenu mnuToolPopup;
    QAction *mnuConnection, *mnuNewAccounts, *mnuSaveRDP, *mnuDelRDP, *mnuRemove, *mnuUpMove,
        *mnuDownMove, *mnuAttribute;
    QAction *mnuMinimize, *mnuMaximize, *mnuAdvanced, *mnuTools, *mnuHomePage, *mnuAbout, *mnuExit;
    // The tray's "最近连接": one action per recent account ("mnuRecentItem", its data the
    // item's place in the model's RecentItems), then "查找账号…".
    QMenu mnuRecentMenu;
    QAction *mnuRecent, *mnuFindAccount;

  private:
    void SyncRecent(const forms::frmMenuModel& model);
    std::function<QIcon(int)> icon_ = [](int) { return QIcon(); };
    std::vector<forms::RecentItem> recentShown_;  // what mnuRecentMenu holds now

  signals:
    // A recent account was chosen: its place in the model's RecentItems.
    void RecentChosen(int item);
};

}  // namespace quillona::ui
