// SPDX-License-Identifier: GPL-3.0-or-later
// UTF-8 <-> UTF-16, for the edges where text arrives or leaves as UTF-8 (command lines,
// terminals, Linux file names). Invalid input becomes U+FFFD; nothing throws.
#pragma once

#include <string>
#include <string_view>

namespace quillona::platform {

std::u16string Utf8ToUtf16(std::string_view utf8);
std::string Utf16ToUtf8(std::u16string_view utf16);

// The same for text that must come back as the very bytes it was made from (Linux file names
// and command-line arguments, which may hold any bytes): a byte that is no part of valid UTF-8
// becomes a lone low surrogate U+DC80...U+DCFF, which turns back into that byte.
std::u16string BytesToText(std::string_view bytes);
std::string TextToBytes(std::u16string_view text);

// True when the bytes are well-formed UTF-8 (no overlong forms, surrogates or values beyond
// U+10FFFF).
bool IsUtf8(std::string_view bytes);

// UTF-16 code units from bytes, two by two, low byte first unless `bigEndian`; a last odd byte
// is dropped.
std::u16string Utf16BytesToText(std::string_view bytes, bool bigEndian = false);

}  // namespace quillona::platform
