// SPDX-License-Identifier: GPL-3.0-or-later
#include "crypto/hex.h"

namespace quillona {
namespace {

// Judges only the low 8 bits of the code unit, so a character such as U+0141 counts as 'A'; -1
// marks a non-digit.
int HexValue(char16_t ch) {
    const auto low = static_cast<unsigned char>(ch & 0xFF);
    if (low >= '0' && low <= '9') {
        return low - '0';
    }
    if (low >= 'A' && low <= 'F') {
        return low - 'A' + 10;
    }
    if (low >= 'a' && low <= 'f') {
        return low - 'a' + 10;
    }
    return -1;
}

}  // namespace

void HexDigits(const std::uint8_t* bytes, std::size_t count, std::uint8_t* out) {
    static constexpr char kDigits[] = "0123456789ABCDEF";
    for (std::size_t i = 0; i < count; ++i) {
        // High nibble first: byte 0x3C gives '3' then 'C'.
        out[2 * i] = static_cast<std::uint8_t>(kDigits[bytes[i] >> 4]);
        out[2 * i + 1] = static_cast<std::uint8_t>(kDigits[bytes[i] & 0x0F]);
    }
}

std::u16string BytesToHex(std::string_view bytes, std::int32_t count) {
    if (count == -1) {
        count = static_cast<std::int32_t>(bytes.size());
    }
    // A count past the end, or any negative other than -1, gives an empty text rather than a
    // partial one.
    if (count < 0 || static_cast<std::size_t>(count) > bytes.size()) {
        return {};
    }
    const auto n = static_cast<std::size_t>(count);
    std::string digits(2 * n, '0');
    HexDigits(reinterpret_cast<const std::uint8_t*>(bytes.data()), n,
              reinterpret_cast<std::uint8_t*>(digits.data()));
    return std::u16string(digits.begin(), digits.end());
}

std::int32_t HexToBytes(std::u16string_view text, std::string& bytes) {
    bytes.clear();
    // Fewer than two characters cannot hold a pair.
    if (text.size() < 2) {
        return 0;
    }
    bytes.reserve(text.size() / 2);
    int high = -1;
    for (char16_t ch : text) {
        const int v = HexValue(ch);
        if (v < 0) {
            // A skipped character leaves `high` as it is, so "A-1" still gives 0xA1.
            continue;
        }
        if (high < 0) {
            high = v;
        } else {
            // A lone digit left in `high` after the loop is dropped.
            bytes.push_back(static_cast<char>((high << 4) | v));
            high = -1;
        }
    }
    return static_cast<std::int32_t>(bytes.size());
}

}  // namespace quillona
