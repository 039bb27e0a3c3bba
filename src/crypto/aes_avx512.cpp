// SPDX-License-Identifier: GPL-3.0-or-later
// Rijndael-256 on AVX-512 with VAES and VBMI: two whole blocks in each 64-byte register, in
// their own byte order. VPERMB moves any byte of a register anywhere in it, so the byte moves
// before a round (the exchange between the halves and the order inside them) are one permute,
// and the round itself one VAESENC over the four 16-byte lanes. A run of blocks goes through in
// groups of eight registers, so that the permute's and the round's latencies overlap; a last odd
// block fills half a register through masked loads and stores.
#include "crypto/aes_kernels.h"

#ifdef QUILLONA_AES_X86

#include <immintrin.h>

#include "crypto/rijndael256_shuffles.h"

#define QUILLONA_AVX512 __attribute__((target("avx512f,avx512vbmi,aes,vaes")))
#define QUILLONA_AVX512_INLINE \
    __attribute__((target("avx512f,avx512vbmi,aes,vaes"), always_inline)) inline

namespace quillona::aes::detail {
namespace {

constexpr int kRounds = 14;
// Registers in flight (two blocks each).
constexpr std::size_t kInterleave = 8;

constexpr std::array<std::uint8_t, 64> kEncryptIndex =
    rijndael256::TwoBlockIndex(rijndael256::kEncryptPermutation);
constexpr std::array<std::uint8_t, 64> kDecryptIndex =
    rijndael256::TwoBlockIndex(rijndael256::kDecryptPermutation);

// The qwords of a register that a last odd block fills.
constexpr __mmask8 kFirstBlock = 0x0F;

template <bool kEncrypt>
QUILLONA_AVX512_INLINE __m512i Round(__m512i state, __m512i key) {
    return kEncrypt ? _mm512_aesenc_epi128(state, key) : _mm512_aesdec_epi128(state, key);
}

template <bool kEncrypt>
QUILLONA_AVX512_INLINE __m512i LastRound(__m512i state, __m512i key) {
    return kEncrypt ? _mm512_aesenclast_epi128(state, key) : _mm512_aesdeclast_epi128(state, key);
}

// GCC 12's plain forms of the permute and the broadcast leave their unused source uninitialised
// and warn about it; the zero-masking forms with every element selected are the same
// instructions.
constexpr __mmask64 kAllBytes = ~__mmask64{0};
constexpr __mmask8 kAllQwords = 0xFF;

QUILLONA_AVX512_INLINE __m512i Permute(__m512i index, __m512i state) {
    return _mm512_maskz_permutexvar_epi8(kAllBytes, index, state);
}

struct Keys {
    __m512i round[kRounds + 1];  // each 32-byte round key in both halves
};

template <bool kEncrypt, std::size_t N>
QUILLONA_AVX512_INLINE void Registers(const Keys& keys, __m512i index, std::uint8_t* data,
                                      bool halfLast) {
    __m512i s[N];
#pragma GCC unroll 16
    for (std::size_t i = 0; i < N; ++i) {
        if (i + 1 == N && halfLast) {
            s[i] = _mm512_maskz_loadu_epi64(kFirstBlock, data + 64 * i);
        } else {
            s[i] = _mm512_loadu_si512(data + 64 * i);
        }
        s[i] = _mm512_xor_si512(s[i], keys.round[0]);
    }
#pragma GCC unroll 16
    for (int round = 1; round < kRounds; ++round) {
#pragma GCC unroll 16
        for (std::size_t i = 0; i < N; ++i) {
            s[i] = Round<kEncrypt>(Permute(index, s[i]), keys.round[round]);
        }
    }
#pragma GCC unroll 16
    for (std::size_t i = 0; i < N; ++i) {
        s[i] = LastRound<kEncrypt>(Permute(index, s[i]), keys.round[kRounds]);
        if (i + 1 == N && halfLast) {
            _mm512_mask_storeu_epi64(data + 64 * i, kFirstBlock, s[i]);
        } else {
            _mm512_storeu_si512(data + 64 * i, s[i]);
        }
    }
}

template <bool kEncrypt>
QUILLONA_AVX512 void Run(const std::uint8_t* rk, std::uint8_t* data, std::size_t blocks) {
    Keys keys;
#pragma GCC unroll 16
    for (int round = 0; round <= kRounds; ++round) {
        keys.round[round] = _mm512_maskz_broadcast_i64x4(
            kAllQwords, _mm256_loadu_si256(reinterpret_cast<const __m256i*>(rk + 32 * round)));
    }
    const __m512i index =
        _mm512_loadu_si512(kEncrypt ? kEncryptIndex.data() : kDecryptIndex.data());
    for (; blocks >= 2 * kInterleave; blocks -= 2 * kInterleave, data += 64 * kInterleave) {
        Registers<kEncrypt, kInterleave>(keys, index, data, false);
    }
    // The rest, fewer than 16 blocks: as many registers as they fill, the last maybe half.
    const bool odd = blocks % 2 != 0;
    switch ((blocks + 1) / 2) {
        case 8:
            Registers<kEncrypt, 8>(keys, index, data, odd);
            break;
        case 7:
            Registers<kEncrypt, 7>(keys, index, data, odd);
            break;
        case 6:
            Registers<kEncrypt, 6>(keys, index, data, odd);
            break;
        case 5:
            Registers<kEncrypt, 5>(keys, index, data, odd);
            break;
        case 4:
            Registers<kEncrypt, 4>(keys, index, data, odd);
            break;
        case 3:
            Registers<kEncrypt, 3>(keys, index, data, odd);
            break;
        case 2:
            Registers<kEncrypt, 2>(keys, index, data, odd);
            break;
        case 1:
            Registers<kEncrypt, 1>(keys, index, data, odd);
            break;
        default:
            break;
    }
}

static_assert(kInterleave == 8, "the tail above handles up to 8 registers");

}  // namespace

void EncryptAvx512(const std::uint8_t* roundKeys, std::uint8_t* data, std::size_t blocks) {
    Run<true>(roundKeys, data, blocks);
}

void DecryptAvx512(const std::uint8_t* roundKeys, std::uint8_t* data, std::size_t blocks) {
    Run<false>(roundKeys, data, blocks);
}

}  // namespace quillona::aes::detail

#endif
