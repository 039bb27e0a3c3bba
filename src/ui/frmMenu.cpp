// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/frmMenu.h"

#include <algorithm>

namespace quillona::ui {
namespace {

// Each item starts with an empty caption, so its object name is what identifies it until the first
// Sync fills in the text.
QAction* Item(QMenu& menu, const char* name) {
    QAction* a = menu.addAction(QString());
    a->setObjectName(QString::fromLatin1(name));
    return a;
}

// Only the caption and the enabled flag are copied. Visibility is left as it is, except for
// mnuRecent, which SyncRecent shows or hides itself.
void Apply(QAction* action, const forms::ControlState& state) {
    action->setText(QString::fromStdU16String(state.Caption));
    action->setEnabled(state.Enabled);
}

}  // namespace

// The order in which the actions are added here is the order they appear in the two menus. The
// separators get names too (mnuBar0 to mnuBar3), so every entry of the menus carries an object
// name.
frmMenu::frmMenu(QWidget* parent)
    : QObject(parent), mnuPopup(parent), mnuToolPopup(parent), mnuRecentMenu(parent) {
    setObjectName(QStringLiteral("frmMenu"));
    mnuPopup.setObjectName(QStringLiteral("mnuPopup"));
    mnuPopup.setTitle(QStringLiteral("菜单"));
    mnuToolPopup.setObjectName(QStringLiteral("mnuToolPopup"));
    mnuToolPopup.setTitle(QStringLiteral("工具"));

    mnuConnection = Item(mnuPopup, "mnuConnection");
    mnuNewAccounts = Item(mnuPopup, "mnuNewAccounts");
    mnuPopup.addSeparator()->setObjectName(QStringLiteral("mnuBar0"));
    mnuSaveRDP = Item(mnuPopup, "mnuSaveRDP");
    mnuDelRDP = Item(mnuPopup, "mnuDelRDP");
    mnuRemove = Item(mnuPopup, "mnuRemove");
    mnuUpMove = Item(mnuPopup, "mnuUpMove");
    mnuDownMove = Item(mnuPopup, "mnuDownMove");
    mnuPopup.addSeparator()->setObjectName(QStringLiteral("mnuBar1"));
    mnuAttribute = Item(mnuPopup, "mnuAttribute");

    mnuRecentMenu.setObjectName(QStringLiteral("mnuRecentMenu"));
    // addMenu returns the action that stands for the submenu inside the tool menu. SyncRecent
    // shows, hides and labels the submenu through that action.
    mnuRecent = mnuToolPopup.addMenu(&mnuRecentMenu);
    mnuRecent->setObjectName(QStringLiteral("mnuRecent"));
    // The find action is owned by the recent submenu but is not added here. SyncRecent appends it
    // after the recent items each time it rebuilds the submenu.
    mnuFindAccount = new QAction(&mnuRecentMenu);
    mnuFindAccount->setObjectName(QStringLiteral("mnuFindAccount"));
    mnuMinimize = Item(mnuToolPopup, "mnuMinimize");
    mnuMaximize = Item(mnuToolPopup, "mnuMaximize");
    mnuAdvanced = Item(mnuToolPopup, "mnuAdvanced");
    mnuTools = Item(mnuToolPopup, "mnuTools");
    mnuToolPopup.addSeparator()->setObjectName(QStringLiteral("mnuBar2"));
    mnuHomePage = Item(mnuToolPopup, "mnuHomePage");
    mnuAbout = Item(mnuToolPopup, "mnuAbout");
    mnuToolPopup.addSeparator()->setObjectName(QStringLiteral("mnuBar3"));
    mnuExit = Item(mnuToolPopup, "mnuExit");
}

// The recent submenu's own caption and state are applied on every call. Only its list of items is
// rebuilt, and only when it differs from recentShown_.
void frmMenu::SyncRecent(const forms::frmMenuModel& m) {
    mnuRecent->setVisible(m.RecentShown);
    Apply(mnuRecent, m.mnuRecent);
    Apply(mnuFindAccount, m.mnuFindAccount);
    // Built again only when it changed: the window syncs while the menu is up.
    const auto same = [](const forms::RecentItem& a, const forms::RecentItem& b) {
        return a.Caption == b.Caption && a.icon == b.icon;
    };
    // The four-iterator std::equal also compares the lengths, and two items count as the same when
    // their caption and icon match. The empty-menu test forces the first build: with no recent
    // items, both lists are empty and equal, but the menu does not yet hold the find action, so
    // the build goes on. It then adds just that action, with no separator.
    if (std::equal(m.RecentItems.begin(), m.RecentItems.end(), recentShown_.begin(),
                   recentShown_.end(), same) &&
        !mnuRecentMenu.actions().isEmpty()) {
        return;
    }
    recentShown_ = m.RecentItems;
    // Every old action is taken out of the submenu. The find action is kept for reuse because a
    // member pointer refers to it. The others are deleted later rather than at once, since a sync
    // can run while the menu is up.
    for (QAction* old : mnuRecentMenu.actions()) {
        mnuRecentMenu.removeAction(old);
        if (old != mnuFindAccount) {
            old->deleteLater();
        }
    }
    for (std::size_t i = 0; i < m.RecentItems.size(); ++i) {
        const forms::RecentItem& item = m.RecentItems[i];
        // A title's "&" is shown, not taken as an access key.
        QAction* a = mnuRecentMenu.addAction(icon_(item.icon),
                                             QString::fromStdU16String(item.Caption)
                                                 .replace(QLatin1Char('&'), QStringLiteral("&&")));
        a->setObjectName(QStringLiteral("mnuRecentItem"));
        const int at = static_cast<int>(i);
        // Each action reports its index in RecentItems at the time of the build, so the list the
        // model holds and the built items have to stay in step.
        connect(a, &QAction::triggered, this, [this, at] { emit RecentChosen(at); });
    }
    // A separator goes in only when there are items above the find action, so the submenu never
    // opens with a lone separator.
    if (!m.RecentItems.empty()) {
        mnuRecentMenu.addSeparator();
    }
    mnuRecentMenu.addAction(mnuFindAccount);
}

// The recent submenu is synced first, then every other item copies its caption and enabled flag
// from the model.
void frmMenu::Sync(const forms::frmMenuModel& m) {
    SyncRecent(m);
    Apply(mnuConnection, m.mnuConnection);
    Apply(mnuNewAccounts, m.mnuNewAccounts);
    Apply(mnuSaveRDP, m.mnuSaveRDP);
    Apply(mnuDelRDP, m.mnuDelRDP);
    Apply(mnuRemove, m.mnuRemove);
    Apply(mnuUpMove, m.mnuUpMove);
    Apply(mnuDownMove, m.mnuDownMove);
    Apply(mnuAttribute, m.mnuAttribute);
    Apply(mnuMinimize, m.mnuMinimize);
    Apply(mnuMaximize, m.mnuMaximize);
    Apply(mnuAdvanced, m.mnuAdvanced);
    Apply(mnuTools, m.mnuTools);
    Apply(mnuHomePage, m.mnuHomePage);
    Apply(mnuAbout, m.mnuAbout);
    Apply(mnuExit, m.mnuExit);
}

}  // namespace quillona::ui
