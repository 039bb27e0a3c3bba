// SPDX-License-Identifier: GPL-3.0-or-later
// The character-code rule, shared by both platforms: it needs only the code page conversion.
#include "platform/ansi.h"

namespace quillona::platform {

std::int32_t AnsiCharCode(char16_t ch) {
    // Every ANSI code page of Windows writes ASCII as itself.
    if (ch < 0x80) {
        return ch;
    }
    const std::string bytes = ToAnsi(std::u16string_view(&ch, 1));
    if (bytes.empty()) {
        return '?';
    }
    if (bytes.size() == 1) {
        return static_cast<unsigned char>(bytes[0]);
    }
    const auto word = static_cast<std::uint16_t>((static_cast<unsigned char>(bytes[0]) << 8) |
                                                 static_cast<unsigned char>(bytes[1]));
    return static_cast<std::int16_t>(word);
}

std::size_t FirstUnitNotInAnsi(std::u16string_view text) {
    if (FromAnsi(ToAnsi(text)) == text) {
        return std::u16string_view::npos;
    }
    for (std::size_t i = 0; i < text.size(); ++i) {
        const std::u16string_view unit = text.substr(i, 1);
        if (unit[0] >= 0x80 && FromAnsi(ToAnsi(unit)) != unit) {
            return i;
        }
    }
    // Each unit survives alone but not together; cannot happen with Windows code pages.
    return 0;
}

std::vector<std::int32_t> AnsiCharCodes(std::u16string_view text) {
    std::vector<std::int32_t> codes;
    codes.reserve(text.size());
    for (char16_t ch : text) {
        codes.push_back(AnsiCharCode(ch));
    }
    return codes;
}

}  // namespace quillona::platform
