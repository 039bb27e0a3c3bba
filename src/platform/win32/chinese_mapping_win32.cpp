// SPDX-License-Identifier: GPL-3.0-or-later
// Simplified and Traditional Chinese through LCMapStringA under locale 2052.
#include <windows.h>

#include "platform/ansi.h"
#include "platform/chinese_mapping.h"

namespace quillona::platform {

std::optional<std::u16string> MapChinese(std::u16string_view text, ChineseForm to) {
    if (text.empty()) {
        return std::u16string();
    }
    const std::string source = ToAnsi(text);
    const DWORD flag =
        to == ChineseForm::kTraditional ? LCMAP_TRADITIONAL_CHINESE : LCMAP_SIMPLIFIED_CHINESE;
    const LCID locale = MAKELCID(2052, SORT_DEFAULT);
    const int n = static_cast<int>(source.size());
    std::string mapped(source.size(), ' ');
    const int written = LCMapStringA(locale, flag, source.data(), n, mapped.data(), n);
    if (written <= 0) {
        return std::nullopt;  // a failed mapping is a failure, not a text of spaces
    }
    mapped.resize(static_cast<std::size_t>(written));
    return FromAnsi(mapped);
}

}  // namespace quillona::platform
