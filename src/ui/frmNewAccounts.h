// SPDX-License-Identifier: GPL-3.0-or-later
// The account editor over its form model: the window copies what is typed into the model,
// passes each handler on, and shows what the model then holds (captions, enabled and shown
// fields, the focus). Created in add mode; FillFromAccount turns it to modify mode.
#pragma once

#include <QDialog>
#include <cstdint>
#include <memory>

#include "app/Host.h"
#include "app/Prompt.h"
#include "forms/frmNewAccountsModel.h"

namespace Ui {
class frmNewAccounts;
}

namespace quillona::ui {

class frmNewAccounts final : public QDialog {
    Q_OBJECT

  public:
    // Runs the load step (add mode). The window takes its owner's icon; `clock` stamps the
    // account's last date on OK.
    frmNewAccounts(clsAccounts& store, Prompt& prompt, const Clock& clock, QWidget* owner);
    ~frmNewAccounts() override;

    // Modify mode on the account at the position, before the window is shown.
    void FillFromAccount(std::int16_t position);

    forms::frmNewAccountsModel& model() { return model_; }
    Ui::frmNewAccounts* ui() const { return ui_.get(); }

    // The first showing activates the editor: the focus goes where the model says.
    void setVisible(bool visible) override;

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    void Sync();
    void Collect();
    void ApplyFocus();

    void Form_Activate();
    void cmLinkType_Click();
    void chkScreen_Click();
    void txtDesktopWidth_Change();
    void txtDesktopHeight_Change();
    void txtPassword_GotFocus();
    void cmdOK_Click();
    void cmdCancel_Click();

    std::unique_ptr<Ui::frmNewAccounts> ui_;
    forms::frmNewAccountsModel model_;
    Prompt& prompt_;
    const Clock& clock_;
    bool syncing_ = false;
    bool activated_ = false;
};

}  // namespace quillona::ui
