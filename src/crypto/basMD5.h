// SPDX-License-Identifier: GPL-3.0-or-later
// MD5 digests of texts, and the hex-to-Base64 encoding of messenger password hashes.
#pragma once

#include <string>
#include <string_view>

namespace quillona::basMD5 {

// The MD5 digest of the text's character codes in the ANSI code page, in lower-case hex: 32
// digits when `form` is 32, otherwise the 16 middle digits (9 to 24). A double-byte character
// enters as its sign-extended 16-bit code, so for Chinese text this is not the MD5 of the
// text's bytes; for single-byte text it is.
std::u16string MD5Digest(std::u16string_view text, int form);

// Base64 of hex digits, taken in pieces of 12 characters, without "=" padding.
std::u16string HexToBase64(std::u16string_view text);

}  // namespace quillona::basMD5
