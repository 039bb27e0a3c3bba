// SPDX-License-Identifier: GPL-3.0-or-later
#include "win32ui/Text.h"

namespace quillona::win32ui {

std::u16string GetText(HWND window) {
    const int length = GetWindowTextLengthW(window);
    if (length <= 0) {
        return {};
    }
    std::wstring text(static_cast<std::size_t>(length) + 1, L'\0');
    const int got = GetWindowTextW(window, text.data(), length + 1);
    text.resize(static_cast<std::size_t>(got > 0 ? got : 0));
    return U(text);
}

void SetText(HWND window, std::u16string_view text) {
    SetWindowTextW(window, W(text).c_str());
}

void SyncText(HWND window, std::u16string_view text) {
    if (GetText(window) != text) {
        SetText(window, text);
    }
}

}  // namespace quillona::win32ui
