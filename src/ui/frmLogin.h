// SPDX-License-Identifier: GPL-3.0-or-later
// The start-up password gate window over its form model.
#pragma once

#include <QDialog>
#include <memory>

#include "app/Prompt.h"
#include "forms/frmLoginModel.h"

namespace Ui {
class frmLogin;
}

namespace quillona::ui {

class frmLogin final : public QDialog {
    Q_OBJECT

  public:
    // Accepted when the right password was given; rejected by the exit button or by a window
    // manager that closes it anyway: the program then ends.
    frmLogin(const Settings& settings, Prompt& prompt, const QIcon& icon,
             QWidget* parent = nullptr);
    ~frmLogin() override;

    Ui::frmLogin* ui() const { return ui_.get(); }

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    void cmdOK_Click();
    void cmdExit_Click();

    std::unique_ptr<Ui::frmLogin> ui_;
    forms::frmLoginModel model_;
    Prompt& prompt_;
};

}  // namespace quillona::ui
