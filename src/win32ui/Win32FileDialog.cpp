// SPDX-License-Identifier: GPL-3.0-or-later
#include "win32ui/Win32FileDialog.h"

#include <commdlg.h>

#include <algorithm>

#include "win32ui/Text.h"

namespace quillona::win32ui {
namespace {

// Room for the longest path Windows has (32,767 characters and the ending NUL).
constexpr std::size_t kPathRoom = 32768;

}  // namespace

std::wstring FilterText(const std::vector<forms::FileFilter>& filters) {
    std::wstring text;
    for (const forms::FileFilter& filter : filters) {
        text += W(filter.name);
        text += L'\0';
        text += W(filter.pattern);
        text += L'\0';
    }
    text += L'\0';
    return text;
}

std::optional<std::u16string> Win32FileDialog::Show(const forms::FileDialogRequest& request) {
    const std::wstring filter = FilterText(request.filters);
    const std::wstring title = W(request.title);

    // The initial path is a folder to open in, or a file to open on (selected, in its folder).
    std::wstring initial = W(request.initialPath);
    std::wstring folder;
    std::wstring file;
    const DWORD attributes =
        initial.empty() ? INVALID_FILE_ATTRIBUTES : GetFileAttributesW(initial.c_str());
    if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) == 0) {
        file = initial;
        const std::size_t slash = initial.find_last_of(L"\\/");
        if (slash != std::wstring::npos) {
            folder = initial.substr(0, slash);
            file = initial.substr(slash + 1);
        }
    } else {
        folder = initial;
    }

    std::vector<wchar_t> buffer(std::max(kPathRoom, file.size() + 1), L'\0');
    std::copy(file.begin(), file.end(), buffer.begin());

    OPENFILENAMEW dialog{};
    dialog.lStructSize = sizeof dialog;
    dialog.hwndOwner = owner_ != nullptr ? owner_ : GetActiveWindow();
    dialog.hInstance = GetModuleHandleW(nullptr);
    dialog.lpstrFilter = filter.c_str();
    dialog.nFilterIndex = 1;
    dialog.lpstrFile = buffer.data();
    dialog.nMaxFile = static_cast<DWORD>(buffer.size());
    dialog.lpstrInitialDir = folder.empty() ? nullptr : folder.c_str();
    dialog.lpstrTitle = title.c_str();
    dialog.Flags = request.openMode ? kOpenFlags : kSaveFlags;
    const BOOL chosen = request.openMode ? GetOpenFileNameW(&dialog) : GetSaveFileNameW(&dialog);
    if (!chosen) {
        return std::nullopt;
    }
    const std::wstring path(buffer.data());
    if (path.empty()) {
        return std::nullopt;
    }
    return U(path);
}

}  // namespace quillona::win32ui
