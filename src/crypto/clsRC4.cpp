#include "crypto/clsRC4.h"

#include <algorithm>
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

void clsRC4::EncryptByte(std::string& byteArray, std::u16string_view Key) {
    if (!Key.empty()) {
        this->Key(Key);
    }
    if (!keyed_) {
        return;
    }
    std::array<std::uint8_t, 256> s = state_;
    std::uint8_t i = 0;
    std::uint8_t j = 0;
    for (char& c : byteArray) {
        i = static_cast<std::uint8_t>(i + 1);
        j = static_cast<std::uint8_t>(j + s[i]);
        std::swap(s[i], s[j]);
        c = static_cast<char>(static_cast<std::uint8_t>(c) ^
                              s[static_cast<std::uint8_t>(s[i] + s[j])]);
    }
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
