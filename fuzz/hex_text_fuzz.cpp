// SPDX-License-Identifier: GPL-3.0-or-later
// Any text as hex input: reading never fails badly, what it reads writes back as hex that reads
// the same, and the cipher objects that take hex input accept it without harm.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "crypto/clsAES.h"
#include "crypto/clsRC4.h"
#include "crypto/hex.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::u16string text(size / 2, u'\0');
    for (std::size_t i = 0; i < text.size(); ++i) {
        text[i] = static_cast<char16_t>(data[2 * i] | (data[2 * i + 1] << 8));
    }
    std::string bytes;
    const std::int32_t count = quillona::HexToBytes(text, bytes);
    if (count < 0 || static_cast<std::size_t>(count) != bytes.size() || bytes.size() > size / 4) {
        std::abort();
    }
    const std::u16string hex = quillona::BytesToHex(bytes);
    std::string again;
    if (hex.size() != 2 * bytes.size() || quillona::HexToBytes(hex, again) != count ||
        again != bytes) {
        std::abort();
    }
    quillona::clsAES aes;
    (void)aes.DecryptString(text, u"key");
    quillona::clsRC4 rc4;
    (void)rc4.DecryptString(text, u"key");
    return 0;
}
