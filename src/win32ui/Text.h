// SPDX-License-Identifier: GPL-3.0-or-later
// Text at the edge of the Win32 calls: the core's UTF-16 text is the wide text of the API
// (wchar_t is 16 bits on Windows), and window texts of any length.
#pragma once

#include "win32ui/Win.h"

#include <string>
#include <string_view>

namespace quillona::win32ui {

inline std::wstring W(std::u16string_view text) {
    return {text.begin(), text.end()};
}

inline std::u16string U(std::wstring_view text) {
    return {text.begin(), text.end()};
}

// The whole text of a window or control, however long.
std::u16string GetText(HWND window);
void SetText(HWND window, std::u16string_view text);
// Sets the text only when it differs (no flicker, no change notification).
void SyncText(HWND window, std::u16string_view text);

}  // namespace quillona::win32ui
