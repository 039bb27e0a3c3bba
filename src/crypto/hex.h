// SPDX-License-Identifier: GPL-3.0-or-later
// Bytes as upper-case hex text and back: the one hex form that every cipher object writes and
// reads, so that hex written by one is read the same way by the others.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace quillona {

// Two upper-case digits per byte, high nibble first, for the first `count` bytes (-1: all).
// A count outside the bytes gives "".
std::u16string BytesToHex(std::string_view bytes, std::int32_t count = -1);
// The same digits as ASCII bytes: 2 * count of them into `out`.
void HexDigits(const std::uint8_t* bytes, std::size_t count, std::uint8_t* out);

// The bytes that the hex digit pairs of the text spell. Each character is judged by the low 8
// bits of its code unit; characters that are not hex digits are skipped without breaking a
// pair, and a last unpaired digit is dropped. Returns the number of bytes; a text shorter than
// two characters gives none.
std::int32_t HexToBytes(std::u16string_view text, std::string& bytes);

}  // namespace quillona
