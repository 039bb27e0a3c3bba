// SPDX-License-Identifier: GPL-3.0-or-later
// The conversions of the accounts file's value texts to numbers and switches.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace quillona {

// Spaces and tabs, the blanks that the file's values and the imported texts may carry around
// them.
constexpr bool IsBlank(char16_t c) {
    return c == u' ' || c == u'\t';
}
// The text without blanks at either end.
std::u16string_view TrimBlanks(std::u16string_view text);

// A to Z as a to z; every other character stays (names and extensions compare this way).
constexpr char16_t LowerAscii(char16_t c) {
    return c >= u'A' && c <= u'Z' ? static_cast<char16_t>(c - u'A' + u'a') : c;
}
std::u16string LowerAscii(std::u16string_view text);

// A number text: optional spaces or tabs around it, an optional "+" or "-", decimal digits with
// an optional decimal point and fraction (at least one digit in all), and an optional exponent
// ("e" or "E", optional sign, digits). Rounded to the nearest whole number, a half to the even
// neighbour, exactly (no binary floating point in between). Nothing for any other text, or for
// a whole number outside -32768 ... 32767.
std::optional<std::int16_t> TextToInt16(std::u16string_view text);

// "True" or "False" in any letter case (spaces or tabs around allowed), or a number text as
// above of any size: 0 is false, every other value (0.4 too) true. Nothing for any other text.
std::optional<bool> TextToBoolean(std::u16string_view text);

}  // namespace quillona
