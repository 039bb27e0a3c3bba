// SPDX-License-Identifier: GPL-3.0-or-later
// The account editor: a modal dialog over frmNewAccountsModel, in add mode or on the account
// at a position.
#pragma once

#include "win32ui/Win.h"

#include <cstdint>
#include <optional>

#include "forms/frmNewAccountsModel.h"

namespace quillona::win32ui {

struct EditorRequest {
    clsAccounts& store;
    Prompt& prompt;
    const Clock& clock;
    std::int16_t position = 0;  // 0: a new account; else the account to modify
    HICON icon = nullptr;
};

// Shows the editor modally, owned by `owner`; the position OK stored the account at, or nothing
// when it was cancelled.
std::optional<std::int16_t> ShowEditor(HWND owner, const EditorRequest& request);

}  // namespace quillona::win32ui
