// SPDX-License-Identifier: GPL-3.0-or-later
// The block loops of clsAES on the AES round instructions; see aes_paths.h for the paths and
// rijndael256_shuffles.h for how a 32-byte block goes through 16-byte AES rounds.
//
// Each loop takes the 15 round keys of its direction as 480 bytes, round key k at byte 32 * k,
// laid out as a block is (the decryption keys those of the equivalent inverse cipher, which are
// what AESDEC expects), and enciphers or deciphers `blocks` 32-byte blocks in place. A loop may be
// called only when aes::Supported says its path runs here. Each is compiled for its own
// instruction set through function attributes, so the rest of the program keeps the baseline one.
#pragma once

#include <cstddef>
#include <cstdint>

#if defined(__x86_64__) || defined(__i386__)
#define QUILLONA_AES_X86 1
#endif

namespace quillona::aes::detail {

#ifdef QUILLONA_AES_X86
void EncryptAesNi(const std::uint8_t* roundKeys, std::uint8_t* data, std::size_t blocks);
void DecryptAesNi(const std::uint8_t* roundKeys, std::uint8_t* data, std::size_t blocks);
void EncryptVaes(const std::uint8_t* roundKeys, std::uint8_t* data, std::size_t blocks);
void DecryptVaes(const std::uint8_t* roundKeys, std::uint8_t* data, std::size_t blocks);
void EncryptAvx512(const std::uint8_t* roundKeys, std::uint8_t* data, std::size_t blocks);
void DecryptAvx512(const std::uint8_t* roundKeys, std::uint8_t* data, std::size_t blocks);
#endif

}  // namespace quillona::aes::detail
