// SPDX-License-Identifier: GPL-3.0-or-later
// The system's stream cipher: RC4 as published, applied in place to bytes, texts and files.
// The keyed state is kept until a different key text arrives; the keystream starts afresh at
// every call, so enciphering twice with the same key restores the data.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace quillona {

class clsRC4 {
  public:
    // Enciphers the source file into the destination (as hex text with `Hex`). A missing or
    // empty source leaves everything as it was; the destination is replaced whole.
    void EncryptFiles(std::u16string_view SourceFile, std::u16string_view DestFile,
                      std::u16string_view Key, bool Hex = false);
    void DecryptFiles(std::u16string_view SourceFile, std::u16string_view DestFile,
                      std::u16string_view Key, bool Hex = false);
    // Why the last file operation left the destination as it was, when the source could not be
    // read or the destination not written; empty when it wrote its output or, as with a missing
    // or empty source, had nothing to write.
    const std::u16string& FileError() const { return fileError_; }

    // In place. An empty key keeps the key set before; bytes stay as they are while the
    // object has never had a key.
    void EncryptByte(std::string& byteArray, std::u16string_view Key);
    void DecryptByte(std::string& byteArray, std::u16string_view Key) {
        EncryptByte(byteArray, Key);
    }

    std::u16string EncryptString(std::u16string_view Text, std::u16string_view Key,
                                 bool Hex = true);
    std::u16string DecryptString(std::u16string_view Text, std::u16string_view Key,
                                 bool Hex = true);

    // Sets the key text; the key schedule runs only when the text differs from the current one.
    void Key(std::u16string_view New_Value);

  private:
    void CipherFile(std::u16string_view SourceFile, std::u16string_view DestFile,
                    std::u16string_view Key, bool hexIn, bool hexOut);
    void CipherHexFile(std::u16string_view SourceFile, std::u16string_view DestFile,
                       std::u16string_view Key);

    std::u16string key_;
    std::u16string fileError_;
    std::array<std::uint8_t, 256> state_{};
    bool keyed_ = false;
};

}  // namespace quillona
