// SPDX-License-Identifier: GPL-3.0-or-later
// The system's block cipher: Rijndael with a 32-byte block and a 32-byte key (14 rounds), in
// ECB mode, with this program's conventions for keys, text and files around it.
//
// Key texts are taken as their ANSI bytes, cut or zero-filled to 32. Text is enciphered as its
// ANSI bytes with zero padding and written as upper-case hex; files get a length byte in their
// last block and are processed in chunks of 4,000,000 bytes.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace quillona {

class clsAES {
  public:
    static constexpr std::size_t kBlockSize = 32;
    static constexpr std::size_t kKeySize = 32;
    static constexpr std::size_t kChunkSize = 4'000'000;

    clsAES();

    // Upper-case hex of the zero-padded cipher text; "" for an empty text.
    std::u16string EncryptString(std::u16string_view Text, std::u16string_view Key);
    // The deciphered text, zero padding included (as trailing U+0000 characters); "" when the
    // hex holds no bytes or not a whole number of blocks.
    std::u16string DecryptString(std::u16string_view Text, std::u16string_view Key);

    // Sets up the key, then FileEncrypt(source, destination). Always 0.
    int EncryptFiles(std::u16string_view SourceFile, std::u16string_view DestFile,
                     std::u16string_view Key);
    // Sets up the key, then FileDecrypt(destination, source). 1 when the source is refused.
    int DecryptFiles(std::u16string_view SourceFile, std::u16string_view DestFile,
                     std::u16string_view Key);

    // With the current key. The output replaces the destination only once it is whole, so the
    // same path may be given for both files and a failure leaves the old destination as it was.
    int FileEncrypt(std::u16string_view PlaintextFileName, std::u16string_view CiphertextFileName);
    // 1 (and no file touched) when the cipher file is empty or not a whole number of blocks.
    int FileDecrypt(std::u16string_view PlaintextFileName, std::u16string_view CiphertextFileName);
    // Why the last file operation left the destination as it was, when a file could not be
    // read or written; empty when it wrote its output or refused the source. The results above
    // stay as they are, for callers that ignore failures.
    const std::u16string& FileError() const { return fileError_; }

    // The key setup for a key text, and the block runs it drives; for tests and benchmarks.
    void SetKey(std::u16string_view Key);
    void SetKeyBytes(const std::uint8_t* key32);
    // Enciphers or deciphers `blocks` consecutive 32-byte blocks in place: the one place where
    // runs of blocks go through the cipher, on the widest path the processor offers (see
    // aes_paths.h).
    void EncryptBlocks(std::uint8_t* data, std::size_t blocks) const;
    void DecryptBlocks(std::uint8_t* data, std::size_t blocks) const;

  private:
    static constexpr int kRounds = 14;
    static constexpr int kScheduleWords = 8 * (kRounds + 1);

    void ExpandKey(const std::uint8_t* key32);
    static const std::uint8_t* RoundKeyBytes(const std::uint32_t* words);
    void EncryptBlock(const std::uint8_t* in, std::uint8_t* out) const;
    void DecryptBlock(const std::uint8_t* in, std::uint8_t* out) const;
    std::string ArrayEncrypt(std::string_view bytes) const;
    void ArrayDecrypt(std::string& bytes) const;

    std::array<std::uint32_t, kScheduleWords> encryptionKey_{};
    std::array<std::uint32_t, kScheduleWords> decryptionKey_{};
    std::u16string fileError_;
};

// A deciphered text without the zero padding (trailing U+0000) that the cipher's last block
// leaves after it.
std::u16string WithoutZeroPadding(std::u16string text);

}  // namespace quillona
