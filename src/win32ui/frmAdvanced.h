// SPDX-License-Identifier: GPL-3.0-or-later
// The advanced settings: a modal dialog over frmAdvancedModel.
#pragma once

#include "win32ui/Win.h"

#include "forms/frmAdvancedModel.h"

namespace quillona::win32ui {

struct AdvancedRequest {
    clsAccounts& store;
    Prompt& prompt;
    forms::FilePicker& picker;
    HICON icon = nullptr;  // the main window's
};

// Shows the dialog modally, owned by `owner`; true when OK stored the settings.
bool ShowAdvanced(HWND owner, const AdvancedRequest& request);

}  // namespace quillona::win32ui
