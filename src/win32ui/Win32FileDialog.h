// SPDX-License-Identifier: GPL-3.0-or-later
// The platform file dialog of the Windows face: GetOpenFileNameW and GetSaveFileNameW, owned by
// the window the user works in.
#pragma once

#include "win32ui/Win.h"

#include <commdlg.h>

#include <optional>
#include <string>
#include <vector>

#include "forms/FilePicker.h"

namespace quillona::win32ui {

// The dialog's filter text: each choice's name and pattern, each ended by a NUL, and one more
// NUL after the last pair, as OPENFILENAMEW's lpstrFilter wants it.
std::wstring FilterText(const std::vector<forms::FileFilter>& filters);

class Win32FileDialog final : public forms::FileDialog {
  public:
    // The window that owns the dialogs; none by default (then the active window).
    void SetOwner(HWND owner) { owner_ = owner; }
    HWND Owner() const { return owner_; }

    // Open mode: an existing file in an existing folder. Save mode: any name in an existing
    // folder, without the dialog's own overwrite question (the picker asks it).
    std::optional<std::u16string> Show(const forms::FileDialogRequest& request) override;

    static constexpr DWORD kOpenFlags =
        OFN_EXPLORER | OFN_FILEMUSTEXIST | OFN_PATHMUSTEXIST | OFN_HIDEREADONLY;
    static constexpr DWORD kSaveFlags = OFN_PATHMUSTEXIST | OFN_HIDEREADONLY;

  private:
    HWND owner_ = nullptr;
};

}  // namespace quillona::win32ui
