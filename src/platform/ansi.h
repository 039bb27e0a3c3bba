// SPDX-License-Identifier: GPL-3.0-or-later
// Text to bytes and back in the Windows code pages this program works in.
//
// The system's ANSI code page is 936 (Simplified Chinese GBK) on the machines it targets: on
// Windows it is whatever the machine's ANSI code page is, on Linux it is always 936. A character
// the code page cannot hold becomes "?".
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace quillona::platform {

inline constexpr int kCodePageGbk = 936;
inline constexpr int kCodePageBig5 = 950;

// The text's bytes in the operating system's ANSI code page.
std::string ToAnsi(std::u16string_view text);
// The text that the bytes spell in the operating system's ANSI code page.
std::u16string FromAnsi(std::string_view bytes);
// The same; `exact` tells whether every byte was part of a character of the code page. Bytes
// that spell none come out as a stand-in ("?"), which ToAnsi would not turn back into them.
std::u16string FromAnsi(std::string_view bytes, bool& exact);

// The index of the first UTF-16 unit of the text that the ANSI code page cannot hold as it is
// (it would come back as "?" or as another character), or npos when every one survives.
std::size_t FirstUnitNotInAnsi(std::u16string_view text);

// The same in a named code page (936 or 950).
std::string ToCodePage(std::u16string_view text, int codePage);
std::u16string FromCodePage(std::string_view bytes, int codePage);

// The character code of one UTF-16 unit in the ANSI code page: the byte value (0 to 255) of a
// single-byte character, or lead * 256 + trail read as a signed 16-bit number for a double-byte
// one (negative for every double-byte character of code page 936).
std::int32_t AnsiCharCode(char16_t ch);
// The codes of every unit of the text, in order.
std::vector<std::int32_t> AnsiCharCodes(std::u16string_view text);

}  // namespace quillona::platform
