// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/frmMenu.h"

namespace quillona::ui {
namespace {

QAction* Item(QMenu& menu, const char* name) {
    QAction* a = menu.addAction(QString());
    a->setObjectName(QString::fromLatin1(name));
    return a;
}

void Apply(QAction* action, const forms::ControlState& state) {
    action->setText(QString::fromStdU16String(state.Caption));
    action->setEnabled(state.Enabled);
}

}  // namespace

frmMenu::frmMenu(QWidget* parent) : QObject(parent), mnuPopup(parent), mnuToolPopup(parent) {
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

void frmMenu::Sync(const forms::frmMenuModel& m) {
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
