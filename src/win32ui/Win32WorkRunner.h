// SPDX-License-Identifier: GPL-3.0-or-later
// Long file work of the Windows face: the work runs on a worker thread while the window stays
// disabled and its thread keeps pumping messages (a modal loop of its own), so that the window
// paints and the program answers until the work is done. Work that takes more than half a
// second shows a progress window over it.
#pragma once

#include "win32ui/Win.h"

#include "forms/frmEncryptionModel.h"

namespace quillona::win32ui {

using forms::kWorkNote;

class Win32WorkRunner final : public forms::WorkRunner {
  public:
    void SetWindow(HWND window) { window_ = window; }
    // True while work runs: the window then refuses to close.
    bool Running() const { return running_; }

    void Run(const std::function<void(const clsTransform::Progress&)>& work) override;

  private:
    HWND window_ = nullptr;
    bool running_ = false;
};

}  // namespace quillona::win32ui
