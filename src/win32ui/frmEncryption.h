// SPDX-License-Identifier: GPL-3.0-or-later
// The encryption window: a modal dialog over frmEncryptionModel, with the clipboard, the file
// pickers and the file work on a worker thread.
#pragma once

#include "win32ui/Win.h"

#include <string>

#include "forms/frmEncryptionModel.h"

namespace quillona::win32ui {

struct EncryptionRequest {
    const Settings& settings;
    std::u16string programFolder;  // where paths without a folder are taken
    clsAES& aes;                   // the program's cipher object
    Prompt& prompt;
    forms::FilePicker& picker;
    HICON icon = nullptr;  // the main window's
};

// Shows the window modally, owned by `owner`, until it is closed.
void ShowEncryption(HWND owner, const EncryptionRequest& request);

}  // namespace quillona::win32ui
