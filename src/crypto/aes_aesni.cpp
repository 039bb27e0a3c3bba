// SPDX-License-Identifier: GPL-3.0-or-later
// Rijndael-256 on AES-NI with SSE4.1: a block is two 16-byte registers, its columns 0-3 and 4-7.
// Before each round one byte blend swaps between the two halves the bytes that Rijndael-256's
// ShiftRows carries across, and one shuffle puts each half in the order that AES's own ShiftRows
// turns into Rijndael-256's; AESENC (AESDEC) then does the rest of the round. The round
// instruction takes several cycles to give its result but can start every cycle or two, so
// several blocks go through each round together.
#include "crypto/aes_kernels.h"

#ifdef QUILLONA_AES_X86

#include <immintrin.h>

#include "crypto/rijndael256_shuffles.h"

#define QUILLONA_AESNI __attribute__((target("aes,sse4.1")))
#define QUILLONA_AESNI_INLINE __attribute__((target("aes,sse4.1"), always_inline)) inline

namespace quillona::aes::detail {
namespace {

constexpr int kRounds = 14;
// Blocks in flight. A round of a block is six instructions on the three vector ports (two
// blends, two shuffles, two rounds), so the ports, not the latencies, limit a group this large.
constexpr std::size_t kInterleave = 8;

constexpr rijndael256::HalfMap kEncryptBlend = rijndael256::BlendMask(rijndael256::kEncryptSplit);
constexpr rijndael256::HalfMap kDecryptBlend = rijndael256::BlendMask(rijndael256::kDecryptSplit);

QUILLONA_AESNI_INLINE __m128i Load(const std::uint8_t* p) {
    return _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
}

QUILLONA_AESNI_INLINE void Save(std::uint8_t* p, __m128i v) {
    _mm_storeu_si128(reinterpret_cast<__m128i*>(p), v);
}

template <bool kEncrypt>
QUILLONA_AESNI_INLINE __m128i Round(__m128i state, __m128i key) {
    return kEncrypt ? _mm_aesenc_si128(state, key) : _mm_aesdec_si128(state, key);
}

template <bool kEncrypt>
QUILLONA_AESNI_INLINE __m128i LastRound(__m128i state, __m128i key) {
    return kEncrypt ? _mm_aesenclast_si128(state, key) : _mm_aesdeclast_si128(state, key);
}

// N consecutive blocks through all rounds.
template <bool kEncrypt, std::size_t N>
QUILLONA_AESNI void Blocks(const std::uint8_t* rk, std::uint8_t* data) {
    const __m128i blend = Load(kEncrypt ? kEncryptBlend.data() : kDecryptBlend.data());
    const __m128i shuffle = Load(kEncrypt ? rijndael256::kEncryptSplit.shuffle.data()
                                          : rijndael256::kDecryptSplit.shuffle.data());
    __m128i lo[N];
    __m128i hi[N];
    {
        const __m128i keyLo = Load(rk);
        const __m128i keyHi = Load(rk + 16);
#pragma GCC unroll 16
        for (std::size_t i = 0; i < N; ++i) {
            lo[i] = _mm_xor_si128(Load(data + 32 * i), keyLo);
            hi[i] = _mm_xor_si128(Load(data + 32 * i + 16), keyHi);
        }
    }
#pragma GCC unroll 16
    for (int round = 1; round <= kRounds; ++round) {
        const __m128i keyLo = Load(rk + 32 * round);
        const __m128i keyHi = Load(rk + 32 * round + 16);
#pragma GCC unroll 16
        for (std::size_t i = 0; i < N; ++i) {
            const __m128i a = _mm_shuffle_epi8(_mm_blendv_epi8(lo[i], hi[i], blend), shuffle);
            const __m128i b = _mm_shuffle_epi8(_mm_blendv_epi8(hi[i], lo[i], blend), shuffle);
            if (round < kRounds) {
                lo[i] = Round<kEncrypt>(a, keyLo);
                hi[i] = Round<kEncrypt>(b, keyHi);
            } else {
                lo[i] = LastRound<kEncrypt>(a, keyLo);
                hi[i] = LastRound<kEncrypt>(b, keyHi);
            }
        }
    }
#pragma GCC unroll 16
    for (std::size_t i = 0; i < N; ++i) {
        Save(data + 32 * i, lo[i]);
        Save(data + 32 * i + 16, hi[i]);
    }
}

template <bool kEncrypt>
QUILLONA_AESNI void Run(const std::uint8_t* rk, std::uint8_t* data, std::size_t blocks) {
    for (; blocks >= kInterleave; blocks -= kInterleave, data += 32 * kInterleave) {
        Blocks<kEncrypt, kInterleave>(rk, data);
    }
    switch (blocks) {
        case 7:
            Blocks<kEncrypt, 7>(rk, data);
            break;
        case 6:
            Blocks<kEncrypt, 6>(rk, data);
            break;
        case 5:
            Blocks<kEncrypt, 5>(rk, data);
            break;
        case 4:
            Blocks<kEncrypt, 4>(rk, data);
            break;
        case 3:
            Blocks<kEncrypt, 3>(rk, data);
            break;
        case 2:
            Blocks<kEncrypt, 2>(rk, data);
            break;
        case 1:
            Blocks<kEncrypt, 1>(rk, data);
            break;
        default:
            break;
    }
}

static_assert(kInterleave == 8, "the tail above handles up to 7 blocks");

}  // namespace

void EncryptAesNi(const std::uint8_t* roundKeys, std::uint8_t* data, std::size_t blocks) {
    Run<true>(roundKeys, data, blocks);
}

void DecryptAesNi(const std::uint8_t* roundKeys, std::uint8_t* data, std::size_t blocks) {
    Run<false>(roundKeys, data, blocks);
}

}  // namespace quillona::aes::detail

#endif
