// SPDX-License-Identifier: GPL-3.0-or-later
// The find box: a small modeless window over the main window that selects the next account
// whose title or address holds the typed text. Its rules are in frmFindModel; this class copies
// the box's text in, shows the model's state, and has the main window show the selection.
#pragma once

#include <QDialog>
#include <functional>
#include <memory>

#include "forms/frmFindModel.h"

namespace Ui {
class frmFind;
}

namespace quillona::ui {

class frmFind final : public QDialog {
    Q_OBJECT

  public:
    // `selected` runs after every search that may have moved the main window's selection, so
    // that the window shows it (and scrolls the row into view).
    frmFind(forms::frmMainModel& main, const clsAccounts& store, Prompt& prompt,
            std::function<void()> selected, QWidget* parent);
    ~frmFind() override;

    Ui::frmFind* ui() const { return ui_.get(); }
    forms::frmFindModel& model() { return model_; }

    // Shows the box, or brings it forward, with its text selected for typing over.
    void Open();
    // Enter and F3; Shift+F3.
    void cmdFindNext_Click();
    void cmdFindPrevious_Click();
    // Ctrl+Enter: the found account starts.
    void StartFound();

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    void txtFind_Change();
    void Sync();

    std::unique_ptr<Ui::frmFind> ui_;
    forms::frmFindModel model_;
    std::function<void()> selected_;
};

}  // namespace quillona::ui
