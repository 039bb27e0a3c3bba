// SPDX-License-Identifier: GPL-3.0-or-later
#include "launch/clsCryptData.h"

#include <optional>

#include "crypto/hex.h"
#include "platform/utf.h"

namespace quillona {
namespace {

std::string Utf16LeBytes(std::u16string_view text) {
    std::string bytes;
    bytes.reserve(text.size() * 2);
    for (const char16_t unit : text) {
        // Each unit is written low byte first, then high; for example U+00E9 gives the bytes E9
        // 00, and a surrogate pair goes out as its two units.
        bytes += static_cast<char>(unit & 0xFF);
        bytes += static_cast<char>(unit >> 8);
    }
    return bytes;
}

// Overwrites bytes that held a secret before they are released.
void Wipe(std::string& bytes) {
    // Writing through a volatile pointer keeps the compiler from dropping stores to memory that is
    // freed right after.
    volatile char* p = bytes.data();
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        p[i] = 0;
    }
    bytes.clear();
}

}  // namespace

void clsCryptData::Clear() {
    Wipe(output_);
}

std::u16string clsCryptData::EncryptString(std::u16string_view text) {
    std::string plain = Utf16LeBytes(text);
    std::optional<std::string> blob = platform::ProtectData(plain, binding_);
    Wipe(plain);
    // A failed protection leaves output_ as Clear last left it, which is empty, so the result is
    // "".
    if (blob) {
        output_ = std::move(*blob);
    }
    std::u16string hex = output_.empty() ? std::u16string() : BytesToHex(output_);
    Clear();
    return hex;
}

std::u16string clsCryptData::DecryptString(std::u16string_view blobText) {
    std::string blob;
    // Text with no whole byte gives "" before unprotection is tried.
    if (HexToBytes(blobText, blob) <= 0) {
        return {};
    }
    std::optional<std::string> plain = platform::UnprotectData(blob, binding_);
    if (!plain) {
        return {};
    }
    std::u16string text = platform::Utf16BytesToText(*plain);
    // The deciphered bytes are wiped here, but the returned text is the caller's to clear.
    Wipe(*plain);
    return text;
}

}  // namespace quillona
