// SPDX-License-Identifier: GPL-3.0-or-later
// Long work of a window (a file enciphered or converted) on a worker thread: the window stays
// responsive but takes no input meanwhile, and a progress dialog appears when the work lasts.
#pragma once

#include <QPointer>
#include <QWidget>

#include "forms/frmEncryptionModel.h"

namespace quillona::ui {

class QtWorkRunner final : public forms::WorkRunner {
  public:
    // `window` is disabled while work runs, and owns the progress dialog.
    explicit QtWorkRunner(QWidget* window) : window_(window) {}

    void Run(const std::function<void(const clsTransform::Progress&)>& work) override;
    bool Running() const { return running_; }

  private:
    QPointer<QWidget> window_;
    bool running_ = false;
};

}  // namespace quillona::ui
