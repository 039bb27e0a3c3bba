#include "crypto/hex.h"

namespace quillona {
namespace {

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

std::u16string BytesToHex(std::string_view bytes, std::int32_t count) {
    static constexpr char16_t kDigits[] = u"0123456789ABCDEF";
    if (count == -1) {
        count = static_cast<std::int32_t>(bytes.size());
    }
    if (count < 0 || static_cast<std::size_t>(count) > bytes.size()) {
        return {};
    }
    std::u16string hex(static_cast<std::size_t>(count) * 2, u'0');
    for (std::size_t i = 0; i < static_cast<std::size_t>(count); ++i) {
        const auto b = static_cast<unsigned char>(bytes[i]);
        hex[2 * i] = kDigits[b >> 4];
        hex[2 * i + 1] = kDigits[b & 0x0F];
    }
    return hex;
}

std::int32_t HexToBytes(std::u16string_view text, std::string& bytes) {
    bytes.clear();
    if (text.size() < 2) {
        return 0;
    }
    bytes.reserve(text.size() / 2);
    int high = -1;
    for (char16_t ch : text) {
        const int v = HexValue(ch);
        if (v < 0) {
            continue;
        }
        if (high < 0) {
            high = v;
        } else {
            bytes.push_back(static_cast<char>((high << 4) | v));
            high = -1;
        }
    }
    return static_cast<std::int32_t>(bytes.size());
}

}  // namespace quillona
