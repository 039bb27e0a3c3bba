#include "crypto/clsRC4.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <filesystem>
#include <utility>

#include "crypto/hex.h"
#include "platform/ansi.h"
#include "platform/files.h"

namespace quillona {

void clsRC4::Key(std::u16string_view New_Value) {
    if (keyed_ && New_Value == key_) {
        return;
    }
    key_ = New_Value;
    // The key is the first n ANSI bytes for a text of n characters: a text with double-byte
    // characters loses its last bytes.
    const std::string bytes = platform::ToAnsi(New_Value);
    const std::size_t n = std::min(New_Value.size(), bytes.size());
    for (std::size_t i = 0; i < 256; ++i) {
        state_[i] = static_cast<std::uint8_t>(i);
    }
    if (n == 0) {
        keyed_ = false;
        return;
    }
    std::uint8_t j = 0;
    for (std::size_t i = 0; i < 256; ++i) {
        j = static_cast<std::uint8_t>(j + static_cast<std::uint8_t>(bytes[i % n]) + state_[i]);
        std::swap(state_[i], state_[j]);
    }
    keyed_ = true;
}

namespace {

// The keystream of a keyed state XOR-ed into n bytes. The working state holds 32-bit entries,
// which the processor loads and stores without merging bytes, and the loop makes eight bytes
// of keystream at a time and XORs them into the data as one 64-bit word.
void XorKeystream(const std::array<std::uint8_t, 256>& keyed, std::uint8_t* data, std::size_t n) {
    std::uint32_t s[256];
    for (std::size_t k = 0; k < 256; ++k) {
        s[k] = keyed[k];
    }
    std::uint32_t i = 0;
    std::uint32_t j = 0;
    auto next = [&s, &i, &j]() -> std::uint64_t {
        i = (i + 1) & 0xFF;
        const std::uint32_t si = s[i];
        j = (j + si) & 0xFF;
        const std::uint32_t sj = s[j];
        s[i] = sj;
        s[j] = si;
        return s[(si + sj) & 0xFF];
    };
    std::size_t k = 0;
    for (; k + 8 <= n; k += 8) {
        std::uint64_t stream = next();
        stream |= next() << 8;
        stream |= next() << 16;
        stream |= next() << 24;
        stream |= next() << 32;
        stream |= next() << 40;
        stream |= next() << 48;
        stream |= next() << 56;
        if constexpr (std::endian::native == std::endian::little) {
            std::uint64_t word;
            std::memcpy(&word, data + k, 8);
            word ^= stream;
            std::memcpy(data + k, &word, 8);
        } else {
            for (std::size_t b = 0; b < 8; ++b) {
                data[k + b] ^= static_cast<std::uint8_t>(stream >> (8 * b));
            }
        }
    }
    for (; k < n; ++k) {
        data[k] ^= static_cast<std::uint8_t>(next());
    }
}

}  // namespace

void clsRC4::EncryptByte(std::string& byteArray, std::u16string_view Key) {
    if (!Key.empty()) {
        this->Key(Key);
    }
    if (!keyed_) {
        return;
    }
    XorKeystream(state_, reinterpret_cast<std::uint8_t*>(byteArray.data()), byteArray.size());
}

std::u16string clsRC4::EncryptString(std::u16string_view Text, std::u16string_view Key, bool Hex) {
    std::string bytes = platform::ToAnsi(Text);
    EncryptByte(bytes, Key);
    return Hex ? BytesToHex(bytes) : platform::FromAnsi(bytes);
}

std::u16string clsRC4::DecryptString(std::u16string_view Text, std::u16string_view Key, bool Hex) {
    std::string bytes;
    if (Hex) {
        if (HexToBytes(Text, bytes) == 0) {
            return {};
        }
    } else {
        bytes = platform::ToAnsi(Text);
    }
    DecryptByte(bytes, Key);
    return platform::FromAnsi(bytes);
}

void clsRC4::CipherFile(std::u16string_view SourceFile, std::u16string_view DestFile,
                        std::u16string_view Key, bool hexIn, bool hexOut) {
    std::optional<std::string> bytes = platform::ReadWholeFile(platform::ToNativePath(SourceFile));
    if (!bytes || bytes->empty()) {
        return;
    }
    if (hexIn) {
        std::string decoded;
        if (HexToBytes(platform::FromAnsi(*bytes), decoded) == 0) {
            return;
        }
        bytes = std::move(decoded);
    }
    EncryptByte(*bytes, Key);
    if (hexOut) {
        const std::u16string hex = BytesToHex(*bytes);
        bytes = std::string(hex.begin(), hex.end());
    }
    // Written beside the destination and renamed over it, so the destination is replaced
    // whole or not at all, and the same path may be given for both files.
    platform::FileReplacement out(platform::ToNativePath(DestFile));
    if (out.Open() && out.Write(*bytes)) {
        out.Commit();
    }
}

void clsRC4::EncryptFiles(std::u16string_view SourceFile, std::u16string_view DestFile,
                          std::u16string_view Key, bool Hex) {
    CipherFile(SourceFile, DestFile, Key, false, Hex);
}

void clsRC4::DecryptFiles(std::u16string_view SourceFile, std::u16string_view DestFile,
                          std::u16string_view Key, bool Hex) {
    CipherFile(SourceFile, DestFile, Key, Hex, false);
}

}  // namespace quillona
