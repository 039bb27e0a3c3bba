// SPDX-License-Identifier: GPL-3.0-or-later
// The prompt over MessageBoxW: the core's and the windows' messages, owned by the window the
// user is working in.
#pragma once

#include "win32ui/Win.h"

#include "app/Prompt.h"

namespace quillona::win32ui {

class Win32Prompt final : public Prompt {
  public:
    PromptAnswer MessageBox(const std::u16string& text, const std::u16string& title,
                            PromptIcon icon, PromptButtons buttons) override;
};

}  // namespace quillona::win32ui
