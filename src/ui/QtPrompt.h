// SPDX-License-Identifier: GPL-3.0-or-later
// The prompt interface over message boxes, owned by the window that asks.
#pragma once

#include <QPointer>
#include <QWidget>

#include "app/Prompt.h"

namespace quillona::ui {

class QtPrompt final : public Prompt {
  public:
    // The boxes are owned by the modal dialog that is up, else by the owner window (none:
    // top-level).
    void SetOwner(QWidget* owner) { owner_ = owner; }
    QWidget* Owner() const { return owner_.data(); }
    PromptAnswer MessageBox(const std::u16string& text, const std::u16string& title,
                            PromptIcon icon, PromptButtons buttons) override;

  private:
    QPointer<QWidget> owner_;
};

}  // namespace quillona::ui
