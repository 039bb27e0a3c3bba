// SPDX-License-Identifier: GPL-3.0-or-later
// Rijndael-256 on AVX2 with VAES. Two blocks share a pair of 32-byte registers: one holds the
// columns 0-3 of both blocks, the other their columns 4-7, one block in each 16-byte lane. The
// byte moves between the halves of a block are then moves between the two registers, lane by
// lane, and never cross a lane. Each half a round needs is put together from both registers
// with two in-lane shuffles (each also zeroing the bytes the other supplies) and an OR: here
// that is cheaper than VPBLENDVB and a shuffle, since VPBLENDVB takes three micro-operations on
// recent cores.
#include "crypto/aes_kernels.h"

#ifdef QUILLONA_AES_X86

#include <immintrin.h>

#include <cstring>

#include "crypto/rijndael256_shuffles.h"

#define QUILLONA_VAES __attribute__((target("avx2,aes,vaes")))
#define QUILLONA_VAES_INLINE __attribute__((target("avx2,aes,vaes"), always_inline)) inline

namespace quillona::aes::detail {
namespace {

constexpr int kRounds = 14;
// Register pairs in flight (two blocks each).
constexpr std::size_t kInterleave = 6;

// The four shuffles of a round: byte d of the new columns 0-3 is byte fromLo[0][d] of the
// columns 0-3 or byte fromHi[0][d] of the columns 4-7, whichever is not 0x80 (which zeroes it);
// [1] does the same for the new columns 4-7.
struct Shuffles {
    rijndael256::HalfMap fromLo[2];
    rijndael256::HalfMap fromHi[2];
};

constexpr Shuffles MakeShuffles(const rijndael256::ByteMap& p) {
    Shuffles s{};
    for (std::size_t half = 0; half < 2; ++half) {
        for (std::size_t d = 0; d < 16; ++d) {
            const std::uint8_t source = p[16 * half + d];
            s.fromLo[half][d] = source < 16 ? source : 0x80;
            s.fromHi[half][d] = source < 16 ? 0x80 : static_cast<std::uint8_t>(source - 16);
        }
    }
    return s;
}

constexpr Shuffles kEncryptShuffles = MakeShuffles(rijndael256::kEncryptPermutation);
constexpr Shuffles kDecryptShuffles = MakeShuffles(rijndael256::kDecryptPermutation);

// A 16-byte pattern in both lanes.
QUILLONA_VAES_INLINE __m256i Broadcast(const std::uint8_t* p) {
    return _mm256_broadcastsi128_si256(_mm_loadu_si128(reinterpret_cast<const __m128i*>(p)));
}

QUILLONA_VAES_INLINE __m256i Load(const std::uint8_t* p) {
    return _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p));
}

QUILLONA_VAES_INLINE void Save(std::uint8_t* p, __m256i v) {
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(p), v);
}

template <bool kEncrypt>
QUILLONA_VAES_INLINE __m256i Round(__m256i state, __m256i key) {
    return kEncrypt ? _mm256_aesenc_epi128(state, key) : _mm256_aesdec_epi128(state, key);
}

template <bool kEncrypt>
QUILLONA_VAES_INLINE __m256i LastRound(__m256i state, __m256i key) {
    return kEncrypt ? _mm256_aesenclast_epi128(state, key) : _mm256_aesdeclast_epi128(state, key);
}

// 2 * N consecutive blocks through all rounds.
template <bool kEncrypt, std::size_t N>
QUILLONA_VAES void Pairs(const std::uint8_t* rk, std::uint8_t* data) {
    const Shuffles& m = kEncrypt ? kEncryptShuffles : kDecryptShuffles;
    const __m256i loFromLo = Broadcast(m.fromLo[0].data());
    const __m256i loFromHi = Broadcast(m.fromHi[0].data());
    const __m256i hiFromLo = Broadcast(m.fromLo[1].data());
    const __m256i hiFromHi = Broadcast(m.fromHi[1].data());
    __m256i lo[N];  // columns 0-3 of blocks 2i and 2i + 1
    __m256i hi[N];  // their columns 4-7
    {
        const __m256i keyLo = Broadcast(rk);
        const __m256i keyHi = Broadcast(rk + 16);
#pragma GCC unroll 16
        for (std::size_t i = 0; i < N; ++i) {
            const __m256i first = Load(data + 64 * i);
            const __m256i second = Load(data + 64 * i + 32);
            lo[i] = _mm256_xor_si256(_mm256_permute2x128_si256(first, second, 0x20), keyLo);
            hi[i] = _mm256_xor_si256(_mm256_permute2x128_si256(first, second, 0x31), keyHi);
        }
    }
#pragma GCC unroll 16
    for (int round = 1; round <= kRounds; ++round) {
        const __m256i keyLo = Broadcast(rk + 32 * round);
        const __m256i keyHi = Broadcast(rk + 32 * round + 16);
#pragma GCC unroll 16
        for (std::size_t i = 0; i < N; ++i) {
            const __m256i a = _mm256_or_si256(_mm256_shuffle_epi8(lo[i], loFromLo),
                                              _mm256_shuffle_epi8(hi[i], loFromHi));
            const __m256i b = _mm256_or_si256(_mm256_shuffle_epi8(lo[i], hiFromLo),
                                              _mm256_shuffle_epi8(hi[i], hiFromHi));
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
        Save(data + 64 * i, _mm256_permute2x128_si256(lo[i], hi[i], 0x20));
        Save(data + 64 * i + 32, _mm256_permute2x128_si256(lo[i], hi[i], 0x31));
    }
}

template <bool kEncrypt>
QUILLONA_VAES void Run(const std::uint8_t* rk, std::uint8_t* data, std::size_t blocks) {
    for (; blocks >= 2 * kInterleave; blocks -= 2 * kInterleave, data += 64 * kInterleave) {
        Pairs<kEncrypt, kInterleave>(rk, data);
    }
    switch (blocks / 2) {
        case 5:
            Pairs<kEncrypt, 5>(rk, data);
            break;
        case 4:
            Pairs<kEncrypt, 4>(rk, data);
            break;
        case 3:
            Pairs<kEncrypt, 3>(rk, data);
            break;
        case 2:
            Pairs<kEncrypt, 2>(rk, data);
            break;
        case 1:
            Pairs<kEncrypt, 1>(rk, data);
            break;
        default:
            break;
    }
    if (blocks % 2 != 0) {
        // The odd last block goes through as the first of a pair whose second is a scratch one.
        std::uint8_t* last = data + 64 * (blocks / 2);
        alignas(32) std::uint8_t pair[64] = {};
        std::memcpy(pair, last, 32);
        Pairs<kEncrypt, 1>(rk, pair);
        std::memcpy(last, pair, 32);
    }
}

static_assert(kInterleave == 6, "the tail above handles up to 5 pairs");

}  // namespace

void EncryptVaes(const std::uint8_t* roundKeys, std::uint8_t* data, std::size_t blocks) {
    Run<true>(roundKeys, data, blocks);
}

void DecryptVaes(const std::uint8_t* roundKeys, std::uint8_t* data, std::size_t blocks) {
    Run<false>(roundKeys, data, blocks);
}

}  // namespace quillona::aes::detail

#endif
