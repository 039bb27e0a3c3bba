// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/frmLogin.h"

#include <QKeyEvent>

#include "ui/WindowServices.h"
#include "ui_frmLogin.h"

namespace quillona::ui {

frmLogin::frmLogin(const Settings& settings, Prompt& prompt, const QIcon& icon, QWidget* parent)
    : QDialog(parent), ui_(std::make_unique<Ui::frmLogin>()), model_(settings), prompt_(prompt) {
    ui_->setupUi(this);
    setWindowIcon(icon);
    // The only window while it is up: modal, so that its messages find it and open over it.
    setModal(true);
    // The icons are drawn from the SVG resources at a fixed pixel size: 32 for the lock, 24 for
    // the other two.
    ui_->imgLock->setPixmap(QIcon(QStringLiteral(":/lock.svg")).pixmap(32, 32));
    ui_->imgHelp->setPixmap(QIcon(QStringLiteral(":/help.svg")).pixmap(24, 24));
    ui_->imgHand->setPixmap(QIcon(QStringLiteral(":/hand.svg")).pixmap(24, 24));
    ui_->imgHelp->setToolTip(
        QStringLiteral("1.此登录密码应该是您在高级设置中设定的管理密码\n\n2."
                       "若忘记此登录密码，可删除本程序目录下的\n"
                       "\u3000Accounts.dat文件即可使用，但这样会丢失所有\n\u3000用户账号信息！"));
    RemoveSystemMenuItems(this, {false, false, false, false, false, true, true});
    connect(ui_->cmdOK, &QPushButton::clicked, this, &frmLogin::cmdOK_Click);
    connect(ui_->cmdExit, &QPushButton::clicked, this, &frmLogin::cmdExit_Click);
    // The password shows as "*", as in the program's other password boxes.
    ui_->txtPassword->setStyleSheet(ui_->txtPassword->styleSheet() +
                                    QStringLiteral("lineedit-password-character: 42;"));
    // The filter lets Enter in the password box act as the OK button; focus starts in that box.
    ui_->txtPassword->installEventFilter(this);
    ui_->txtPassword->setFocus();
}

frmLogin::~frmLogin() = default;

// The typed password goes to the model, and on success the dialog is accepted. Otherwise the
// model's selection range is set on the box and focus returns to it, so the next typing can
// overwrite what is selected.
void frmLogin::cmdOK_Click() {
    model_.txtPassword = ui_->txtPassword->text().toStdU16String();
    if (model_.cmdOK_Click(prompt_)) {
        accept();
        return;
    }
    ui_->txtPassword->setSelection(static_cast<int>(model_.txtPasswordSelStart),
                                   static_cast<int>(model_.txtPasswordSelLength));
    ui_->txtPassword->setFocus();
}

void frmLogin::cmdExit_Click() {
    reject();
}

// Returning true consumes Enter, so the dialog's own key handling does not act on it a second
// time; other keys pass to the base filter.
bool frmLogin::eventFilter(QObject* watched, QEvent* event) {
    if (watched == ui_->txtPassword && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            cmdOK_Click();  // what Enter (13) does: exactly the OK button
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

}  // namespace quillona::ui
