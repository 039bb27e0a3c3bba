// SPDX-License-Identifier: GPL-3.0-or-later
// The advanced settings over their form model: the five options, the messenger programs' list
// with its browse and clear buttons, and the management password panel. The window copies
// what the user set into the model before each handler and shows what the model then holds.
#pragma once

#include <QDialog>
#include <memory>

#include "app/Prompt.h"
#include "forms/FilePicker.h"
#include "forms/frmAdvancedModel.h"

namespace Ui {
class frmAdvanced;
}

namespace quillona::ui {

class frmAdvanced final : public QDialog {
    Q_OBJECT

  public:
    // Runs the load step. The window takes its owner's icon; "浏览(&B)" asks `picker`.
    frmAdvanced(clsAccounts& store, Prompt& prompt, forms::FilePicker& picker, QWidget* owner);
    ~frmAdvanced() override;

    forms::frmAdvancedModel& model() { return model_; }
    Ui::frmAdvanced* ui() const { return ui_.get(); }

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    void Sync();
    void Collect();
    void ApplyFocus();

    void lvParameter_MouseDown(int row);
    void lvParameter_SelectionChanged();
    void cmdBrowse_Click();
    void cmdClear_Click();
    void cmdSetPassword_Click();
    void cmdOK_Click();
    void cmdCancel_Click();

    std::unique_ptr<Ui::frmAdvanced> ui_;
    forms::frmAdvancedModel model_;
    Prompt& prompt_;
    forms::FilePicker& picker_;
    bool syncing_ = false;
};

}  // namespace quillona::ui
