// SPDX-License-Identifier: GPL-3.0-or-later
// The machine's mapping between Simplified and Traditional Chinese characters.
//
// Windows: LCMapStringA under locale 2052 (Chinese, PRC) on the text's ANSI bytes. Linux:
// OpenCC's s2t and t2s conversions (phrases first, then characters).
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace quillona::platform {

enum class ChineseForm { kSimplified, kTraditional };

// The text with its characters mapped to the form; characters without a variant pass through.
// Nothing when the mapping cannot be used or fails. The text must hold no U+0000.
std::optional<std::u16string> MapChinese(std::u16string_view text, ChineseForm to);

}  // namespace quillona::platform
