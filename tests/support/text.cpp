// SPDX-License-Identifier: GPL-3.0-or-later
#include "support/text.h"

#include "platform/utf.h"

namespace quillona::testing {

std::u16string U(std::string_view utf8) {
    return platform::Utf8ToUtf16(utf8);
}

std::string Utf8(std::u16string_view text) {
    return platform::Utf16ToUtf8(text);
}

bool HasShape(const std::string& text, const std::string& pattern) {
    std::size_t t = 0;
    for (const char c : pattern) {
        const auto digit = [&] { return t < text.size() && text[t] >= '0' && text[t] <= '9'; };
        if (c == 'd' || c == '#') {
            if (!digit()) {
                return false;
            }
            ++t;
            while (c == '#' && digit()) {
                ++t;
            }
        } else if (t >= text.size() || text[t++] != c) {
            return false;
        }
    }
    return t == text.size();
}

}  // namespace quillona::testing
