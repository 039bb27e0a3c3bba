// SPDX-License-Identifier: GPL-3.0-or-later
// The byte moves that let the AES round instructions, which work on 16-byte halves, compute
// rounds of Rijndael with a 32-byte block.
//
// An AES round does SubBytes, MixColumns and the round-key XOR byte by byte and column by
// column, exactly as a Rijndael-256 round does on each of its two halves (columns 0-3 and 4-7).
// Only ShiftRows differs: AES rotates row r of its 4 columns by r, Rijndael-256 rotates row r of
// its 8 columns by 0, 1, 3 or 4. SubBytes commutes with any byte move, so moving the 32 bytes
// by a fixed permutation before each round makes the AES ShiftRows of each half land every byte
// where Rijndael-256's ShiftRows puts it. Decryption does the same with the inverse rotations.
//
// Everything here is derived at compile time from the row shifts; nothing is typed in.
// Byte 4 * column + row of a block is row `row` of column `column`.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

namespace quillona::rijndael256 {

using ByteMap = std::array<std::uint8_t, 32>;
using HalfMap = std::array<std::uint8_t, 16>;

// How far Rijndael-256's ShiftRows rotates each row to the left, over 8 columns.
inline constexpr std::array<int, 4> kRowShifts = {0, 1, 3, 4};

constexpr int Mod(int a, int m) {
    return ((a % m) + m) % m;
}

// ShiftRows of `columns` columns with the given left rotations (right rotations when
// `inverse`): output byte d takes input byte map[d].
template <std::size_t Columns>
constexpr std::array<std::uint8_t, 4 * Columns> ShiftRowsSource(const std::array<int, 4>& shifts,
                                                                bool inverse) {
    std::array<std::uint8_t, 4 * Columns> map{};
    constexpr int n = static_cast<int>(Columns);
    for (int column = 0; column < n; ++column) {
        for (int row = 0; row < 4; ++row) {
            const int shift = inverse ? -shifts[static_cast<std::size_t>(row)]
                                      : shifts[static_cast<std::size_t>(row)];
            map[static_cast<std::size_t>(4 * column + row)] =
                static_cast<std::uint8_t>(4 * Mod(column + shift, n) + row);
        }
    }
    return map;
}

// The permutation P with AesShiftRows(P(x)) == Rijndael256ShiftRows(x), AES's ShiftRows
// applied to each 16-byte half on its own: byte d of P(x) is byte Permutation(..)[d] of x.
constexpr ByteMap Permutation(bool inverse) {
    const ByteMap wide = ShiftRowsSource<8>(kRowShifts, inverse);
    const HalfMap aes = ShiftRowsSource<4>({0, 1, 2, 3}, inverse);
    ByteMap p{};
    for (int half = 0; half < 2; ++half) {
        for (int a = 0; a < 16; ++a) {
            // AES's ShiftRows moves byte aes[a] of the half to byte a; that byte must hold what
            // Rijndael-256's ShiftRows puts at byte 16 * half + a.
            p[static_cast<std::size_t>(16 * half + aes[static_cast<std::size_t>(a)])] =
                wide[static_cast<std::size_t>(16 * half + a)];
        }
    }
    return p;
}

// The same permutation as two steps on 16-byte registers, as SSE does it: first a byte blend
// that swaps the bytes marked `swapped` between the halves, then the same shuffle inside each half
// (byte d of a half takes byte Shuffle()[d] of the blended half).
struct SplitPermutation {
    std::array<bool, 16> swapped{};  // byte positions exchanged between the halves
    HalfMap shuffle{};
    bool valid = true;  // false when the permutation does not split this way
};

constexpr SplitPermutation Split(bool inverse) {
    const ByteMap p = Permutation(inverse);
    SplitPermutation s;
    for (int d = 0; d < 16; ++d) {
        const int low = p[static_cast<std::size_t>(d)];
        const int high = p[static_cast<std::size_t>(16 + d)];
        s.shuffle[static_cast<std::size_t>(d)] = static_cast<std::uint8_t>(low % 16);
        // Both halves must take the same position, each from the same half or each from the
        // other one.
        if (low % 16 != high % 16) {
            s.valid = false;
        }
        const bool lowCrosses = low >= 16;
        const bool highCrosses = high < 16;
        if (lowCrosses != highCrosses) {
            s.valid = false;
        }
        s.swapped[static_cast<std::size_t>(low % 16)] = lowCrosses;
    }
    return s;
}

inline constexpr ByteMap kEncryptPermutation = Permutation(false);
inline constexpr ByteMap kDecryptPermutation = Permutation(true);
inline constexpr SplitPermutation kEncryptSplit = Split(false);
inline constexpr SplitPermutation kDecryptSplit = Split(true);
static_assert(kEncryptSplit.valid && kDecryptSplit.valid,
              "the 32-byte permutation is one blend between the halves and one shuffle in each");

// A byte mask with 0x80 where a byte is exchanged between the halves, as PBLENDVB reads it.
constexpr HalfMap BlendMask(const SplitPermutation& s) {
    HalfMap mask{};
    for (std::size_t i = 0; i < 16; ++i) {
        mask[i] = s.swapped[i] ? 0x80 : 0x00;
    }
    return mask;
}

// The index vector of VPERMB for two blocks side by side in a 64-byte register.
constexpr std::array<std::uint8_t, 64> TwoBlockIndex(const ByteMap& p) {
    std::array<std::uint8_t, 64> index{};
    for (std::size_t i = 0; i < 64; ++i) {
        index[i] = static_cast<std::uint8_t>((i / 32) * 32 + p[i % 32]);
    }
    return index;
}

}  // namespace quillona::rijndael256
